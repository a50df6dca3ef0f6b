// The property model of one view or dialog: a sheet of named cells whose values are
// given from outside (inputs, interface cells, constants) or computed from token
// arrays (outputs, logic cells, invariants), tied together by relate clauses that let
// one of several interface cells be computed from the others.
//
// Declarations append cells; `update` brings every output-side cell up to date with
// the current inputs and notifies the monitors; `set` and `touch` only prepare the
// next update. The sheet never installs the lookups of its machine by itself: an owner
// whose expressions read cells installs a variable lookup that calls `get`, or asks for
// `install_cell_lookup`, the same lookup without a frame between the machine and the sheet.
//
// Errors: declarations raise stream_error_t at the declaration's position; misuse at
// run time raises std::logic_error; an input or interface cell past the 1024th cell
// raises stream_error_t "cell named 'NAME' is past the limit of 1024 cells: ..." at its
// declaration; a "when" condition or an
// invariant that is not a bool raises bad_cast; cells read one from another in a chain
// too long for the thread's stack raise std::logic_error "sheet_t: cells depend on one
// another too deeply to be evaluated.". An update that fails before its monitors run
// leaves the sheet as it was before it began (values, masks and priorities), so the
// edits that follow act as if it had never run.
#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <boost/signals2/connection.hpp>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>
#include <brantel/virtual_machine.hpp>

namespace brantel {

class sheet_t {
public:
    // Masks hold one bit per cell position; an input or interface cell must take a
    // position below mask_size.
    static constexpr std::size_t mask_size = 1024;
    using mask_t = std::bitset<mask_size>;

    using connection_t = boost::signals2::connection;
    using monitor_value_t = std::function<void(const any_regular_t&)>;
    using monitor_invariant_t = std::function<void(bool)>;
    using monitor_enabled_t = std::function<void(bool)>;
    using monitor_contributing_t = std::function<void(const dictionary_t&)>;

    // One term of a relate clause: the cells it computes (several names take the
    // elements of the array that the expression gives, in order), and the expression.
    struct relation_t {
        relation_t() = default;
        relation_t(std::vector<name_t> name_set, line_position_t position, array_t expression)
            : name_set_m(std::move(name_set)), position_m(std::move(position)),
              expression_m(std::move(expression)) {}

        std::vector<name_t> name_set_m;
        line_position_t position_m;
        array_t expression_m;
    };

    sheet_t();
    ~sheet_t();
    sheet_t(const sheet_t&) = delete;
    sheet_t& operator=(const sheet_t&) = delete;

    // Declarations. An empty token array means that the item was not given.
    void add_input(name_t name, const line_position_t& position, const array_t& initializer);
    void add_interface(name_t name, bool linked, const line_position_t& position1,
                       const array_t& initializer, const line_position_t& position2,
                       const array_t& expression);
    void add_output(name_t name, const line_position_t& position, const array_t& expression);
    void add_logic(name_t name, const line_position_t& position, const array_t& expression);
    void add_invariant(name_t name, const line_position_t& position, const array_t& expression);
    void add_constant(name_t name, const line_position_t& position, const array_t& initializer);
    void add_constant(name_t name, const any_regular_t& value);
    // The terms of a relate clause, [first, last) of relation_t.
    template <typename I>
    void add_relation(const line_position_t& position, const array_t& condition, I first, I last) {
        add_relation_terms(position, condition, std::vector<relation_t>(first, last));
    }

    // Inputs and queries.
    void set(name_t name, const any_regular_t& value);
    void set(const dictionary_t& values);
    // Raises the priority of the input-side cells of [first, last) of name_t.
    template <typename I>
    void touch(I first, I last) {
        touch_names(std::vector<name_t>(first, last));
    }
    any_regular_t get(name_t name);
    any_regular_t inspect(const array_t& expression);
    bool has_input(name_t name) const;
    bool has_output(name_t name) const;

    void update();

    // Monitors: each is called once at once with the current state, then from inside
    // every update in which that state changed (contributing monitors: every update).
    // A monitor may read the sheet, and set or touch cells for the next update; an
    // update started from inside an update is refused with std::logic_error.
    connection_t monitor_value(name_t name, const monitor_value_t& monitor);
    connection_t monitor_invariant_state(name_t name, const monitor_invariant_t& monitor);
    connection_t monitor_contributing(name_t name, const dictionary_t& mark,
                                      const monitor_contributing_t& monitor);
    // Whether a control bound to an input-side cell is enabled; [first, last) are the
    // names of name_t that the control touches.
    template <typename I>
    connection_t monitor_enabled(name_t name, I first, I last, const monitor_enabled_t& monitor) {
        return monitor_enabled_touching(name, std::vector<name_t>(first, last), monitor);
    }
    // Called at the end of every update whose monitors ran, once all of them have been
    // called and before `update` returns (also when one of them failed); not called when it
    // is connected. What the monitors of one update ask for is done there once for all.
    connection_t monitor_updated(const std::function<void()>& monitor);
    // Whether the value, invariant, contributing and enabled monitors of an update are being
    // called (not yet the updated monitors).
    bool notifying() const;

    dictionary_t contributing(const dictionary_t& mark) const;
    dictionary_t contributing() const;
    // Leaves the cells of that name out of every contributing dictionary from now on (the
    // values handed to action handlers and written to presets): for secrets such as a
    // password. A name the sheet does not have changes nothing.
    void keep_out_of_contributing(name_t name);

    // Every expression of the sheet runs on this machine; its owner installs the lookups.
    virtual_machine_t machine_m;
    // Installs on the machine the variable lookup that reads this sheet's cells: the
    // reads and errors of a lookup that calls `get`, called by the machine directly
    // (a chain of cells nests one frame fewer a link).
    void install_cell_lookup();

    struct implementation_t;

private:
    void add_relation_terms(const line_position_t& position, const array_t& condition,
                            std::vector<relation_t> terms);
    void touch_names(const std::vector<name_t>& names);
    connection_t monitor_enabled_touching(name_t name, const std::vector<name_t>& touched,
                                          const monitor_enabled_t& monitor);

    std::unique_ptr<implementation_t> object_m; // made after the machine, destroyed before it
};

namespace implementation {

// The standard variable lookup: a layout constant (align_left, place_row, ...) reads as that
// name; any other name is the sheet's cell of that name (sheet_t::get, with its errors).
// Without a sheet, a name that is no layout constant fails with "Variable lookup failed".
// Install it bound to a sheet:
//     sheet.machine_m.set_variable_lookup(
//         [&sheet](brantel::name_t n) { return brantel::implementation::find_variable(n, &sheet); });
any_regular_t find_variable(name_t name, sheet_t* sheet = nullptr);

} // namespace implementation

} // namespace brantel
