// trl_cel: values written in the literal syntax of the expression language, so that
// evaluating the text gives the value back.
//
// Numbers: an integer in the signed 64-bit range is written in decimal; any other
// finite number in fixed notation with 16 decimals, or with as many more decimals as it
// takes to read back exactly (never with an exponent). An infinity is written as
// "(1 / 0)" or "(-1 / 0)" and not-a-number as "(0 / 0)", the expressions that evaluate
// to them. The stream's own flags and locale play no part and are left unchanged.
//
// Strings: between double quotes; a string that needs escaping (see xml_entities.hpp)
// as xml_unescape("...") of its escaped form.
//
// Layout: arrays "[ 1, 2 ]" ("[ ]" when empty); dictionaries "{", one line per entry
// ("key: value", entries separated by ","), each line indented by one tab per open
// dictionary, then a line break, the enclosing indentation and "}" ("{ }" when empty);
// names "@name"; "true", "false", "empty".
//
// A value that has no readable form makes the write fail with std::invalid_argument
// before any of it is written: a name that is not an identifier or keyword, a
// dictionary key that is not an identifier (keywords cannot be keys), a string holding
// a NUL character, or a value of a type without a serializer (std::logic_error
// "Type not serializable.").
#pragma once

#include <brantel/serialization.hpp>

#include <iosfwd>
#include <memory>
#include <string_view>

namespace brantel {

class trl_cel_format : public format_base {
public:
    trl_cel_format() = default;

    void begin_format(std::ostream& os) override;
    void begin_bag(std::ostream& os, const std::string& ident) override;
    void begin_sequence(std::ostream& os) override;
    void begin_atom(std::ostream& os, const any_regular_t& value) override;
    void stack_event(std::ostream& os, bool is_push) override;
    std::unique_ptr<format_base> clone() const override;

private:
    void bag_event(std::ostream& os, bool is_push);
    void sequence_event(std::ostream& os, bool is_push);
    void atom_event(std::ostream& os, bool is_push);
    name_t tag_below(std::size_t n) const;
};

// Installs a new trl_cel_format on the stream (deleting the one there) and begins it.
std::ostream& begin_trl_cel(std::ostream& os);
// Ends the format; it stays installed.
std::ostream& end_trl_cel(std::ostream& os);

void write_number_literal(std::ostream& os, double value);
// std::invalid_argument, with nothing written, for a text holding a NUL character.
void write_string_literal(std::ostream& os, std::string_view text);

// Whether the text reads back as an identifier or keyword of the expression language
// (a letter or "_", then letters, digits and "_").
bool is_identifier_text(std::string_view text);

} // namespace brantel
