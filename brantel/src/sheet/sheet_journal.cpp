// The room that the records of an update keep from one update to the next. Kept apart
// from the update's own source, whose reads are compiled as one large function.
#include "sheet_implementation.hpp"

#include <iterator>

namespace brantel {

namespace {

// A vector that keeps its room from one update to the next has room for the size it
// had and an eighth more, not the up to twice as much that its growth left (the room
// is much of a sheet's heap beside its records).
template <typename T>
void keep_room_for(std::vector<T>& v) {
    const std::size_t room = v.size() + v.size() / 8;
    if (v.capacity() <= room + 16) return;
    std::vector<T> kept;
    kept.reserve(room);
    kept.insert(kept.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    v.swap(kept);
}

} // namespace

void read_log_t::trim() { keep_room_for(entries_m); }

void update_journal_t::finish() {
    for (std::size_t i = 0; held_formers != 0 && i != state_count; ++i) {
        cell_state_t& state = states[reached[i]];
        if (!(state.relations & former_bit)) continue;
        if (!state.former.is<double>()) --held_formers;
        std::destroy_at(&state.former);
    }
    held_formers = 0;
    keep_room_for(values);
    clear();
}

} // namespace brantel
