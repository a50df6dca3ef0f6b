// Sheet cells and declarations: the cell list, the name indexes and the operations
// that declare cells and relate clauses.
//
// A declaration that fails leaves no trace: names are checked before anything is
// inserted, and a half-made record is taken off the cell list again, so a sheet that
// received the failed declaration works as before.
#include "sheet_implementation.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include <brantel/stream_error.hpp>

namespace brantel {

namespace {

// An input or interface cell takes the mask position of the sheet's cell count (every cell
// before it counts, an interface cell twice); past the masks' size the declaration is
// refused where it stands.
void require_mask_room(std::size_t first, std::size_t count, name_t name, const line_position_t& position) {
    if (first + count <= sheet_t::mask_size) return;
    throw stream_error_t(std::string("cell named '") + name.c_str() + "' is past the limit of " +
                             std::to_string(sheet_t::mask_size) +
                             " cells: an input or interface cell must stand within the sheet's first " +
                             std::to_string(sheet_t::mask_size) + " cells (an interface cell counts twice).",
                         position);
}

} // namespace

std::string cell_text(const char* before, name_t name, const char* after) {
    return std::string(before) + name.c_str() + after;
}

/**************************************************************************************************/
// The arena

static_assert(std::is_standard_layout_v<sheet_arena_t>);
static_assert(alignof(any_regular_t) <= sheet_arena_t::alignment && alignof(void*) <= sheet_arena_t::alignment);

sheet_arena_t::~sheet_arena_t() {
    while (chunk_t* chunk = chunks_m) {
        chunks_m = chunk->next;
        ::operator delete(static_cast<void*>(chunk));
    }
}

void* sheet_arena_t::allocate_in(const allocator_table_t& self, std::size_t bytes) noexcept {
    return reinterpret_cast<sheet_arena_t*>(const_cast<allocator_table_t*>(&self))->take(bytes);
}

void* sheet_arena_t::take(std::size_t bytes) noexcept {
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) return nullptr;
    bytes = (bytes + alignment - 1) & ~(alignment - 1);
    if (bytes <= static_cast<std::size_t>(end_m - next_m)) [[likely]] {
        void* block = next_m;
        next_m += bytes;
        return block;
    }
    constexpr std::size_t header = (sizeof(chunk_t) + alignment - 1) & ~(alignment - 1);
    // A block larger than a quarter of a chunk has a chunk of its own, behind the
    // current one, whose room stays in use.
    if (bytes > chunk_size_m / 4) {
        void* storage = ::operator new(header + bytes, std::nothrow);
        if (!storage) return nullptr;
        auto* chunk = static_cast<chunk_t*>(storage);
        if (chunks_m) {
            chunk->next = chunks_m->next;
            chunks_m->next = chunk;
        } else {
            chunk->next = nullptr;
            chunks_m = chunk;
        }
        return static_cast<char*>(storage) + header;
    }
    void* storage = ::operator new(chunk_size_m, std::nothrow);
    if (!storage) return nullptr;
    auto* chunk = static_cast<chunk_t*>(storage);
    chunk->next = chunks_m;
    chunks_m = chunk;
    next_m = static_cast<char*>(storage) + header;
    end_m = static_cast<char*>(storage) + chunk_size_m;
    chunk_size_m = std::min(2 * chunk_size_m, largest_chunk);
    void* block = next_m;
    next_m += bytes;
    return block;
}

/**************************************************************************************************/
// Indexes

name_table_t::text_slot_t name_table_t::text_slot(const cell_t* cell, std::uint64_t hash) const {
    // A sheet has fewer than 2^32 - 1 cells (append refuses more).
    return text_slot_t{cell->position + 1, static_cast<std::uint32_t>(hash)};
}

cell_t* name_table_t::cell_at(const text_slot_t& slot) const {
    return const_cast<cell_t*>(&(*cells_m)[slot.place - 1]);
}

cell_t* name_table_t::find_text(name_t name) const {
    const std::uint64_t h = text_hash(name);
    const auto h32 = static_cast<std::uint32_t>(h);
    for (std::size_t i = home(h);; i = next(i)) {
        const text_slot_t& slot = by_text_m[i];
        if (!slot.used()) return nullptr;
        if (slot.text_hash == h32) {
            cell_t* cell = cell_at(slot);
            if (cell->name == name) return cell;
        }
    }
}

void name_table_t::insert_absent(cell_t* cell) {
    if (4 * (size_m + 1) > 3 * by_address_m.size()) grow();
    place(by_address_m, address_slot_t{cell->name.c_str(), cell});
    place(by_text_m, text_slot(cell, text_hash(cell->name)));
    ++size_m;
}

cell_t* name_table_t::find_or_vacancy(name_t name, vacancy_t& vacancy) const {
    vacancy.known = false;
    if (size_m == 0) return nullptr;
    const char* text = name.c_str();
    std::size_t i = home(address_hash(text));
    for (;; i = next(i)) {
        const address_slot_t& slot = by_address_m[i];
        if (slot.text == text) return slot.cell;
        if (!slot.cell) break;
    }
    const std::uint64_t h = text_hash(name);
    const auto h32 = static_cast<std::uint32_t>(h);
    for (std::size_t j = home(h);; j = next(j)) {
        const text_slot_t& slot = by_text_m[j];
        if (!slot.used()) {
            vacancy = {i, j, h, true};
            return nullptr;
        }
        if (slot.text_hash == h32) {
            cell_t* cell = cell_at(slot);
            if (cell->name == name) return cell;
        }
    }
}

void name_table_t::insert_at(cell_t* cell, const vacancy_t& vacancy) {
    if (!vacancy.known || 4 * (size_m + 1) > 3 * by_address_m.size()) {
        insert_absent(cell);
        return;
    }
    by_address_m[vacancy.address_slot] = address_slot_t{cell->name.c_str(), cell};
    by_text_m[vacancy.text_slot] = text_slot(cell, vacancy.text_hash);
    ++size_m;
}

void name_table_t::erase(name_t name) {
    cell_t* cell = find(name);
    if (!cell) return;
    std::size_t i = home(address_hash(cell->name.c_str()));
    while (by_address_m[i].cell != cell) i = next(i);
    erase_at(by_address_m, i);
    for (i = home(text_hash(cell->name)); by_text_m[i].place != cell->position + 1;) i = next(i);
    erase_at(by_text_m, i);
    --size_m;
}

template <typename Slot>
void name_table_t::place(std::vector<Slot>& slots, const Slot& slot) const {
    std::size_t i = home(slot.hash());
    while (slots[i].used()) i = next(i);
    slots[i] = slot;
}

// Entries after the hole that could not take their home slot move back into it.
template <typename Slot>
void name_table_t::erase_at(std::vector<Slot>& slots, std::size_t hole) const {
    for (std::size_t i = next(hole); slots[i].used(); i = next(i)) {
        const std::size_t want = home(slots[i].hash());
        if (((i - want) & mask()) >= ((i - hole) & mask())) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = Slot();
}

void name_table_t::grow() {
    const std::size_t size = by_address_m.empty() ? 16 : 2 * by_address_m.size();
    std::vector<address_slot_t> addresses(size);
    std::vector<text_slot_t> texts(size);
    addresses.swap(by_address_m);
    texts.swap(by_text_m);
    for (const address_slot_t& slot : addresses)
        if (slot.used()) place(by_address_m, slot);
    for (const text_slot_t& slot : texts)
        if (slot.used()) place(by_text_m, slot);
}

cell_t* sheet_t::implementation_t::find(const output_index_t& index, name_t name) {
    auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

// Keys are unique: a name already present leaves the index unchanged.
void sheet_t::implementation_t::insert(output_index_t& index, cell_t& cell) {
    if (index.count(cell.name)) return;
    index.insert(output_index_t::value_type(cell.name, &cell));
    output_order_stale = true;
}

cell_t& sheet_t::implementation_t::append(cell_kind_t kind, name_t name) {
    if (cells.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("sheet_t: too many cells.");
    contributing_words.resize((cells.size() + 1) * masks.used);
    cell_t& cell = cells.emplace_back(kind, name, static_cast<std::uint32_t>(cells.size()));
    cell_count = cells.size();
    cell.generation = generation; // as declared until the next update
    return cell;
}

// Undoes a declaration that fails after it changed the sheet: the cells it appended
// leave the list, the names it entered leave their indexes, the priority it took is
// given back. Each flag is set once its insertion has succeeded. (A cell is taken off
// only from the end of the list: one that a lookup declared while an initializer ran
// stays behind it, and so does the cell, out of every index.)
struct sheet_t::implementation_t::declaration_t {
    explicit declaration_t(implementation_t& self, name_t name)
        : self(self), name(name), high_priority(self.high_priority) {}
    ~declaration_t() {
        if (done) return;
        if (in_output_index) {
            self.output_index.erase(name);
            self.output_order_stale = true;
        }
        if (in_input_index) self.input_index.erase(name);
        while (appended != 0 && self.cells.size() == std::size_t(own[appended - 1]) + 1) {
            self.cells.pop_back();
            --appended;
        }
        self.cell_count = self.cells.size();
        self.contributing_words.resize(self.cells.size() * self.masks.used);
        self.high_priority = high_priority;
    }
    declaration_t(const declaration_t&) = delete;
    declaration_t& operator=(const declaration_t&) = delete;

    cell_t& append(cell_kind_t kind) {
        cell_t& cell = self.append(kind, name);
        own[appended++] = cell.position;
        return cell;
    }

    implementation_t& self;
    name_t name;
    std::int32_t high_priority;
    std::uint32_t own[2] = {};
    std::size_t appended = 0;
    bool in_input_index = false;
    bool in_output_index = false;
    bool done = false;
};

void sheet_t::implementation_t::admit_mask_position(std::size_t position) {
    const std::size_t used = std::max(masks.used, position / 64 + 1);
    if (used == masks.used) return;
    std::vector<mask_word_t> wider(cells.size() * used);
    for (std::size_t c = 0; c != cells.size(); ++c)
        std::copy_n(contributing_words.data() + c * masks.used, masks.used, wider.data() + c * used);
    contributing_words.swap(wider);
    masks.used = used;
}

void sheet_t::implementation_t::require_new_name(name_t name, const line_position_t& position) const {
    (void)require_new_name_vacancy(name, position);
}

name_table_t::vacancy_t sheet_t::implementation_t::require_new_name_vacancy(name_t name,
                                                                             const line_position_t& position) const {
    name_table_t::vacancy_t vacancy;
    if (name_index.find_or_vacancy(name, vacancy))
        throw stream_error_t(cell_text("cell named '", name, "' already exists."), position);
    return vacancy;
}

// The copy first: a failure leaves the cell as it was.
void sheet_t::implementation_t::set_calculator(cell_t& cell, const line_position_t& position,
                                               const array_t& expression) {
    array_t tokens = arena.copy(expression);
    cell.calculator_position = position_sources.store(position);
    cell.calculator = calculator_t::expression;
    cell.calculator_expression = std::move(tokens);
}

const std::vector<cell_t*>& sheet_t::implementation_t::outputs_in_order() {
    if (output_order_stale) {
        output_order.clear();
        for (const auto& entry : output_index) output_order.push_back(entry.second);
        output_order_stale = false;
    }
    return output_order;
}

const std::vector<relate_clause_t*> sheet_t::implementation_t::unattached;

/**************************************************************************************************/
// Declarations

sheet_t::sheet_t() : object_m(std::make_unique<implementation_t>(machine_m)) {}

sheet_t::~sheet_t() = default;

void sheet_t::add_input(name_t name, const line_position_t& position, const array_t& initializer) {
    implementation_t& self = *object_m;
    value_scope<bool> initialization(self.initializing, true);
    any_regular_t value;
    if (!initializer.empty()) value = self.calculate_expression(position, initializer);
    require_mask_room(self.cells.size(), 1, name, position);
    const name_table_t::vacancy_t vacancy = self.require_new_name_vacancy(name, position);

    implementation_t::declaration_t declaration(self, name);
    cell_t& cell = declaration.append(cell_kind_t::input);
    cell.value = std::move(value);
    cell.fixed = cell.evaluated = true;
    const bool new_input_name = !self.input_index.count(name);
    self.insert(self.input_index, cell);
    declaration.in_input_index = new_input_name;
    self.name_index.insert_at(&cell, vacancy); // the last step that can fail
    declaration.done = true;
}

void sheet_t::add_interface(name_t name, bool linked, const line_position_t& position1,
                            const array_t& initializer, const line_position_t& position2,
                            const array_t& expression) {
    implementation_t& self = *object_m;
    value_scope<bool> initialization(self.initializing, true);
    require_mask_room(self.cells.size(), 1, name, position2);

    // The input half is visible to its own initializer through the input index.
    implementation_t::declaration_t declaration(self, name);
    const bool new_input_name = !self.input_index.count(name);
    cell_t& input = declaration.append(cell_kind_t::interface_input);
    input.linked = linked;
    self.admit_mask_position(input.position);
    set_position(self.contributing(input), input.position);
    input.fixed = input.evaluated = true;
    if (!initializer.empty()) self.set_calculator(input, position1, initializer);
    self.insert(self.input_index, input);
    declaration.in_input_index = new_input_name;

    if (!initializer.empty()) {
        self.masks.clear(self.accumulation);
        input.value = self.calculate_expression(position1, initializer);
    }
    self.require_new_name(name, position2);
    // Interface cells with initializers are ordered by declaration.
    if (!initializer.empty()) input.priority = ++self.high_priority;

    cell_t& output = declaration.append(cell_kind_t::interface_output);
    output.input_half = &input;
    if (expression.empty())
        output.calculator = calculator_t::self_read;
    else
        self.set_calculator(output, position2, expression);
    // The output index has no cell of the name: the name index has none.
    self.insert(self.output_index, output);
    declaration.in_output_index = true;
    self.insert(self.name_index, output); // the last step that can fail
    declaration.done = true;
}

// Outputs, logic cells and invariants: a cell computed from its expression.
cell_t& sheet_t::implementation_t::add_computed(cell_kind_t kind, name_t name, const line_position_t& position,
                                                const array_t& expression) {
    const name_table_t::vacancy_t vacancy = require_new_name_vacancy(name, position);
    declaration_t declaration(*this, name);
    cell_t& cell = declaration.append(kind);
    set_calculator(cell, position, expression);
    if (kind != cell_kind_t::logic) {
        // The output index has no cell of the name: the name index has none.
        insert(output_index, cell);
        declaration.in_output_index = true;
    }
    name_index.insert_at(&cell, vacancy); // nothing changed the name index since the look; the last step that can fail
    declaration.done = true;
    return cell;
}

void sheet_t::add_output(name_t name, const line_position_t& position, const array_t& expression) {
    object_m->add_computed(cell_kind_t::output, name, position, expression);
    object_m->has_output = true;
}

// Logic cells are computed only when something reads them.
void sheet_t::add_logic(name_t name, const line_position_t& position, const array_t& expression) {
    object_m->add_computed(cell_kind_t::logic, name, position, expression);
}

void sheet_t::add_invariant(name_t name, const line_position_t& position, const array_t& expression) {
    // Room first: the declaration cannot fail once the cell is in the indexes.
    std::vector<cell_t*>& invariants = object_m->invariants;
    if (invariants.size() == invariants.capacity()) invariants.reserve(std::max<std::size_t>(8, 2 * invariants.size()));
    object_m->invariants.push_back(&object_m->add_computed(cell_kind_t::invariant, name, position, expression));
}

void sheet_t::add_constant(name_t name, const line_position_t& position, const array_t& initializer) {
    implementation_t& self = *object_m;
    value_scope<bool> initialization(self.initializing, true);
    any_regular_t value;
    if (!initializer.empty()) value = self.calculate_expression(position, initializer);
    self.require_new_name(name, position);
    add_constant(name, value);
}

void sheet_t::add_constant(name_t name, const any_regular_t& value) {
    implementation_t& self = *object_m;
    if (self.name_index.count(name))
        throw std::logic_error(cell_text("cell named '", name, "' already exists."));
    implementation_t::declaration_t declaration(self, name);
    cell_t& cell = declaration.append(cell_kind_t::constant);
    cell.value = value;
    cell.fixed = cell.evaluated = true;
    self.insert(self.name_index, cell); // the last step that can fail
    declaration.done = true;
}

void sheet_t::add_relation_terms(const line_position_t& position, const array_t& condition,
                                 std::vector<relation_t> terms) {
    implementation_t& self = *object_m;

    // Every name must be an interface cell; they are checked in name order before the
    // clause is recorded.
    std::vector<name_t> names;
    for (const relation_t& term : terms) names.insert(names.end(), term.name_set_m.begin(), term.name_set_m.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<cell_t*> cells;
    for (name_t name : names) {
        cell_t* cell = self.find(self.output_index, name);
        if (!cell || !cell->input_half)
            throw stream_error_t(cell_text("interface cell ", name, " does not exist."), position);
        cells.push_back(cell);
    }

    // The clause is made whole, with room for its attachments, before it is recorded:
    // what fails before that leaves the sheet as it was, and nothing after it can fail.
    relate_clause_t made;
    made.position = position;
    made.condition = condition;
    for (const relation_t& term : terms) {
        std::vector<cell_t*>& named = made.term_cells.emplace_back();
        for (name_t name : term.name_set_m) named.push_back(self.find(self.output_index, name));
    }
    std::size_t new_lists = 0;
    for (cell_t* cell : cells) {
        if (cell->attachments == no_attachments) {
            ++new_lists;
            continue;
        }
        std::vector<relate_clause_t*>& list = self.attachments[cell->attachments];
        if (list.size() == list.capacity()) list.reserve(2 * list.size() + 1);
    }
    if (self.attachments.capacity() - self.attachments.size() < new_lists)
        self.attachments.reserve(std::max(2 * self.attachments.size(), self.attachments.size() + new_lists));
    std::vector<std::vector<relate_clause_t*>> fresh(new_lists);
    for (std::vector<relate_clause_t*>& list : fresh) list.reserve(1);
    made.terms = std::move(terms);
    made.cells = std::move(cells);

    relate_clause_t& clause = self.clauses.emplace_back(std::move(made));
    std::size_t next_fresh = 0;
    for (cell_t* cell : clause.cells) {
        if (cell->attachments == no_attachments) {
            cell->attachments = static_cast<std::uint32_t>(self.attachments.size());
            self.attachments.push_back(std::move(fresh[next_fresh++]));
        }
        self.attachments[cell->attachments].push_back(&clause);
        ++cell->attached_relations;
    }
}

/**************************************************************************************************/
// Forwarding

bool sheet_t::has_input(name_t name) const { return object_m->input_index.count(name) != 0; }

bool sheet_t::has_output(name_t name) const { return object_m->output_index.count(name) != 0; }

void sheet_t::update() { object_m->update(); }

} // namespace brantel
