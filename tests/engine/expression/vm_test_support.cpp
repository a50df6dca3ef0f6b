#include "vm_test_support.hpp"

#include <brantel/serialization.hpp>
#include <brantel/trl_cel.hpp>
#include <brantel/typeinfo.hpp>

#include <sstream>
#include <stdexcept>

namespace test {

std::string outcome(brantel::virtual_machine_t& machine, const brantel::array_t& program) {
    try {
        machine.evaluate(program);
        std::string result = show(machine.back());
        machine.pop_back();
        return result;
    } catch (const brantel::bad_cast& e) {
        return std::string("!bad_cast: ") + e.what();
    } catch (const std::out_of_range& e) {
        return std::string("!out_of_range: ") + e.what();
    } catch (const std::range_error& e) {
        return std::string("!range_error: ") + e.what();
    } catch (const std::logic_error& e) {
        return std::string("!logic_error: ") + e.what();
    } catch (const std::runtime_error& e) {
        return std::string("!runtime_error: ") + e.what();
    }
}

std::string outcome(brantel::virtual_machine_t& machine, std::string_view program) {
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
