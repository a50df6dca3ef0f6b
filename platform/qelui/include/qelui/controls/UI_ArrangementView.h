#pragma once
// A self-arranging sub-view: it lays its own children out (rows, columns, wrapping), with its
// spacing, margins and alignment, once arranging is switched on. Every setting is stored and
// readable.
//
// The stand-in's arrangement: a column (1) or vertical wrapping (4) stacks the children top
// to bottom; every other type puts them side by side, left to right. Each child keeps its own
// size; the spacing goes between children, the margins around them, and the alignment places
// the run inside the view's frame (0 start, 1 centre, 2 end) when the frame is larger.
#include <qelui/ui/UI_Node.h>

#include <qelcore/utility/Flags.h>

#include <cstddef>

namespace qelui::arrange {

// The arranging part of a group: its type and whether it arranges at all.
class DynamicGroup {
public:
    virtual ~DynamicGroup() = default;
    // `arrangeable` is the toolkit's own item to arrange by; none here.
    void SetArrangementType(int type, const void* arrangeable) {
        type_ = type;
        arrangeable_ = arrangeable;
    }
    int GetArrangementType() const { return type_; }
    void EnableArrangement(bool enabled) { arranging_ = enabled; }
    bool IsArrangementEnabled() const { return arranging_; }
    // The size the arranged children need (0 by 0 while arranging is off).
    virtual qelcore::geom::PointT<float> BestSize() const = 0;

private:
    int type_ = 5;
    const void* arrangeable_ = nullptr;
    bool arranging_ = true;
};

// Spacing, margins and alignment of a group.
template <class Group>
class DefaultGroup : public Group {
public:
    void SetHorizontalSpacing(float value) { horizontalSpacing_ = value; }
    void SetVerticalSpacing(float value) { verticalSpacing_ = value; }
    void SetLeftMargin(float value) { left_ = value; }
    void SetRightMargin(float value) { right_ = value; }
    void SetTopMargin(float value) { top_ = value; }
    void SetBottomMargin(float value) { bottom_ = value; }
    void SetHorizontalAlignment(int code) { horizontalAlignment_ = code; }
    void SetVerticalAlignment(int code) { verticalAlignment_ = code; }
    float GetHorizontalSpacing() const { return horizontalSpacing_; }
    float GetVerticalSpacing() const { return verticalSpacing_; }
    float GetLeftMargin() const { return left_; }
    float GetRightMargin() const { return right_; }
    float GetTopMargin() const { return top_; }
    float GetBottomMargin() const { return bottom_; }
    int GetHorizontalAlignment() const { return horizontalAlignment_; }
    int GetVerticalAlignment() const { return verticalAlignment_; }

private:
    float horizontalSpacing_ = 0, verticalSpacing_ = 0;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    int horizontalAlignment_ = 0, verticalAlignment_ = 0;
};

}  // namespace qelui::arrange

namespace qelui::ui {

class UI_ArrangementView : public UI_SubView, public arrange::DefaultGroup<arrange::DynamicGroup> {
public:
    UI_ArrangementView() = default;

    void EnableSeparators(bool enabled) { separators_ = enabled; }
    bool HasSeparators() const { return separators_; }
    void UI_SetLayoutBinding(qelcore::utility::Flags<unsigned char> flags) { binding_ = flags; }
    qelcore::utility::Flags<unsigned char> UI_GetLayoutBinding() const { return binding_; }
    void UI_SetLayoutsChildren(bool layouts) { layoutsChildren_ = layouts; }
    bool UI_GetLayoutsChildren() const { return layoutsChildren_; }

    qelcore::geom::PointT<float> BestSize() const override;
    // Places the children inside the view's frame (nothing while arranging is off); the two
    // points (the toolkit's old and new origin) are recorded only.
    void UI_LayoutChildren(const qelcore::geom::PointT<float>& from, const qelcore::geom::PointT<float>& to);
    std::size_t GetLayoutCount() const { return layouts_; }

private:
    bool Vertical() const { return GetArrangementType() == 1 || GetArrangementType() == 4; }

    bool separators_ = false;
    qelcore::utility::Flags<unsigned char> binding_;
    bool layoutsChildren_ = true;
    std::size_t layouts_ = 0;
};

}  // namespace qelui::ui
