#ifndef QELMORRINVESP_CONTROLS_UI_REFERENCEPOINT_H
#define QELMORRINVESP_CONTROLS_UI_REFERENCEPOINT_H

// A small square control of nine squares in three rows of three, joined by a square frame,
// of which at most one is selected: the user picks an object's anchor by clicking one.
// Squares are numbered row by row from the top left (0 .. 8); -1 selects none. A press on a
// square selects it and sends the control's value-changed message, also when it was
// selected already; a press between the squares does nothing. The control is always
// square: its side is the smaller of the width and height asked for, down to a multiple of
// 8, and at least 16.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/Events.h>

#include <array>
#include <string>

namespace qelui::controls {

class QELMORRINVESP_API UI_ReferencePoint : public UI_ControlView {
public:
    UI_ReferencePoint(std::int32_t width, std::int32_t height, std::wstring tooltip);
    ~UI_ReferencePoint() override;

    /// Selects the square (-1: none) and redraws; sends nothing. A number outside -1 .. 8 is
    /// reported as a debug assertion and stored all the same (no square then shows).
    void SetSelectedSquareID(int iNewID);
    int GetSelectedSquareID() const { return mSelectedSquareID; }
    std::int32_t GetSide() const { return mSide; }
    /// The square's rectangle in the control's coordinates.
    const qelcore::geom::RectT<int>& GetSquare(int n) const { return mSquares.at(static_cast<std::size_t>(n)); }

    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    void UI_Draw(glyphon::Glyphon* surface) const override;
    /// The squares follow the side alone.
    void UI_SizeChanged(const RectT<float>& rect) override;

private:
    std::int32_t mWidth;
    std::int32_t mHeight;
    std::int32_t mSide;
    std::int32_t mSelectedSquareID = -1;
    std::wstring mTooltip;
    std::array<qelcore::geom::RectT<int>, 9> mSquares{};
};

} // namespace qelui::controls

#endif
