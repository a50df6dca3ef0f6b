// Writing values to standard output streams.
//
// Without a format installed a value is written plainly (numbers, names and
// strings as their text). A stream may carry a format (derived from
// format_base) in a slot of its own; the writers then announce every
// dictionary (bag), array or key/value pair (sequence) and scalar (atom) to
// the format as nested begin and end events, and the format writes the text.
//
// Event protocol of one value:
//   atom      begin_atom(value) ... end_atom        (the format writes the value)
//   array     begin_sequence, an atom per element, end_sequence
//   dict      begin_bag("[0]"), per entry in key order:
//               begin_sequence, key atom (a name), value atom, end_sequence,
//             end_bag
// A stream whose state is not good receives no atom and no bag, and an end
// event only when its begin event was issued; sequence events always pass.
//
// A manipulator that starts a text in a format of its own:
//     install_format(os, std::make_unique<my_format>());
//     os << begin_format;
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

namespace brantel {

// One open construct of a format.
struct format_element_t {
    explicit format_element_t(name_t tag = name_t(), const any_regular_t* value = nullptr, std::string ident = {})
        : ident_m(std::move(ident)), tag_m(tag), value_m(value) {}

    std::string ident_m;               // the identifier given to begin_bag, when the format keeps it
    std::size_t num_out_m = 0;         // items completed inside; counted by the format
    name_t tag_m;                      // empty in the elements the base pushes
    const any_regular_t* value_m;      // the value being written, in atoms of a derived format
};

class format_base {
public:
    using stack_type = std::vector<format_element_t>; // the top is the last element

    format_base() = default;
    virtual ~format_base();

    // Each begin pushes an element, each end pops one.
    virtual void begin_format(std::ostream& os) { push(os); }
    virtual void end_format(std::ostream& os) { pop(os); }
    virtual void begin_bag(std::ostream& os, const std::string& ident);
    virtual void end_bag(std::ostream& os) { pop(os); }
    virtual void begin_sequence(std::ostream& os) { push(os); }
    virtual void end_sequence(std::ostream& os) { pop(os); }
    virtual void begin_group(std::ostream& os) { push(os); }
    virtual void end_group(std::ostream& os) { pop(os); }
    virtual void begin_atom(std::ostream& os, const any_regular_t& value);
    virtual void end_atom(std::ostream& os) { pop(os); }

    virtual std::size_t indentation() const { return indent_m; }
    virtual std::size_t depth() const { return stack_m.size(); }

    // Called after every push (true) and before every pop (false), with the
    // element concerned on top of the stack.
    virtual void stack_event(std::ostream& os, bool is_push) = 0;

    // A copy for a stream that copied this stream's format state (same
    // indentation, stack and own settings); null when the format cannot be
    // copied, and the copy then has no format.
    virtual std::unique_ptr<format_base> clone() const { return nullptr; }

    format_element_t& stack_top() { return stack_n(0); }
    const format_element_t& stack_top() const { return stack_n(0); }
    // The element n places below the top (0 is the top); std::range_error
    // "stack_n: n(<n>) > size(<depth>)." when n is not below the depth.
    format_element_t& stack_n(std::size_t n);
    const format_element_t& stack_n(std::size_t n) const;

protected:
    format_base(const format_base&) = default;
    format_base& operator=(const format_base&) = default;

    // Places `element` on top, then stack_event(os, true).
    void push(std::ostream& os, format_element_t element = format_element_t());
    // stack_event(os, false) while the element is still on top, then removes
    // it; std::logic_error when nothing is open.
    void pop(std::ostream& os);

    std::size_t indent_m = 0;
    stack_type stack_m;
};

// The format installed on the stream, or null.
format_base* get_format(std::ios_base& stream);
// Installs `format` in the stream's slot, which then owns it; the format
// installed before is deleted. The stream keeps its format when copied with
// copyfmt (the copy gets a clone) and deletes it when destroyed.
void install_format(std::ios_base& stream, std::unique_ptr<format_base> format);

// Manipulators: each applies one operation of the installed format and does
// nothing on a stream without one.
std::ostream& begin_format(std::ostream& os);
std::ostream& end_format(std::ostream& os);
std::ostream& end_bag(std::ostream& os);
std::ostream& begin_sequence(std::ostream& os);
std::ostream& end_sequence(std::ostream& os);
std::ostream& end_atom(std::ostream& os);

struct begin_bag {
    explicit begin_bag(std::string ident) : ident_m(std::move(ident)) {}
    std::string ident_m;
};
std::ostream& operator<<(std::ostream& os, const begin_bag& manipulator);

// Writes a value; std::logic_error "Type not serializable." for a type
// without a serializer (nothing is written then).
void serialize(std::ostream& os, const any_regular_t& value);
// Writes a dictionary as a bag, its entries in ascending key order.
void serialize(std::ostream& os, const dictionary_t& dictionary);
// Writes an array as a sequence of atoms.
void serialize(std::ostream& os, const array_t& array);

namespace implementation {

// One serializer per serializable type.
class serializable_t {
public:
    virtual ~serializable_t() = default;
    virtual void write(std::ostream& os, const any_regular_t& value) const = 0;
};

} // namespace implementation
} // namespace brantel
