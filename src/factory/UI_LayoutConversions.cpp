/*
 * Copies layout measurements between the layout engine's slices and the UI contract's structures,
 * field by field, for the horizontal and the vertical axis. Extents go both ways, while placement
 * goes only from the engine to the UI.
 */
#include <qelmorrinvesp/UI_LayoutConversions.h>

namespace qelmorrinvesp {

namespace {

// The two sides keep their guides with different allocators: appended one by one.
template <class To, class From>
void AppendGuides(To& to, const From& from) {
    to.reserve(to.size() + from.size());
    // Guides are added behind those already in the target. The conversions below start from a
    // fresh result, so they end up with just the source's guides, in the same order.
    for (const auto guide : from) to.push_back(guide);
}

void CopySlice(qelui::ui::ExtentsSlice& to, const brantel::extents_t::slice_t& from) {
    to.length = from.length_m;
    to.outset = from.outset_m;
    to.frame = from.frame_m;
    to.inset = from.inset_m;
    AppendGuides(to.guides, from.guide_set_m);
}

void CopySlice(brantel::extents_t::slice_t& to, const qelui::ui::ExtentsSlice& from) {
    to.length_m = from.length;
    to.outset_m = from.outset;
    to.frame_m = from.frame;
    to.inset_m = from.inset;
    AppendGuides(to.guide_set_m, from.guides);
}

// A placed slice carries a position where extents carry frame and inset.
void CopySlice(qelui::ui::PlaceSlice& to, const brantel::place_data_t::slice_t& from) {
    to.length = from.length_m;
    to.position = from.position_m;
    to.outset = from.outset_m;
    AppendGuides(to.guides, from.guide_set_m);
}

} // namespace

qelui::ui::LayoutPlaceData Convert(const brantel::place_data_t& place) {
    qelui::ui::LayoutPlaceData result;
    CopySlice(result.horizontal, place.horizontal());
    CopySlice(result.vertical, place.vertical());
    return result;
}

brantel::extents_t Convert(const qelui::ui::LayoutExtents& extents) {
    brantel::extents_t result;
    // The engine's axes are reached through accessors, and writing through them fills result
    // itself.
    CopySlice(result.horizontal(), extents.horizontal);
    CopySlice(result.vertical(), extents.vertical);
    return result;
}

qelui::ui::LayoutExtents Create(const brantel::extents_t& extents) {
    qelui::ui::LayoutExtents result;
    CopySlice(result.horizontal, extents.horizontal());
    CopySlice(result.vertical, extents.vertical());
    return result;
}

} // namespace qelmorrinvesp
