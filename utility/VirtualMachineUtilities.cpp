/*
 * Turns values into text or postfix token streams and back, and offers these conversions, with a
 * few dictionary and name helpers, as a function pack for expressions. Text is first parsed into
 * tokens; evaluate_serialization hands them on to evaluate_token_stream, whose static machine is
 * shared by its calls, while tokenize_serialization returns them unevaluated. The pack and the
 * name list are built on first use and then stay unchanged. Failed parsing or evaluation is
 * answered with an empty value or an empty array, so callers see no exception from it.
 */
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/expression_formatter.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/line_position.hpp>
#include <brantel/serialization.hpp>
#include <brantel/sheet.hpp>
#include <brantel/trl_cel.hpp>
#include <brantel/virtual_machine.hpp>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using brantel::string_t;

const static_name_t array_k(".array");
const static_name_t dictionary_k(".dictionary");

// The text as trl_cel: begin the format, the value, end the format.
std::string write_trl_cel(const any_regular_t& value) {
    std::ostringstream out;
    out << brantel::begin_trl_cel;
    brantel::serialize(out, value);
    out << brantel::end_trl_cel;
    return out.str();
}

// One expression read from `text`, named `source` in its positions.
array_t parse_expression(const std::string& text, const char* source) {
    std::istringstream in(text);
    brantel::expression_parser parser(in, brantel::line_position_t(source));
    array_t tokens;
    // Takes one expression; text that follows it is not examined here.
    parser.require_expression(tokens);
    return tokens;
}

// Declared ahead because the container overloads below recurse through it for their nested values.
void append_tokens(array_t& tokens, const any_regular_t& value);

// Writes postfix order: elements, then their count, then the operator name. The array [1, [2, 3]]
// becomes 1, 2, 3, 2, .array, 2, .array, the first count belonging to the inner array.
void append_tokens(array_t& tokens, const array_t& elements) {
    for (const any_regular_t& element : elements) append_tokens(tokens, element);
    tokens.push_back(any_regular_t(static_cast<double>(elements.size())));
    tokens.push_back(any_regular_t(name_t(array_k)));
}

// Writes each key followed by its value's tokens, then the pair count and the operator name: {x:
// 5} becomes x, 5, 1, .dictionary. Sorting by key keeps the result independent of the dictionary's
// iteration order. The sorted list holds pointers into `entries`, which must stay unmodified
// meanwhile.
void append_tokens(array_t& tokens, const dictionary_t& entries) {
    std::vector<std::pair<name_t, const any_regular_t*>> sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries) sorted.emplace_back(entry.first, &entry.second);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : sorted) {
        tokens.push_back(any_regular_t(key));
        append_tokens(tokens, *value);
    }
    tokens.push_back(any_regular_t(static_cast<double>(entries.size())));
    tokens.push_back(any_regular_t(name_t(dictionary_k)));
}

void append_tokens(array_t& tokens, const any_regular_t& value) {
    if (value.is<array_t>()) {
        append_tokens(tokens, value.cast<array_t>());
    } else if (value.is<dictionary_t>()) {
        append_tokens(tokens, value.cast<dictionary_t>());
    } else {
        tokens.push_back(value);
    }
}

} // namespace

namespace qelmorrinvesp {

const brantel::function_pack_t& GetStandardFunctionPack() {
    static const brantel::function_pack_t pack = [] {
        brantel::function_pack_t p;
        p.register_unnamed("default_maximum", &default_maximum);
        p.register_unnamed("default_minimum", &default_minimum);
        p.register_unnamed("evaluate_serialization", &evaluate_serialization);
        p.register_unnamed("evaluate_token_stream", &evaluate_token_stream);
        p.register_unnamed("has_key", &has_key);
        p.register_unnamed("name_to_string", &name_to_string);
        p.register_unnamed("serialize_regular", &serialize_regular);
        p.register_unnamed("serialize_token_stream",
                           [](const array_t& tokens) { return string_t(brantel::format_expression(tokens, 0)); });
        p.register_unnamed("string_to_name", &string_to_name);
        p.register_unnamed("tokenize_regular", &tokenize_regular);
        // The functions registered as whole take one array holding the call's arguments, so they
        // can accept a varying number of them.
        p.register_unnamed_whole("dictionary_union", &merge_dictionary_set);
        p.register_unnamed_whole("tokenize_serialization", &tokenize_serialization);
        return p;
    }();
    return pack;
}

const brantel::vector<name_t>& GetStandardReflectedVariableSet() {
    static const brantel::vector<name_t> names = [] {
        // The layout's alignment and placement names, which expressions may write bare.
        brantel::vector<name_t> v{
            static_name_t("align_left"),    static_name_t("align_right"),  static_name_t("align_top"),
            static_name_t("align_bottom"),  static_name_t("align_center"), static_name_t("align_proportional"),
            static_name_t("align_fill"),    static_name_t("place_row"),    static_name_t("place_column"),
            static_name_t("place_overlay"),
        };
        // Compares the characters, not name_t's own operator< as the dictionary tokens do.
        std::sort(v.begin(), v.end(), [](name_t a, name_t b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
        return v;
    }();
    return names;
}

double default_maximum() { return std::numeric_limits<double>::max(); }

double default_minimum() { return std::numeric_limits<double>::min(); }

// Parse errors and evaluation errors both end as an empty value, which a caller cannot tell from
// an expression that yields an empty value.
any_regular_t evaluate_serialization(const string_t& text) {
    try {
        return evaluate_token_stream(parse_expression(std::string(text), "evaluate_serialization"));
    } catch (...) {
        return any_regular_t();
    }
}

any_regular_t evaluate_token_stream(const array_t& tokens) {
    // Must return before the machine is used: back() below counts on the evaluation having pushed
    // a result.
    if (tokens.empty()) return any_regular_t();
    // One machine for the process, without lookups. Its stack goes back to the depth it had
    // before each call: a failed evaluation leaves the stack as it was, a successful one
    // adds exactly the result, which is taken off.
    static brantel::virtual_machine_t machine;
    try {
        machine.evaluate(tokens);
    } catch (...) {
        return any_regular_t();
    }
    any_regular_t result = std::move(machine.back());
    machine.pop_back();
    return result;
}

// Tests presence only, so a key that holds an empty value still counts.
bool has_key(const dictionary_t& dictionary, name_t key) { return dictionary.count(key) != 0; }

// Folds the dictionaries from first to last and stops at the first element of another type,
// keeping what was merged so far: [{a: 1}, 5, {b: 2}] gives {a: 1} and a warning. An empty array
// gives an empty dictionary.
any_regular_t merge_dictionary_set(const array_t& dictionaries) {
    dictionary_t result;
    for (const any_regular_t& element : dictionaries) {
        try {
            result = brantel::merge_dictionaries(element.cast<dictionary_t>(), result);
        } catch (const brantel::bad_cast&) {
            std::cerr << __FILE__ << ":" << __LINE__ << ": WARNING: merge_dictionary_set: Merge incomplete!"
                      << std::endl;
            break;
        }
    }
    return any_regular_t(std::move(result));
}

string_t name_to_string(name_t name) { return string_t(name.c_str()); }

// A string comes back as it is, without the trl_cel form that other values get.
string_t serialize_regular(const any_regular_t& value) {
    string_t text;
    if (value.cast(text)) return text;
    return string_t(write_trl_cel(value));
}

name_t string_to_name(const string_t& text) { return name_t(text.c_str()); }

array_t tokenize_regular(const any_regular_t& value) {
    array_t tokens;
    append_tokens(tokens, value);
    return tokens;
}

any_regular_t tokenize_serialization(const array_t& arguments) {
    if (arguments.empty()) return any_regular_t(array_t());
    try {
        string_t text;
        // A non-empty string is parsed as expression text; anything else, an empty string
        // included, is serialized first and that text parsed.
        std::string source = arguments[0].cast(text) && !text.empty() ? std::string(text) : write_trl_cel(arguments[0]);
        array_t tokens = parse_expression(source, "tokenize_serialization");
        // Only a real bool true counts; a number 1 as second argument leaves the flag off.
        const bool wanted_as_array = arguments.size() > 1 && arguments[1].is<bool>() && arguments[1].cast<bool>();
        // A lone token is returned bare unless an array was asked for: "5" gives 5, but with true
        // it gives [5]. Reading tokens[0] relies on the parser having delivered at least one
        // token.
        if (tokens.size() > 1 || wanted_as_array) return any_regular_t(std::move(tokens));
        return tokens[0];
    } catch (...) {
        return any_regular_t(array_t());
    }
}

} // namespace qelmorrinvesp
