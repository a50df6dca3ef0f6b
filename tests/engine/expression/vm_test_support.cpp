/*
 * Turns the running of a program into one string a test can compare: the value left on top of the
 * machine's stack, or the failure. The text overloads narrow down to the one taking an array.
 */
#include "vm_test_support.hpp"

#include "messages.hpp"

#include <brantel/serialization.hpp>
#include <brantel/trl_cel.hpp>
#include <brantel/typeinfo.hpp>

#include <sstream>
#include <stdexcept>

namespace test {

std::string outcome(brantel::virtual_machine_t& machine, const brantel::array_t& program) {
    std::string result;
    const failure_t failure = failure_of([&] {
        machine.evaluate(program);
        result = show(machine.back());
        machine.pop_back();
    });
    return failure.raised ? "!" + failure.kind + ": " + failure.message : result;
}

std::string outcome(brantel::virtual_machine_t& machine, std::string_view program) {
    // The program is assembled before failure_of is entered, so an exception from assemble reaches
    // the caller instead of becoming text.
    return outcome(machine, assemble(program));
}

std::string outcome(std::string_view program) {
    brantel::virtual_machine_t machine;
    return outcome(machine, program);
}

std::string trl_cel(const brantel::any_regular_t& value) {
    std::ostringstream os;
    os << brantel::begin_trl_cel;
    brantel::serialize(os, value);
    os << brantel::end_trl_cel;
    return os.str();
}

} // namespace test
