#pragma once
// A disclosure triangle: a picture-text button whose picture is a triangle pointing right
// while closed (off) and down while open (on); each click toggles its value.
#include <string>

#include <qelui/controls/UI_Buttons.h>

namespace qelui::controls {

class UI_DisclosureTriangleButton : public UI_PictureTextButton {
public:
    UI_DisclosureTriangleButton();
    // Style flags; 2 puts the text left of the triangle.
    void SetStyle(unsigned style) { style_ = style; }
    unsigned GetStyle() const { return style_; }
    void SetLabelText(const std::wstring& text) { SetText(text); }
    // The triangle of the current value.
    glyphon::ImageP GetImageInButton() const;

private:
    unsigned style_ = 0;
};

}  // namespace qelui::controls
