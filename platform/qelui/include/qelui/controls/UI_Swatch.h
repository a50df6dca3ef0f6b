#pragma once
// A colour swatch: shows one colour (any drawing-layer colour, colour-managed or not). The
// user picks a new colour through the toolkit's colour picker: the swatch takes it and
// sends its change message (NotifyWhenChanged). A click (a press and a release of the
// pointer, or a test's click) sends the change message with the colour it shows. A swatch
// without a colour shows nothing.
#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/ColorManagement.h>

namespace qelui::controls {

class UI_Swatch : public UI_ControlView {
public:
    enum BorderState { kBorderNormal = 0, kBorderHighlighted = 1 };

    // Programmatic: no message. The swatch holds the colour counted.
    void SetValue(glyphon::AbstractColor* color);
    glyphon::AbstractColor* GetValue() const { return color_.get(); }
    // How often SetValue was called (tests read it).
    int GetSetValueCount() const { return setCount_; }

    void SetDisplayBorder(bool border) { border_ = border; }
    bool GetDisplayBorder() const { return border_; }
    void SetDisplayInset(bool inset) { inset_ = inset; }
    bool GetDisplayInset() const { return inset_; }
    void SetBorderState(BorderState state) { borderState_ = state; }
    BorderState GetBorderState() const { return borderState_; }
    // The cursor shown over the swatch (the toolkit's cursor number); stored.
    void SetSwatchCursor(int cursor) { cursor_ = cursor; }
    int GetSwatchCursor() const { return cursor_; }

    // The user's pick in the colour picker (null: the colour removed): the swatch takes it and
    // sends the change message. A disabled swatch cannot be picked: nothing happens.
    void SimulatePick(glyphon::AbstractColor* color);

    // The colour (managed for a default profile) fills the rectangle, inside the border.
    void UI_Draw(glyphon::Glyphon* surface) const override;

protected:
    PointerClick GetPointerClick() const override { return kClickOnRelease; }

private:
    glyphon::AbstractColorP color_;
    bool border_ = false;
    bool inset_ = true;
    BorderState borderState_ = kBorderNormal;
    int cursor_ = 0;
    int setCount_ = 0;
};

}  // namespace qelui::controls
