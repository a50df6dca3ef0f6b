#pragma once
// Standard controls: they store what their setters get and send the change messages a
// user's action would send.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/controls/UI_ButtonBar.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_MultiColumnTree.h>
#include <qelui/controls/UI_OutlineBox.h>
#include <qelui/controls/UI_PinSelector.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_RadioGroup.h>
#include <qelui/controls/UI_SearchBox.h>

namespace qelui::controls {

}  // namespace qelui::controls
