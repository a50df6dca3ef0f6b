// Token streams arrive from outside: malformed ones are reported, never trusted.
#include "vm_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::virtual_machine_t;
using test::assemble;
using test::outcome;
using test::show;

// Each of these takes at least one operand, so each must fail when it stands alone in a stream.
const char* const operators[] = {
    ".not", ".unary_negate", ".bitwise_negate", ".add", ".subtract", ".multiply", ".divide", ".modulus",
    ".less", ".greater", ".less_equal", ".greater_equal", ".equal", ".not_equal", ".bitwise_and",
    ".bitwise_or", ".bitwise_xor", ".bitwise_lshift", ".bitwise_rshift", ".and", ".or", ".ifelse",
    ".index", ".variable", ".function", ".array", ".dictionary",
};

TEST(MalformedStream, NoOperatorReachesBelowTheValuesOfItsStream) {
    virtual_machine_t machine;
    // With a lookup in place, .variable can fail here only for its missing operand, not for want
    // of a lookup.
    machine.set_variable_lookup([](brantel::name_t) { return any_regular_t(1.0); });
    // The 42 stays on the machine's stack as a marker: an operator reaching below its own stream's
    // values would consume or change it.
    machine.evaluate(assemble("42"));
    for (const char* op : operators) {
        const std::string alone = outcome(machine, op);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the message differs by operator.
        EXPECT_EQ(alone.rfind("!logic_error: Invalid token stream: ", 0), 0u) << op << " gave " << alone;
        EXPECT_EQ(show(machine.back()), "42") << op;
        // With a nested stream before it (in place for the lazy operators, a plain
        // operand for the others).
        const std::string program = "[ 1 ] " + std::string(op);
        // Only the failure mark is compared, since the single operand is too few for some
        // operators and of the wrong type for others.
        EXPECT_EQ(outcome(machine, program)[0], '!') << program;
        EXPECT_EQ(show(machine.back()), "42") << program;
    }
    // The stack holds 0 here although 42 lies beneath, because the count starts at the values this
    // stream has pushed itself.
    EXPECT_EQ(outcome(machine, ".add"), "!logic_error: Invalid token stream: .add needs 2 operands, the stack holds 0");
    EXPECT_EQ(outcome(machine, "1 .add"), "!logic_error: Invalid token stream: .add needs 2 operands, the stack holds 1");
    EXPECT_EQ(show(machine.back()), "42");
}

TEST(MalformedStream, CountsAndResults) {
    // The count operand is taken off before the rest are counted, so "1 2 .array" reports one
    // value held, not two. A .dictionary count is in pairs: 2 asks for 4 operands and 4e15 for
    // 8000000000000000. A branch chosen by .ifelse must leave exactly one value, just like a whole
    // program.
    struct { const char* program; const char* expected; } const cases[] = {
        {"1 -1 .array", "!logic_error: Invalid token stream: .array count -1 is not a whole number of values"},
        {"1 1.5 .array", "!logic_error: Invalid token stream: .array count 1.5 is not a whole number of values"},
        {"1 nan .array", "!logic_error: Invalid token stream: .array count nan is not a whole number of values"},
        {"1 inf .array", "!logic_error: Invalid token stream: .array count inf is not a whole number of values"},
        {"1 2 .array", "!logic_error: Invalid token stream: .array needs 2 operands, the stack holds 1"},
        {"1 1e15 .array", "!logic_error: Invalid token stream: .array needs 1000000000000000 operands, the stack holds 1"},
        {"1 @x .array", "!bad_cast: bad_cast: name_t:version_1:brantel -> double"},
        {"@a 1 -2 .dictionary", "!logic_error: Invalid token stream: .dictionary count -2 is not a whole number of values"},
        {"@a 1 2 .dictionary", "!logic_error: Invalid token stream: .dictionary needs 4 operands, the stack holds 2"},
        {"@a 1 4e15 .dictionary", "!logic_error: Invalid token stream: .dictionary needs 8000000000000000 operands, the stack holds 2"},
        {"", "!logic_error: Invalid token stream: it leaves 0 values instead of one"},
        {"1 2", "!logic_error: Invalid token stream: it leaves 2 values instead of one"},
        {"true [ 1 2 ] [ 3 ] .ifelse", "!logic_error: Invalid token stream: it leaves 2 values instead of one"},
        {"true [ ] [ 3 ] .ifelse", "!logic_error: Invalid token stream: it leaves 0 values instead of one"},
        // A nested stream may not take the operands of the stream around it.
        {"1 2 true [ .add ] [ 3 ] .ifelse", "!logic_error: Invalid token stream: .add needs 2 operands, the stack holds 0"},
        {"1 true [ .not ] .and", "!logic_error: Invalid token stream: .not needs 1 operands, the stack holds 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.program), c.expected) << c.program;
}

TEST(MalformedStream, AFailedEvaluationPutsTheStackBack) {
    virtual_machine_t machine;
    machine.evaluate(assemble("42"));
    // These fail at different points: with values already pushed, inside nested streams, and at
    // the final check for a single result. In each case everything pushed since the start of the
    // evaluation has to go, leaving 42 on top.
    for (const char* program : {"1 2 3 .bogus", "1 2 3 @x .variable", "1 [ 2 3 ] 1 .array 1 .index", "1 2",
                                "1 true [ 2 true [ 3 4 .bogus ] .and ] .and", "true [ 1 2 ] [ 3 ] .ifelse"}) {
        EXPECT_THROW(machine.evaluate(assemble(program)), std::exception) << program;
        EXPECT_EQ(show(machine.back()), "42") << program;
        // The machine must still work after a failure. The 7 is popped again so that the next
        // program also starts with 42 on top.
        machine.evaluate(assemble("7"));
        EXPECT_EQ(show(machine.back()), "7");
        machine.pop_back();
    }
}

// true [ true [ ... ] .and ] .and, nested `depth` streams deep.
array_t nested_and(std::size_t depth) {
    // Built from the innermost stream outwards, moving the finished part into each new layer, so
    // neither recursion nor copying is needed for great depths. Depth 0 is just "true", and depth
    // 1 is "true [ true ] .and". Each layer starts with true because .and runs its nested stream
    // only when the left operand is true.
    array_t program = assemble("true");
    for (std::size_t i = 0; i < depth; ++i) {
        array_t outer = assemble("true");
        outer.push_back(any_regular_t(std::move(program)));
        outer.push_back(any_regular_t(brantel::name_t(".and")));
        program = std::move(outer);
    }
    return program;
}

TEST(MalformedStream, NestingIsBounded) {
    virtual_machine_t machine;
    // The outermost stream counts as a level as well, so max_nesting - 1 nested streams reach the
    // limit exactly and one more exceeds it.
    EXPECT_EQ(outcome(machine, nested_and(virtual_machine_t::max_nesting - 1)), "true");
    EXPECT_EQ(outcome(machine, nested_and(virtual_machine_t::max_nesting)),
              "!logic_error: Invalid token stream: token streams nested deeper than 1024 levels");
    // Far past the limit the result must be the same error, not an exhausted call stack.
    EXPECT_EQ(outcome(machine, nested_and(20000)),
              "!logic_error: Invalid token stream: token streams nested deeper than 1024 levels");
    // The same machine then runs an ordinary nested program, which shows that the refused ones
    // left no levels counted.
    EXPECT_EQ(outcome(machine, "true [ true [ 1 ] [ 2 ] .ifelse ] [ 3 ] .ifelse"), "1");
}

} // namespace
