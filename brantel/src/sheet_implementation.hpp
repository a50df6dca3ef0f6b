// The state behind brantel::sheet_t: the cell records, the relate clauses, the three
// name indexes and what one update computes. Private to the sheet's sources.
#pragma once

#include <brantel/sheet.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

namespace brantel {

using mask_t = sheet_t::mask_t;

// The value of a cell's kind field.
enum class cell_kind_t : std::int32_t {
    input = 0,            // set from outside; never computed
    interface_input = 1,  // the half of an interface cell that receives what is set
    interface_output = 2, // the half that is read, monitored and related
    output = 3,           // computed from its expression
    logic = 4,            // computed only when something reads it
    constant = 5,         // a value fixed at declaration
    invariant = 6         // a bool expression; false poisons what it depends on
};

// How a cell's value is computed when it is not a given value.
enum class calculator_t {
    none,       // a given value: inputs, constants, interface input halves
    expression, // the cell's token array at its position
    self_read   // an interface output half without expression reads its own name
};

struct relate_clause_t;

// Gives a variable a value for as long as a scope lasts and puts its former value back
// when the scope ends, also by an exception.
template <typename T>
class value_scope {
public:
    value_scope(T& variable, T value) : variable_m(variable), former_m(variable) { variable_m = value; }
    ~value_scope() { variable_m = former_m; }
    value_scope(const value_scope&) = delete;
    value_scope& operator=(const value_scope&) = delete;

private:
    T& variable_m;
    T former_m;
};

// The three signals of an output-side cell, made when the first monitor connects.
struct cell_signals_t {
    boost::signals2::signal<void(const any_regular_t&)> value;
    boost::signals2::signal<void(const mask_t&)> contributing;
    boost::signals2::signal<void(bool)> invariant;
};

struct cell_t {
    cell_t(cell_kind_t kind, name_t name, std::size_t position) : kind(kind), name(name), position(position) {}

    cell_kind_t kind;
    name_t name;
    calculator_t calculator = calculator_t::none;
    line_position_t calculator_position;
    array_t calculator_expression;
    bool linked = true;           // interface input halves only
    bool invariant_state = false; // last reported to the invariant monitors
    std::int32_t priority = 0;
    bool fixed = false;     // taken as known while relate clauses are solved
    bool evaluated = false; // the value is current for this update
    bool calculating = false;
    std::size_t pending_relations = 0;
    std::size_t attached_relations = 0;
    bool changed = false;
    any_regular_t value;
    mask_t contributing; // the interface input halves whose values flowed into the value
    std::size_t position;
    // Set when a relate clause computes this cell: the term, and the element of its
    // array result that the cell takes when the term names several cells.
    const sheet_t::relation_t* relation_term = nullptr;
    std::size_t relation_index = 0;
    cell_t* input_half = nullptr; // interface output halves only
    std::vector<relate_clause_t*> attached_clauses;
    std::unique_ptr<cell_signals_t> signals;

    cell_signals_t& signal_set() {
        if (!signals) signals = std::make_unique<cell_signals_t>();
        return *signals;
    }
};

struct relate_clause_t {
    bool solved = false;
    line_position_t position;
    array_t condition;
    std::vector<sheet_t::relation_t> terms;
    std::vector<std::vector<cell_t*>> term_cells; // the cells each term names, in its order
    std::vector<cell_t*> cells;                   // every cell named, once, by name order
};

struct sheet_t::implementation_t {
    explicit implementation_t(virtual_machine_t& machine) : machine(machine) {}

    virtual_machine_t& machine;

    std::deque<cell_t> cells; // by position; records never move
    // Each index maps a name to a cell; they iterate in the order of the closed hash
    // table that dictionaries use.
    using index_t = closed_hash_map<name_t, cell_t*>;
    index_t name_index;
    index_t input_index;
    index_t output_index;
    std::vector<cell_t*> invariants;
    std::deque<relate_clause_t> clauses;
    std::int32_t high_priority = 0;
    std::int32_t low_priority = 0;
    bool has_output = false;
    bool initializing = false;

    // Evaluation state of the update pass.
    mask_t accumulation;
    mask_t condition;
    mask_t self_read;
    mask_t stored_relate;
    mask_t stored_active;
    const mask_t* relate_in_effect = &stored_relate; // what contributing values compare with
    std::size_t nesting = 0;
    struct frame_t {
        cell_t* cell;
        bool used;
    };
    std::vector<frame_t> frames; // one per interface output half being computed
    bool updating = false;

    std::vector<cell_t*> output_order; // the output index in its iteration order
    bool output_order_stale = true;

    boost::signals2::signal<void(const mask_t& relate, const mask_t& active)> enabled_signal;

    // Indexes (sheet.cpp).
    static cell_t* find(const index_t& index, name_t name);
    void insert(index_t& index, cell_t& cell);
    cell_t& append(cell_kind_t kind, name_t name);
    void require_new_name(name_t name, const line_position_t& position) const;
    void set_calculator(cell_t& cell, const line_position_t& position, const array_t& expression);
    cell_t& add_computed(cell_kind_t kind, name_t name, const line_position_t& position, const array_t& expression);
    const std::vector<cell_t*>& outputs_in_order();

    // Evaluation (sheet_update.cpp).
    any_regular_t get(name_t name);
    void calculate(cell_t& cell);
    any_regular_t calculate_expression(const line_position_t& position, const array_t& expression);
    any_regular_t calculate_indexed(const line_position_t& position, const array_t& expression,
                                    std::size_t index);
    any_regular_t relation_value(const cell_t& cell);
    void resolve_relations(mask_t& relate);
    void update();

    // Queries (sheet_monitor.cpp).
    dictionary_t contributing_values(const dictionary_t& mark, const mask_t& mask,
                                     const mask_t& relate) const;
    bool enabled_state(const mask_t& touch, std::size_t position, const mask_t& relate,
                       const mask_t& active) const;
    void enabled_filter(const mask_t& touch, std::size_t position, const monitor_enabled_t& monitor,
                        const mask_t& relate, const mask_t& active) const;
};

std::string cell_text(const char* before, name_t name, const char* after);

} // namespace brantel
