#pragma once
// A popup that opens a list of its entries in a box of a given size (width, height), kept
// for the caller to read back. Its menu is the popup's own.
#include <qelui/controls/UI_Popup.h>

namespace qelui::controls {

class UI_PopupListBox : public UI_Popup {
public:
    UI_PopupListBox(int listWidth, int listHeight) : listWidth_(listWidth), listHeight_(listHeight) {}
    int GetListWidth() const { return listWidth_; }
    int GetListHeight() const { return listHeight_; }

private:
    int listWidth_;
    int listHeight_;
};

}  // namespace qelui::controls
