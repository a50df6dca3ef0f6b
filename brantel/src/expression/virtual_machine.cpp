// The virtual machine: the evaluation loop, the operator table and the operators.
#include <brantel/config.hpp>
#include <brantel/virtual_machine.hpp>

#include "virtual_machine_builtins.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <new>
#include <tuple>
#include <utility>
#include <bit>
#include <optional>
#include <vector>
#include <memory>
#include <exception>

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

// A prepared program: a stream's tokens decoded once into instructions, kept with
// the stream's block (see vector_attachment_t) and shared, read-only, by every machine
// and thread that runs the stream. Each instruction does what the token loop does at
// its tokens, with the operator resolved and the operands of the commonest operators
// read in place when they are numbers or bools; any other case is handed to the
// operator's own function, so that results, errors and lookups are the loop's own.
// The branches of ".ifelse" and the right operands of ".and" and ".or" that stand in
// place are laid out inline behind jumps when they leave one value and take only what
// they pushed (so that the checks of their own run cannot fail); the others keep
// programs of their own. The machine is the only user of array attachments.

// The operators run in place: identifier, text, result of a and b.
#define BRANTEL_DIRECT_OPERATORS(X)                                                                                    \
    X(add, ".add", a + b)                                                                                              \
    X(subtract, ".subtract", a - b)                                                                                    \
    X(multiply, ".multiply", a * b)                                                                                    \
    X(divide, ".divide", a / b)                                                                                        \
    X(less, ".less", a < b)                                                                                            \
    X(greater, ".greater", a > b)                                                                                      \
    X(less_equal, ".less_equal", a <= b)                                                                               \
    X(greater_equal, ".greater_equal", a >= b)                                                                         \
    X(equal, ".equal", a == b)                                                                                         \
    X(not_equal, ".not_equal", a != b)

enum class direct_t : std::uint8_t {
#define BRANTEL_DIRECT_ENUM(id, text, expression) id,
    BRANTEL_DIRECT_OPERATORS(BRANTEL_DIRECT_ENUM)
#undef BRANTEL_DIRECT_ENUM
};

// A direct operator's right operand: on the stack, or the number or the variable the
// instruction holds (the instruction before it, taken over), or on the stack where the
// instruction before it, a number operator, made it (so that it is a number). The last
// three are pairs: a
// variable instruction that also runs the direct operator after it (reading a variable
// or holding a number), or a number instruction that also runs the one after it that
// reads a variable, and steps past it; the second instruction keeps its own code, so a
// jump may land on it.
enum class operand_t : std::uint8_t { stack, number, variable, made, pair_variable, pair_number, number_pair };
constexpr unsigned operand_count = 7;

// The instruction codes, each with a one-line meaning; the direct operators follow.
#define BRANTEL_PLAIN_CODES(X)                                                                                         \
    X(end)         /* the program's last instruction, after the stream's */                                            \
    X(number)      /* push the number */                                                                               \
    X(variable)    /* push the lookup's value of the name (a name and ".variable") */                                  \
    X(literal)     /* push the token */                                                                                \
    X(operate)     /* the operator of record `aux`, with its nested streams in place */                                \
    X(step)        /* the token loop's step at the token (it fails there: an unknown operator) */                      \
    X(jump)        /* go on at `aux` */                                                                                \
    X(branch)      /* pop the condition; go on at `aux` when it is false */                                            \
    X(and_skip)    /* a true left operand is popped, any other is the result: go on at `aux` */                        \
    X(or_skip)     /* the same with false */                                                                           \
    X(bool_result) /* the right operand of ".and" or ".or" must be a bool */

enum class code_t : std::uint8_t {
#define BRANTEL_CODE_ENUM(c) c,
    BRANTEL_PLAIN_CODES(BRANTEL_CODE_ENUM)
#undef BRANTEL_CODE_ENUM
    direct, // then the direct operators, a code for each kind of operand (see direct_code)
};

constexpr code_t direct_code(direct_t d, operand_t o) {
    return static_cast<code_t>(static_cast<unsigned>(code_t::direct) + operand_count * static_cast<unsigned>(d) +
                               static_cast<unsigned>(o));
}
constexpr std::size_t direct_count = 0
#define BRANTEL_DIRECT_ONE(id, text, expression) +1
    BRANTEL_DIRECT_OPERATORS(BRANTEL_DIRECT_ONE)
#undef BRANTEL_DIRECT_ONE
    ;
constexpr std::size_t code_count = static_cast<std::size_t>(code_t::direct) + operand_count * direct_count;

struct instruction_t {
    explicit instruction_t(code_t c) noexcept : code(c) {}

    code_t code;
    direct_t direct{};
    std::uint8_t count = 0; // operate: the nested streams its record holds
    std::uint32_t aux = 0;
    union {
        double number = 0;
        const char* name; // the text of a name_t
        const any_regular_t* token;
    };
};
static_assert(sizeof(instruction_t) == 16);
static_assert(std::is_trivially_copyable_v<name_t> && sizeof(name_t) == sizeof(const char*));

// An operator run by its own function, with the nested streams taken in place (as
// many as its `operate` instruction's `count`).
struct record_t {
    const operator_t* row;
    const array_t* in_place[2];
};

// One block: the program, its instructions, then its records.
struct program_t : vector_attachment_t {
    program_t* next_retired = nullptr; // see retired_programs_t
    std::uint32_t levels = 0;          // how deep inline streams nest
    std::uint32_t records_at = 0;      // the instructions, the end instruction included

    const instruction_t* code() const noexcept { return reinterpret_cast<const instruction_t*>(this + 1); }
    // After the end instruction.
    const record_t* records() const noexcept { return reinterpret_cast<const record_t*>(code() + records_at); }
    // The program of a stream whose block is an arena's takes its block from that arena
    // too, and goes with the arena (its release does nothing).
    static program_t* make(const std::vector<instruction_t>& code, const std::vector<record_t>& records,
                           const allocator_table_t& stream_table);
    static void destroy(program_t* program) noexcept {
        if (program->release != &release_program) return; // an arena's
        program->~program_t();
        ::operator delete(program);
    }
    static void release_program(vector_attachment_t* self) noexcept;
    static void release_in_arena(vector_attachment_t*) noexcept {}
};
static_assert(sizeof(program_t) % alignof(instruction_t) == 0 && alignof(record_t) <= alignof(instruction_t));
static_assert(alignof(program_t) <= 8 && alignof(instruction_t) <= 8); // as an arena aligns its blocks
static_assert(std::is_trivially_destructible_v<instruction_t> && std::is_trivially_destructible_v<record_t>);

program_t* program_t::make(const std::vector<instruction_t>& code, const std::vector<record_t>& records,
                           const allocator_table_t& stream_table) {
    const std::size_t instructions = (code.size() + 1) * sizeof(instruction_t);
    const std::size_t bytes = sizeof(program_t) + instructions + records.size() * sizeof(record_t);
    void* block = nullptr;
    if (stream_table.is_arena()) {
        block = stream_table.get(bytes);
        if (!block) throw std::bad_alloc();
    } else {
        block = ::operator new(bytes);
    }
    auto* program = ::new (block) program_t;
    program->release = stream_table.is_arena() ? &release_in_arena : &release_program;
    // Instructions and records are trivially copyable: copied as their bytes.
    static_assert(std::is_trivially_copyable_v<instruction_t> && std::is_trivially_copyable_v<record_t>);
    auto* out = reinterpret_cast<instruction_t*>(program + 1);
    if (!code.empty()) std::memcpy(static_cast<void*>(out), code.data(), code.size() * sizeof(instruction_t));
    out += code.size();
    ::new (static_cast<void*>(out)) instruction_t(code_t::end);
    program->records_at = static_cast<std::uint32_t>(code.size() + 1);
    if (!records.empty())
        std::memcpy(static_cast<void*>(out + 1), records.data(), records.size() * sizeof(record_t));
    return program;
}

// What the compiler writes a program's code into before the program's block is made:
// kept by the machine from one preparation to the next, so that a preparation allocates
// only the block.
struct compiler_room_t {
    compiler_room_t() = default;
    compiler_room_t(const compiler_room_t&) noexcept {} // a copy of a machine starts without
    compiler_room_t& operator=(const compiler_room_t&) = delete;
    std::vector<instruction_t> code;
    std::vector<record_t> records;
};
program_t* compile_program(const array_t& stream, resolution_cache_t<operator_t>& rows, compiler_room_t& room);

// Programs whose stream changed while a run on this thread may still be inside them
// (a lookup that changes the stream being run) are freed when the outermost run ends,
// so none is left when the thread ends: the list needs no destructor (and its uses no
// guard of a thread's first use).
struct retired_programs_t {
    std::size_t running;
    program_t* first;
    BRANTEL_NOINLINE void free_all() noexcept {
        while (program_t* p = first) {
            first = p->next_retired;
            program_t::destroy(p);
        }
    }
};
static_assert(std::is_trivially_destructible_v<retired_programs_t>);
constinit thread_local retired_programs_t retired_programs{0, nullptr};

void program_t::release_program(vector_attachment_t* self) noexcept {
    auto* program = static_cast<program_t*>(self);
    if (retired_programs.running != 0) {
        program->next_retired = retired_programs.first;
        retired_programs.first = program;
        return;
    }
    destroy(program);
}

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
    // The size times sizeof(any_regular_t), without the division.
    std::size_t bytes() const noexcept {
        return reinterpret_cast<std::uintptr_t>(end_m) - reinterpret_cast<std::uintptr_t>(first_m);
    }
    bool empty() const noexcept { return end_m == first_m; }
    const any_regular_t& back() const noexcept { return end_m[-1]; }
    const any_regular_t* begin() const noexcept { return first_m; }
    const any_regular_t* end() const noexcept { return end_m; }
    any_regular_t* end() noexcept { return end_m; }
    // For a loop that keeps the end in a local: the end of the room, and the end it set.
    any_regular_t* room_end() const noexcept { return capacity_m; }
    void set_end(any_regular_t* end) noexcept { end_m = end; }
    any_regular_t& back() noexcept { return end_m[-1]; }

    template <class Value>
    void push(Value&& value) {
        if (end_m == capacity_m) [[unlikely]]
            return grow_and_push<Value>(std::forward<Value>(value));
        ::new (static_cast<void*>(end_m)) any_regular_t(std::forward<Value>(value));
        ++end_m;
    }
    // Pushes a value that owns nothing (so that its two words are a copy of it).
    BRANTEL_ALWAYS_INLINE void push_words(const any_regular_t& value) {
        if (end_m == capacity_m) [[unlikely]]
            return grow_and_push<const any_regular_t&>(value);
        std::memcpy(static_cast<void*>(end_m), &value, sizeof value);
        ++end_m;
    }
    BRANTEL_ALWAYS_INLINE void pop_back() noexcept { (--end_m)->~any_regular_t(); }
    // Removes a top value read as a number: a number owns nothing to release.
    void pop_number() noexcept { --end_m; }
    void pop_bool() noexcept { --end_m; }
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
    [[noreturn]] static any_regular_t no_variable_lookup(name_t) {
        throw std::logic_error("No variable lookup installed.");
    }
    variable_lookup_t variable_lookup_m = &no_variable_lookup;
    // How a variable is looked up: the lookup's target called directly when it was
    // installed as a function object of a known type (`target_m` finds it again in a
    // copy of the lookup), else the std::function itself (see call_function).
    variable_call_t variable_call_m = &call_function;
    void* variable_target_m = &variable_lookup_m;
    variable_target_t target_m = nullptr;
    static any_regular_t call_function(void* lookup, name_t name) {
        return (*static_cast<variable_lookup_t*>(lookup))(name);
    }
    // Points the direct call at this machine's own copy of the lookup.
    void retarget() noexcept {
        void* const target = target_m ? target_m(variable_lookup_m) : nullptr;
        variable_call_m = target ? variable_call_m : &call_function;
        variable_target_m = target ? target : &variable_lookup_m;
        if (!target) target_m = nullptr;
    }
    array_function_lookup_t array_function_lookup_m;
    dictionary_function_lookup_t dictionary_function_lookup_m;
    value_stack_t stack_m;

    // Runs a stream, which must leave exactly one value; operators may only take
    // operands the stream itself has pushed. A fresh run (an evaluation, perhaps
    // from inside a lookup while another stream runs) counts its nesting from zero.
    // When a run fails it puts back what it pushed and the state of the run around
    // it, so a failed evaluation leaves the stack as it was before it.
    //
    // Where a run's result goes, one word (a run keeps it in its frame a link of a chain):
    // nested() for a run inside a stream (not fresh: the result stays on the stack),
    // fresh_on_stack() for a fresh run leaving its result on the stack, else the empty
    // value a fresh run moves its result into.
    using destination_t = any_regular_t*;
    static destination_t nested() noexcept { return nullptr; }
    static destination_t fresh_on_stack() noexcept { return reinterpret_cast<destination_t>(&fresh_tag); }
    static bool is_fresh(destination_t out) noexcept { return out != nullptr; }
    static bool moves_out(destination_t out) noexcept { return out != nullptr && out != fresh_on_stack(); }
    alignas(any_regular_t) static inline unsigned char fresh_tag[sizeof(any_regular_t)];

    // A stream with a program is run by execute, called last, so that a run keeps one
    // frame below the lookups it calls (a chain of cells nests one run a link), and an
    // evaluation none of its own.
    // The common case, a stream already prepared, calls nothing else first, so that a
    // public entry holds no frame of its own before it jumps to execute; the others
    // (the first run, the token loop, a stream too deep for its program) go through
    // run_otherwise, also called last.
    BRANTEL_ALWAYS_INLINE void run(const array_t& stream, destination_t out = nested()) {
        const auto* program = static_cast<const program_t*>(stream.attachment());
        if (program && !tokens_only_m && fits(*program, out)) [[likely]]
            return execute(*program, out);
        run_otherwise(stream, out);
    }
    BRANTEL_NOINLINE void run_otherwise(const array_t& stream, destination_t out) {
        const program_t* program = program_of(stream);
        if (program && fits(*program, out)) return execute(*program, out);
        run_tokens(stream, out);
    }
    // Inline streams count their nesting with the stream's; see compiler_t. A fresh run
    // starts from zero, where every program fits (its inline streams nest at most
    // max_inline_levels deep).
    bool fits(const program_t& program, destination_t out) const noexcept {
        return is_fresh(out) || depth() + 1 + program.levels <= max_nesting;
    }

    // The state of the run around a run (run_m), put back when it ends or fails. A fresh run
    // also counts the thread's running evaluations, so that the programs retired while
    // one runs are freed once the last one ends (see retired_programs_t).
    using frame_t = std::size_t;
    BRANTEL_ALWAYS_INLINE frame_t enter(destination_t out) {
        const frame_t outer = run_m;
        const std::size_t depth = is_fresh(out) ? 0 : this->depth();
        if (depth >= max_nesting) too_deep();
        if (is_fresh(out)) ++retired_programs.running;
        static_assert(sizeof(any_regular_t) == 16 && base_shift >= 4);
        run_m = stack_m.bytes() << (base_shift - 4) | (depth + 1); // the size above the other fields
        return outer;
    }
    BRANTEL_ALWAYS_INLINE void restore(frame_t outer) noexcept { run_m = outer; }
    BRANTEL_ALWAYS_INLINE void leave(frame_t outer, destination_t out) {
        if (stack_m.size() != base() + 1) wrong_result_count();
        if (moves_out(out)) {
            // `out` is empty: a result that owns nothing moves as its two words.
            const any_regular_t& result = stack_m.back();
            if (result.model()->owns_nothing) [[likely]] {
                std::memcpy(static_cast<void*>(out), &result, sizeof result);
                stack_m.pop_number();
            } else {
                hand_out(*out);
            }
            restore(outer);
            return ended();
        }
        restore(outer);
        if (is_fresh(out)) ended_leaving_result(outer);
    }
    // A fresh run that leaves its result on the stack (evaluate). One from inside a run on
    // this machine (by a lookup) counts its result in that run's word, so that the lookup
    // may pop it (see pop_in_run); another fresh run is in progress on the thread then, so
    // the outermost evaluation pays no test for it. Past the count's room further results
    // go uncounted, and popping them is refused.
    BRANTEL_ALWAYS_INLINE void ended_leaving_result(frame_t outer) noexcept {
        if (--retired_programs.running != 0) [[unlikely]] {
            if (outer != 0 && left() != max_left) run_m += one_left;
        } else if (retired_programs.first) [[unlikely]] {
            retired_programs.free_all();
        }
    }
    BRANTEL_NOINLINE void hand_out(any_regular_t& out) noexcept {
        out = std::move(stack_m.back());
        stack_m.pop_back();
    }
    BRANTEL_NOINLINE void fail(frame_t outer, destination_t out) noexcept {
        stack_m.truncate(base());
        restore(outer);
        if (is_fresh(out)) ended();
    }
    BRANTEL_ALWAYS_INLINE static void ended() noexcept {
        if (--retired_programs.running == 0 && retired_programs.first) [[unlikely]]
            retired_programs.free_all();
    }

    BRANTEL_NOINLINE void run_tokens(const array_t& stream, destination_t out) {
        const frame_t outer = enter(out);
        try {
            for (const any_regular_t *token = stream.begin(), *last = stream.end(); token != last; ++token)
                token = step(token, last);
            leave(outer, out);
        } catch (...) {
            fail(outer, out);
            throw;
        }
    }

    // The token loop's step at `token`; answers the last token used.
    const any_regular_t* step(const any_regular_t* token, const any_regular_t* last) {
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
        return token;
    }

    // The program of a stream, prepared on its first run; null when the stream has
    // no block (it is empty), when it cannot be prepared, or when the token loop is asked for.
    const program_t* program_of(const array_t& stream) {
        if (tokens_only_m) [[unlikely]]
            return nullptr;
        const vector_attachment_t* held = stream.attachment();
        if (held == nullptr) [[unlikely]]
            return prepare(stream);
        return static_cast<const program_t*>(held);
    }
    BRANTEL_NOINLINE const program_t* prepare(const array_t& stream) {
        if (stream.empty()) return nullptr;
        program_t* program = nullptr;
        try {
            program = compile_program(stream, rows_m, compiler_room_m);
        } catch (const std::bad_alloc&) {
            return nullptr; // the token loop needs no memory of its own
        }
        const vector_attachment_t* held = stream.attach(program);
        if (held != program) program_t::destroy(program); // another thread was first
        return static_cast<const program_t*>(held);
    }

    void execute(const program_t& program, destination_t out);
    template <direct_t D, operand_t O>
    BRANTEL_ALWAYS_INLINE void direct(const instruction_t& in);
    // The instructions that call the variable lookup. A lookup may evaluate further cells,
    // each nesting one more run, so what a run keeps on the stack below a lookup is paid
    // once a link of a chain of cells: in an optimised build they run inside execute, whose
    // one frame is all of it; in an unoptimised one out of line, as there every temporary
    // inlined into execute would take room of its own in its frame.
#if defined(__OPTIMIZE__) || (!defined(__GNUC__) && defined(NDEBUG))
#define BRANTEL_READING BRANTEL_ALWAYS_INLINE
#else
#define BRANTEL_READING BRANTEL_NOINLINE
#endif
    template <direct_t D>
    BRANTEL_READING void direct_reading(const instruction_t& in) { direct<D, operand_t::variable>(in); }
    BRANTEL_READING void push_variable_reading(name_t name) { push_variable(name); }
    template <direct_t D, operand_t O>
    BRANTEL_READING void pair(const instruction_t* in);
#undef BRANTEL_READING
    void direct_by_operator(const instruction_t& in);
    template <bool Flag>
    bool skips(const instruction_t& in);
    void operate(const record_t& r, std::size_t count) {
        r.row->run(*this, {*r.row, {r.in_place[0], r.in_place[1]}, count});
    }
    // A condition's value; bad_cast when it is not a bool.
    bool condition() const {
        const any_regular_t& c = stack_m.back();
        if (c.model() == &implementation::regular_model<bool>::value) [[likely]]
            return c.unsafe_get<bool>();
        return c.cast<bool>();
    }

    // Runs with the token loop only, prepared programs neither used nor made.
    bool tokens_only_m = false;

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
        malformed("it leaves " + std::to_string(stack_m.size() - base()) + " values instead of one");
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

    // The variable lookup's value of a name. A machine always holds a lookup: without
    // one of its owner's, the one that fails (see no_variable_lookup).
    BRANTEL_ALWAYS_INLINE any_regular_t variable_value(name_t name) {
        return variable_call_m(variable_target_m, name);
    }
    // Pushes the variable lookup's value of a name. The value is made in raw storage:
    // one that owns nothing (a number, a bool, a name) is pushed as its two words and
    // needs no destructor.
    BRANTEL_ALWAYS_INLINE void push_variable(name_t name) {
        alignas(any_regular_t) unsigned char raw[sizeof(any_regular_t)];
        any_regular_t* const value = ::new (static_cast<void*>(raw)) any_regular_t(variable_value(name));
        if (value->model()->owns_nothing) [[likely]]
            return stack_m.push_words(*value);
        push_made(*value);
    }
    // Pushes a value made in raw storage, which it leaves destroyed.
    BRANTEL_NOINLINE void push_made(any_regular_t& value) {
        any_regular_t held(std::move(value));
        value.~any_regular_t();
        stack_m.push(std::move(held));
    }

    const implementation::positional_builtin_t* positional_builtin(name_t name) {
        return positional_m.find(name, &implementation::find_positional_builtin);
    }
    const implementation::named_builtin_t* named_builtin(name_t name) {
        return named_m.find(name, &implementation::find_named_builtin);
    }

    // Makes sure the stream being run has pushed at least n operands.
    void need(std::size_t n, const operation_t& op) const {
        if (stack_m.size() - base() < n) [[unlikely]]
            too_few(n, op);
    }
    [[noreturn]] BRANTEL_NOINLINE void too_few(std::size_t n, const operation_t& op) const {
        malformed(std::string(op.row.name) + " needs " + std::to_string(n) + " operands, the stack holds " +
                  std::to_string(stack_m.size() - base()));
    }
    // The value k places below the top.
    any_regular_t& top(std::size_t k = 0) { return *(stack_m.end() - 1 - k); }
    void pop(std::size_t n = 1) {
        for (; n > 0; --n) stack_m.pop_back();
    }
    void push(any_regular_t&& value) { stack_m.push(std::move(value)); }

    // A pop from inside a run (by a lookup): a lookup may pop only the results that its
    // evaluations left there (see ended_leaving_result), or a prepared program, which
    // reads the values it pushed where it put them, would read below them (past the start
    // of the stack, when nothing is under the run). The token loop refuses the same pops.
    bool running() const noexcept { return run_m != 0; }
    BRANTEL_NOINLINE void pop_in_run() {
        if (left() == 0 || stack_m.empty())
            throw std::logic_error("virtual_machine_t: a lookup may pop only the results of its own evaluations");
        run_m -= one_left;
        stack_m.pop_back();
    }

private:
    // The running stream's state as one word (a run keeps the one around it in its frame):
    // the streams being run inside one another (at most max_nesting) in the low bits, the
    // results that evaluations from inside the run left on the stack and did not pop yet
    // above them (see pop_in_run), and above those the first stack position the running
    // stream owns. Zero when nothing runs.
    static constexpr unsigned depth_bits = 16;
    static constexpr unsigned left_bits = 16;
    static constexpr unsigned base_shift = depth_bits + left_bits;
    static constexpr std::size_t one_left = std::size_t{1} << depth_bits;
    static constexpr std::size_t max_left = (std::size_t{1} << left_bits) - 1;
    static_assert(max_nesting < (std::size_t{1} << depth_bits) && sizeof(std::size_t) * 8 >= base_shift + 32);
    std::size_t run_m = 0;
    std::size_t base() const noexcept { return run_m >> base_shift; }
    std::size_t depth() const noexcept { return run_m & (one_left - 1); }
    std::size_t left() const noexcept { return (run_m >> depth_bits) & ((std::size_t{1} << left_bits) - 1); }
    const char* variable_text_m = nullptr; // see reads_variable
    resolution_cache_t<operation_t> operators_m;
    resolution_cache_t<operator_t> rows_m; // for programs: unknown names give null
    compiler_room_t compiler_room_m;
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

// The row of an operator name, or null.
const operator_t* operator_row(std::string_view text) {
    const auto& table = operator_table();
    auto found = std::lower_bound(table.begin(), table.end(), text,
                                  [](const operator_t& row, std::string_view t) { return row.name < t; });
    return found == table.end() || found->name != text ? nullptr : &*found;
}

const operator_t& find_operator(name_t name) {
    const operator_t* row = operator_row(name.c_str());
    if (!row) throw std::logic_error("static_table key not found");
    return *row;
}

// The direct operators' texts, in the order of direct_t.
constexpr std::string_view direct_names[] = {
#define BRANTEL_DIRECT_NAME(id, text, expression) text,
    BRANTEL_DIRECT_OPERATORS(BRANTEL_DIRECT_NAME)
#undef BRANTEL_DIRECT_NAME
};

const operator_t& direct_row(direct_t d) {
    static const auto rows = [] {
        std::array<const operator_t*, std::size(direct_names)> out{};
        for (std::size_t i = 0; i != out.size(); ++i) out[i] = operator_row(direct_names[i]);
        return out;
    }();
    return *rows[static_cast<std::size_t>(d)];
}

// What the operators that leave one value need on the stack when no operand stands in
// place. ".array" and ".dictionary" take a count and are not here.
constexpr std::pair<std::string_view, std::size_t> fixed_needs[] = {
    {".not", 1},          {".unary_negate", 1},   {".bitwise_negate", 1}, {".variable", 1},
    {".modulus", 2},      {".index", 2},          {".function", 2},       {".bitwise_and", 2},
    {".bitwise_or", 2},   {".bitwise_xor", 2},    {".bitwise_lshift", 2}, {".bitwise_rshift", 2},
    {".and", 2},          {".or", 2},             {".ifelse", 3},
};

// What a token that follows another means to the token loop: not an operator, an
// operator's row, or an unknown operator name (the loop fails there).
struct lookahead_t {
    const operator_t* row = nullptr;
    bool unknown = false;
};
// What the compiler knows of an operator: its direct form, or what it needs on the stack
// when it leaves one value and takes no count.
struct row_info_t {
    std::optional<direct_t> direct;
    std::optional<std::size_t> needs;
};
const row_info_t& info_of(const operator_t& row) {
    const auto& table = operator_table();
    static const auto infos = [&table] {
        std::array<row_info_t, std::tuple_size_v<std::decay_t<decltype(table)>>> out{};
        for (std::size_t i = 0; i != out.size(); ++i) {
            for (std::size_t d = 0; d != std::size(direct_names); ++d)
                if (direct_names[d] == table[i].name) out[i].direct = static_cast<direct_t>(d);
            for (const auto& [name, n] : fixed_needs)
                if (name == table[i].name) out[i].needs = n;
        }
        return out;
    }();
    return infos[static_cast<std::size_t>(&row - table.data())];
}

// Decodes a stream as the token loop reads it (see step and run_other), keeping
// count of what the stream has pushed while that is known.
class compiler_t {
public:
    // The room's vectors are the compiler's own while it works (members, not references
    // to the room, for the code's sake), handed back when it ends.
    compiler_t(resolution_cache_t<operator_t>& rows, compiler_room_t& room)
        : rows_m(rows), room_m(room), tables_m(tables()) {
        code_m.swap(room.code);
        records_m.swap(room.records);
        code_m.clear();
        records_m.clear();
    }
    // Room grown past what an everyday expression needs (a program of thousands of
    // operands) is given back instead of kept for the machine's life.
    static constexpr std::size_t kept_room = 1024;
    ~compiler_t() {
        if (code_m.capacity() <= kept_room) code_m.swap(room_m.code);
        if (records_m.capacity() <= kept_room) records_m.swap(room_m.records);
    }
    compiler_t(const compiler_t&) = delete;
    compiler_t& operator=(const compiler_t&) = delete;

    program_t* compile(const array_t& stream) {
        std::optional<std::size_t> height = 0;
        code_m.reserve(stream.size());
        emit_stream(stream, 0, height, false);
        program_t* program = program_t::make(code_m, records_m, stream.get_allocator().table());
        program->levels = static_cast<std::uint32_t>(levels_m);
        return program;
    }

private:
    using height_t = std::optional<std::size_t>;
    static constexpr std::size_t max_inline_levels = 32;
    static_assert(max_inline_levels + 1 <= virtual_machine_t::max_nesting); // see run

    // A variable instruction followed by a direct operator that reads a variable or
    // holds a number becomes a pair, and so does a number followed by one that reads a
    // variable (see operand_t). Decided when the second one takes over its operand (see
    // emit_direct): the instructions before it no longer change then, and a pair never
    // straddles the start of an inline stream, whose first instruction is a jump.
    void pair_with_previous(instruction_t* second) {
        if (second == code_m.data()) return;
        instruction_t& first = second[-1];
        const bool reads_variable = second->code == direct_code(second->direct, operand_t::variable);
        if (first.code == code_t::number) {
            if (!reads_variable) return;
            first.direct = second->direct;
            first.code = direct_code(second->direct, operand_t::number_pair);
        } else if (first.code == code_t::variable) {
            first.direct = second->direct;
            first.code = direct_code(second->direct, reads_variable ? operand_t::pair_variable : operand_t::pair_number);
        }
    }

    // Emits a stream at `level` (0: the program's own). An inline stream (`flat`)
    // must keep its height known and take only what it pushed; answers false when
    // it cannot.
    bool emit_stream(const array_t& stream, std::size_t level, height_t& height, bool flat) {
        const any_regular_t* const last = stream.end();
        for (const any_regular_t* token = stream.begin(); token != last; ++token) {
            if (token->model() == &implementation::regular_model<double>::value) {
                instruction_t in{code_t::number};
                in.number = token->unsafe_get<double>();
                push(in, height);
            } else if (token->is<name_t>()) {
                const char* text = token->unsafe_get<name_t>().c_str();
                if (text[0] == '.') {
                    const operator_t* row = row_of(token->unsafe_get<name_t>());
                    if (!row ? !emit_step(token, last, height, flat) : !emit_operator(*row, height, flat)) return false;
                    continue;
                }
                const lookahead_t next = token + 1 != last ? lookahead(token[1]) : lookahead_t{};
                if (next.unknown) {
                    if (!emit_step(token, last, height, flat)) return false;
                } else if (next.row && next.row->run == &variable) {
                    instruction_t in{code_t::variable};
                    in.name = text;
                    push(in, height);
                    ++token;
                } else {
                    push_literal(token, height);
                }
            } else if (token->is<array_t>()) {
                const lookahead_t second = last - token > 1 ? lookahead(token[1]) : lookahead_t{};
                const lookahead_t third =
                    last - token > 2 && token[1].is<array_t>() ? lookahead(token[2]) : lookahead_t{};
                const bool pair = third.row && third.row->nested >= 2;
                const bool single = !pair && second.row && second.row->nested >= 1;
                if (third.unknown || (!pair && second.unknown)) {
                    if (!emit_step(token, last, height, flat)) return false;
                } else if (pair || single) {
                    const array_t* in_place[2] = {&token[0].cast<array_t>(),
                                                  pair ? &token[1].cast<array_t>() : nullptr};
                    if (!emit_in_place(pair ? *third.row : *second.row, in_place, pair ? 2 : 1, level, height, flat))
                        return false;
                    token += pair ? 2 : 1;
                } else {
                    push_literal(token, height);
                }
            } else {
                push_literal(token, height);
            }
        }
        return true;
    }

    void push(const instruction_t& in, height_t& height) {
        code_m.push_back(in);
        if (height) ++*height;
    }
    void push_literal(const any_regular_t* token, height_t& height) {
        instruction_t in{code_t::literal};
        in.token = token;
        push(in, height);
    }
    // The token loop fails at this token.
    bool emit_step(const any_regular_t* token, const any_regular_t* last, height_t& height, bool flat) {
        if (flat) return false;
        instruction_t in{code_t::step};
        in.token = token;
        in.aux = static_cast<std::uint32_t>(last - token); // the stream's end
        code_m.push_back(in);
        height.reset();
        return true;
    }
    void emit_record(const operator_t& row, const array_t* const (&in_place)[2], std::size_t count) {
        instruction_t in{code_t::operate};
        in.aux = static_cast<std::uint32_t>(records_m.size());
        in.count = static_cast<std::uint8_t>(count);
        records_m.push_back({&row, {in_place[0], in_place[1]}});
        code_m.push_back(in);
    }
    // An operator that leaves one value took `needs` values.
    static void took(height_t& height, std::size_t needs) {
        if (height && *height >= needs) *height = *height - needs + 1;
        else height.reset();
    }

    // An operator with all its operands on the stack.
    bool emit_operator(const operator_t& row, height_t& height, bool flat) {
        const row_info_t& info = tables_m.infos[&row - tables_m.rows]; // info_of(row)
        if (info.direct) {
            if (height && *height >= 2) {
                emit_direct(*info.direct);
                --*height;
                return true;
            }
            if (flat) return false;
            emit_record(row, {nullptr, nullptr}, 0);
            height.reset();
            return true;
        }
        std::optional<std::size_t> needs = info.needs;
        if (row.run == &make_array || row.run == &make_dictionary) needs = counted_needs(row);
        // Inline code runs at its stream's depth: no operator there may run a stream.
        if (flat && (!needs || row.nested > 0 || !height || *height < *needs)) return false;
        emit_record(row, {nullptr, nullptr}, 0);
        if (needs) took(height, *needs);
        else height.reset();
        return true;
    }

    // What ".array" or ".dictionary" take when the count is the number just before it.
    std::optional<std::size_t> counted_needs(const operator_t& row) const {
        if (code_m.empty() || code_m.size() == label_m || code_m.back().code != code_t::number) return std::nullopt;
        const double count = code_m.back().number;
        if (!(count >= 0 && count == std::trunc(count) && count < 1e9)) return std::nullopt;
        return static_cast<std::size_t>(count) * (row.run == &make_array ? 1 : 2) + 1;
    }

    // A direct operator whose right operand the instruction before pushed takes it
    // over, unless a jump lands between them.
    void emit_direct(direct_t d) {
        if (!code_m.empty() && code_m.size() != label_m) {
            instruction_t& before = code_m.back();
            if (before.code == code_t::number || before.code == code_t::variable) {
                before.code = direct_code(d, before.code == code_t::number ? operand_t::number : operand_t::variable);
                before.direct = d;
                pair_with_previous(&before);
                return;
            }
        }
        const bool made = !code_m.empty() && code_m.size() != label_m && makes_number(code_m.back());
        instruction_t in{direct_code(d, made ? operand_t::made : operand_t::stack)};
        in.direct = d;
        code_m.push_back(in);
    }
    // Whether an instruction leaves a number on top whenever it ends: the number
    // operators among the direct ones (their functions' results too).
    static bool makes_number(const instruction_t& in) {
        if (in.code < code_t::direct || in.direct > direct_t::divide) return false;
        // The operand kinds from stack to made (a direct instruction holds its operator).
        static_assert(operand_t::stack < operand_t::number && operand_t::number < operand_t::variable &&
                      operand_t::variable < operand_t::made && operand_t::made < operand_t::pair_variable);
        return static_cast<unsigned>(in.code) - static_cast<unsigned>(direct_code(in.direct, operand_t::stack)) <=
               static_cast<unsigned>(operand_t::made);
    }

    // An operator with its last operands, nested streams, in place.
    bool emit_in_place(const operator_t& row, const array_t* const (&in_place)[2], std::size_t count, std::size_t level,
                       height_t& height, bool flat) {
        const bool lazy = (row.run == &if_else && count == 2) || row.run == &lazy_logic<true> ||
                          row.run == &lazy_logic<false>;
        if (lazy && height && *height >= 1 && level < max_inline_levels) {
            const std::size_t code_size = code_m.size(), label = label_m, levels = levels_m;
            const std::size_t records = records_m.size();
            if (emit_inline(row, in_place, level + 1)) return true; // one value for one
            code_m.erase(code_m.begin() + static_cast<std::ptrdiff_t>(code_size), code_m.end());
            records_m.resize(records);
            label_m = label;
            levels_m = levels;
        }
        if (flat) return false;
        emit_record(row, in_place, count);
        took(height, row.run == &if_else && count == 1 ? 2 : 1);
        return true;
    }

    bool emit_inline(const operator_t& row, const array_t* const (&in_place)[2], std::size_t level) {
        if (row.run == &if_else) {
            const std::size_t branch = emit_jump(code_t::branch);
            if (!emit_value(*in_place[0], level)) return false;
            const std::size_t jump = emit_jump(code_t::jump);
            bind(branch);
            if (!emit_value(*in_place[1], level)) return false;
            bind(jump);
        } else {
            const std::size_t skip = emit_jump(row.run == &lazy_logic<true> ? code_t::and_skip : code_t::or_skip);
            if (!emit_value(*in_place[0], level)) return false;
            code_m.push_back(instruction_t{code_t::bool_result});
            bind(skip);
        }
        levels_m = std::max(levels_m, level);
        return true;
    }
    // An inline stream that leaves one value.
    bool emit_value(const array_t& stream, std::size_t level) {
        height_t height = 0;
        return emit_stream(stream, level, height, true) && height == 1u;
    }
    std::size_t emit_jump(code_t code) {
        code_m.push_back(instruction_t{code});
        return code_m.size() - 1;
    }
    // The jump at `from` goes to the next instruction.
    void bind(std::size_t from) {
        label_m = code_m.size();
        code_m[from].aux = static_cast<std::uint32_t>(label_m);
    }

    const operator_t* row_of(name_t name) { return rows_m.find(name, [](name_t n) { return operator_row(n.c_str()); }); }
    lookahead_t lookahead(const any_regular_t& token) {
        if (!token.is<name_t>()) return {};
        const name_t name = token.unsafe_get<name_t>();
        if (name.c_str()[0] != '.') return {};
        const operator_t* row = row_of(name);
        return {row, row == nullptr};
    }

    resolution_cache_t<operator_t>& rows_m;
    compiler_room_t& room_m;
    // The operator table and what the compiler knows of each row (info_of), found once.
    struct tables_t {
        const operator_t* rows;
        const row_info_t* infos;
    };
    static const tables_t& tables() {
        static const tables_t found{operator_table().data(), &info_of(operator_table()[0])};
        return found;
    }
    const tables_t tables_m;
    std::vector<instruction_t> code_m;
    std::vector<record_t> records_m;
    std::size_t levels_m = 0;
    std::size_t label_m = std::numeric_limits<std::size_t>::max(); // the last jump target
};

program_t* compile_program(const array_t& stream, resolution_cache_t<operator_t>& rows, compiler_room_t& room) {
    if (stream.size() >= std::numeric_limits<std::uint32_t>::max() / 4) throw std::bad_alloc(); // jumps are 32 bits
    return compiler_t(rows, room).compile(stream);
}

} // namespace

// A direct operator: in place when both operands are numbers, else by its function
// (which sees the stack the token loop would show it).
// A direct operator's result, made over its left operand, a number (which owns nothing).
template <direct_t D>
BRANTEL_ALWAYS_INLINE void direct_apply(any_regular_t& left, double a, double b) {
    const auto result = [](double a, double b) {
        switch (D) {
#define BRANTEL_DIRECT_CASE(id, text, expression)                                                                      \
    case direct_t::id: return double(expression);
            BRANTEL_DIRECT_OPERATORS(BRANTEL_DIRECT_CASE)
#undef BRANTEL_DIRECT_CASE
        }
        return 0.0;
    }(a, b);
    if constexpr (D >= direct_t::less) {
        // As a truth value is made: a cleared slot, the bool in it, its model.
        double& slot = left.unsafe_get<double>();
        slot = 0.0;
        ::new (static_cast<void*>(&slot)) bool(result != 0);
        left.set_model(implementation::regular_model<bool>::value);
    } else {
        left.unsafe_get<double>() = result;
    }
}

template <direct_t D, operand_t O>
inline void virtual_machine_t::implementation_t::direct(const instruction_t& in) {
    constexpr auto number_model = &implementation::regular_model<double>::value;
    if constexpr (O == operand_t::stack) {
        any_regular_t* const right = stack_m.end() - 1;
        if (right->model() == number_model && right[-1].model() == number_model) [[likely]] {
            direct_apply<D>(right[-1], right[-1].unsafe_get<double>(), right->unsafe_get<double>());
            stack_m.pop_number();
            return;
        }
    } else if constexpr (O == operand_t::number) {
        any_regular_t& left = stack_m.back();
        if (left.model() == number_model) [[likely]]
            return direct_apply<D>(left, left.unsafe_get<double>(), in.number);
        stack_m.push(in.number);
    } else {
        // As push_variable: a number needs no destructor.
        alignas(any_regular_t) unsigned char raw[sizeof(any_regular_t)];
        any_regular_t* const value =
            ::new (static_cast<void*>(raw)) any_regular_t(variable_value(std::bit_cast<name_t>(in.name)));
        any_regular_t& left = stack_m.back(); // read after the lookup, which may run streams
        if (left.model() == number_model && value->model() == number_model) [[likely]]
            return direct_apply<D>(left, left.unsafe_get<double>(), value->unsafe_get<double>());
        push_made(*value);
    }
    direct_by_operator(in);
}

// A variable instruction and the direct operator after it, in one call: what the two
// would do one after the other. A number operand takes the variable's number in place.
template <direct_t D, operand_t O>
void virtual_machine_t::implementation_t::pair(const instruction_t* in) {
    if constexpr (O == operand_t::pair_variable) {
        push_variable(std::bit_cast<name_t>(in[0].name));
        direct<D, operand_t::variable>(in[1]);
    } else {
        alignas(any_regular_t) unsigned char raw[sizeof(any_regular_t)];
        any_regular_t* const value =
            ::new (static_cast<void*>(raw)) any_regular_t(variable_value(std::bit_cast<name_t>(in[0].name)));
        if (value->model() == &implementation::regular_model<double>::value) [[likely]] {
            // Made over the number, which owns nothing, and pushed as its words.
            direct_apply<D>(*value, value->unsafe_get<double>(), in[1].number);
            return stack_m.push_words(*value);
        }
        if (value->model()->owns_nothing) stack_m.push_words(*value);
        else push_made(*value);
        direct<D, operand_t::number>(in[1]);
    }
}

BRANTEL_NOINLINE void virtual_machine_t::implementation_t::direct_by_operator(const instruction_t& in) {
    const operator_t& row = direct_row(in.direct);
    row.run(*this, plain_operation(row));
}

// ".and" (Flag true) and ".or": whether the left operand is the result; see lazy_logic.
template <bool Flag>
bool virtual_machine_t::implementation_t::skips(const instruction_t&) {
    if (condition() != Flag) return true;
    stack_m.pop_back();
    return false;
}

// Dispatch: where the compiler takes the address of a label, each instruction jumps to
// the next one's code through a table (one indirect jump an instruction, no range test);
// elsewhere a switch in a loop. The bodies are the same in both forms.
#if defined(__GNUC__) && !defined(BRANTEL_SWITCH_DISPATCH)
#define BRANTEL_THREADED_DISPATCH 1
#else
#define BRANTEL_THREADED_DISPATCH 0
#endif

#if BRANTEL_THREADED_DISPATCH
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic" // labels as values
#endif
// GCC merges the instructions' identical tails (the step to the next instruction's code)
// into one, reached by a jump of its own from every instruction that ends so: kept apart,
// each instruction jumps once, straight to the next one's code.
#if defined(__GNUC__) && !defined(__clang__)
#define BRANTEL_SEPARATE_TAILS __attribute__((optimize("no-crossjumping")))
#else
#define BRANTEL_SEPARATE_TAILS
#endif
BRANTEL_SEPARATE_TAILS
void virtual_machine_t::implementation_t::execute(const program_t& program, destination_t out) {
    const frame_t outer = enter(out);
    const instruction_t* const code = program.code();
    const instruction_t* at = code;
    // The stack's end and the end of its room, kept here by the instructions that call
    // nothing; the stack has them again before every call (which may throw, run streams
    // on this machine or look at the stack) and they are read back after it.
    any_regular_t* sp = stack_m.end();
    any_regular_t* room = stack_m.room_end();
#define BRANTEL_OUT() stack_m.set_end(sp)
#define BRANTEL_IN() (sp = stack_m.end(), room = stack_m.room_end())
#define BRANTEL_CALL(...)                                                                                              \
    do {                                                                                                               \
        BRANTEL_OUT();                                                                                                 \
        __VA_ARGS__;                                                                                                   \
        BRANTEL_IN();                                                                                                  \
    } while (false)
    constexpr auto number_model = &implementation::regular_model<double>::value;
    constexpr auto bool_model = &implementation::regular_model<bool>::value;
    // An unoptimised build gives every inlined temporary room of its own in this frame,
    // which a chain of cells nests once a link (see BRANTEL_READING): there the bodies
    // that only spare a test call what does the same work.
#if defined(__OPTIMIZE__) || (!defined(__GNUC__) && defined(NDEBUG))
#define BRANTEL_INLINE_BODIES 1
#else
#define BRANTEL_INLINE_BODIES 0
#endif
    try {
#if BRANTEL_THREADED_DISPATCH
    static constexpr const void* labels[] = {
#define BRANTEL_PLAIN_LABEL(c) &&op_##c,
        BRANTEL_PLAIN_CODES(BRANTEL_PLAIN_LABEL)
#undef BRANTEL_PLAIN_LABEL
#define BRANTEL_DIRECT_LABELS(id, text, expression)                                                                    \
    &&op_##id##_stack, &&op_##id##_number, &&op_##id##_variable, &&op_##id##_made, &&op_##id##_pair_variable,          \
        &&op_##id##_pair_number, &&op_##id##_number_pair,
            BRANTEL_DIRECT_OPERATORS(BRANTEL_DIRECT_LABELS)
#undef BRANTEL_DIRECT_LABELS
    };
    static_assert(std::size(labels) == code_count);
#define BRANTEL_OP(label, c) op_##label:
#define BRANTEL_DISPATCH() goto *labels[static_cast<std::uint8_t>(at->code)]
#define BRANTEL_NEXT()                                                                                                 \
    do {                                                                                                               \
        ++at;                                                                                                          \
        BRANTEL_DISPATCH();                                                                                            \
    } while (false)
#define BRANTEL_GO(target)                                                                                             \
    do {                                                                                                               \
        at = (target);                                                                                                 \
        BRANTEL_DISPATCH();                                                                                            \
    } while (false)
    BRANTEL_DISPATCH();
    {
#else
#define BRANTEL_OP(label, c) case static_cast<std::uint8_t>(c):
#define BRANTEL_NEXT()                                                                                                 \
    {                                                                                                                  \
        ++at;                                                                                                          \
        continue;                                                                                                      \
    }
#define BRANTEL_GO(target)                                                                                             \
    {                                                                                                                  \
        at = (target);                                                                                                 \
        continue;                                                                                                      \
    }
    for (;;) {
        switch (static_cast<std::uint8_t>(at->code)) {
#endif
        BRANTEL_OP(end, code_t::end) {
            BRANTEL_OUT();
            goto finished;
        }
        BRANTEL_OP(number, code_t::number) {
            if (sp == room) [[unlikely]]
                BRANTEL_CALL(stack_m.push(at->number));
            else
                ::new (static_cast<void*>(sp++)) any_regular_t(at->number);
            BRANTEL_NEXT();
        }
        BRANTEL_OP(variable, code_t::variable) {
            BRANTEL_CALL(push_variable_reading(std::bit_cast<name_t>(at->name)));
            BRANTEL_NEXT();
        }
        BRANTEL_OP(literal, code_t::literal) {
            BRANTEL_CALL(stack_m.push(*at->token));
            BRANTEL_NEXT();
        }
        BRANTEL_OP(operate, code_t::operate) {
            BRANTEL_CALL(operate(program.records()[at->aux], at->count));
            BRANTEL_NEXT();
        }
        BRANTEL_OP(step, code_t::step) {
            BRANTEL_CALL(step(at->token, at->token + at->aux));
            BRANTEL_NEXT();
        }
        BRANTEL_OP(jump, code_t::jump) BRANTEL_GO(code + at->aux);
        BRANTEL_OP(branch, code_t::branch) {
            bool c;
            if (sp[-1].model() == bool_model) [[likely]] {
                c = sp[-1].unsafe_get<bool>();
                --sp; // a bool owns nothing
            } else {
                BRANTEL_CALL(c = condition(); stack_m.pop_bool()); // condition() throws for any other type
            }
            if (!c) BRANTEL_GO(code + at->aux);
            BRANTEL_NEXT();
        }
        BRANTEL_OP(and_skip, code_t::and_skip) {
            bool skip;
            BRANTEL_CALL(skip = skips<true>(*at));
            if (skip) BRANTEL_GO(code + at->aux);
            BRANTEL_NEXT();
        }
        BRANTEL_OP(or_skip, code_t::or_skip) {
            bool skip;
            BRANTEL_CALL(skip = skips<false>(*at));
            if (skip) BRANTEL_GO(code + at->aux);
            BRANTEL_NEXT();
        }
        BRANTEL_OP(bool_result, code_t::bool_result) {
            if (sp[-1].model() != bool_model) [[unlikely]]
                BRANTEL_CALL(stack_m.back() = any_regular_t(stack_m.back().cast<bool>()));
            BRANTEL_NEXT();
        }
        // The direct operators in place on the local end (see direct), else by the
        // operator's function.
#define BRANTEL_DIRECT_OP(id, o)                                                                                       \
    BRANTEL_OP(id##_##o, direct_code(direct_t::id, operand_t::o)) {                                                    \
        if constexpr (operand_t::o == operand_t::stack) {                                                              \
            if (sp[-1].model() == number_model && sp[-2].model() == number_model) [[likely]] {                         \
                direct_apply<direct_t::id>(sp[-2], sp[-2].unsafe_get<double>(), sp[-1].unsafe_get<double>());          \
                --sp; /* a number owns nothing */                                                                      \
                BRANTEL_NEXT();                                                                                        \
            }                                                                                                          \
        } else {                                                                                                       \
            if (sp[-1].model() == number_model) [[likely]] {                                                           \
                direct_apply<direct_t::id>(sp[-1], sp[-1].unsafe_get<double>(), at->number);                           \
                BRANTEL_NEXT();                                                                                        \
            }                                                                                                          \
        }                                                                                                              \
        BRANTEL_CALL(direct<direct_t::id, operand_t::o>(*at));                                                         \
        BRANTEL_NEXT();                                                                                                \
    }
#define BRANTEL_PAIR_OP(id, o)                                                                                         \
    BRANTEL_OP(id##_##o, direct_code(direct_t::id, operand_t::o)) {                                                    \
        BRANTEL_CALL(pair<direct_t::id, operand_t::o>(at));                                                            \
        ++at;                                                                                                          \
        BRANTEL_NEXT();                                                                                                \
    }
#if BRANTEL_INLINE_BODIES
#define BRANTEL_MADE_OP(id)                                                                                            \
    BRANTEL_OP(id##_made, direct_code(direct_t::id, operand_t::made)) {                                                \
        /* The right operand is a number: only the left one is looked at. */                                            \
        if (sp[-2].model() == number_model) [[likely]] {                                                               \
            direct_apply<direct_t::id>(sp[-2], sp[-2].unsafe_get<double>(), sp[-1].unsafe_get<double>());              \
            --sp; /* a number owns nothing */                                                                          \
            BRANTEL_NEXT();                                                                                            \
        }                                                                                                              \
        BRANTEL_CALL(direct<direct_t::id, operand_t::stack>(*at));                                                     \
        BRANTEL_NEXT();                                                                                                \
    }
#define BRANTEL_NUMBER_PAIR_OP(id)                                                                                     \
    BRANTEL_OP(id##_number_pair, direct_code(direct_t::id, operand_t::number_pair)) {                                  \
        /* The number instruction's push, then the next instruction's read. */                                          \
        if (sp == room) [[unlikely]]                                                                                   \
            BRANTEL_CALL(stack_m.push(at->number));                                                                    \
        else                                                                                                           \
            ::new (static_cast<void*>(sp++)) any_regular_t(at->number);                                                \
        ++at;                                                                                                          \
        BRANTEL_CALL(direct_reading<direct_t::id>(*at));                                                               \
        BRANTEL_NEXT();                                                                                                \
    }
#elif BRANTEL_THREADED_DISPATCH
// The instructions they stand for, one after the other.
#define BRANTEL_MADE_OP(id) op_##id##_made : goto op_##id##_stack;
#define BRANTEL_NUMBER_PAIR_OP(id) op_##id##_number_pair : goto op_number;
#else
#define BRANTEL_MADE_OP(id)                                                                                            \
    BRANTEL_OP(id##_made, direct_code(direct_t::id, operand_t::made)) {                                                \
        BRANTEL_CALL(direct<direct_t::id, operand_t::stack>(*at));                                                     \
        BRANTEL_NEXT();                                                                                                \
    }
#define BRANTEL_NUMBER_PAIR_OP(id)                                                                                     \
    BRANTEL_OP(id##_number_pair, direct_code(direct_t::id, operand_t::number_pair)) {                                  \
        BRANTEL_CALL(stack_m.push(at->number));                                                                        \
        ++at;                                                                                                          \
        BRANTEL_CALL(direct_reading<direct_t::id>(*at));                                                               \
        BRANTEL_NEXT();                                                                                                \
    }
#endif
#define BRANTEL_DIRECT_OPS(id, text, expression)                                                                       \
    BRANTEL_DIRECT_OP(id, stack)                                                                                       \
    BRANTEL_DIRECT_OP(id, number)                                                                                      \
    BRANTEL_OP(id##_variable, direct_code(direct_t::id, operand_t::variable)) {                                        \
        BRANTEL_CALL(direct_reading<direct_t::id>(*at));                                                               \
        BRANTEL_NEXT();                                                                                                \
    }                                                                                                                  \
    BRANTEL_MADE_OP(id)                                                                                               \
    BRANTEL_PAIR_OP(id, pair_variable)                                                                                 \
    BRANTEL_PAIR_OP(id, pair_number)                                                                                   \
    BRANTEL_NUMBER_PAIR_OP(id)
        BRANTEL_DIRECT_OPERATORS(BRANTEL_DIRECT_OPS)
#undef BRANTEL_DIRECT_OPS
#undef BRANTEL_MADE_OP
#undef BRANTEL_NUMBER_PAIR_OP
#undef BRANTEL_PAIR_OP
#undef BRANTEL_DIRECT_OP
        }
#if !BRANTEL_THREADED_DISPATCH
    }
#endif
    finished:
        leave(outer, out);
    } catch (...) {
        fail(outer, out);
        throw;
    }
#undef BRANTEL_OP
#undef BRANTEL_CALL
#undef BRANTEL_IN
#undef BRANTEL_OUT
#undef BRANTEL_NEXT
#undef BRANTEL_GO
#undef BRANTEL_DISPATCH
#undef BRANTEL_SEPARATE_TAILS
#undef BRANTEL_INLINE_BODIES
}
#if BRANTEL_THREADED_DISPATCH
#pragma GCC diagnostic pop
#endif

virtual_machine_t::virtual_machine_t() : object_m(std::make_unique<implementation_t>()) {
    operator_table();
    implementation::find_positional_builtin(name_t());
    implementation::find_named_builtin(name_t());
}
virtual_machine_t::virtual_machine_t(const virtual_machine_t& other)
    : object_m(std::make_unique<implementation_t>(*other.object_m)) {
    object_m->retarget();
}
virtual_machine_t& virtual_machine_t::operator=(const virtual_machine_t& other) {
    if (this != &other) {
        object_m = std::make_unique<implementation_t>(*other.object_m);
        object_m->retarget();
    }
    return *this;
}
virtual_machine_t::~virtual_machine_t() = default;

void virtual_machine_t::set_variable_lookup(const variable_lookup_t& lookup) {
    install_variable_lookup(variable_lookup_t(lookup), nullptr, nullptr);
}
void virtual_machine_t::install_variable_lookup(variable_lookup_t&& lookup, variable_call_t call,
                                                variable_target_t target) {
    implementation_t& m = *object_m;
    if (lookup) {
        m.variable_lookup_m = std::move(lookup);
    } else {
        m.variable_lookup_m = &implementation_t::no_variable_lookup;
        target = nullptr;
    }
    m.variable_call_m = call;
    m.target_m = target;
    m.retarget();
}
namespace {
// A plain function and its context, kept as a variable_lookup_t beside the direct call.
struct plain_lookup_t {
    virtual_machine_t::variable_call_t call;
    void* context;
    any_regular_t operator()(name_t name) const { return call(context, name); }
};
void* context_in(virtual_machine_t::variable_lookup_t& lookup) { return lookup.target<plain_lookup_t>()->context; }
} // namespace

void virtual_machine_t::set_variable_lookup(variable_call_t call, void* context) {
    if (!call) return set_variable_lookup(variable_lookup_t());
    install_variable_lookup(variable_lookup_t(plain_lookup_t{call, context}), call, &context_in);
}
void virtual_machine_t::set_array_function_lookup(const array_function_lookup_t& lookup) {
    object_m->array_function_lookup_m = lookup;
}
void virtual_machine_t::set_dictionary_function_lookup(const dictionary_function_lookup_t& lookup) {
    object_m->dictionary_function_lookup_m = lookup;
}

void virtual_machine_t::evaluate(const array_t& expression) { object_m->run(expression, implementation_t::fresh_on_stack()); }
void virtual_machine_t::evaluate_into(const array_t& expression, any_regular_t& result) {
    object_m->run(expression, &result);
}

namespace implementation {
void evaluate_tokens_only(virtual_machine_t& machine, const array_t& expression) {
    virtual_machine_t::implementation_t& m = *machine.object_m;
    const bool outer = std::exchange(m.tokens_only_m, true);
    try {
        machine.evaluate(expression);
    } catch (...) {
        m.tokens_only_m = outer;
        throw;
    }
    m.tokens_only_m = outer;
}
} // namespace implementation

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
    implementation_t& m = *object_m;
    if (m.running()) [[unlikely]]
        return m.pop_in_run();
    if (m.stack_m.empty()) empty_stack();
    m.stack_m.pop_back();
}

} // namespace brantel
