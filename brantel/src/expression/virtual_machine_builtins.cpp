// The built-in functions that every virtual machine offers before its owner's lookups.
#include "virtual_machine_builtins.hpp"

#include <brantel/localization.hpp>
#include <brantel/string.hpp>
#include <brantel/xml_entities.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

namespace brantel::implementation {
namespace {

void require(bool condition, const char* message) {
    if (!condition) throw std::runtime_error(message);
}

// Each row: the type, the name typeof gives it.
struct kind_t {
    const type_info_t* type;
    static_name_t name;
};

any_regular_t type_of(const array_t& arguments) {
    require(!arguments.empty(), "typeof: parameter error");
    static const auto kinds = [] {
        std::array<kind_t, 7> table{{
            {&type_info<double>(), static_name_t("number")},
            {&type_info<bool>(), static_name_t("boolean")},
            {&type_info<empty_t>(), static_name_t("empty")},
            {&type_info<string_t>(), static_name_t("string")},
            {&type_info<array_t>(), static_name_t("array")},
            {&type_info<dictionary_t>(), static_name_t("dictionary")},
            {&type_info<name_t>(), static_name_t("name")},
        }};
        std::sort(table.begin(), table.end(), [](const kind_t& a, const kind_t& b) { return a.type->before(*b.type); });
        return table;
    }();
    const type_info_t& type = arguments[0].type_info();
    auto found = std::lower_bound(kinds.begin(), kinds.end(), type,
                                  [](const kind_t& k, const type_info_t& t) { return k.type->before(t); });
    if (found != kinds.end() && *found->type == type) return any_regular_t(found->name);
    return any_regular_t(static_name_t("unknown"));
}

// The first argument with the smallest (Less = greater: greatest) value; the earliest
// of equal ones.
template <class Better>
any_regular_t extreme(const array_t& arguments, const char* message) {
    require(!arguments.empty(), message);
    if (arguments.size() == 1) return arguments[0];
    std::size_t best = 0;
    double best_value = arguments[0].cast<double>();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const double value = arguments[i].cast<double>();
        if (Better()(value, best_value)) best = i, best_value = value;
    }
    return arguments[best];
}

any_regular_t minimum(const array_t& arguments) { return extreme<std::less<>>(arguments, "min: parameter error"); }
any_regular_t maximum(const array_t& arguments) { return extreme<std::greater<>>(arguments, "max: parameter error"); }

// Half away from zero. (Adding 0.5 and truncating would be wrong for the largest
// number below 0.5 and for odd integers above 2^52.)
any_regular_t round_half_away(const array_t& arguments) {
    require(!arguments.empty(), "round: parameter error");
    return any_regular_t(std::round(arguments[0].cast<double>()));
}

any_regular_t localize(const array_t& arguments) {
    require(arguments.size() == 1, "localize: parameter error");
    const string_t& text = arguments[0].cast<string_t>();
    if (!localization_registered()) return arguments[0];
    return any_regular_t(string_t(invoke_localization(text.to_std_string())));
}

template <string_t (*Transform)(const string_t&)>
any_regular_t xml_text(const array_t& arguments, const char* message) {
    require(arguments.size() == 1 && arguments[0].is<string_t>(), message);
    return any_regular_t(Transform(arguments[0].cast<string_t>()));
}

any_regular_t escape(const array_t& arguments) { return xml_text<&xml_escape>(arguments, "xml_escape: parameter error"); }
any_regular_t unescape(const array_t& arguments) {
    return xml_text<&xml_unescape>(arguments, "xml_unescape: parameter error");
}

// Whether some element of the array has the value's type and equals it. The array's
// first element must have the value's type; an empty array holds nothing equal.
any_regular_t any_of(const array_t& arguments) {
    require(arguments.size() == 2, "any: parameter error any function requires a value and an array");
    const any_regular_t& value = arguments[0];
    const array_t& elements = arguments[1].cast<array_t>();
    if (elements.empty()) return any_regular_t(false);
    require(elements[0].type_info() == value.type_info(), "any: array value must match type of first argument");
    return any_regular_t(std::any_of(elements.begin(), elements.end(), [&](const any_regular_t& e) { return e == value; }));
}

// m * x + b; a key that is absent or not a number takes its default.
any_regular_t scale(const dictionary_t& arguments) {
    double m = 1, x = 0, b = 0;
    get_value(arguments, static_name_t("m"), m);
    get_value(arguments, static_name_t("x"), x);
    get_value(arguments, static_name_t("b"), b);
    return any_regular_t(m * x + b);
}

template <class Row, std::size_t N>
std::array<Row, N> sorted(std::array<Row, N> rows) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    return rows;
}

template <class Row>
const Row* find_row(std::span<const Row> rows, name_t name) {
    const std::string_view text = name.c_str();
    auto found = std::lower_bound(rows.begin(), rows.end(), text, [](const Row& r, std::string_view t) { return r.name < t; });
    return found != rows.end() && found->name == text ? &*found : nullptr;
}

} // namespace

const positional_builtin_t* find_positional_builtin(name_t name) {
    static const auto rows = sorted(std::array<positional_builtin_t, 8>{{
        {"typeof", &type_of},             // the kind of the first argument, as a name
        {"min", &minimum},                // the argument with the smallest number
        {"max", &maximum},                // the argument with the greatest number
        {"round", &round_half_away},      // the first argument rounded half away from zero
        {"localize", &localize},          // the text through the localization routine
        {"xml_escape", &escape},          // the text with character references
        {"xml_unescape", &unescape},      // character references resolved
        {"any", &any_of},                 // whether the array holds the value
    }});
    return find_row<positional_builtin_t>(rows, name);
}

const named_builtin_t* find_named_builtin(name_t name) {
    static const std::array<named_builtin_t, 1> rows{{
        {"scale", &scale},                // m * x + b
    }};
    return find_row<named_builtin_t>(rows, name);
}

} // namespace brantel::implementation
