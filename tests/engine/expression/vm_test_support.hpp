// Running token streams in tests: the outcome as text, either the shown result or
// "!" followed by the kind of exception, ": " and its message. Writing trl_cel text.
#pragma once

#include "token_text.hpp"

#include <brantel/virtual_machine.hpp>

#include <string>
#include <string_view>

namespace test {

std::string outcome(brantel::virtual_machine_t& machine, const brantel::array_t& program);
std::string outcome(brantel::virtual_machine_t& machine, std::string_view program);
std::string outcome(std::string_view program);

// The trl_cel text of one value.
std::string trl_cel(const brantel::any_regular_t& value);

} // namespace test
