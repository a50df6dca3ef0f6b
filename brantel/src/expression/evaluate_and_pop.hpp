// The machine's protocol in one call, for the engine's own evaluations (the sheet's
// cells and inspections, the layout parser's view arguments).
#ifndef BRANTEL_EXPRESSION_EVALUATE_AND_POP_HPP
#define BRANTEL_EXPRESSION_EVALUATE_AND_POP_HPP

#include <brantel/config.hpp>
#include <brantel/virtual_machine.hpp>

#include <utility>

namespace brantel::implementation {

// Runs the stream and takes its result off the machine's stack.
BRANTEL_ALWAYS_INLINE any_regular_t evaluate_and_pop(virtual_machine_t& machine, const array_t& expression) {
    return machine.evaluate_to_value(expression);
}

} // namespace brantel::implementation

#endif
