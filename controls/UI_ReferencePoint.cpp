// The reference-point picker: nine squares, one selected.
#include <qelmorrinvesp/controls/UI_ReferencePoint.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Skins.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelui/controls/UI_ColorChangeMap.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>

namespace qelui::controls {

namespace {

constexpr std::int32_t kMinimumSide = 16;
constexpr int kSelectionColor = 8;
constexpr int kDrawMode = 0;

// Takes the smaller side down to a multiple of 8, but not below 16: 50 by 37 gives 37 - 5 = 32,
// and 10 by 10 gives 16. The multiple of 8 makes a quarter of the side even, so the half squares
// used for spacing and frame are exact.
std::int32_t side_of(std::int32_t width, std::int32_t height) {
    const std::int32_t smaller = std::min(width, height);
    return std::max(smaller - smaller % 8, kMinimumSide);
}

RectT<float> as_float(const qelcore::geom::RectT<int>& r) {
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width),
            static_cast<float>(r.height)};
}

} // namespace

// The side is fixed here from the requested size; a later resize recomputes the squares from the
// same side. The picker starts with nothing selected.
UI_ReferencePoint::UI_ReferencePoint(std::int32_t width, std::int32_t height, std::wstring tooltip)
    : mWidth(width), mHeight(height), mSide(side_of(width, height)), mTooltip(std::move(tooltip)) {
    SetSelectedSquareID(-1);
    UI_SetLocalRectF({0, 0, static_cast<float>(mSide), static_cast<float>(mSide)});
    UI_SetToolTip(mTooltip, 400);
}

UI_ReferencePoint::~UI_ReferencePoint() = default;

void UI_ReferencePoint::UI_SizeChanged(const RectT<float>& rect) {
    const std::int32_t s = mSide / 4;
    // Three squares with gaps of half a square fill the side exactly. For a side of 32, s is 8 and
    // the pitch 12, so squares start at 0, 12 and 24 and the last ends at 32. IDs run row by row:
    // 5 is column 2, row 1, at (24, 12).
    const std::int32_t pitch = s + s / 2;
    for (int n = 0; n < 9; ++n) mSquares[static_cast<std::size_t>(n)] = {n % 3 * pitch, n / 3 * pitch, s, s};
    UI_ControlView::UI_SizeChanged(rect);
}

// -1 means no selection, 0 to 8 name a square. No message is sent from here; UI_DoMouseEvent sends
// it, so a selection made by code stays silent.
void UI_ReferencePoint::SetSelectedSquareID(int iNewID) {
    if (iNewID < -1 || iNewID > 8)
        qelmorrinvesp::detail::ReportAssertion("qelui::controls::UI_ReferencePoint::SetSelectedSquareID", __FILE__,
                                               __LINE__, "(iNewID >=-1) && (iNewID<=8)");
    mSelectedSquareID = iNewID;
    UI_Invalidate();
}

bool UI_ReferencePoint::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (IsDisabled()) return false;
    SendHover(event.GetAction());
    if (!event.IsAction(ui::MouseEvent::kPress) || !event.IsButton(ui::MouseEvent::kPrimary)) return false;
    // Rounds to the nearest whole pixel, so that the test against the integer squares is exact:
    // 11.6 counts as 12 and hits the second column of a picker with side 32.
    const int px = qelmorrinvesp::TruncateToInt(std::floor(event.GetPosition().x + 0.5f));
    const int py = qelmorrinvesp::TruncateToInt(std::floor(event.GetPosition().y + 0.5f));
    for (int n = 0; n < 9; ++n) {
        const auto& r = mSquares[static_cast<std::size_t>(n)];
        if (r.width < 1 || r.height < 1) continue;
        // Right and bottom edges are exclusive. A press in a gap hits nothing and returns false,
        // leaving the selection alone; a press on the selected square sends the message again.
        if (px >= r.left && px < r.left + r.width && py >= r.top && py < r.top + r.height) {
            SetSelectedSquareID(n);
            SendValueChangedMessage();
            return true;
        }
    }
    return false;
}

void UI_ReferencePoint::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    surface->Save();
    glyphon::ColorRGBA square{255, 255, 255, 255}, outline{0, 0, 0, 255}, selection;
    const auto set = UI_GetCurrentSkinSet();
    if (const auto* skin = set ? set->GetSkinInstance<UI_ReferencePoint>() : nullptr) {
        const ui::Theme& theme = UI_GetCurrentTheme();
        square = skin->GetSquareColor(theme, GetControlState());
        outline = skin->GetOutlineColor(theme, GetControlState());
        selection = skin->GetSelectionColor(theme);
    } else {
        selection = ui::GetColor(UI_GetColorFromChangeMap(this, kSelectionColor));
        // Only the built-in colours need this case, since a skin receives the control state and
        // can choose its own.
        if (IsDisabled()) {
            square = {128, 128, 128, 255};
            outline = {77, 77, 77, 255};
        }
    }
    const std::int32_t s = mSide / 4;
    // The outline grows with the squares but is at least 1 wide: s = 8 gives 2, s = 4 gives 1.
    const glyphon::Pen pen{outline, static_cast<float>(s > 4 ? s / 4 : 1)};
    surface->SetMode(kDrawMode);
    glyphon::Path squares, selected, frame;
    for (const auto& r : mSquares) squares.AddRect(as_float(r));
    if (mSelectedSquareID >= 0 && mSelectedSquareID <= 8)
        selected.AddRect(as_float(mSquares[static_cast<std::size_t>(mSelectedSquareID)]));
    // The frame runs through the centres of the outer squares: for s = 8 from 4 to 28. It is drawn
    // first so that the squares cover it where they overlap.
    frame.AddRect(as_float({s / 2, s / 2, 3 * s, 3 * s}));
    surface->StrokePath(frame, pen);
    surface->FillPath(squares, glyphon::Brush{square});
    surface->StrokePath(squares, pen);
    // Drawn last, over the plain square already painted at the same place.
    if (!selected.GetParts().empty()) {
        surface->FillPath(selected, glyphon::Brush{selection});
        surface->StrokePath(selected, pen);
    }
    surface->Restore();
}

} // namespace qelui::controls
