// Expression texts: parsing ends in a token array or a stream error (the same through
// a stream and from the text in memory); the array
// runs on the machine to a value or a std::exception; whatever the formatter
// writes of it reads back and gives the same outcome (for UTF-8 texts: other
// bytes in strings come back as their Latin-1 reading).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/expression_formatter.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>
#include <brantel/virtual_machine.hpp>

#include "fuzz_support.hpp"

namespace {

using namespace brantel;

// A few variables of each kind, so that indexing, member access and the
// operators get operands; every other name fails the lookup.
any_regular_t variable(name_t name) {
    const std::string n = name.c_str();
    if (n == "a") return any_regular_t(10.0);
    if (n == "b") return any_regular_t(-0.5);
    if (n == "t") return any_regular_t(true);
    if (n == "s") return any_regular_t(string_t("text"));
    if (n == "v") {
        array_t v;
        v.push_back(any_regular_t(1.0));
        v.push_back(any_regular_t(name_t("n")));
        return any_regular_t(std::move(v));
    }
    if (n == "d") {
        dictionary_t d;
        d[name_t("k")] = any_regular_t(2.0);
        return any_regular_t(std::move(d));
    }
    throw std::logic_error("no variable " + n);
}

// The tokens, or nothing with the parser's message and the positions it names.
std::optional<array_t> parse_with(expression_parser& parser, std::string& error) {
    array_t out;
    try {
        parser.require_expression(out);
        parser.require_token(eof_k);
    } catch (const stream_error_t& e) {
        error = e.what();
        for (const line_position_t& at : e.line_position_set())
            error += " @" + std::to_string(at.line_number_m) + ":" + std::to_string(std::streamoff(at.position_m));
        return std::nullopt;
    }
    return out;
}

// Through a stream, and from the text in memory: the same tokens or the same error.
std::optional<array_t> parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    expression_parser streamed(in, line_position_t("fuzz"));
    std::optional<array_t> out = parse_with(streamed, error);
    expression_parser in_memory(std::string_view(text), line_position_t("fuzz"));
    std::string memory_error;
    const std::optional<array_t> same = parse_with(in_memory, memory_error);
    if (out.has_value() != same.has_value() || (out && !(*out == *same)) || error != memory_error)
        fuzz_support::fail("the text in memory parses otherwise than its stream", text);
    return out;
}

// The value, or nothing when the evaluation failed.
std::optional<any_regular_t> evaluate(virtual_machine_t& machine, const array_t& tokens) {
    try {
        machine.evaluate(tokens);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    any_regular_t result = machine.back();
    machine.pop_back();
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz_support::max_input) return -1;
    const std::string text = fuzz_support::text_of(data, size);

    std::string error;
    const std::optional<array_t> tokens = parse(text, error);
    if (!tokens) return 0;

    virtual_machine_t machine;
    machine.set_variable_lookup(variable);
    const std::optional<any_regular_t> value = evaluate(machine, *tokens);

    if (!fuzz_support::is_utf8(text)) return 0;
    std::string formatted;
    try {
        formatted = format_expression(*tokens).c_str();
    } catch (const std::exception&) {
        return 0; // operators without a text form
    }
    const std::optional<array_t> again = parse(formatted, error);
    // The formatter adds parentheses, so a text near the nesting limit may come back
    // beyond it.
    if (!again && error.starts_with(parser_nesting_message)) return 0;
    if (!again) fuzz_support::fail("formatted expression does not parse", formatted + "\n" + error);
    const std::optional<any_regular_t> value_again = evaluate(machine, *again);
    if (value.has_value() != value_again.has_value() ||
        (value && !fuzz_support::same_value(*value, *value_again)))
        fuzz_support::fail("formatted expression evaluates differently", formatted);
    return 0;
}
