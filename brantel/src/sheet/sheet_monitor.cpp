// Sheet inputs, priorities, queries and monitors.
//
// `set` and `touch` only prepare the next update. Every monitor is called once when it
// is connected, with the state of the last update, and then from inside `update`.
#include "sheet_implementation.hpp"

#include <algorithm>
#include <stdexcept>

namespace brantel {

namespace {

constexpr const char* monitor_error = "Attempt to monitor nonexistent cell: ";

template <typename Index>
cell_t& monitored(sheet_t::implementation_t& self, const Index& index, name_t name) {
    cell_t* cell = self.find(index, name);
    if (!cell) throw std::logic_error(cell_text(monitor_error, name, ""));
    return *cell;
}

} // namespace

/**************************************************************************************************/
// Inputs and priorities

void sheet_t::set(name_t name, const any_regular_t& value) {
    implementation_t& self = *object_m;
    cell_t* cell = self.find(self.input_index, name);
    if (!cell) throw std::logic_error(cell_text("input cell ", name, " does not exist."));
    cell->value = value;
    cell->priority = ++self.high_priority;
}

void sheet_t::set(const dictionary_t& values) {
    // Every key is checked before any is set, so a bad key changes nothing.
    for (const auto& entry : values)
        if (!has_input(entry.first))
            throw std::logic_error(cell_text("input cell ", entry.first, " does not exist."));
    for (const auto& entry : values) set(entry.first, entry.second);
}

void sheet_t::touch_names(const std::vector<name_t>& names) {
    implementation_t& self = *object_m;
    std::vector<cell_t*> touched;
    for (name_t name : names)
        if (cell_t* cell = self.find(self.input_index, name)) touched.push_back(cell);
    // Touched cells rise above every other cell and keep their order among themselves.
    std::stable_sort(touched.begin(), touched.end(),
                     [](const cell_t* a, const cell_t* b) { return a->priority < b->priority; });
    for (cell_t* cell : touched) cell->priority = ++self.high_priority;
}

any_regular_t sheet_t::inspect(const array_t& expression) {
    return machine_m.evaluate_to_value(expression);
}

/**************************************************************************************************/
// Monitors

sheet_t::connection_t sheet_t::monitor_value(name_t name, const monitor_value_t& monitor) {
    cell_t& cell = monitored(*object_m, object_m->output_index, name);
    monitor(cell.value);
    return cell.signal_set().value.connect(object_m->guarded(monitor));
}

sheet_t::connection_t sheet_t::monitor_invariant_state(name_t name, const monitor_invariant_t& monitor) {
    cell_t& cell = monitored(*object_m, object_m->output_index, name);
    monitor(cell.invariant_state);
    return cell.signal_set().invariant.connect(object_m->guarded(monitor));
}

sheet_t::connection_t sheet_t::monitor_contributing(name_t name, const dictionary_t& mark,
                                                    const monitor_contributing_t& monitor) {
    implementation_t* self = object_m.get();
    cell_t& cell = monitored(*self, self->output_index, name);
    monitor(self->contributing_values(mark, self->contributing(cell), *self->relate_in_effect));
    return cell.signal_set().contributing.connect(self->guarded([self, mark, monitor](const word_mask_t& mask) {
        monitor(self->contributing_values(mark, mask, *self->relate_in_effect));
    }));
}

sheet_t::connection_t sheet_t::monitor_enabled_touching(name_t name, const std::vector<name_t>& touched,
                                                        const monitor_enabled_t& monitor) {
    implementation_t* self = object_m.get();
    const std::size_t position = monitored(*self, self->input_index, name).position;
    word_mask_t touch;
    for (name_t other : touched) touch.set(monitored(*self, self->input_index, other).position);

    monitor(self->enabled_state(touch, position, self->stored_relate, self->stored_active));
    return self->enabled_signal.connect(self->guarded([self, touch, position, monitor](const word_mask_t& relate,
                                                                                      const word_mask_t& active) {
        self->enabled_filter(touch, position, monitor, relate, active);
    }));
}

sheet_t::connection_t sheet_t::monitor_updated(const std::function<void()>& monitor) {
    return object_m->updated_signal.connect(object_m->guarded(monitor));
}

bool sheet_t::notifying() const { return object_m->notifying; }

// Calls the monitor of one control only when its state may have changed since the last
// update.
void sheet_t::implementation_t::enabled_filter(const word_mask_t& touch, std::size_t position,
                                               const monitor_enabled_t& monitor, const word_mask_t& relate,
                                               const word_mask_t& active) const {
    const bool relate_changed = masks.differ_within(relate, stored_relate, touch);
    const bool active_changed = active.test(position) != stored_active.test(position);
    if (relate_changed || active_changed) monitor(enabled_state(touch, position, relate, active));
}

// A control bound to an input-side cell is enabled when the cell's value flows into an
// output (an interface output when the sheet has no outputs) or the cell takes part in
// an active relate clause; or when its own value was read in this update and a cell
// that its widget touches takes part in an active relate clause.
bool sheet_t::implementation_t::enabled_state(const word_mask_t& touch, std::size_t position,
                                              const word_mask_t& relate, const word_mask_t& active) const {
    return active.test(position) || (self_read.test(position) && masks.meet(touch, relate));
}

/**************************************************************************************************/
// The contributing query

dictionary_t sheet_t::implementation_t::contributing_values(const dictionary_t& mark, const mask_word_t* mask,
                                                            const mask_word_t* relate) const {
    dictionary_t result;
    std::vector<const cell_t*> held; // unchanged, but in an active relate clause
    bool new_name = false;
    masks.each(mask, [&](std::size_t i) {
        if (i >= cells.size()) return;
        const cell_t& cell = cells[i];
        if (!cell.contributes) return;
        auto marked = mark.find(cell.name);
        if (marked == mark.end()) {
            result[cell.name] = cell.value;
            new_name = true;
        } else if (!(marked->second == cell.value)) {
            result[cell.name] = cell.value;
        } else if (has_position(relate, i)) {
            held.push_back(&cell);
        }
    });
    if (new_name)
        for (const cell_t* cell : held) result[cell->name] = cell->value;
    return result;
}

dictionary_t sheet_t::contributing(const dictionary_t& mark) const {
    const implementation_t& self = *object_m;
    const cell_kind_t counted = self.has_output ? cell_kind_t::output : cell_kind_t::interface_output;
    word_mask_t mask;
    for (const cell_t& cell : self.cells)
        if (cell.kind == counted) self.masks.join(mask, self.contributing(cell));
    return self.contributing_values(mark, mask, *self.relate_in_effect);
}

dictionary_t sheet_t::contributing() const { return contributing(dictionary_t()); }

void sheet_t::keep_out_of_contributing(name_t name) {
    for (cell_t& cell : object_m->cells)
        if (cell.name == name) cell.contributes = false;
}

} // namespace brantel
