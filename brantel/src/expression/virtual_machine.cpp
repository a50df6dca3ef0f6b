// The virtual machine: the evaluation loop, the operator table and the operators.
#include <brantel/config.hpp>
#include <brantel/virtual_machine.hpp>

#include "virtual_machine_builtins.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <new>
#include <tuple>
#include <utility>

namespace brantel {
namespace {

using machine_t = virtual_machine_t::implementation_t;

// What an operator is run with: its row and the nested streams that stood just before
// it in the token stream (its last operands, taken in place instead of from the stack).
struct operator_t;
struct operation_t {
    const operator_t& row;
    const array_t* in_place[2];
    std::size_t in_place_count;
};

struct operator_t {
    std::string_view name;
    std::size_t nested; // how many of its last operands may be nested streams
    void (*run)(machine_t&, const operation_t&);
};

[[noreturn]] void malformed(const std::string& what) { throw std::logic_error("Invalid token stream: " + what); }

std::string number_text(double x) {
    std::ostringstream os;
    os << x;
    return os.str();
}

// The 32-bit integer views of a number; out-of-range numbers saturate, NaN gives 0.
std::int32_t signed_view(double x) { return implementation::truncate_toward_zero<std::int32_t>(x); }
std::uint32_t unsigned_view(double x) {
    return static_cast<std::uint32_t>(implementation::truncate_toward_zero<std::int64_t>(x));
}

// Caches, per name pointer, what a name resolved to: texts are compared once per
// distinct name, after which dispatch compares one pointer. Names never move, so a
// pointer keeps its text.
template <class Row>
class resolution_cache_t {
public:
    template <class Resolve>
    const Row* find(name_t name, Resolve resolve) {
        const char* key = name.c_str();
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(key) >> 3) % size;
        if (entries_m[slot].key == key) [[likely]]
            return entries_m[slot].row;
        for (std::size_t probe = 0; probe < size; ++probe, slot = (slot + 1) % size) {
            entry_t& entry = entries_m[slot];
            if (entry.key == key) return entry.row;
            if (entry.key == nullptr) {
                entry.row = resolve(name);
                entry.key = key;
                return entry.row;
            }
        }
        return resolve(name);
    }

private:
    static constexpr std::size_t size = 64;
    struct entry_t {
        const char* key = nullptr;
        const Row* row = nullptr;
    };
    std::array<entry_t, size> entries_m{};
};

const operator_t& find_operator(name_t name);
const operation_t& plain_operation(const operator_t& row);
void variable(machine_t& m, const operation_t& op);

// The machine's stack of values. A push with room builds the value in place; only a
// full stack grows, out of line, so that pushes stay small enough to inline.
class value_stack_t {
public:
    value_stack_t() = default;
    value_stack_t(const value_stack_t& other) {
        try {
            reserve(other.size());
            for (const any_regular_t& value : other) push(value);
        } catch (...) {
            release();
            throw;
        }
    }
    value_stack_t& operator=(const value_stack_t&) = delete;
    ~value_stack_t() { release(); }

    std::size_t size() const noexcept { return static_cast<std::size_t>(end_m - first_m); }
    bool empty() const noexcept { return end_m == first_m; }
    const any_regular_t* begin() const noexcept { return first_m; }
    const any_regular_t* end() const noexcept { return end_m; }
    any_regular_t* end() noexcept { return end_m; }
    any_regular_t& back() noexcept { return end_m[-1]; }

    template <class Value>
    void push(Value&& value) {
        if (end_m == capacity_m) [[unlikely]]
            return grow_and_push<Value>(std::forward<Value>(value));
        ::new (static_cast<void*>(end_m)) any_regular_t(std::forward<Value>(value));
        ++end_m;
    }
    void pop_back() noexcept { (--end_m)->~any_regular_t(); }
    // Removes a top value read as a number: a number owns nothing to release.
    void pop_number() noexcept { --end_m; }
    // Removes the values above the first n, the top first.
    void truncate(std::size_t n) noexcept {
        while (size() > n) pop_back();
    }

private:
    void release() noexcept {
        truncate(0);
        ::operator delete(first_m);
    }
    // The value is built before the storage moves, so it may come from the stack.
    template <class Value>
    BRANTEL_NOINLINE void grow_and_push(Value&& value) {
        any_regular_t held(std::forward<Value>(value));
        reserve(std::max<std::size_t>(2 * size(), 16));
        ::new (static_cast<void*>(end_m)) any_regular_t(std::move(held));
        ++end_m;
    }
    void reserve(std::size_t n) {
        if (n <= static_cast<std::size_t>(capacity_m - first_m)) return;
        auto* storage = static_cast<any_regular_t*>(::operator new(n * sizeof(any_regular_t)));
        any_regular_t* out = storage;
        for (any_regular_t* value = first_m; value != end_m; ++value, ++out) {
            ::new (static_cast<void*>(out)) any_regular_t(std::move(*value));
            value->~any_regular_t();
        }
        ::operator delete(first_m);
        first_m = storage;
        end_m = out;
        capacity_m = storage + n;
    }

    any_regular_t* first_m = nullptr;
    any_regular_t* end_m = nullptr;
    any_regular_t* capacity_m = nullptr;
};

} // namespace

class virtual_machine_t::implementation_t {
public:
    variable_lookup_t variable_lookup_m;
    array_function_lookup_t array_function_lookup_m;
    dictionary_function_lookup_t dictionary_function_lookup_m;
    value_stack_t stack_m;

    // Runs a stream, which must leave exactly one value; operators may only take
    // operands the stream itself has pushed. A fresh run (an evaluation, perhaps
    // from inside a lookup while another stream runs) counts its nesting from zero.
    // When a run fails it puts back what it pushed and the state of the run around
    // it, so a failed evaluation leaves the stack as it was before it.
    void run(const array_t& stream, bool fresh = false) {
        const std::size_t outer_depth = depth_m;
        if (fresh) depth_m = 0;
        if (depth_m >= max_nesting) too_deep();
        const std::size_t outer_base = std::exchange(base_m, stack_m.size());
        ++depth_m;
        try {
            const any_regular_t* const last = stream.end();
            for (const any_regular_t* token = stream.begin(); token != last; ++token) {
                // Number literals are the commonest tokens: pushed without asking for
                // the other types, whose test compares type names when the tables differ.
                if (token->model() == &implementation::regular_model<double>::value) {
                    stack_m.push(token->unsafe_get<double>());
                } else if (token->is<name_t>()) {
                    const name_t name = token->unsafe_get<name_t>();
                    if (name.c_str()[0] == '.') {
                        const operation_t& op = operator_named(name);
                        op.row.run(*this, op);
                    } else if (token + 1 != last && reads_variable(token[1])) {
                        // A name followed by ".variable", the commonest pair: the
                        // lookup's value is pushed, the name never is.
                        push(variable_value(name));
                        ++token;
                    } else {
                        stack_m.push(*token);
                    }
                } else {
                    token = run_other(token, last);
                }
            }
            if (stack_m.size() != base_m + 1) wrong_result_count();
        } catch (...) {
            stack_m.truncate(base_m);
            base_m = outer_base;
            depth_m = outer_depth;
            throw;
        }
        depth_m = outer_depth;
        base_m = outer_base;
    }

    // Any other token at `token`: nested streams that stand just before an operator
    // which takes them in place are run by it, every other value is pushed. Answers
    // the last token used.
    BRANTEL_NOINLINE const any_regular_t* run_other(const any_regular_t* token, const any_regular_t* last) {
        if (token->is<array_t>()) {
            if (last - token > 2 && token[1].is<array_t>()) {
                const operator_t* row = operator_of(token[2]);
                if (row && row->nested >= 2) {
                    row->run(*this, {*row, {&token->cast<array_t>(), &token[1].cast<array_t>()}, 2});
                    return token + 2;
                }
            }
            if (last - token > 1) {
                const operator_t* row = operator_of(token[1]);
                if (row && row->nested >= 1) {
                    row->run(*this, {*row, {&token->cast<array_t>()}, 1});
                    return token + 1;
                }
            }
        }
        stack_m.push(*token);
        return token;
    }

    [[noreturn]] BRANTEL_NOINLINE static void too_deep() {
        malformed("token streams nested deeper than " + std::to_string(max_nesting) + " levels");
    }
    [[noreturn]] BRANTEL_NOINLINE void wrong_result_count() const {
        malformed("it leaves " + std::to_string(stack_m.size() - base_m) + " values instead of one");
    }

    // Runs a nested stream and takes its result off the stack.
    any_regular_t result_of(const array_t& stream) {
        run(stream);
        any_regular_t result(std::move(stack_m.back()));
        stack_m.pop_back();
        return result;
    }

    // The operation of an operator name (its text begins with ".") run with all its
    // operands on the stack.
    const operation_t& operator_named(name_t name) {
        return *operators_m.find(name, [](name_t n) { return &plain_operation(find_operator(n)); });
    }

    // The operator a token names, or null when it is a literal.
    const operator_t* operator_of(const any_regular_t& token) {
        if (!token.is<name_t>()) return nullptr;
        const name_t name = token.unsafe_get<name_t>();
        if (name.c_str()[0] != '.') return nullptr;
        return &operator_named(name).row;
    }

    // Whether a token is the operator ".variable". The text pointer last found to name
    // it is tried before the operator cache: nearly every read uses the same one.
    bool reads_variable(const any_regular_t& token) {
        if (token.model() == &implementation::regular_model<name_t>::value &&
            token.unsafe_get<name_t>().c_str() == variable_text_m)
            return true;
        const operator_t* row = operator_of(token);
        if (!row || row->run != &variable) return false;
        variable_text_m = token.unsafe_get<name_t>().c_str();
        return true;
    }

    // The variable lookup's value of a name.
    any_regular_t variable_value(name_t name) {
        if (!variable_lookup_m) throw std::logic_error("No variable lookup installed.");
        return variable_lookup_m(name);
    }

    const implementation::positional_builtin_t* positional_builtin(name_t name) {
        return positional_m.find(name, &implementation::find_positional_builtin);
    }
    const implementation::named_builtin_t* named_builtin(name_t name) {
        return named_m.find(name, &implementation::find_named_builtin);
    }

    // Makes sure the stream being run has pushed at least n operands.
    void need(std::size_t n, const operation_t& op) const {
        if (stack_m.size() - base_m < n) [[unlikely]]
            too_few(n, op);
    }
    [[noreturn]] BRANTEL_NOINLINE void too_few(std::size_t n, const operation_t& op) const {
        malformed(std::string(op.row.name) + " needs " + std::to_string(n) + " operands, the stack holds " +
                  std::to_string(stack_m.size() - base_m));
    }
    // The value k places below the top.
    any_regular_t& top(std::size_t k = 0) { return *(stack_m.end() - 1 - k); }
    void pop(std::size_t n = 1) {
        for (; n > 0; --n) stack_m.pop_back();
    }
    void push(any_regular_t&& value) { stack_m.push(std::move(value)); }

private:
    std::size_t base_m = 0;  // the first stack position the running stream owns
    std::size_t depth_m = 0; // streams being run inside one another
    const char* variable_text_m = nullptr; // see reads_variable
    resolution_cache_t<operation_t> operators_m;
    resolution_cache_t<implementation::positional_builtin_t> positional_m;
    resolution_cache_t<implementation::named_builtin_t> named_m;
};

namespace {

// The nested-stream operands of an operator, in operand order: taken in place when
// they stood in the token stream just before it, else popped off the stack (the last
// operand on top) and held here.
template <std::size_t N>
class stream_operands_t {
public:
    stream_operands_t(machine_t& m, const operation_t& op) {
        const std::size_t from_stack = N - op.in_place_count;
        m.need(from_stack, op);
        for (std::size_t i = from_stack; i-- > 0;) {
            held_m[i] = std::move(m.top().cast<array_t>());
            streams_m[i] = &held_m[i];
            m.pop();
        }
        for (std::size_t i = 0; i < op.in_place_count; ++i) streams_m[from_stack + i] = op.in_place[i];
    }
    const array_t& operator[](std::size_t i) const { return *streams_m[i]; }

private:
    array_t held_m[N];
    const array_t* streams_m[N] = {};
};

// ".not": the negation of a bool.
void logical_not(machine_t& m, const operation_t& op) {
    m.need(1, op);
    const bool x = m.top().cast<bool>();
    m.top() = any_regular_t(!x);
}

// The number an operand holds; bad_cast for another type. The test of the table
// pointer is inline, the general read (another table, the error) is not, so that
// the number operators need no saved registers on their common path.
BRANTEL_NOINLINE double number_by_type(const any_regular_t& value) { return value.cast<double>(); }
double number(const any_regular_t& value) {
    if (value.model() == &implementation::regular_model<double>::value) [[likely]]
        return value.unsafe_get<double>();
    return number_by_type(value);
}

// One-operand number operators.
template <auto F>
void unary_number(machine_t& m, const operation_t& op) {
    m.need(1, op);
    const double x = number(m.top());
    m.top() = any_regular_t(F(x));
}

// Two-operand number operators: the right operand is read first; the result replaces
// the left one.
template <auto F>
void binary_number(machine_t& m, const operation_t& op) {
    m.need(2, op);
    any_regular_t* const right = &m.top();
    const double b = number(*right);
    const double a = number(right[-1]);
    const auto result = F(a, b);
    // The left operand is a number: a number result takes its place in its slot.
    if constexpr (std::is_same_v<decltype(result), const double>) right[-1].unsafe_get<double>() = result;
    else right[-1] = any_regular_t(result);
    m.stack_m.pop_number();
}

double integer_remainder(double a, double b) {
    const std::int32_t x = signed_view(a);
    const std::int32_t y = signed_view(b);
    if (y == 0) throw std::runtime_error("modulus: division by zero");
    return y == -1 ? 0 : x % y; // the smallest integer by -1 has no quotient
}

template <bool Equal>
void equality(machine_t& m, const operation_t& op) {
    m.need(2, op);
    const bool equal = m.top(1) == m.top();
    m.pop();
    m.top() = any_regular_t(equal == Equal);
}

// Two-operand bitwise operators: the right operand is a nested stream, evaluated and
// read as a number, or a number.
template <auto F>
void bitwise(machine_t& m, const operation_t& op) {
    double b = 0;
    if (op.in_place_count == 1) {
        b = m.result_of(*op.in_place[0]).cast<double>();
    } else {
        m.need(1, op);
        any_regular_t right(std::move(m.top()));
        m.pop();
        if (right.is<array_t>()) b = m.result_of(right.cast<array_t>()).cast<double>();
        else if (right.is<double>()) b = right.cast<double>();
        else throw std::logic_error("unknown type");
    }
    m.need(1, op);
    const double a = m.top().cast<double>();
    m.top() = any_regular_t(static_cast<double>(F(unsigned_view(a), unsigned_view(b))));
}

// ".and" (Flag true) and ".or" (Flag false): the nested stream runs only when the left
// operand equals the flag; its result must be a bool.
template <bool Flag>
void lazy_logic(machine_t& m, const operation_t& op) {
    const stream_operands_t<1> right(m, op);
    m.need(1, op);
    if (m.top().cast<bool>() != Flag) return;
    m.pop();
    const bool result = m.result_of(right[0]).cast<bool>();
    m.push(any_regular_t(result));
}

// ".ifelse": c [t] [e], the branch that the condition selects.
void if_else(machine_t& m, const operation_t& op) {
    const stream_operands_t<2> branches(m, op);
    m.need(1, op);
    const bool condition = m.top().cast<bool>();
    m.pop();
    m.run(branches[condition ? 0 : 1]);
}

// The element index a number gives: truncated toward zero. Negative numbers (from -1
// on) and numbers beyond any size give an index past the end.
std::size_t element_index(double k) {
    if (std::isnan(k)) throw std::logic_error("index: array index is not a number");
    if (k <= -1 || k >= 18446744073709551616.0) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(k < 0 ? 0 : k);
}

// ".index": x k, the value of x under the name k or the element of x at the number k.
void index(machine_t& m, const operation_t& op) {
    m.need(2, op);
    const any_regular_t& key = m.top();
    const any_regular_t& container = m.top(1);
    any_regular_t result;
    if (key.is<name_t>()) {
        result = get_value(container.cast<dictionary_t>(), key.unsafe_get<name_t>());
    } else {
        const double k = key.cast<double>();
        const array_t& elements = container.cast<array_t>();
        const std::size_t i = element_index(k);
        if (i >= elements.size()) throw std::runtime_error("index: array index out of range");
        result = elements[i];
    }
    m.pop();
    m.top() = std::move(result);
}

// ".variable": the variable lookup's value of a name.
void variable(machine_t& m, const operation_t& op) {
    m.need(1, op);
    const name_t name = m.top().cast<name_t>();
    m.pop();
    m.push(m.variable_value(name));
}

[[noreturn]] void undefined_function(name_t name) {
    throw std::logic_error(std::string("Function '") + name.c_str() + "' not defined.");
}

// ".function": args n, a built-in function first, then the owner's lookup; an array of
// arguments is a positional call, a dictionary a named one.
void function(machine_t& m, const operation_t& op) {
    m.need(2, op);
    const name_t name = m.top().cast<name_t>();
    m.pop();
    any_regular_t arguments(std::move(m.top()));
    m.pop();
    if (arguments.is<array_t>()) {
        const array_t& positional = arguments.unsafe_get<array_t>();
        if (const auto* builtin = m.positional_builtin(name)) m.push(builtin->call(positional));
        else if (m.array_function_lookup_m) m.push(m.array_function_lookup_m(name, positional));
        else undefined_function(name);
    } else {
        const dictionary_t& named = arguments.cast<dictionary_t>();
        if (const auto* builtin = m.named_builtin(name)) m.push(builtin->call(named));
        else if (m.dictionary_function_lookup_m) m.push(m.dictionary_function_lookup_m(name, named));
        else undefined_function(name);
    }
}

// The count on top of the stack: a whole number not below 0.
std::size_t count_operand(machine_t& m, const operation_t& op) {
    m.need(1, op);
    const double count = m.top().cast<double>();
    if (!(count >= 0 && count == std::trunc(count) && count < 9007199254740992.0))
        malformed(std::string(op.row.name) + " count " + number_text(count) + " is not a whole number of values");
    m.pop();
    return static_cast<std::size_t>(count);
}

// ".array": m values, then m; one array of the values, oldest first.
void make_array(machine_t& m, const operation_t& op) {
    const std::size_t count = count_operand(m, op);
    m.need(count, op);
    any_regular_t* const first = m.stack_m.end() - count;
    array_t elements(std::make_move_iterator(first), std::make_move_iterator(m.stack_m.end()));
    m.pop(count);
    m.push(any_regular_t(std::move(elements)));
}

// ".dictionary": m pairs of name and value, then m; a repeated key keeps its first value.
void make_dictionary(machine_t& m, const operation_t& op) {
    const std::size_t count = count_operand(m, op);
    m.need(2 * count, op); // count is below 2^53
    dictionary_t entries;
    for (std::size_t i = 2 * count; i > 0; i -= 2) {
        const name_t key = m.top(i - 1).cast<name_t>();
        if (!entries.count(key)) entries.insert({key, std::move(m.top(i - 2))});
    }
    m.pop(2 * count);
    m.push(any_regular_t(std::move(entries)));
}

// The operator table: one row per operator, in the order of its meaning.
const auto& operator_table() {
    static const auto table = [] {
        std::array<operator_t, 27> rows{{
            {".not", 0, &logical_not},                                                           // !x
            {".unary_negate", 0, &unary_number<[](double x) { return -x; }>},                     // -x
            {".bitwise_negate", 0, &unary_number<[](double x) { return double(~unsigned_view(x)); }>}, // ~x
            {".add", 0, &binary_number<[](double a, double b) { return a + b; }>},                 // a + b
            {".subtract", 0, &binary_number<[](double a, double b) { return a - b; }>},            // a - b
            {".multiply", 0, &binary_number<[](double a, double b) { return a * b; }>},            // a * b
            {".divide", 0, &binary_number<[](double a, double b) { return a / b; }>},              // a / b
            {".modulus", 0, &binary_number<&integer_remainder>},                                          // a % b
            {".less", 0, &binary_number<[](double a, double b) { return a < b; }>},                // a < b
            {".greater", 0, &binary_number<[](double a, double b) { return (a > b); }>},             // a > b
            {".less_equal", 0, &binary_number<[](double a, double b) { return a <= b; }>},         // a <= b
            {".greater_equal", 0, &binary_number<[](double a, double b) { return (a >= b); }>},      // a >= b
            {".equal", 0, &equality<true>},                                                        // a == b
            {".not_equal", 0, &equality<false>},                                                   // a != b
            {".bitwise_and", 1, &bitwise<[](std::uint32_t a, std::uint32_t b) { return a & b; }>}, // a & [b]
            {".bitwise_or", 1, &bitwise<[](std::uint32_t a, std::uint32_t b) { return a | b; }>},  // a | [b]
            {".bitwise_xor", 1, &bitwise<[](std::uint32_t a, std::uint32_t b) { return a ^ b; }>}, // a ^ [b]
            {".bitwise_lshift", 1, &bitwise<[](std::uint32_t a, std::uint32_t b) { return a << (b % 32); }>}, // a << [b]
            {".bitwise_rshift", 1, &bitwise<[](std::uint32_t a, std::uint32_t b) { return (a >> (b % 32)); }>}, // a >> [b]
            {".and", 1, &lazy_logic<true>},                                                        // a && [b]
            {".or", 1, &lazy_logic<false>},                                                        // a || [b]
            {".ifelse", 2, &if_else},                                                              // c ? [t] : [e]
            {".index", 0, &index},                                                                 // x[k]
            {".variable", 0, &variable},                                                           // the variable n
            {".function", 0, &function},                                                           // n(args)
            {".array", 0, &make_array},                                                            // [v1, ..., vm]
            {".dictionary", 0, &make_dictionary},                                                  // {k1: v1, ...}
        }};
        std::sort(rows.begin(), rows.end(), [](const operator_t& a, const operator_t& b) { return a.name < b.name; });
        return rows;
    }();
    return table;
}

// Every operator's operation with no operand taken in place, one per row.
const operation_t& plain_operation(const operator_t& row) {
    const auto& table = operator_table();
    static const auto operations = [&table]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<operation_t, sizeof...(I)>{operation_t{table[I], {}, 0}...};
    }(std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(table)>>>());
    return operations[static_cast<std::size_t>(&row - table.data())];
}

const operator_t& find_operator(name_t name) {
    const auto& table = operator_table();
    const std::string_view text = name.c_str();
    auto found = std::lower_bound(table.begin(), table.end(), text,
                                  [](const operator_t& row, std::string_view t) { return row.name < t; });
    if (found == table.end() || found->name != text) throw std::logic_error("static_table key not found");
    return *found;
}

} // namespace

virtual_machine_t::virtual_machine_t() : object_m(std::make_unique<implementation_t>()) {
    operator_table();
    implementation::find_positional_builtin(name_t());
    implementation::find_named_builtin(name_t());
}
virtual_machine_t::virtual_machine_t(const virtual_machine_t& other)
    : object_m(std::make_unique<implementation_t>(*other.object_m)) {}
virtual_machine_t& virtual_machine_t::operator=(const virtual_machine_t& other) {
    if (this != &other) object_m = std::make_unique<implementation_t>(*other.object_m);
    return *this;
}
virtual_machine_t::~virtual_machine_t() = default;

void virtual_machine_t::set_variable_lookup(const variable_lookup_t& lookup) { object_m->variable_lookup_m = lookup; }
void virtual_machine_t::set_array_function_lookup(const array_function_lookup_t& lookup) {
    object_m->array_function_lookup_m = lookup;
}
void virtual_machine_t::set_dictionary_function_lookup(const dictionary_function_lookup_t& lookup) {
    object_m->dictionary_function_lookup_m = lookup;
}

void virtual_machine_t::evaluate(const array_t& expression) { object_m->run(expression, true); }

namespace {
[[noreturn]] BRANTEL_NOINLINE void empty_stack() { throw std::logic_error("virtual_machine_t: the stack is empty"); }
} // namespace

const any_regular_t& virtual_machine_t::back() const {
    if (object_m->stack_m.empty()) empty_stack();
    return object_m->stack_m.back();
}
any_regular_t& virtual_machine_t::back() {
    if (object_m->stack_m.empty()) empty_stack();
    return object_m->stack_m.back();
}
void virtual_machine_t::pop_back() {
    if (object_m->stack_m.empty()) empty_stack();
    object_m->stack_m.pop_back();
}

} // namespace brantel
