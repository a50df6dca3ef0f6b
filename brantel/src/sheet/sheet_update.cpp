// Sheet update, evaluation and relate solving.
//
// A cell is computed on demand, at most once per update: `get` computes a cell that is
// not yet evaluated and passes its contributing mask (the interface cells its value
// depends on) up to the calculation in progress. `update` resets every cell, switches
// off the relate clauses whose "when" condition is false, lets the remaining clauses
// choose the cells they compute by priority, computes every output-side cell, weighs
// the invariants and notifies the monitors.
#include "sheet_implementation.hpp"
#include "stack_room.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <brantel/stream_error.hpp>

namespace brantel {

namespace {

constexpr const char* cycle_message = "cycle detected, consider using a relate { } clause.";
constexpr const char* depth_message = "sheet_t: cells depend on one another too deeply to be evaluated.";

// Reads nested deeper than this watch the room left on the stack: each level of a chain
// of cells takes a few frames of the machine, the lookup and the sheet.
constexpr std::size_t shallow_nesting = 64;
// Deeper than that, the room is looked at every few levels: a few levels take far
// less than the stack's reserve.
constexpr std::size_t room_check_interval = 8;
static_assert(shallow_nesting % room_check_interval == 0);

// Counts one read in progress for as long as it lasts.
class nesting_scope {
public:
    explicit nesting_scope(std::size_t& count) : count_m(count) { ++count_m; }
    ~nesting_scope() { --count_m; }
    nesting_scope(const nesting_scope&) = delete;
    nesting_scope& operator=(const nesting_scope&) = delete;

private:
    std::size_t& count_m;
};

// The self-reference frame of one interface output half while it is computed.
class frame_scope {
public:
    using frames_t = std::vector<sheet_t::implementation_t::frame_t>;
    frame_scope(frames_t& frames, cell_t& cell) : frames_m(cell.kind == cell_kind_t::interface_output ? &frames : nullptr) {
        if (frames_m) frames_m->push_back({&cell, false});
    }
    ~frame_scope() {
        if (frames_m && !frames_m->empty()) frames_m->pop_back();
    }
    frame_scope(const frame_scope&) = delete;
    frame_scope& operator=(const frame_scope&) = delete;

private:
    frames_t* frames_m;
};

// any_regular_t's ==, spelt out so that it stays inline in the read, which is compiled
// twice (sheet_t::get and the cell lookup) and so exceeds the unit's inlining budget.
BRANTEL_ALWAYS_INLINE bool same_value(const any_regular_t& a, const any_regular_t& b) {
    if (a.model() != b.model() && a.type_info() != b.type_info()) return false;
    return a.model()->equals(a, b);
}

void lower(std::uint32_t& count) {
    if (count) --count;
}

std::int32_t relate_key(const cell_t* cell) {
    return cell->input_half ? cell->input_half->priority : cell->priority;
}

// The failures of a read, raised out of line: the read is compiled as one large
// function, whose hot path keeps the optimizer's room for inlining.
[[noreturn]] BRANTEL_NOINLINE void fail_with(const char* message) { throw std::logic_error(message); }
[[noreturn]] BRANTEL_NOINLINE void fail_with(const char* before, name_t name, const char* after) {
    throw std::logic_error(cell_text(before, name, after));
}
[[noreturn]] BRANTEL_NOINLINE void fail_at(const std::exception& error, const position_sources_t& sources,
                                           const stored_position_t& position) {
    throw stream_error_t(error, sources.load(position));
}

} // namespace

/**************************************************************************************************/
// Evaluating expressions

namespace {

// Evaluates a token array and takes the result off the machine's stack; an error is
// raised again at the position of the declaration or clause.
BRANTEL_ALWAYS_INLINE any_regular_t evaluate(virtual_machine_t& machine, const line_position_t& position,
                                             const array_t& expression) {
    if (expression.empty()) return any_regular_t();
    try {
        return machine.evaluate_to_value(expression);
    } catch (const std::exception& error) {
        throw stream_error_t(error, position);
    }
}

// The same for a cell's expression, at its stored position.
BRANTEL_ALWAYS_INLINE any_regular_t evaluate(virtual_machine_t& machine, const position_sources_t& sources,
                                             const stored_position_t& position, const array_t& expression) {
    if (expression.empty()) return any_regular_t();
    try {
        return machine.evaluate_to_value(expression);
    } catch (const std::exception& error) {
        fail_at(error, sources, position);
    }
}

} // namespace

any_regular_t sheet_t::implementation_t::calculate_expression(const line_position_t& position,
                                                              const array_t& expression) {
    return evaluate(machine, position, expression);
}

any_regular_t sheet_t::implementation_t::calculate_indexed(const line_position_t& position,
                                                           const array_t& expression, std::size_t index) {
    any_regular_t result = calculate_expression(position, expression);
    const array_t& elements = result.cast<array_t>();
    // A term that names more cells than its array has elements reads nothing past the end.
    if (index >= elements.size()) throw stream_error_t("index: array index out of range", position);
    return elements[index];
}

any_regular_t sheet_t::implementation_t::relation_value(const cell_t& cell) {
    const relation_t& term = *cell.relation_term;
    if (term.name_set_m.size() == 1) return calculate_expression(term.position_m, term.expression_m);
    return calculate_indexed(term.position_m, term.expression_m, cell.relation_index);
}

/**************************************************************************************************/
// Reading and calculating cells

// Every read comes through sheet_t::get or the cell lookup (read_cell), into which get is
// folded, and so is the calculation of a cell that is not evaluated yet (calculated_read,
// calculate and the evaluation): a chain of reads takes one frame of the sheet a link,
// beside the machine's (and the owner's lookup's, unless it is the cell lookup). Each frame of a link holds a return address, and in a
// chain deeper than the processor's return stack every return of the unwinding is
// mispredicted, so a frame fewer a link is worth far more than its instructions.
// Interface output halves, and sheets with mask words in use, take gather's frame too.
//
// The callers of calculate have refreshed the cell.
BRANTEL_ALWAYS_INLINE void sheet_t::implementation_t::calculate(cell_t& cell) {
    if (cell.evaluated) return;
    if (cell.pending_relations != 0)
        fail_with("cell ", cell.name, " is attached to an unresolved relate clause.");
    // A cell read again while its own calculation runs depends on itself.
    if (cell.calculating) fail_with(cycle_message);
    value_scope<bool> calculating(cell.calculating, true);

    any_regular_t value = cell.calculator == calculator_t::expression
                              ? evaluate(machine, position_sources, cell.calculator_position,
                                         cell.calculator_expression)
                          : cell.calculator == calculator_t::self_read ? read_out_of_line(cell.name)
                                                                       : cell.value;
    cell.changed = !same_value(value, cell.value);
    if (cell.changed && journal.recording) journal.keep_former(&cell, cell.position, std::move(cell.value));
    cell.value = std::move(value);
    cell.evaluated = true;
}

// Calculates a cell that is not evaluated yet: what its calculation reads becomes its
// contributing mask, which then joins the calculation in progress. Only the words in
// use when the calculation began are set aside (a lookup may declare cells while it
// runs).
BRANTEL_NOINLINE void sheet_t::implementation_t::gather(cell_t& cell) {
    frame_scope frame(frames, cell);
    const mask_words_t outer = masks;
    word_mask_t set_aside{word_mask_t::unset_t()};
    if (outer.used != 0) {
        outer.assign(set_aside, accumulation);
        outer.clear(accumulation);
    }
    calculate(cell);
    if (masks.used != 0) masks.assign(contributing(cell), accumulation);
    if (outer.used != 0) outer.join(accumulation, set_aside);
}

// A read of a refreshed cell that is not evaluated yet, counted as a read in progress.
// Where no mask word is in use and the cell is no interface output half, gather would
// set nothing aside and push no frame: the cell is calculated here, in this frame.
BRANTEL_ALWAYS_INLINE any_regular_t sheet_t::implementation_t::calculated_read(cell_t& cell) {
    nesting_scope read(nesting);
    if (masks.used == 0 && cell.kind != cell_kind_t::interface_output) [[likely]] {
        calculate(cell);
        // (A lookup may have declared the first interface cell meanwhile.)
        if (masks.used == 0) [[likely]]
            return cell.value;
        masks.assign(contributing(cell), accumulation);
    } else {
        gather(cell);
    }
    if (masks.used != 0 && cell.kind != cell_kind_t::input && cell.kind != cell_kind_t::constant)
        masks.join(contributing(cell), condition);
    return cell.value;
}

// During a declaration only the inputs, interface cells and constants declared before
// it are visible.
any_regular_t sheet_t::implementation_t::declared_value(name_t name) const {
    const cell_t* cell = find(input_index, name);
    if (!cell) {
        cell = find(name_index, name);
        if (cell && cell->kind != cell_kind_t::constant) cell = nullptr;
    }
    if (!cell) throw std::logic_error(cell_text("Variable ", name, " not found."));
    return cell->value;
}

// A read from inside the calculation of this interface cell.
any_regular_t sheet_t::implementation_t::self_reference(cell_t& cell) {
    if (!frames.back().used && cell.relation_term) {
        frames.back().used = true;
        return relation_value(cell);
    }
    const cell_t& input = *cell.input_half;
    self_read.set(input.position);
    masks.join(accumulation, contributing(input));
    return input.value;
}

// A chain of cells too long for the stack is refused before the stack runs out.
BRANTEL_NOINLINE void sheet_t::implementation_t::require_stack_room(std::size_t depth) {
    const std::uintptr_t frame = BRANTEL_FRAME_ADDRESS();
    if (depth == shallow_nesting + 1) stack_room.start(frame);
    if (!stack_room.enough_room(frame)) throw std::logic_error(depth_message);
}

BRANTEL_ALWAYS_INLINE any_regular_t sheet_t::implementation_t::get(name_t name) {
    if (initializing) [[unlikely]]
        return declared_value(name);

    // A name the sheet lacks is reported as such, also from a sheet without cells, whose
    // nesting bound every read exceeds.
    cell_t* cell = reads.logging ? reads.find(name_index, name) : find(name_index, name);
    if (!cell) [[unlikely]]
        fail_with("variable ", name, " not found.");
    // This read is the one past the reads in progress (calculated_read and the
    // self-reference count it while it nests further).
    const std::size_t depth = nesting + 1;
    if (depth > cell_count) [[unlikely]]
        fail_with(cycle_message);
    if (depth > shallow_nesting && depth % room_check_interval == 1) [[unlikely]]
        require_stack_room(depth);
    refresh(*cell);
    if (!frames.empty() && frames.back().cell == cell) [[unlikely]] {
        nesting_scope read(nesting);
        return self_reference(*cell);
    }

    if (!cell->evaluated) return calculated_read(*cell);
    // (A sheet without interface cells has no mask word in use.)
    if (masks.used != 0) {
        masks.join(accumulation, contributing(*cell));
        if (cell->kind != cell_kind_t::input && cell->kind != cell_kind_t::constant)
            masks.join(contributing(*cell), condition);
    }
    return cell->value;
}

BRANTEL_NOINLINE any_regular_t sheet_t::implementation_t::read_out_of_line(name_t name) { return get(name); }

any_regular_t sheet_t::get(name_t name) { return object_m->get(name); }

namespace {
// The cell lookup: get, called by the machine with the implementation as its context, so
// that a link of a chain of cells takes the machine's frame and this one only.
any_regular_t read_cell(void* sheet, name_t name) { return static_cast<sheet_t::implementation_t*>(sheet)->get(name); }
} // namespace

void sheet_t::install_cell_lookup() { machine_m.set_variable_lookup(&read_cell, object_m.get()); }

/**************************************************************************************************/
// Relate clauses

// The interface cell of highest priority is taken as known first; a clause is solved
// as soon as exactly one of its terms names only cells not yet known, and that term
// computes its cells. A computed cell attached to further clauses is taken as known at
// once and drives them.
void sheet_t::implementation_t::resolve_relations(word_mask_t& relate) {
    // Every cell of an active clause, once; the relate mask marks them.
    std::vector<cell_t*> remaining;
    for (relate_clause_t& clause : clauses) {
        if (clause.solved) continue;
        for (cell_t* cell : clause.cells) {
            refresh(*cell);
            if (relate.test(cell->input_half->position)) continue;
            relate.set(cell->input_half->position);
            remaining.push_back(cell);
        }
    }
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const cell_t* a, const cell_t* b) { return relate_key(a) < relate_key(b); });

    std::vector<cell_t*> others;
    while (!remaining.empty()) {
        cell_t* known = remaining.back();
        remaining.pop_back();
        if (known->pending_relations == 0) continue;
        known->fixed = true;

        for (relate_clause_t* clause : attached_clauses(*known)) {
            if (clause->solved) continue;
            lower(known->pending_relations);

            std::size_t solving = clause->terms.size();
            std::size_t candidates = 0;
            for (std::size_t t = 0; t != clause->terms.size(); ++t) {
                const auto& named = clause->term_cells[t];
                if (std::none_of(named.begin(), named.end(), [](const cell_t* c) { return c->fixed; })) {
                    solving = t;
                    ++candidates;
                }
            }
            if (candidates != 1) continue;

            clause->solved = true;
            const relation_t& term = clause->terms[solving];
            const auto& computed = clause->term_cells[solving];
            for (std::size_t i = 0; i != computed.size(); ++i) {
                cell_t* cell = computed[i];
                cell->relation_term = &term;
                cell->relation_index = static_cast<std::uint32_t>(i);
                lower(cell->pending_relations);
                // Cells a clause computed drop below every cell never set or touched.
                if (cell->input_half->linked) {
                    journal.priorities.emplace_back(cell->input_half, cell->input_half->priority);
                    cell->input_half->priority = --low_priority;
                }
                if (cell->pending_relations == 0)
                    cell->fixed = true;
                else
                    remaining.push_back(cell);
            }

            others.clear();
            for (std::size_t t = 0; t != clause->terms.size(); ++t)
                if (t != solving) others.insert(others.end(), clause->term_cells[t].begin(), clause->term_cells[t].end());
            std::sort(others.begin(), others.end());
            others.erase(std::unique(others.begin(), others.end()), others.end());
            for (cell_t* cell : others)
                if (!cell->fixed) lower(cell->pending_relations);
        }
    }
}

/**************************************************************************************************/
// Undoing a failed update

// Puts back, latest first, what the update changed. Cells declared while it ran stay,
// as declared: their generation is one that no update uses again.
void sheet_t::implementation_t::undo(std::uint64_t former_generation) {
    for (auto v = journal.values.rbegin(); v != journal.values.rend(); ++v) v->first->value = std::move(v->second);
    for (auto p = journal.priorities.rbegin(); p != journal.priorities.rend(); ++p) p->first->priority = p->second;
    for (std::size_t i = journal.state_count; i-- != 0;) {
        update_journal_t::cell_state_t* c = &journal.states[journal.reached[i]];
        cell_t& cell = cells[journal.reached[i]];
        if (c->relations & update_journal_t::former_bit) {
            if (!c->former.is<double>()) --journal.held_formers;
            cell.value = std::move(c->former);
            std::destroy_at(&c->former);
            c->relations &= ~update_journal_t::former_bit;
        }
        const std::uint32_t relations = c->relations & update_journal_t::relations_index;
        const update_journal_t::relation_state_t r =
            relations ? journal.relation_states[relations - 1] : update_journal_t::relation_state_t{nullptr, 0, 0};
        cell.relation_term = r.relation_term;
        cell.relation_index = r.relation_index;
        cell.generation = c->generation;
        cell.pending_relations = r.pending_relations;
        cell.evaluated = (c->relations & update_journal_t::evaluated_bit) != 0;
    }
    // The masks may have grown wider meanwhile; the new words were empty before.
    if (journal.width == masks.used) {
        std::copy(journal.words.begin(), journal.words.end(), contributing_words.begin());
    } else {
        for (std::size_t c = 0; c != journal.cell_count; ++c) {
            mask_word_t* words = contributing_words.data() + c * masks.used;
            std::copy_n(journal.words.data() + c * journal.width, journal.width, words);
            std::fill(words + journal.width, words + masks.used, mask_word_t(0));
        }
    }
    generation = former_generation;
    journal.finish();
}

/**************************************************************************************************/
// The update pass

void sheet_t::implementation_t::update() {
    // A monitor, or an expression, that updates the sheet it is called from would
    // corrupt the update, read or declaration in progress.
    if (updating || nesting != 0 || initializing)
        throw std::logic_error("sheet_t::update: an update cannot start while the sheet is being "
                               "updated, read or declared into.");
    value_scope<bool> running(updating, true);

    // Whatever a failed update left behind is discarded.
    frames.clear();
    nesting = 0;
    reads.restart();

    // Until the monitors run, a failure undoes the update.
    const std::uint64_t former_generation = generation;
    const std::int32_t former_low_priority = low_priority;
    const word_mask_t former_condition = condition, former_self_read = self_read;
    journal.clear();
    journal.make_room(cells.size());
    journal.recording = true;
    journal.words.assign(contributing_words.begin(), contributing_words.end());
    journal.width = masks.used;
    journal.cell_count = cells.size();
    word_mask_t relate, poison;
    std::size_t output_count;
    try {
        output_count = calculate_cells(relate, poison);
    } catch (...) {
        undo(former_generation);
        low_priority = former_low_priority;
        condition = former_condition;
        self_read = former_self_read;
        throw;
    }
    journal.finish();
    notify(relate, poison, output_count);
}

// The update up to its monitors: the conditions, the relate clauses, every output-side
// cell and the poison of the invariants. Gives the number of output-side cells computed.
std::size_t sheet_t::implementation_t::calculate_cells(word_mask_t& relate, word_mask_t& poison) {
    masks.clear(accumulation);
    masks.clear(condition);
    masks.clear(self_read);

    generation = ++last_generation;
    for (relate_clause_t& clause : clauses) clause.solved = false;

    value_scope<bool> logging(reads.logging, true);

    // "when" conditions that are false take their clauses out of this update.
    for (relate_clause_t& clause : clauses) {
        if (clause.condition.empty()) continue;
        if (calculate_expression(clause.position, clause.condition).cast<bool>()) continue;
        for (cell_t* cell : clause.cells) {
            refresh(*cell);
            lower(cell->pending_relations);
        }
        clause.solved = true;
    }
    masks.assign(condition, accumulation);

    resolve_relations(relate);

    const std::vector<cell_t*>& outputs = outputs_in_order();
    const std::size_t output_count = outputs.size(); // monitors may declare further cells
    for (std::size_t i = 0; i != output_count; ++i) {
        cell_t& cell = *outputs[i];
        refresh(cell);
        if (!cell.evaluated) {
            gather(cell);
            masks.join(contributing(cell), condition);
        }
        if (cell.input_half && cell.input_half->linked) {
            journal.values.emplace_back(cell.input_half, std::move(cell.input_half->value));
            cell.input_half->value = cell.value;
        }
    }
    reads.finish();

    for (const cell_t* cell : invariants)
        if (!cell->value.cast<bool>()) masks.join(poison, contributing(*cell));
    return output_count;
}

// Reports the update to the monitors and stores its masks.
void sheet_t::implementation_t::notify(const word_mask_t& relate, const word_mask_t& poison,
                                       std::size_t output_count) {
    // The cells that were computed, in the order they were (cells declared since are
    // not among them).
    const std::vector<cell_t*>& outputs = output_order;
    // Monitors run from here on; they see the relate clauses of this update.
    value_scope<const word_mask_t*> relate_of_this_update(relate_in_effect, &relate);
    value_scope<bool> notifying_now(notifying, true);

    const bool only_interfaces = !has_output;
    word_mask_t active = relate;
    for (std::size_t i = 0; i != output_count; ++i) {
        cell_t& cell = *outputs[i];
        const bool state = !masks.meet(contributing(cell), poison);
        if (state != cell.invariant_state) {
            cell.invariant_state = state;
            if (cell.signals) cell.signals->invariant(state);
        }
        if (cell.changed && cell.signals) cell.signals->value(cell.value);
        if (cell.signals && !cell.signals->contributing.empty()) {
            word_mask_t mask; // the monitors may declare cells, which can move the masks
            masks.assign(mask, contributing(cell));
            cell.signals->contributing(mask);
        }
        if (cell.kind == cell_kind_t::output || (only_interfaces && cell.kind == cell_kind_t::interface_output))
            masks.join(active, contributing(cell));
    }

    enabled_signal(relate, active);

    masks.assign(stored_relate, relate);
    masks.assign(stored_active, active);

    // Every monitor has been called: what they asked for is done once.
    notifying = false;
    updated_signal();

    if (monitor_failure) std::rethrow_exception(std::exchange(monitor_failure, nullptr));
}

} // namespace brantel
