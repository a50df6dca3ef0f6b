#pragma once
// A lock button: a picture button with its own lock images (open while off, closed while
// on); each click toggles its value.
#include <qelui/controls/UI_Buttons.h>

namespace qelui::controls {

class UI_LockButton : public UI_PictureButton {
public:
    UI_LockButton();
};

}  // namespace qelui::controls
