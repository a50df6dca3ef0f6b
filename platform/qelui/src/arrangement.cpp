/*
 * Places the shown children one after another in a single column or row. BestSize adds up their
 * current sizes along that direction, takes the largest across it, and adds spacing and margins.
 * UI_LayoutChildren uses the result to align the block as a whole, then moves each child without
 * changing its size.
 */
#include <qelui/controls/UI_ArrangementView.h>

#include <algorithm>

namespace qelui::ui {

qelcore::geom::PointT<float> UI_ArrangementView::BestSize() const {
    if (!IsArrangementEnabled()) return {0, 0};
    float along = 0, across = 0;
    const float spacing = Vertical() ? GetVerticalSpacing() : GetHorizontalSpacing();
    for (auto it = ChildBegin(); it != ChildEnd(); ++it) {
        const auto rect = (*it)->UI_GetLocalRectF();
        // Spacing goes between children only: three children 20 wide with a spacing of 5 need 70.
        if (it != ChildBegin()) along += spacing;
        along += Vertical() ? rect.height : rect.width;
        across = std::max(across, Vertical() ? rect.width : rect.height);
    }
    const float width = (Vertical() ? across : along) + GetLeftMargin() + GetRightMargin();
    const float height = (Vertical() ? along : across) + GetTopMargin() + GetBottomMargin();
    return {width, height};
}

void UI_ArrangementView::UI_LayoutChildren(const qelcore::geom::PointT<float>&, const qelcore::geom::PointT<float>&) {
    ++layouts_;
    if (!IsArrangementEnabled()) return;
    const auto best = BestSize();
    const auto frame = UI_GetLocalRectF();
    auto offset = [](int alignment, float room) { return alignment == 1 ? room / 2 : alignment == 2 ? room : 0.0f; };
    // A frame 100 wide with a best width of 70 leaves 30, so alignment 1 shifts by 15 and 2 by 30.
    // With no room left, the block starts at the margin.
    float x = GetLeftMargin() + offset(GetHorizontalAlignment(), std::max(0.0f, frame.width - best.x));
    float y = GetTopMargin() + offset(GetVerticalAlignment(), std::max(0.0f, frame.height - best.y));
    for (auto it = ChildBegin(); it != ChildEnd(); ++it) {
        const auto rect = (*it)->UI_GetLocalRectF();
        (*it)->UI_SetLocalRectF({x, y, rect.width, rect.height});
        if (Vertical()) y += rect.height + GetVerticalSpacing();
        else x += rect.width + GetHorizontalSpacing();
    }
}

}  // namespace qelui::ui
