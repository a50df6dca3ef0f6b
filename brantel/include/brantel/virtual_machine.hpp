// The virtual machine of the expression language.
//
// An expression is held as a token stream: an array_t of values in postfix order,
// evaluated first to last. A name whose text begins with "." is one of the 27
// operators; every other value is a literal and is pushed on the stack. The branches
// of ".ifelse" and the right operands of ".and", ".or" and the bitwise operators are
// nested token streams, held as one array value and evaluated only when needed.
//
// The machine offers the built-in functions "typeof", "min", "max", "round",
// "localize", "xml_escape", "xml_unescape", "any" (positional) and "scale" (named)
// before it asks its owner's lookups.
//
// Protocol: evaluate, read back(), pop_back(); or evaluate_to_value, which hands the
// result back and leaves the stack as it was. A lookup called while a stream runs may
// read and replace the values under it through back(), and pop only the results its
// own evaluations left.
//
// On its first run a stream is decoded into a program that is kept with the array (and
// shared by every machine and thread that runs it); any non-const access to the array
// drops it, and a copy of the array starts without one. Results, errors and the calls
// of the lookups are those of the token-by-token loop.
//
// Token streams may come from outside, so a malformed one is reported, never trusted:
// an operator that finds fewer operands than it needs within the stream being
// evaluated, a count that is negative, fractional, not a number or larger than the
// values there, an index that is not a number, a stream that leaves other than one
// value, and streams nested more than max_nesting deep all raise std::logic_error.
// When an evaluation fails, the stack is put back as it was before it.
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/config.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace brantel {

class virtual_machine_t;

namespace implementation {
// Evaluates with the plain token loop, which prepared programs must match (for tests).
void evaluate_tokens_only(virtual_machine_t& machine, const array_t& expression);
} // namespace implementation

class virtual_machine_t {
public:
    using variable_lookup_t = std::function<any_regular_t(name_t)>;
    using array_function_lookup_t = std::function<any_regular_t(name_t, const array_t&)>;
    using dictionary_function_lookup_t = std::function<any_regular_t(name_t, const dictionary_t&)>;

    // The deepest nesting of token streams inside one another that evaluate accepts.
    static constexpr std::size_t max_nesting = 1024;

    virtual_machine_t();
    virtual_machine_t(const virtual_machine_t& other);
    virtual_machine_t& operator=(const virtual_machine_t& other);
    ~virtual_machine_t();

    void set_variable_lookup(const variable_lookup_t& lookup);
    // The same for a function object that answers an any_regular_t (a lambda): the machine
    // keeps it as a variable_lookup_t and calls it without going through the
    // std::function's call, one frame less a lookup (a chain of cells nests one a link).
    template <class F>
        requires(std::is_class_v<std::remove_cvref_t<F>> && !std::is_same_v<std::remove_cvref_t<F>, variable_lookup_t> &&
                 std::is_copy_constructible_v<std::remove_cvref_t<F>> &&
                 std::is_same_v<std::invoke_result_t<std::remove_cvref_t<F>&, name_t>, any_regular_t>)
    void set_variable_lookup(F&& lookup) {
        using target_t = std::remove_cvref_t<F>;
        install_variable_lookup(variable_lookup_t(std::forward<F>(lookup)), &call_target<target_t>,
                                &target_in<target_t>);
    }
    // The same for a plain function and its context word, called as call(context, name):
    // the machine calls it directly, with no frame of its own between (a lookup that reads
    // a sheet's cells nests one such call a link of a chain). A null call installs no lookup.
    using variable_call_t = any_regular_t (*)(void* context, name_t name);
    void set_variable_lookup(variable_call_t call, void* context);
    void set_array_function_lookup(const array_function_lookup_t& lookup);
    void set_dictionary_function_lookup(const dictionary_function_lookup_t& lookup);

    // Runs the stream; on success the stack holds one more value, the result.
    void evaluate(const array_t& expression);
    // Runs the stream and hands back its result: the same run, errors and lookups as
    // evaluate followed by back() and pop_back(), without a frame of its own between
    // the caller and the run.
    BRANTEL_ALWAYS_INLINE any_regular_t evaluate_to_value(const array_t& expression) {
        any_regular_t result;
        evaluate_into(expression, result);
        return result;
    }

    // The top of the stack; std::logic_error on an empty stack.
    const any_regular_t& back() const;
    any_regular_t& back();
    // Removes the top; std::logic_error on an empty stack, and while a stream runs (from a
    // lookup) when no result that an evaluation from inside it left is on the stack still:
    // the values of the running stream, and of the streams around it, are not the caller's.
    void pop_back();

    class implementation_t;

private:
    void evaluate_into(const array_t& expression, any_regular_t& result);

    // Where a variable lookup's target, called directly, is kept in its function.
    using variable_target_t = void* (*)(variable_lookup_t& lookup);
    template <class T>
    static any_regular_t call_target(void* target, name_t name) {
        return (*static_cast<T*>(target))(name);
    }
    template <class T>
    static void* target_in(variable_lookup_t& lookup) {
        return lookup.template target<T>();
    }
    void install_variable_lookup(variable_lookup_t&& lookup, variable_call_t call, variable_target_t target);

    friend void implementation::evaluate_tokens_only(virtual_machine_t&, const array_t&);
    std::unique_ptr<implementation_t> object_m;
};

} // namespace brantel
