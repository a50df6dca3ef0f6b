#pragma once
// A link button: a picture button with its own chain images (broken while off, joined while
// on); each click toggles its value.
#include <qelui/controls/UI_Buttons.h>

namespace qelui::controls {

class UI_LinkButton : public UI_PictureButton {
public:
    UI_LinkButton();
};

}  // namespace qelui::controls
