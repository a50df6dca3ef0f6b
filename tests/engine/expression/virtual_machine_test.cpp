/*
 * Runs token programs on the virtual machine and compares the outcome, a shown value or an
 * exception with its message, with an expected text. Programs are postfix: operands go on the
 * stack, then an operator replaces them by its result, and a bracketed stream is an operand that
 * an operator may run later or skip. The first tests are tables passed to run_cases. Later ones
 * install lookups and check which names are asked for, what copies share, and what the stack holds
 * after growth, nested evaluation or failure. The localization routine outlives a single machine,
 * so tests that change it must reset it.
 */
#include "vm_test_support.hpp"

#include <brantel/localization.hpp>
#include <brantel/virtual_machine.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::name_t;
using brantel::virtual_machine_t;
using test::assemble;
using test::outcome;
using test::show;

// A program and its outcome as text: a value as show() writes it, or an exclamation mark followed
// by the exception's kind and message.
struct case_t {
    const char* program;
    const char* expected;
};

void run_cases(const std::vector<case_t>& cases) {
    // An empty routine leaves localized text unchanged, which the localize cases in the tables
    // rely on whatever ran before them.
    brantel::set_localization_routine({});
    for (const auto& c : cases) EXPECT_EQ(outcome(c.program), c.expected) << c.program;
}

TEST(VirtualMachine, ValueOperators) {
    // Nothing is converted between numbers, booleans and strings: 1 is no condition and "a" is no
    // number. Modulus cuts both operands to integers and the sign follows the left one, so 7.9 and
    // 3 give 7 % 3 = 1 while -7 and 3 give -1. Bitwise operators work on unsigned 32-bit values,
    // so negating 0 gives 4294967295. Their right operand may be a stream to run: [ 1 2 .add ]
    // yields 3, and 6 & 3 is 2.
    run_cases({
        {"true .not", "false"},
        {"1 .not", "!bad_cast: bad_cast: double -> bool"},
        {"2 .unary_negate", "-2"},
        {"1 2 .add", "3"},
        {"1 2 .subtract", "-1"},
        {"3 4 .multiply", "12"},
        {"1 4 .divide", "0.25"},
        {"1 0 .divide", "inf"},
        {"0 0 .divide 0 0 .divide .less_equal", "false"},
        {"1 0 0 .divide .greater", "false"},
        {"1 2 .less", "true"},
        {"2 2 .greater_equal", "true"},
        {"\"a\" 1 .add", "!bad_cast: bad_cast: string_t:version_1:brantel -> double"},
        // The right operand is read first.
        {"\"a\" true .add", "!bad_cast: bad_cast: bool -> double"},
        {"7 3 .modulus", "1"},
        {"-7 3 .modulus", "-1"},
        {"7 -3 .modulus", "1"},
        {"7.9 3 .modulus", "1"},
        {"1 true .equal", "false"},
        {"1 1 .equal", "true"},
        {"\"a\" \"a\" .equal", "true"},
        {"@a \"a\" .equal", "false"},
        {"empty empty .equal", "true"},
        {"1 2 2 .array 1 2 2 .array .equal", "true"},
        {"@a \"a\" .not_equal", "true"},
        {"0 0 .divide 0 0 .divide .equal", "false"},
        {"0 .bitwise_negate", "4294967295"},
        {"-1 .bitwise_negate", "0"},
        {"1 [ 33 ] .bitwise_lshift", "2"},
        {"-1 [ 28 ] .bitwise_rshift", "15"},
        {"6 [ 3 ] .bitwise_and", "2"},
        {"6 [ 3 ] .bitwise_or", "7"},
        {"6 [ 3 ] .bitwise_xor", "5"},
        {"6 [ 1 2 .add ] .bitwise_and", "2"},
        // A plain number as right operand, and a nested stream computed on the stack.
        {"6 3 .bitwise_and", "2"},
        {"6 [ 3 ] 1 .array 0 .index .bitwise_and", "2"},
        {"6 @x .bitwise_and", "!logic_error: unknown type"},
        {"6 [ @x ] .bitwise_and", "!bad_cast: bad_cast: name_t:version_1:brantel -> double"},
    });
}

TEST(VirtualMachine, IntegerViewsNeverTrap) {
    // The smallest integer by -1 needs its own handling, as that remainder overflows in C++ and is
    // undefined there. A divisor of 0.5 is cut to 0 and so counts as zero. Modulus saturates at 32
    // bits, whereas the bitwise operators saturate at 64 bits and then keep the low 32: 4294967296
    // is 2^32, its low half is 0, and or-ing in 1 gives 1.
    run_cases({
        // Remainder by zero is an error; the smallest integer by -1 is 0.
        {"7 0 .modulus", "!runtime_error: modulus: division by zero"},
        {"7 0.5 .modulus", "!runtime_error: modulus: division by zero"},
        {"-2147483648 -1 .modulus", "0"},
        // Numbers outside the 32-bit range saturate; not-a-number reads as 0.
        {"1e12 7 .modulus", "1"},           // 2147483647 % 7
        {"-1e12 7 .modulus", "-2"},         // -2147483648 % 7
        {"nan 7 .modulus", "0"},
        {"7 nan .modulus", "!runtime_error: modulus: division by zero"},
        {"inf 7 .modulus", "1"},
        {"nan .bitwise_negate", "4294967295"},
        {"1e30 .bitwise_negate", "0"},      // saturates to 2^63 - 1, low bits all set
        {"-1e30 [ 0 ] .bitwise_or", "0"},   // saturates to -2^63, low bits clear
        {"4294967296 [ 1 ] .bitwise_or", "1"},
        {"1 [ nan ] .bitwise_lshift", "1"},
        {"1 [ -1 ] .bitwise_lshift", "2147483648"}, // count 4294967295 % 32 = 31
    });
}

// The lazy operators want streams on their right, so even true true .and fails, and a stream that
// is not run is not checked: false [ 1 ] .and is false, while true [ 1 ] .and finds a number where
// a boolean must be. For .function the kind of the argument value decides: an array goes to the
// positional functions, anything else is read as a dictionary of named arguments. That is why
// typeof called with { } is not defined.
TEST(VirtualMachine, StructuralOperators) {
    // An index is cut toward zero before the range check: 1.9 reads element 1, -0.5 reads element
    // 0, and -1 is out of range. The kind of the index selects the container: a name requires a
    // dictionary and any other index an array, which explains the direction of the two container
    // cast errors. When a dictionary is built with the same key twice, the first value stays.
    run_cases({
        {"@abc", "@abc"},
        {"\"s\"", "\"s\""},
        {".bogus", "!logic_error: static_table key not found"},
        {"1 .bogus", "!logic_error: static_table key not found"},
        // Conditional and lazy operators.
        {"true [ 1 ] [ 2 ] .ifelse", "1"},
        {"false [ 1 ] [ @x ] .ifelse", "@x"},
        {"1 [ 1 ] [ 2 ] .ifelse", "!bad_cast: bad_cast: double -> bool"},
        {"true 1 1 .array 2 1 .array .ifelse", "1"},     // branches computed on the stack
        {"false [ 1 ] 2 1 .array .ifelse", "2"},          // one in place, one on the stack
        {"true 1 [ 2 ] .ifelse", "!bad_cast: bad_cast: double -> vector:version_1:brantel<any_regular_t:version_1:brantel>"},
        {"true [ false ] .and", "false"},
        {"false [ 1 ] .and", "false"},
        {"true [ 1 ] .and", "!bad_cast: bad_cast: double -> bool"},
        {"false [ true ] .or", "true"},
        {"true [ 1 ] .or", "true"},
        {"1 [ true ] .and", "!bad_cast: bad_cast: double -> bool"},
        {"true true .and", "!bad_cast: bad_cast: bool -> vector:version_1:brantel<any_regular_t:version_1:brantel>"},
        {"true [ true ] 1 .array 0 .index .and", "true"},
        // Arrays, dictionaries and indexing.
        {"1 2 2 .array", "[1, 2]"},
        {"0 .array", "[]"},
        {"1 [ 2 ] 2 .array", "[1, [2]]"},
        {"@a 1 @b 2 2 .dictionary", "{a: 1, b: 2}"},
        {"@a 1 @a 2 2 .dictionary", "{a: 1}"},
        {"1 2 1 .dictionary", "!bad_cast: bad_cast: double -> name_t:version_1:brantel"},
        {"1 2 3 3 .array 1.9 .index", "2"},
        {"1 2 3 3 .array -0.5 .index", "1"},
        {"1 2 3 3 .array -1 .index", "!runtime_error: index: array index out of range"},
        {"1 2 3 3 .array 3 .index", "!runtime_error: index: array index out of range"},
        {"1 2 3 3 .array 1e300 .index", "!runtime_error: index: array index out of range"},
        {"1 2 3 3 .array -inf .index", "!runtime_error: index: array index out of range"},
        {"1 2 3 3 .array nan .index", "!logic_error: index: array index is not a number"},
        {"1 2 3 3 .array true .index", "!bad_cast: bad_cast: bool -> double"},
        {"@a 1 1 .dictionary @a .index", "1"},
        {"@a 1 1 .dictionary @b .index", "!out_of_range: dictionary_t: key 'b' not found"},
        {"@a 1 1 .dictionary 0 .index", "!bad_cast: bad_cast: closed_hash_map:version_1:brantel<name_t:version_1:brantel,any_regular_t:version_1:brantel> -> vector:version_1:brantel<any_regular_t:version_1:brantel>"},
        {"1 2 1 .array @a .index", "!bad_cast: bad_cast: vector:version_1:brantel<any_regular_t:version_1:brantel> -> closed_hash_map:version_1:brantel<name_t:version_1:brantel,any_regular_t:version_1:brantel>"},
        {"@p @q 1 1 .dictionary 1 .dictionary @p .index @q .index", "1"},
        // Variables and functions without lookups.
        {"@x .variable", "!logic_error: No variable lookup installed."},
        {"1 .variable", "!bad_cast: bad_cast: double -> name_t:version_1:brantel"},
        {"0 .array @f .function", "!logic_error: Function 'f' not defined."},
        {"{ } @typeof .function", "!logic_error: Function 'typeof' not defined."},
        {"1 @f .function", "!bad_cast: bad_cast: double -> closed_hash_map:version_1:brantel<name_t:version_1:brantel,any_regular_t:version_1:brantel>"},
    });
}

// Surplus arguments are ignored by typeof and round, but localize insists on exactly one. A single
// value passed to max comes back untouched, so a string is fine there until a second argument
// forces a comparison of numbers. any stops at its first match: 2 is found in [2, "a"] before the
// string is reached, but in ["a", 2] the string comes first and raises the type error.
TEST(VirtualMachine, BuiltInFunctions) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Adding 0.5 and taking the
    // floor would break two cases: 0.49999999999999994 would become 1, and 4503599627370497,
    // beyond which doubles have no halves, would move up to the next even number. scale computes m
    // * x + b, as in 2 * 3 + 1 = 7; without an entry, m counts as 1 and x and b as 0, and a string
    // for m is treated as if it were absent.
    run_cases({
        {"@n 1 .array @typeof .function", "@name"},
        {"empty 1 .array @typeof .function", "@empty"},
        {"1 \"x\" 2 .array @typeof .function", "@number"},
        {"true 1 .array @typeof .function", "@boolean"},
        {"\"x\" 1 .array @typeof .function", "@string"},
        {"0 .array 1 .array @typeof .function", "@array"},
        {"{ } 1 .array @typeof .function", "@dictionary"},
        {"0 .array @typeof .function", "!runtime_error: typeof: parameter error"},
        {"3 1 1 3 .array @min .function", "1"},
        {"3 1 5 3 .array @max .function", "5"},
        {"\"x\" 1 .array @max .function", "\"x\""},
        {"\"x\" 1 2 .array @max .function", "!bad_cast: bad_cast: string_t:version_1:brantel -> double"},
        {"0 .array @min .function", "!runtime_error: min: parameter error"},
        {"0 .array @max .function", "!runtime_error: max: parameter error"},
        {"2.5 1 .array @round .function", "3"},
        {"-2.5 1 .array @round .function", "-3"},
        {"-0.4 1 .array @round .function", "-0"},
        {"0.49999999999999994 1 .array @round .function", "0"},
        {"4503599627370497 1 .array @round .function", "4503599627370497"},
        {"1.5 \"x\" 2 .array @round .function", "2"},
        {"\"x\" 1 .array @round .function", "!bad_cast: bad_cast: string_t:version_1:brantel -> double"},
        {"0 .array @round .function", "!runtime_error: round: parameter error"},
        {"\"abc\" 1 .array @localize .function", "\"abc\""},
        {"\"a\" \"b\" 2 .array @localize .function", "!runtime_error: localize: parameter error"},
        {"1 1 .array @localize .function", "!bad_cast: bad_cast: double -> string_t:version_1:brantel"},
        {"\"a<b\" 1 .array @xml_escape .function", "\"a&lt;b\""},
        {"1 1 .array @xml_escape .function", "!runtime_error: xml_escape: parameter error"},
        {"0 .array @xml_escape .function", "!runtime_error: xml_escape: parameter error"},
        {"\"&amp;\" 1 .array @xml_unescape .function", "\"&\""},
        {"\"&bogus;\" 1 .array @xml_unescape .function", "!range_error: entity name not found"},
        {"@x 1 .array @xml_unescape .function", "!runtime_error: xml_unescape: parameter error"},
        {"2 1 2 3 3 .array 2 .array @any .function", "true"},
        {"4 1 2 3 3 .array 2 .array @any .function", "false"},
        {"2 \"a\" 2 2 .array 2 .array @any .function", "!runtime_error: any: array value must match type of first argument"},
        {"2 2 \"a\" 2 .array 2 .array @any .function", "true"},
        {"2 0 .array 2 .array @any .function", "false"},
        {"2 1 .array @any .function", "!runtime_error: any: parameter error any function requires a value and an array"},
        {"2 3 2 .array @any .function", "!bad_cast: bad_cast: double -> vector:version_1:brantel<any_regular_t:version_1:brantel>"},
        {"@x 3 1 .dictionary @scale .function", "3"},
        {"@m 2 @x 3 @b 1 3 .dictionary @scale .function", "7"},
        {"@m \"2\" @x 3 2 .dictionary @scale .function", "3"},
        {"{ } @scale .function", "0"},
        {"0 .array @scale .function", "!logic_error: Function 'scale' not defined."},
    });
}

TEST(VirtualMachine, TypeofNamesEveryOtherTypeUnknown) {
    int target = 0;
    virtual_machine_t machine;
    // The token text has no notation for a pointer, so this program is put together by hand.
    array_t arguments;
    arguments.push_back(any_regular_t(&target));
    array_t program;
    // The arguments go in as one nested array, which the machine pushes as a value; .function then
    // takes it as the argument list, with the function's name on top of it.
    program.push_back(any_regular_t(std::move(arguments)));
    program.push_back(any_regular_t(name_t("typeof")));
    program.push_back(any_regular_t(name_t(".function")));
    EXPECT_EQ(outcome(machine, program), "@unknown");
}

TEST(VirtualMachine, LocalizeUsesTheRegisteredRoutine) {
    brantel::set_localization_routine([](const std::string& s) { return "<" + s + ">"; });
    EXPECT_EQ(outcome("\"abc\" 1 .array @localize .function"), "\"<abc>\"");
    // The routine would otherwise stay in place for later tests. Clearing it also shows that the
    // text then comes back as it was.
    brantel::set_localization_routine({});
    EXPECT_EQ(outcome("\"abc\" 1 .array @localize .function"), "\"abc\"");
}

// A variable lookup that records the names it is asked for.
struct recording_lookup_t {
    // A pointer, so that every copy the machine makes of this object reports to the same list. The
    // list must outlive those machines.
    std::vector<std::string>* asked;
    any_regular_t operator()(name_t name) const {
        asked->push_back(name.c_str());
        // A boolean is returned because .and, .or and .ifelse reject anything else as a condition.
        return any_regular_t(true);
    }
};

TEST(VirtualMachine, LazyOperatorsSkipTheirRightOperand) {
    // In the last case a is true, so b is read. The .and then yields true, so .or leaves c alone
    // and the list ends at a, b.
    struct { const char* program; const char* result; std::vector<std::string> asked; } const cases[] = {
        {"false [ @x .variable ] .and", "false", {}},
        {"true [ @x .variable ] .or", "true", {}},
        {"true [ @x .variable ] .and", "true", {"x"}},
        {"false [ @x .variable ] .or", "true", {"x"}},
        {"true [ @a .variable ] [ @b .variable ] .ifelse", "true", {"a"}},
        {"false [ @a .variable ] [ @b .variable ] .ifelse", "true", {"b"}},
        {"@a .variable [ @b .variable ] .and [ @c .variable ] .or", "true", {"a", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        virtual_machine_t machine;
        machine.set_variable_lookup(recording_lookup_t{&asked});
        EXPECT_EQ(outcome(machine, c.program), c.result) << c.program;
        // The names matter more than the result here, since true [ @x .variable ] .or is true
        // whether or not x is read.
        EXPECT_EQ(asked, c.asked) << c.program;
    }
}

TEST(VirtualMachine, LookupsComeAfterTheBuiltIns) {
    virtual_machine_t machine;
    std::vector<std::string> calls;
    // Both function lookups answer with the number of arguments, so the result tells who was
    // called: min of 3 and 1 is 1, while this lookup would have said 2.
    machine.set_array_function_lookup([&](name_t name, const array_t& arguments) {
        calls.push_back(std::string("array ") + name.c_str());
        return any_regular_t(static_cast<double>(arguments.size()));
    });
    machine.set_dictionary_function_lookup([&](name_t name, const brantel::dictionary_t& arguments) {
        calls.push_back(std::string("dictionary ") + name.c_str());
        return any_regular_t(static_cast<double>(arguments.size()));
    });
    EXPECT_EQ(outcome(machine, "3 1 2 .array @min .function"), "1");
    EXPECT_EQ(outcome(machine, "3 1 2 .array @f .function"), "2");
    EXPECT_EQ(outcome(machine, "@k 1 1 .dictionary @typeof .function"), "1");
    // The built-in and the lookup would both give 0 here; only the list of calls below shows that
    // the lookup was not asked.
    EXPECT_EQ(outcome(machine, "{ } @scale .function"), "0");
    EXPECT_EQ(calls, (std::vector<std::string>{"array f", "dictionary typeof"}));
}

// A lookup replaced by an empty one is gone: reads fail as on a machine that never had
// one, on the machine and on its copies, in every instruction that reads a variable.
TEST(VirtualMachine, AnEmptyVariableLookupRemovesTheOneBefore) {
    virtual_machine_t machine;
    machine.set_variable_lookup([](name_t) { return any_regular_t(2.0); });
    // Shows that the lookup works before it is taken away: 2 + 2 = 4.
    EXPECT_EQ(outcome(machine, "@x .variable @y .variable .add"), "4");
    machine.set_variable_lookup({});
    // Copied after the removal, so a leftover of the old lookup would travel along and show in the
    // copies.
    const virtual_machine_t copy(machine);
    // The variable appears alone, as left operand, as right operand and on both sides, next to a
    // constant or another variable, since each of these may be read by a different instruction.
    for (const char* program : {"@x .variable", "@x .variable @y .variable .add", "@x .variable 1 .less",
                                "1 @x .variable .multiply"}) {
        EXPECT_EQ(outcome(machine, program), "!logic_error: No variable lookup installed.") << program;
        // A new copy for each program keeps one failed run from affecting the next.
        virtual_machine_t again(copy);
        EXPECT_EQ(outcome(again, program), "!logic_error: No variable lookup installed.") << program;
    }
}

// A lookup installed as a function object (called directly) or as a std::function: each
// machine and each copy calls its own copy of it, as a std::function held by value would.
TEST(VirtualMachine, EachCopyCallsItsOwnLookup) {
    // Each call makes a new function object with a counter at 0. The counter changes on every
    // read, so two machines sharing one object would show up in the numbers that follow.
    const auto counting = [] { return [calls = 0](name_t) mutable { return any_regular_t(double(++calls)); }; };
    for (const bool as_function : {false, true}) {
        SCOPED_TRACE(as_function ? "std::function" : "function object");
        virtual_machine_t machine;
        // Wrapping the object first takes the std::function route; the other branch passes the
        // bare object.
        if (as_function) machine.set_variable_lookup(virtual_machine_t::variable_lookup_t(counting()));
        else machine.set_variable_lookup(counting());
        const char* const read = "@x .variable";
        EXPECT_EQ(outcome(machine, read), "1");
        // The copy takes the counter as it stands, at 1, and counts on by itself: its reads give 2
        // and then 3, the latter multiplied to 30.
        virtual_machine_t copy(machine);
        EXPECT_EQ(outcome(copy, read), "2");
        EXPECT_EQ(outcome(copy, "@x .variable 10 .multiply"), "30");
        // Still 2, because the copy's reads did not advance the original's counter.
        EXPECT_EQ(outcome(machine, read), "2");
        virtual_machine_t assigned;
        // Assignment copies the counter at 3, so the next read gives 4 and the sum is 5. The
        // source of the assignment then also reads 4, not 5.
        assigned = copy;
        EXPECT_EQ(outcome(assigned, "1 @x .variable .add"), "5");
        EXPECT_EQ(outcome(copy, read), "4");
        {
            const virtual_machine_t gone(machine); // a copy's end leaves the original's lookup
        }
        // The original stood at 2, so its two reads give 3 and 4, together 7.
        EXPECT_EQ(outcome(machine, "@x .variable @y .variable .add"), "7");
    }
    // An empty std::function of another signature is no lookup either.
    virtual_machine_t machine;
    // Something is installed first so that the empty function has a lookup to remove.
    machine.set_variable_lookup(counting());
    machine.set_variable_lookup(std::function<any_regular_t(const name_t&)>());
    EXPECT_EQ(outcome(machine, "@x .variable"), "!logic_error: No variable lookup installed.");
}

// A lookup installed as a plain function and its context: the function is called with
// that context, by the machine and by its copies alike (the context is not copied); a
// null function is no lookup.
TEST(VirtualMachine, APlainFunctionLookupIsCalledWithItsContext) {
    struct context_t {
        std::vector<std::string> asked;
        // A static member with the context passed as a void pointer has the plain function form
        // the machine expects; the cast back is right only for a context_t.
        static any_regular_t read(void* context, name_t name) {
            auto& self = *static_cast<context_t*>(context);
            // The name is recorded before the throw below, so a failed read counts too: bad is the
            // fourth name and w therefore reads as 5.
            self.asked.push_back(name.c_str());
            if (name == name_t("bad")) throw std::runtime_error("no bad");
            return any_regular_t(double(self.asked.size()));
        }
    } context;
    virtual_machine_t machine;
    // Only the address is kept, so the context has to live as long as any machine that may still
    // call the function.
    machine.set_variable_lookup(&context_t::read, &context);
    // The first read gives 1 and the second 2, hence 3; z then reads as 3, and doubled it is 6.
    EXPECT_EQ(outcome(machine, "@x .variable @y .variable .add"), "3");
    EXPECT_EQ(outcome(machine, "2 @z .variable .multiply"), "6");
    EXPECT_EQ(outcome(machine, "@bad .variable"), "!runtime_error: no bad");
    virtual_machine_t copy(machine);
    EXPECT_EQ(outcome(copy, "@w .variable"), "5");
    EXPECT_EQ(context.asked, (std::vector<std::string>{"x", "y", "z", "bad", "w"}));
    // Without a context of its own the function is still called (through the held form).
    virtual_machine_t other;
    other.set_variable_lookup([](void* context, name_t) { return any_regular_t(context == nullptr); }, nullptr);
    EXPECT_EQ(outcome(other, "@x .variable"), "true");
    // The typed null pointer selects the overload for plain functions, and the context passed with
    // it does not make it a lookup.
    machine.set_variable_lookup(virtual_machine_t::variable_call_t(nullptr), &context);
    EXPECT_EQ(outcome(machine, "@x .variable"), "!logic_error: No variable lookup installed.");
    // The copy keeps the function it was given although the original lost its own. Five names were
    // recorded before, so this read gives 6; the failed read on the original never reached the
    // context.
    EXPECT_EQ(outcome(copy, "@x .variable"), "6");
}

TEST(VirtualMachine, ResultsStackUpUntilPopped) {
    virtual_machine_t machine;
    machine.evaluate(assemble("1"));
    // evaluate leaves its result on top of whatever earlier evaluations left, so the caller has to
    // pop each result it no longer needs.
    machine.evaluate(assemble("2"));
    EXPECT_EQ(show(machine.back()), "2");
    machine.pop_back();
    EXPECT_EQ(show(machine.back()), "1");
    machine.pop_back();
    // Reading or popping an empty stack is an error that can be caught, not undefined behaviour.
    EXPECT_THROW(machine.back(), std::logic_error);
    EXPECT_THROW(machine.pop_back(), std::logic_error);

    // A copy has its own stack and the same lookups.
    machine.set_variable_lookup([](name_t) { return any_regular_t(5.0); });
    // The 7 is left on the stack on purpose, so that the copy has a value to take over and the pop
    // on the original can be seen not to touch it.
    machine.evaluate(assemble("7"));
    virtual_machine_t copy(machine);
    machine.pop_back();
    EXPECT_EQ(show(copy.back()), "7");
    EXPECT_EQ(outcome(copy, "@x .variable"), "5");
}

TEST(VirtualMachine, TheStackGrowsAndCopiesWithTheValuesItHolds) {
    // Strings own storage: a value lost or freed while the stack grows shows under ASan.
    virtual_machine_t machine;
    std::string program, expected = "[";
    // Each round evaluates one string that stays on the machine and adds another to a program that
    // is run later.
    for (int i = 0; i < 100; ++i) {
        program += " \"s" + std::to_string(i) + "\"";
        machine.evaluate(assemble("\"kept" + std::to_string(i) + "\""));
    }
    // Taken while 100 strings are held, and before the machine grows further.
    virtual_machine_t copy(machine);
    for (int i = 0; i < 100; ++i) expected += (i ? ", \"s" : "\"s") + std::to_string(i) + "\"";
    // The program pushes 100 strings on top of the 100 already held before .array folds them into
    // one value, so the stack reaches 200 entries and must carry the older ones along.
    EXPECT_EQ(outcome(machine, program + " 100 .array"), expected + "]");
    // Results come off last in, first out, hence the count down from 99; nothing the original did
    // since the copy may show here.
    for (int i = 99; i >= 0; --i) {
        EXPECT_EQ(show(copy.back()), "\"kept" + std::to_string(i) + "\"");
        copy.pop_back();
    }
    EXPECT_THROW(copy.back(), std::logic_error);
    // The array is gone from the top, so outcome removes the result it reports, and the kept
    // strings below are unharmed.
    EXPECT_EQ(show(machine.back()), "\"kept99\"");
}

TEST(VirtualMachine, OperatorNamesNeedNotBeInterned) {
    // Operators written as literals (not pooled) dispatch like interned ones.
    static const brantel::static_name_t add(".add"), array(".array"), variable(".variable");
    // The second round runs after the last check of the first has already used .add and .array in
    // interned form, so literal names are also tried once their interned twins are known.
    for (int round = 0; round < 2; ++round) {
        array_t program = assemble("1 2");
        program.push_back(any_regular_t(add));
        // This is the element count for .array: 1 + 2 leaves 3 on the stack, and one element makes
        // [3].
        program.push_back(any_regular_t(1.0));
        program.push_back(any_regular_t(array));
        virtual_machine_t machine;
        EXPECT_EQ(outcome(machine, program), "[3]");
        // Here a variable read sits directly before the addition, with both operators given as
        // literals: 1 + 2 = 3.
        program = assemble("1 @x");
        program.push_back(any_regular_t(variable));
        program.push_back(any_regular_t(add));
        machine.set_variable_lookup([](name_t name) { return any_regular_t(name == name_t("x") ? 2.0 : 0.0); });
        EXPECT_EQ(outcome(machine, program), "3");
        EXPECT_EQ(outcome(machine, "1 2 .add 1 .array"), "[3]");
    }
}

TEST(VirtualMachine, ALookupMayEvaluateOnTheSameMachine) {
    virtual_machine_t machine;
    // The lookup refers to the machine it is installed on, so it runs in the middle of an
    // evaluation there and shares its stack.
    machine.set_variable_lookup([&machine](name_t name) {
        // This inner stream has no operands of its own. It must fail rather than take the outer
        // stream's 1 and 2, and the message accordingly counts 0 on the stack.
        if (name == name_t("bad")) machine.evaluate(assemble(".add"));
        if (name == name_t("caught")) {
            // Fails two streams deep; the outer stream goes on as if it had not run.
            try {
                // When .bogus throws, 7, 8 and 9 have been pushed by three nested streams. All of
                // that must be unwound, or the outer stream would find stray operands.
                machine.evaluate(assemble("7 true [ 8 true [ 9 .bogus ] .and ] .and"));
            } catch (const std::exception&) {
            }
        }
        machine.evaluate(assemble("10 20 .add"));
        // The result is copied before the pop, which removes it from the stack; leaving it there
        // would give the outer stream an extra operand.
        any_regular_t result = machine.back();
        machine.pop_back();
        return result;
    });
    // The inner result is 30, so this is (1 + 30) * 2 = 62.
    EXPECT_EQ(outcome(machine, "1 @x .variable .add 2 .multiply"), "62");
    // Three operands wait on the stack during the inner evaluation and must come out unchanged and
    // in order.
    EXPECT_EQ(outcome(machine, "1 2 3 @x .variable 4 .array"), "[1, 2, 3, 30]");
    // A failing inner evaluation leaves the outer one's operands alone.
    EXPECT_EQ(outcome(machine, "1 2 @bad .variable"),
              "!logic_error: Invalid token stream: .add needs 2 operands, the stack holds 0");
    // The failure before has left the machine usable: 5 + 30 = 35.
    EXPECT_EQ(outcome(machine, "5 @x .variable .add"), "35");
    // After the caught failure the lookup goes on to its normal 30, so the sum is 1 + (2 + 30) =
    // 33.
    EXPECT_EQ(outcome(machine, "1 2 @caught .variable .add .add"), "33");
    // The same recovery inside a stream that .and is running: 1 + 30 is 31, which is greater than
    // 30.
    EXPECT_EQ(outcome(machine, "true [ 1 @caught .variable .add 30 .greater ] .and"), "true");
}

} // namespace
