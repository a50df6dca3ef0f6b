#ifndef QMV_TESTS_BRIDGE_HOLDERS_VALUES_HPP
#define QMV_TESTS_BRIDGE_HOLDERS_VALUES_HPP

// Short spellings of regular values for the tables of the tests.

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace holders_test {

using brantel::any_regular_t;

inline any_regular_t Text(const char* s) { return any_regular_t(brantel::string_t(s)); }
inline any_regular_t Name(const char* s) { return any_regular_t(brantel::name_t(s)); }
inline any_regular_t Number(double d) { return any_regular_t(d); }

inline brantel::dictionary_t Dict(std::initializer_list<std::pair<const char*, any_regular_t>> entries) {
    brantel::dictionary_t d;
    for (const auto& [key, value] : entries) d[brantel::name_t(key)] = value;
    return d;
}
inline brantel::array_t Array(std::initializer_list<any_regular_t> elements) {
    brantel::array_t a;
    for (const auto& e : elements) a.push_back(e);
    return a;
}

// The text under `key`, or "<none>" when the key holds no text.
inline std::string TextAt(const brantel::dictionary_t& d, const char* key) {
    std::string s;
    return brantel::get_value(d, brantel::name_t(key), s) ? s : "<none>";
}

} // namespace holders_test

#endif
