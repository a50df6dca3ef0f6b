// The trl_cel value text.
#include <brantel/trl_cel.hpp>
#include <brantel/xml_entities.hpp>

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace brantel {
namespace {

// Least number of digits after the point for a number not written as an integer: 0.5 becomes
// 0.5000000000000000.
constexpr int stored_decimals = 16;

bool reads_back(const char* first, const char* last, double value) {
    double read = 0;
    const auto [end, error] = std::from_chars(first, last, read);
    return error == std::errc() && end == last && read == value;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

const static_name_t format_tag("trl_cel");
const static_name_t bag_tag("bag");
const static_name_t sequence_tag("seq");
const static_name_t atom_tag("atom");

// Dictionary keys are identifiers only: the keywords of the language cannot be keys.
bool is_key_text(std::string_view text) {
    return is_identifier_text(text) && text != "true" && text != "false" && text != "empty";
}

[[noreturn]] void unreadable(const char* what, name_t name) {
    throw std::invalid_argument(std::string("trl_cel: ") + what + " '" + name.c_str() + "' cannot be read back");
}

// Makes sure the whole value has a readable form before any of it is written.
void check_readable(const any_regular_t& value) {
    if (value.is<name_t>()) {
        // A bare name may be a keyword, since atom_event writes it behind an @; only dictionary
        // keys exclude true, false and empty.
        if (!is_identifier_text(value.unsafe_get<name_t>().c_str())) unreadable("the name", value.unsafe_get<name_t>());
    } else if (value.is<array_t>()) {
        for (const any_regular_t& element : value.unsafe_get<array_t>()) check_readable(element);
    } else if (value.is<dictionary_t>()) {
        for (const auto& [key, element] : value.unsafe_get<dictionary_t>()) {
            if (!is_key_text(key.c_str())) unreadable("the dictionary key", key);
            check_readable(element);
        }
    } else if (value.is<string_t>()) {
        // write_string_literal makes the same test, but by then the text before the string would
        // already be on the stream.
        if (value.unsafe_get<string_t>().view().find('\0') != std::string_view::npos)
            throw std::invalid_argument("trl_cel: a string holding a NUL character cannot be read back");
    } else if (!value.is<double>() && !value.is<bool>() && !value.is<empty_t>()) {
        // atom_event has no branch for other types and would write nothing for them, so they must
        // be stopped here.
        throw std::logic_error("Type not serializable.");
    }
}

void write_tabs(std::ostream& os, std::size_t count) {
    for (; count > 0; --count) os << '\t';
}

} // namespace

void trl_cel_format::begin_format(std::ostream& os) { push(os, format_element_t(format_tag)); }

void trl_cel_format::begin_bag(std::ostream& os, const std::string&) { push(os, format_element_t(bag_tag)); }

void trl_cel_format::begin_sequence(std::ostream& os) { push(os, format_element_t(sequence_tag)); }

void trl_cel_format::begin_atom(std::ostream& os, const any_regular_t& value) {
    // Arrays and dictionaries write their elements as atoms nested in their own atom.
    // check_readable descends through the whole value at the outermost one, so inner atoms skip it
    // instead of rescanning their subtree at every level.
    bool inside_atom = false;
    for (std::size_t n = 0; n < depth() && !inside_atom; ++n) inside_atom = stack_n(n).tag_m == atom_tag;
    if (!inside_atom) check_readable(value);
    push(os, format_element_t(atom_tag, &value));
}

std::unique_ptr<format_base> trl_cel_format::clone() const { return std::make_unique<trl_cel_format>(*this); }

// Too shallow a stack gives an empty name, which equals none of the tags, so callers can ask for a
// grandparent without checking the depth.
name_t trl_cel_format::tag_below(std::size_t n) const { return n < depth() ? stack_n(n).tag_m : name_t(); }

// On a push the new level is already on top, and on a pop the ending level still is, so both
// events read its own tag and count.
void trl_cel_format::stack_event(std::ostream& os, bool is_push) {
    const name_t tag = stack_top().tag_m;
    if (tag == bag_tag) bag_event(os, is_push);
    else if (tag == sequence_tag) sequence_event(os, is_push);
    else if (tag == atom_tag) atom_event(os, is_push);
}

void trl_cel_format::bag_event(std::ostream& os, bool is_push) {
    if (is_push) {
        os << '{';
        ++indent_m;
        return;
    }
    // Lowering the indent first lines the closing brace up with the line that opened the bag. The
    // count is in atoms, two per pair; with none the result is { }.
    --indent_m;
    if (stack_top().num_out_m > 0) {
        os << '\n';
        write_tabs(os, indent_m);
        os << '}';
    } else {
        os << " }";
    }
}

// An array; a key/value pair (a sequence in a bag) writes nothing.
void trl_cel_format::sequence_event(std::ostream& os, bool is_push) {
    if (tag_below(1) == bag_tag) return;
    if (is_push) os << "[ ";
    else os << (stack_top().num_out_m > 0 ? " ]" : "]");
}

void trl_cel_format::atom_event(std::ostream& os, bool is_push) {
    // Half of a key/value pair counts in the bag (even: key, odd: value); any other
    // atom in its parent.
    const bool in_pair = tag_below(1) == sequence_tag && tag_below(2) == bag_tag;
    // A pair's sequence level ends with the pair, so its halves count two levels down, in the bag,
    // where the count survives to the next pair.
    std::size_t& counter = stack_n(in_pair ? 2 : 1).num_out_m;
    if (!is_push) {
        ++counter;
        return;
    }
    // The count rises only when an atom ends: the first key sees 0, its value 1 and the next key
    // 2, which brings the comma and new line.
    const bool is_key = in_pair && counter % 2 == 0;
    if (is_key) {
        os << (counter == 0 ? "\n" : ",\n");
        write_tabs(os, indent_m);
    } else if (!in_pair && counter > 0) {
        os << ", ";
    }

    // Nested writes push onto the stack: keep nothing of it but the value.
    const any_regular_t& value = *stack_top().value_m;
    if (value.is<string_t>()) {
        write_string_literal(os, value.unsafe_get<string_t>().view());
    } else if (value.is<name_t>()) {
        const name_t name = value.unsafe_get<name_t>();
        if (is_key) {
            // A key written through begin_bag outside any atom was checked by check_readable
            // merely as a name, so the keyword test is needed here too.
            if (!is_key_text(name.c_str())) unreadable("the dictionary key", name);
            os << name.c_str() << ": ";
        } else {
            if (!is_identifier_text(name.c_str())) unreadable("the name", name);
            os << '@' << name.c_str();
        }
    } else if (value.is<bool>()) {
        os << (value.unsafe_get<bool>() ? "true" : "false");
    } else if (value.is<double>()) {
        write_number_literal(os, value.unsafe_get<double>());
    } else if (value.is<empty_t>()) {
        os << "empty";
    } else if (value.is<dictionary_t>()) {
        serialize(os, value.unsafe_get<dictionary_t>());
    } else if (value.is<array_t>()) {
        serialize(os, value.unsafe_get<array_t>());
    }
}

std::ostream& begin_trl_cel(std::ostream& os) {
    install_format(os, std::make_unique<trl_cel_format>());
    return begin_format(os);
}

std::ostream& end_trl_cel(std::ostream& os) { return end_format(os); }

void write_number_literal(std::ostream& os, double value) {
    // to_chars would give the words nan and inf, so these values are written as divisions that
    // evaluate to them, in parentheses to stay one operand.
    if (std::isnan(value)) {
        os << "(0 / 0)";
        return;
    }
    if (std::isinf(value)) {
        os << (value > 0 ? "(1 / 0)" : "(-1 / 0)");
        return;
    }
    constexpr double two_to_63 = 9223372036854775808.0;
    // The upper bound is exclusive because 2^63 itself overflows int64_t, while -2^63 fits. Whole
    // numbers outside the range go on to fixed notation: 1e20 gets sixteen zeros after the point.
    if (std::trunc(value) == value && value >= -two_to_63 && value < two_to_63) {
        os << static_cast<std::int64_t>(value);
        return;
    }
    // Fixed notation of a double needs at most 309 integral digits and 1074 decimals.
    char buffer[1400];
    char* const last = buffer + sizeof buffer;
    auto result = std::to_chars(buffer, last, value, std::chars_format::fixed, stored_decimals);
    // Sixteen decimals can lose digits: 0.30000000000000004 becomes 0.3000000000000000, which
    // reads as another double, so the shortest exact text, here with 17 decimals, is written
    // instead. Likewise 1e-20 would collapse to zero.
    if (!reads_back(buffer, result.ptr, value)) {
        // The shortest fixed text that reads back, padded to the stored decimals.
        result = std::to_chars(buffer, last, value, std::chars_format::fixed);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const std::size_t point = text.find('.');
        const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
        os.write(buffer, static_cast<std::streamsize>(text.size()));
        if (point == std::string_view::npos) os << '.';
        for (std::size_t i = decimals; i < static_cast<std::size_t>(stored_decimals); ++i) os << '0';
        return;
    }
    os.write(buffer, result.ptr - buffer);
}

void write_string_literal(std::ostream& os, std::string_view text) {
    // Unescaping drops a NUL reference, so such a literal would read back shorter.
    if (text.find('\0') != std::string_view::npos)
        throw std::invalid_argument("a string holding a NUL character has no literal that reads back");
    // Text that needs escaping is written as a call around its escaped form, so evaluating the
    // expression restores it.
    if (xml_needs_escape(text)) {
        os << "xml_unescape(\"" << xml_escape(text) << "\")";
    } else {
        os << '"' << text << '"';
    }
}

bool is_identifier_text(std::string_view text) {
    if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
    for (char c : text.substr(1))
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
    return true;
}

} // namespace brantel
