#pragma once
// A borderless popup window of the operating system: a window of its own (a root), placed
// in whole global pixels, shown, hidden and activated like any OS window.
#include <qelui/ui/UI_Dialog.h>

namespace qelui::ui {

class OS_PopupWindow : public OS_Window {
public:
    // The supplier the window draws with, the parent OS window (may be none), three window
    // options, the node the popup belongs to (may be none; held weakly) and a further option.
    // The window starts hidden.
    OS_PopupWindow(const glyphon::SupplierInterface* supplier, HWND parent, bool option1, bool option2, bool option3,
                   UI_Node* ownerNode, bool option4);
    ~OS_PopupWindow() override;

    HWND GetParentWindow() const { return parent_; }
    UI_Node* GetOwnerNode() const { return owner_.get(); }
    const bool* GetOptions() const { return options_; }

    // The window's place on the screen in whole pixels; the repaint flag is recorded.
    void UI_SetGlobalStructureRect(const RectT<int>& rect, bool repaint);
    RectT<int> UI_GetGlobalStructureRect() const;
    // How often the window was shown (hidden → shown).
    int GetShowCount() const { return shows_; }
    // Hiding the window closes it: the node that has the focus in it loses the focus (an
    // edit in progress there ends), and the next opening gives the focus anew.
    void UI_Show(bool show = true) override;
    // While the popup has the keys (in front of the dialogs, active, taking or holding the
    // focus), Tab and Shift+Tab move the focus round its own nodes as in a dialog.
    bool UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event) override;

private:
    HWND parent_;
    UI_NodeWeakP owner_;
    bool options_[4];
    int shows_ = 0;
};

}  // namespace qelui::ui
