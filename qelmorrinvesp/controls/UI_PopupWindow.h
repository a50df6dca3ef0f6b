#ifndef QELMORRINVESP_CONTROLS_UI_POPUPWINDOW_H
#define QELMORRINVESP_CONTROLS_UI_POPUPWINDOW_H

// A picture popup button that opens any content (a nested view) in a borderless window
// under itself, kept on the monitor.
//
// Opening reports BeginInteractiveChange; the button shows pressed and has no tooltip while
// open. The window closes with a commit (FinishedUserChange, FinishInteractiveChange) on a
// confirm key (Return, Enter), a press, wheel or release outside it (a release on the
// button excepted; the event is consumed), a press on the window, its deactivation, or a
// change of any control inside the content; Escape closes it with CancelInteractiveChange.
// Every close gives the button its look, tooltip and focus back, and a window that took no
// keyboard focus gives the OS focus back to the window that had it.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_Popup.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_NodeManager.h>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace qelmorrinvesp::controls {

class UI_PopupWindow;

class QELMORRINVESP_API UI_PopupWindowWindow : public qelui::ui::OS_PopupWindow {
public:
    explicit UI_PopupWindowWindow(UI_PopupWindow* owner);
    ~UI_PopupWindowWindow() override;

    qelui::ui::UI_Container& GetViewContainer() const { return *mContainer; }
    /// Every control in the node (searched through plain views, not into controls) closes
    /// the window when it changes while the window shows.
    void AttachCloseOnChange(qelui::ui::UI_Node& node);
    /// Closes with a commit, hides, gives the OS focus back.
    void Dismiss();
    void DetachOwner();
    void SetTakesFocus(bool takes) { mTakesFocus = takes; }
    void SaveFocus();

    bool UI_DoPreMouseEvent(qelui::ui::UI_Node* target, const qelui::ui::MouseEvent& event) override;
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override;
    bool UI_WantsKeyboardFocus() const override { return mTakesFocus; }
    void UI_ActivationChanged(int state) override;
    bool UI_DispatchEvent(qelui::ui::OS_Event* event) override;

private:
    void Close(bool cancelled);

    UI_PopupWindow* mOwner;
    qelui::ui::UI_NodeManager::AddAndRemoveMouseEventFilterNode mMouseFilter;
    bool mTakesFocus = true;
    HWND mSavedFocus = nullptr;
    boost::intrusive_ptr<qelui::ui::UI_Container> mContainer;
};

class QELMORRINVESP_API UI_PopupWindow : public qelui::controls::UI_PicturePopup {
public:
    UI_PopupWindow(int width, int height);
    ~UI_PopupWindow() override;

    /// Takes the content and makes the window around it (once).
    void InitPopupWindow(const boost::intrusive_ptr<qelui::ui::UI_Node>& content);
    /// Picture width + 10 (+ 20 with a divider, else + 10 with the arrow) by its height + 6;
    /// a picture of 20 × 15 without one.
    qelcore::geom::RectT<float> GetPreferredSize() const;
    void DoPopupMenu() override;
    void ClosePopup(bool cancelled);

    const boost::intrusive_ptr<UI_PopupWindowWindow>& GetWindow() const { return mWindow; }
    const boost::intrusive_ptr<qelui::ui::UI_Node>& GetContent() const { return mPopupWindow; }
    bool IsOpen() const { return mOpen; }

private:
    qelcore::geom::RectT<int> ButtonRect() const;
    void MakeWindow();

    boost::intrusive_ptr<qelui::ui::UI_Node> mPopupWindow;
    int mWidth;
    int mHeight;
    boost::intrusive_ptr<UI_PopupWindowWindow> mWindow;
    bool mOpen = false;
    std::wstring mSavedToolTip;
    qelui::controls::PopupToggler mToggler;
};

} // namespace qelmorrinvesp::controls

#endif
