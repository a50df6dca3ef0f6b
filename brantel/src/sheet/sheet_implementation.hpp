// The state behind brantel::sheet_t: the cell records, the relate clauses, the three
// name indexes and what one update computes. Private to the sheet's sources.
#pragma once

#include <brantel/config.hpp>
#include <brantel/sheet.hpp>

#include "stack_room.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/signals2/signal.hpp>

#include <exception>

namespace brantel {

// The value of a cell's kind field.
enum class cell_kind_t : std::int32_t {
    input = 0,            // set from outside; never computed
    interface_input = 1,  // the half of an interface cell that receives what is set
    interface_output = 2, // the half that is read, monitored and related
    output = 3,           // computed from its expression
    logic = 4,            // computed only when something reads it
    constant = 5,         // a value fixed at declaration
    invariant = 6         // a bool expression; false poisons what it depends on
};

// How a cell's value is computed when it is not a given value.
enum class calculator_t : std::uint8_t {
    none,       // a given value: inputs, constants, interface input halves
    expression, // the cell's token array at its position
    self_read   // an interface output half without expression reads its own name
};

struct relate_clause_t;

// Gives a variable a value for as long as a scope lasts and puts its former value back
// when the scope ends, also by an exception.
template <typename T>
class value_scope {
public:
    value_scope(T& variable, T value) : variable_m(variable), former_m(variable) { variable_m = value; }
    ~value_scope() { variable_m = former_m; }
    value_scope(const value_scope&) = delete;
    value_scope& operator=(const value_scope&) = delete;

private:
    T& variable_m;
    T former_m;
};

// Masks are sets of cell positions below mask_size, as 64-bit words. Only interface
// input halves put their positions into the masks an update computes, so only the
// words up to the highest such position declared so far (`mask_words_t::used`, kept
// by the sheet) can hold a bit; the others stay zero, and the operations below touch
// the words in use only. (The touch mask of an enabled monitor may hold any input-side
// position, but it is only ever met with a relate mask.)
using mask_word_t = std::uint64_t;

inline mask_word_t mask_bit(std::size_t position) { return mask_word_t(1) << (position % 64); }
inline void set_position(mask_word_t* m, std::size_t position) { m[position / 64] |= mask_bit(position); }
inline bool has_position(const mask_word_t* m, std::size_t position) {
    return (m[position / 64] & mask_bit(position)) != 0;
}

// A mask of its own, with room for every word.
struct word_mask_t {
    static constexpr std::size_t word_count = sheet_t::mask_size / 64;

    word_mask_t() : words{} {}
    // For a mask whose words in use are assigned before they are read.
    struct unset_t {};
    explicit word_mask_t(unset_t) {}

    operator mask_word_t*() { return words; }
    operator const mask_word_t*() const { return words; }
    void set(std::size_t position) { set_position(words, position); }
    bool test(std::size_t position) const { return has_position(words, position); }

    mask_word_t words[word_count];
};

// The operations on the masks of one sheet: `used` words of each are in use.
struct mask_words_t {
    std::size_t used = 0;

    // Most sheets have no interface cell below position 64: one word, no loop; a sheet
    // without interface cells has no word in use.
    void clear(mask_word_t* m) const {
        if (used == 1) m[0] = 0;
        else for (std::size_t i = 0; i != used; ++i) m[i] = 0;
    }
    void assign(mask_word_t* to, const mask_word_t* from) const {
        if (used == 1) to[0] = from[0];
        else for (std::size_t i = 0; i != used; ++i) to[i] = from[i];
    }
    void join(mask_word_t* to, const mask_word_t* from) const {
        if (used == 1) to[0] |= from[0];
        else for (std::size_t i = 0; i != used; ++i) to[i] |= from[i];
    }
    bool meet(const mask_word_t* a, const mask_word_t* b) const {
        for (std::size_t i = 0; i != used; ++i)
            if (a[i] & b[i]) return true;
        return false;
    }
    // a & c differs from b & c.
    bool differ_within(const mask_word_t* a, const mask_word_t* b, const mask_word_t* c) const {
        for (std::size_t i = 0; i != used; ++i)
            if ((a[i] ^ b[i]) & c[i]) return true;
        return false;
    }
    // Calls f with every position in the mask, in ascending order.
    template <typename F>
    void each(const mask_word_t* m, F&& f) const {
        for (std::size_t i = 0; i != used; ++i)
            for (mask_word_t w = m[i]; w; w &= w - 1) f(i * 64 + static_cast<std::size_t>(std::countr_zero(w)));
    }
};

// The three signals of an output-side cell, made when the first monitor connects.
struct cell_signals_t {
    boost::signals2::signal<void(const any_regular_t&)> value;
    boost::signals2::signal<void(const word_mask_t&)> contributing;
    boost::signals2::signal<void(bool)> invariant;
};

// A source position as a cell keeps it: the stream's name and line callback, which all
// the declarations from one text share, are kept once by the sheet (`position_sources_t`).
struct stored_position_t {
    std::uint32_t source = 0;
    std::int32_t line_number = 1;
    std::int64_t line_start = 0;
    std::int64_t position = -1;
};

// The stream names and line callbacks of the positions that cells keep; entry 0 is that
// of a default position.
class position_sources_t {
public:
    position_sources_t() : sources_m(1) {}

    stored_position_t store(const line_position_t& position) {
        const source_t& last = sources_m.back();
        if (!(last.stream_name == position.stream_name_m && last.getline_proc == position.getline_proc_m))
            sources_m.push_back(source_t{position.stream_name_m, position.getline_proc_m});
        return stored_position_t{static_cast<std::uint32_t>(sources_m.size() - 1), position.line_number_m,
                                 std::streamoff(position.line_start_m), std::streamoff(position.position_m)};
    }
    line_position_t load(const stored_position_t& position) const {
        const source_t& source = sources_m[position.source];
        return line_position_t(source.stream_name, source.getline_proc, position.line_number,
                               std::streampos(std::streamoff(position.line_start)),
                               std::streampos(std::streamoff(position.position)));
    }

private:
    struct source_t {
        name_t stream_name;
        line_position_t::getline_proc_t getline_proc;
    };
    std::vector<source_t> sources_m;
};

constexpr std::uint32_t no_attachments = ~std::uint32_t(0);

// The token arrays of a sheet's cells and their programs (which the machine takes from
// the arena of their array), in chunks that are freed together when the sheet ends:
// taking a block is a few instructions and costs no allocator header, and the release
// of a block does nothing. Only the sheet makes blocks here; a copy of one of them is
// an ordinary array (see allocator_table_t), so it outlives the sheet. Used by one
// thread at a time, as the sheet is.
class sheet_arena_t {
public:
    sheet_arena_t() noexcept { table_m.allocate_in = &allocate_in; }
    ~sheet_arena_t();
    sheet_arena_t(const sheet_arena_t&) = delete;
    sheet_arena_t& operator=(const sheet_arena_t&) = delete;

    const allocator_table_t& table() const noexcept { return table_m; }
    // A copy of the tokens in the arena, of exactly their size.
    array_t copy(const array_t& tokens) { return array_t(tokens, capture_allocator<any_regular_t>(table_m)); }

    static constexpr std::size_t alignment = 8;
    static constexpr std::size_t first_chunk = 1024, largest_chunk = 64 * 1024;

private:
    static void* refuse(std::size_t) noexcept { return nullptr; }
    static void ignore(void*) noexcept {}
    static void* allocate_in(const allocator_table_t& self, std::size_t bytes) noexcept;
    void* take(std::size_t bytes) noexcept;

    struct chunk_t {
        chunk_t* next;
    };
    // First: the arena is at the address of its table.
    allocator_table_t table_m{&refuse, &ignore};
    chunk_t* chunks_m = nullptr;
    char* next_m = nullptr;
    char* end_m = nullptr;
    std::size_t chunk_size_m = first_chunk;
};

// A cell record starts on a cache line, and what an update reads and writes for every
// cell fills that first line. Its contributing mask (the interface input halves whose
// values flowed into the value) is kept by the sheet, beside those of the other cells.
struct alignas(64) cell_t {
    cell_t(cell_kind_t kind, name_t name, std::uint32_t position) : kind(kind), position(position), name(name) {}

    cell_kind_t kind;
    calculator_t calculator = calculator_t::none;
    bool fixed = false;     // taken as known while relate clauses are solved
    bool evaluated = false; // the value is current for this update
    bool calculating = false;
    bool changed = false;
    bool linked = true;           // interface input halves only
    bool invariant_state = false; // last reported to the invariant monitors
    bool contributes = true;      // false: left out of contributing dictionaries (a secret)
    std::uint32_t pending_relations = 0;
    std::uint32_t attached_relations = 0;
    std::uint32_t position; // in the cell list
    any_regular_t value;
    array_t calculator_expression;
    // Set when a relate clause computes this cell: the term, and the element of its
    // array result that the cell takes when the term names several cells.
    const sheet_t::relation_t* relation_term = nullptr;
    // The update whose reset the fields above have had (see refresh).
    std::uint64_t generation = 0;

    name_t name;
    cell_t* input_half = nullptr; // interface output halves only
    std::unique_ptr<cell_signals_t> signals;
    std::int32_t priority = 0;
    std::uint32_t relation_index = 0;
    std::uint32_t attachments = no_attachments; // the relate clauses naming the cell, in the sheet's list
    stored_position_t calculator_position;

    cell_signals_t& signal_set() {
        if (!signals) signals = std::make_unique<cell_signals_t>();
        return *signals;
    }
};

// The blocks of the cell list: the list's blocks of records come from chunks of several
// blocks at once, on the records' alignment, and a released block is kept for the next;
// everything else the list allocates (its map) comes from the heap. The chunks are
// freed when the pool ends, after the list.
class record_pool_t {
public:
    static constexpr std::size_t first_chunk = 2, largest_chunk = 32; // blocks
    record_pool_t() = default;
    record_pool_t(const record_pool_t&) = delete;
    record_pool_t& operator=(const record_pool_t&) = delete;
    ~record_pool_t() {
        for (void* chunk : chunks_m) ::operator delete(chunk, std::align_val_t(alignof(cell_t)));
    }

    void* take(std::size_t bytes) {
        if (bytes != block_bytes_m) {
            if (block_bytes_m != 0) return nullptr; // not a block of records
            block_bytes_m = bytes;
        }
        if (free_m) {
            free_block_t* block = free_m;
            free_m = block->next;
            return block;
        }
        if (next_m == end_m) {
            chunks_m.reserve(chunks_m.size() + 1);
            const std::size_t blocks = chunk_blocks_m;
            void* chunk = ::operator new(blocks * bytes, std::align_val_t(alignof(cell_t)));
            chunks_m.push_back(chunk);
            next_m = static_cast<char*>(chunk);
            end_m = next_m + blocks * bytes;
            chunk_blocks_m = std::min(2 * chunk_blocks_m, largest_chunk);
        }
        void* block = next_m;
        next_m += bytes;
        return block;
    }
    // Whether the block of `bytes` is one of the pool's kind (else it is the heap's).
    bool holds(std::size_t bytes) const { return bytes == block_bytes_m; }
    void give_back(void* block) noexcept {
        auto* freed = ::new (block) free_block_t{free_m};
        free_m = freed;
    }

private:
    struct free_block_t {
        free_block_t* next;
    };
    std::vector<void*> chunks_m;
    char* next_m = nullptr;
    char* end_m = nullptr;
    free_block_t* free_m = nullptr;
    std::size_t block_bytes_m = 0; // the size of the list's blocks, known from the first
    std::size_t chunk_blocks_m = first_chunk;
};

// The cell list's allocator: its blocks of records from the pool, the rest from the heap.
template <typename T>
class record_allocator_t {
public:
    using value_type = T;
    explicit record_allocator_t(record_pool_t& pool) noexcept : pool_m(&pool) {}
    template <typename U>
    record_allocator_t(const record_allocator_t<U>& other) noexcept : pool_m(other.pool_m) {}

    T* allocate(std::size_t n) {
        if constexpr (std::is_same_v<T, cell_t>)
            if (void* block = pool_m->take(n * sizeof(T))) return static_cast<T*>(block);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (std::is_same_v<T, cell_t>)
            if (pool_m->holds(n * sizeof(T))) return pool_m->give_back(p);
        std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const record_allocator_t<U>& other) const noexcept {
        return pool_m == other.pool_m;
    }

private:
    template <typename U>
    friend class record_allocator_t;
    record_pool_t* pool_m;
};

using cell_list_t = std::deque<cell_t, record_allocator_t<cell_t>>;

struct relate_clause_t {
    bool solved = false;
    line_position_t position;
    array_t condition;
    std::vector<sheet_t::relation_t> terms;
    std::vector<std::vector<cell_t*>> term_cells; // the cells each term names, in its order
    std::vector<cell_t*> cells;                   // every cell named, once, by name order
};

// An index from names to cells that nothing iterates: two open-addressing tables
// with linear probing, of a power of two slots each and at most three quarters full
// (a table of a sheet is most of its heap), that both hold every entry. The first is keyed by the address of the name's text: names made
// at run time are pooled, so a cell is mostly asked for by the very text it was
// declared with, and that is found without reading the text. Any other name with an
// equal text (a literal, say) is found in the second, keyed by the text; its hash
// spreads names that differ in their last characters only (c0, c1, ...) over the
// whole table. The second names its cells by their positions in the sheet's list and
// keeps 32 bits of the hash: 8 bytes a slot.
class name_table_t {
public:
    explicit name_table_t(const cell_list_t& cells) : cells_m(&cells) {}

    cell_t* find(name_t name) const {
        if (size_m == 0) return nullptr;
        const char* text = name.c_str();
        for (std::size_t i = home(address_hash(text));; i = next(i)) {
            const address_slot_t& slot = by_address_m[i];
            if (slot.text == text) return slot.cell;
            if (!slot.cell) return find_text(name);
        }
    }
    bool count(name_t name) const { return find(name) != nullptr; }

    // Keys are unique: a cell whose name is present already leaves the table unchanged.
    void insert(cell_t* cell) {
        if (!count(cell->name)) insert_absent(cell);
    }
    // For a cell whose name is known to be absent.
    void insert_absent(cell_t* cell);
    void erase(name_t name);

    // Where a name that is absent would go in each table: the free slot each probe of a
    // failed find ends at, which is the slot insert_absent would take. Valid while the
    // table does not change; a table that must grow first places the cell afresh.
    struct vacancy_t {
        std::size_t address_slot = 0, text_slot = 0;
        std::uint64_t text_hash = 0;
        bool known = false;
    };
    // The cell of the name, or null with `vacancy` set: one look where count and
    // insert_absent look twice.
    cell_t* find_or_vacancy(name_t name, vacancy_t& vacancy) const;
    // For a cell whose name find_or_vacancy did not find, with no change of the table since.
    void insert_at(cell_t* cell, const vacancy_t& vacancy);

private:
    struct address_slot_t {
        const char* text = nullptr;
        cell_t* cell = nullptr; // null: a free slot
        bool used() const { return cell != nullptr; }
        std::uint64_t hash() const { return address_hash(text); }
    };
    struct text_slot_t {
        std::uint32_t place = 0; // the cell's position + 1; 0: a free slot
        std::uint32_t text_hash = 0;
        bool used() const { return place != 0; }
        std::uint64_t hash() const { return text_hash; }
    };
    static_assert(sizeof(text_slot_t) == 8);
    text_slot_t text_slot(const cell_t* cell, std::uint64_t hash) const;
    cell_t* cell_at(const text_slot_t& slot) const;

    static std::uint64_t address_hash(const char* text) {
        const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text)) * 0x9e3779b97f4a7c15u;
        return h ^ (h >> 32);
    }
    static std::uint64_t text_hash(name_t name) {
        std::uint64_t h = 0xcbf29ce484222325u;
        for (const char* p = name.c_str(); *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3u;
        return h ^ (h >> 29);
    }
    std::size_t mask() const { return by_address_m.size() - 1; }
    std::size_t home(std::uint64_t h) const { return static_cast<std::size_t>(h) & mask(); }
    std::size_t next(std::size_t i) const { return (i + 1) & mask(); }

    cell_t* find_text(name_t name) const;
    template <typename Slot>
    void place(std::vector<Slot>& slots, const Slot& slot) const;
    template <typename Slot>
    void erase_at(std::vector<Slot>& slots, std::size_t hole) const;
    void grow();

    const cell_list_t* cells_m;
    std::vector<address_slot_t> by_address_m;
    std::vector<text_slot_t> by_text_m;
    std::size_t size_m = 0;
};

// The cells that the calculations of the last update read, in the order of the reads.
// An update mostly reads the same names in the same order as the one before, so its
// n-th read finds its cell at the n-th entry, by the address of the name's text,
// without the name index: one walk along one array instead of a probe at a random
// place of the index. A read that differs looks the name up and takes the entry over.
// Only cells found are logged: a name never changes its cell, but a name not found may
// be declared later.
class read_log_t {
public:
    bool logging = false; // while an update calculates

    BRANTEL_ALWAYS_INLINE cell_t* find(const name_table_t& index, name_t name) {
        const std::size_t n = count_m++;
        if (n < entries_m.size() && entries_m[n].text == name.c_str()) [[likely]]
            return entries_m[n].cell;
        return find_new(index, name, n);
    }
    void restart() { count_m = 0; }
    // The calculations of an update are done: the entries past its last read go.
    void finish() {
        logging = false;
        if (count_m < entries_m.size()) entries_m.resize(count_m);
        trim();
    }
    void trim(); // (sheet_journal.cpp)

private:
    // The n-th read, which differs from the n-th of the update before.
    BRANTEL_NOINLINE cell_t* find_new(const name_table_t& index, name_t name, std::size_t n) {
        cell_t* cell = index.find(name);
        if (cell) {
            if (n < entries_m.size())
                entries_m[n] = entry_t{name.c_str(), cell};
            else if (n == entries_m.size())
                entries_m.push_back(entry_t{name.c_str(), cell});
        }
        return cell;
    }

    struct entry_t {
        const char* text;
        cell_t* cell;
    };
    std::vector<entry_t> entries_m;
    std::size_t count_m = 0;
};

// What an update has changed so far, kept until its monitors run, so that an update
// that fails can be undone: the sheet is then as it was before the update began, and
// the edits that follow act as if it had never run.
struct update_journal_t {
    bool recording = false;
    // What a read between updates takes of a cell's per-update fields, as they were
    // before the update reset them (the others are reset by every update before use),
    // and the value the update's calculation replaced. The relate fields of a cell that
    // no relate clause names are zero: those of the others are kept apart.
    struct cell_state_t {
        cell_state_t() {}
        ~cell_state_t() {}
        std::uint64_t generation;
        std::uint32_t relations; // the bits below, and 1 + the index in relation_states, or 0: all zero
        std::uint32_t reached;   // see `reached`: in what would be the record's padding
        union {
            any_regular_t former; // alive with former_bit
        };
    };
    static_assert(sizeof(void*) != 8 || sizeof(cell_state_t) == 32);
    // The positions of the records made, in the order the update reached the cells: the
    // i-th is kept in the i-th record (there are no more records made than records).
    struct reached_t {
        cell_state_t* states = nullptr;
        std::uint32_t& operator[](std::size_t i) const { return states[i].reached; }
    };
    static constexpr std::uint32_t evaluated_bit = std::uint32_t(1) << 31;
    static constexpr std::uint32_t former_bit = std::uint32_t(1) << 30;
    static constexpr std::uint32_t relations_index = ~(evaluated_bit | former_bit);
    struct relation_state_t {
        const sheet_t::relation_t* relation_term;
        std::uint32_t relation_index;
        std::uint32_t pending_relations;
    };
    // The record of a cell is at its position, one for each cell there was when the
    // update began (cells declared while it runs are current already); `reached` holds
    // the positions of the records made, in the order the update reached the cells.
    // Room for all of them is made before it begins, so that recording a cell is two
    // stores, and keeping its former value one more.
    std::unique_ptr<cell_state_t[]> states;
    reached_t reached;
    std::size_t state_room = 0;
    std::size_t state_count = 0;
    std::size_t held_formers = 0; // former values in the records that may hold something to release
    std::vector<relation_state_t> relation_states;
    void make_room(std::size_t cells) {
        if (state_room >= cells) return;
        // A sheet mostly has all its cells by its first update; one that grows after
        // it has room for an eighth more.
        state_room = state_room == 0 ? cells : cells + cells / 8;
        states = std::make_unique_for_overwrite<cell_state_t[]>(state_room);
        reached.states = states.get();
    }
    BRANTEL_ALWAYS_INLINE void record(std::uint32_t position, std::uint64_t generation, std::uint32_t relations) {
        cell_state_t& state = states[position];
        state.generation = generation;
        state.relations = relations;
        reached[state_count++] = position;
    }
    BRANTEL_NOINLINE std::uint32_t record_relations(const relation_state_t& state) {
        relation_states.push_back(state);
        return static_cast<std::uint32_t>(relation_states.size());
    }
    // The value that a calculation of this update replaced. A cell is calculated at
    // most once an update; the cells declared while it runs, and the input halves
    // that take the values of their output halves, have their former values in the list.
    BRANTEL_ALWAYS_INLINE void keep_former(cell_t* cell, std::uint32_t position, any_regular_t&& value) {
        if (position < cell_count) [[likely]] {
            cell_state_t& state = states[position];
            // A number holds nothing to release: the end of an update need not visit
            // the records of numbers.
            if (!value.is<double>()) [[unlikely]]
                ++held_formers;
            std::construct_at(&state.former, std::move(value));
            state.relations |= former_bit;
        } else {
            values.emplace_back(cell, std::move(value));
        }
    }
    // The contributing masks of the cells there were, `width` words each.
    std::vector<mask_word_t> words;
    std::size_t width = 0;
    std::size_t cell_count = 0;
    std::vector<std::pair<cell_t*, any_regular_t>> values;   // the other former values
    std::vector<std::pair<cell_t*, std::int32_t>> priorities; // former priorities of input halves

    void clear() {
        recording = false;
        state_count = 0;
        values.clear();
        priorities.clear();
        relation_states.clear();
    }
    // The update is over (done or undone): what it recorded goes, the former values
    // kept in the records too, and the room for the list of values is cut to what this
    // update took and an eighth more (sheet_journal.cpp).
    void finish();
};

struct sheet_t::implementation_t {
    explicit implementation_t(virtual_machine_t& machine) : machine(machine) {}

    virtual_machine_t& machine;

    // Before what holds their blocks, so that they end after them.
    sheet_arena_t arena;
    record_pool_t record_pool;
    cell_list_t cells{record_allocator_t<cell_t>(record_pool)}; // by position; records never move
    std::size_t cell_count = 0; // cells.size(), for the cycle test of every read
    // Each index maps a name to a cell. The output index is iterated (the update
    // computes and reports output-side cells in its order), so it is the closed hash
    // table that dictionaries use; the other two are only searched.
    name_table_t name_index{cells};
    name_table_t input_index{cells};
    using output_index_t = closed_hash_map<name_t, cell_t*>;
    output_index_t output_index;
    std::vector<cell_t*> invariants;
    std::deque<relate_clause_t> clauses;
    // The relate clauses attached to each cell that has any (cell_t::attachments).
    std::vector<std::vector<relate_clause_t*>> attachments;
    static const std::vector<relate_clause_t*> unattached;
    const std::vector<relate_clause_t*>& attached_clauses(const cell_t& cell) const {
        return cell.attachments == no_attachments ? unattached : attachments[cell.attachments];
    }
    position_sources_t position_sources;
    std::int32_t high_priority = 0;
    std::int32_t low_priority = 0;
    bool has_output = false;
    bool initializing = false;

    // The contributing masks of the cells by position, masks.used words each.
    mask_words_t masks;
    std::vector<mask_word_t> contributing_words;
    mask_word_t* contributing(const cell_t& cell) { return contributing_words.data() + cell.position * masks.used; }
    const mask_word_t* contributing(const cell_t& cell) const {
        return contributing_words.data() + cell.position * masks.used;
    }
    // An interface input half at this position can enter masks from now on.
    void admit_mask_position(std::size_t position);

    // Evaluation state of the update pass.
    word_mask_t accumulation;
    word_mask_t condition;
    word_mask_t self_read;
    word_mask_t stored_relate;
    word_mask_t stored_active;
    const word_mask_t* relate_in_effect = &stored_relate; // what contributing values compare with
    // Each update resets every cell. A cell is reset when the update first reaches it
    // rather than all at once: an update raises the generation, and a cell of an older
    // generation is reset before any of its per-update fields is read or written.
    std::uint64_t generation = 0;
    std::uint64_t last_generation = 0; // handed out; an undone update's is not used again
    update_journal_t journal;
    void record(cell_t& cell) {
        std::uint32_t relations = cell.evaluated ? update_journal_t::evaluated_bit : 0;
        // Only the cells that relate clauses name (attached to one) ever set them.
        if (cell.attached_relations != 0) [[unlikely]]
            relations |= journal.record_relations({cell.relation_term, cell.relation_index, cell.pending_relations});
        journal.record(cell.position, cell.generation, relations);
    }
    void undo(std::uint64_t former_generation);
    void refresh(cell_t& cell) {
        if (cell.generation == generation) return;
        if (journal.recording) record(cell);
        cell.generation = generation;
        cell.pending_relations = cell.attached_relations;
        cell.changed = false;
        cell.calculating = false;
        cell.relation_term = nullptr;
        cell.fixed = cell.evaluated = cell.kind == cell_kind_t::input || cell.kind == cell_kind_t::constant;
    }
    std::size_t nesting = 0;
    stack_room_t stack_room; // for reads nested deeply
    struct frame_t {
        cell_t* cell;
        bool used;
    };
    std::vector<frame_t> frames; // one per interface output half being computed
    read_log_t reads;
    bool updating = false;

    std::vector<cell_t*> output_order; // the output index in its iteration order
    bool output_order_stale = true;

    boost::signals2::signal<void(const word_mask_t& relate, const word_mask_t& active)> enabled_signal;
    boost::signals2::signal<void()> updated_signal;
    bool notifying = false; // the monitors of an update are being called

    // The first failure of a monitor during an update's notification. A monitor that fails
    // does not keep the monitors after it from being called (they would otherwise keep a
    // value their cell no longer holds, as the next update finds the cell unchanged); the
    // failure leaves `update` once every monitor has been called.
    std::exception_ptr monitor_failure;
    template <typename F>
    auto guarded(F monitor) {
        return [this, monitor = std::move(monitor)](const auto&... arguments) {
            try {
                monitor(arguments...);
            } catch (...) {
                if (!monitor_failure) monitor_failure = std::current_exception();
            }
        };
    }

    // Indexes (sheet.cpp).
    static cell_t* find(const name_table_t& index, name_t name) { return index.find(name); }
    static cell_t* find(const output_index_t& index, name_t name);
    static void insert(name_table_t& index, cell_t& cell) { index.insert(&cell); }
    void insert(output_index_t& index, cell_t& cell);
    cell_t& append(cell_kind_t kind, name_t name);
    struct declaration_t;
    void require_new_name(name_t name, const line_position_t& position) const;
    // The same check, answering where the name goes in the name index.
    name_table_t::vacancy_t require_new_name_vacancy(name_t name, const line_position_t& position) const;
    void set_calculator(cell_t& cell, const line_position_t& position, const array_t& expression);
    cell_t& add_computed(cell_kind_t kind, name_t name, const line_position_t& position, const array_t& expression);
    const std::vector<cell_t*>& outputs_in_order();

    // Evaluation (sheet_update.cpp).
    any_regular_t get(name_t name);
    any_regular_t read_out_of_line(name_t name); // get, for the calculation folded into it
    any_regular_t declared_value(name_t name) const;
    void require_stack_room(std::size_t depth);
    any_regular_t self_reference(cell_t& cell);
    void gather(cell_t& cell);
    any_regular_t calculated_read(cell_t& cell);
    void calculate(cell_t& cell);
    any_regular_t calculate_expression(const line_position_t& position, const array_t& expression);
    any_regular_t calculate_indexed(const line_position_t& position, const array_t& expression,
                                    std::size_t index);
    any_regular_t relation_value(const cell_t& cell);
    void resolve_relations(word_mask_t& relate);
    void update();
    std::size_t calculate_cells(word_mask_t& relate, word_mask_t& poison);
    void notify(const word_mask_t& relate, const word_mask_t& poison, std::size_t output_count);

    // Queries (sheet_monitor.cpp).
    dictionary_t contributing_values(const dictionary_t& mark, const mask_word_t* mask,
                                     const mask_word_t* relate) const;
    bool enabled_state(const word_mask_t& touch, std::size_t position, const word_mask_t& relate,
                       const word_mask_t& active) const;
    void enabled_filter(const word_mask_t& touch, std::size_t position, const monitor_enabled_t& monitor,
                        const word_mask_t& relate, const word_mask_t& active) const;
};

std::string cell_text(const char* before, name_t name, const char* after);

} // namespace brantel
