// The built-in functions of the virtual machine (private to the engine).
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <string_view>

namespace brantel::implementation {

struct positional_builtin_t {
    std::string_view name;
    any_regular_t (*call)(const array_t& arguments);
};

struct named_builtin_t {
    std::string_view name;
    any_regular_t (*call)(const dictionary_t& arguments);
};

// The row of a built-in function, or null when the name is none.
const positional_builtin_t* find_positional_builtin(name_t name);
const named_builtin_t* find_named_builtin(name_t name);

} // namespace brantel::implementation
