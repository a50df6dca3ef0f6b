// array_t: the one-pointer vector of regular values (null when empty).
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/vector.hpp>

namespace brantel {

using array_t = vector<any_regular_t>;

namespace implementation {
template <class T, class A>
struct type_record<vector<T, A>> {
    static constexpr type_info_t value{nullptr, "vector:version_1:brantel", type_parameters<T>::value};
};
} // namespace implementation

} // namespace brantel
