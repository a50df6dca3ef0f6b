#pragma once
// A titled outline box: a frame around its children with a section label, an inset for the
// content, and a clip rectangle that leaves a gap in the frame (where a header goes).
#include <string>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_OutlineBox : public UI_ControlView {
public:
    // The content's inset from the frame.
    void SetInset(float left, float top, float right, float bottom) { inset_ = {left, top, right, bottom}; }
    // (left, top, right, bottom).
    struct Inset {
        float left = 0, top = 0, right = 0, bottom = 0;
        friend bool operator==(const Inset&, const Inset&) = default;
    };
    const Inset& GetInset() const { return inset_; }
    // 0: a divider line at the top; 1 (the default): a closed box.
    void SetEnclosureFormat(int format) { format_ = format; }
    int GetEnclosureFormat() const { return format_; }
    void SetSectionLabel(const std::string& label) { label_ = label; }
    const std::string& GetSectionLabel() const { return label_; }
    // The part of the top edge left undrawn; empty: the whole frame is drawn.
    void SetLocalClipRect(const RectT<float>& rect) { clip_ = rect; }
    const RectT<float>& GetLocalClipRect() const { return clip_; }
    // Where the section label is drawn, from the top left corner.
    void SetLabelOffset(const PointT<float>& offset) { labelOffset_ = offset; }
    const PointT<float>& GetLabelOffset() const { return labelOffset_; }


private:
    Inset inset_;
    int format_ = 1;
    std::string label_;
    RectT<float> clip_;
    PointT<float> labelOffset_;
};

}  // namespace qelui::controls
