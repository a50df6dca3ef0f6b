#ifndef QELMORRINVESP_CONTROLS_UI_FLYOUTSUBVIEW_H
#define QELMORRINVESP_CONTROLS_UI_FLYOUTSUBVIEW_H

// A small push button with a downward arrow (19 × 20) that shows a content view in a popup
// window right under itself, centred on it.
//
// A press on the button opens the popup, and so do a click and Space, Return or keypad Enter
// on the focused button; while it is open the popup has the keys. A press, a wheel turn or a
// release outside it (a
// release on the button itself excepted, so the opening click leaves it open), Escape, or
// the popup's deactivation close it. Closing gives the button back its tooltip, its up state
// and the keyboard focus, and a popup that took no keyboard focus gives the OS focus back
// to the window that had it. The popup window is made by the first SetContentView and lives
// as long as the button; destroying the button closes it and cuts the window off from it.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_NodeManager.h>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace qelmorrinvesp::controls {

class UI_FlyoutSubView;

/// Nearest whole number, halves upward, in single precision: 2.5 → 3, −2.5 → −2.
QELMORRINVESP_API int RoundToInt(float value);

/// A popup window that saved the OS focus window gives it back: the focus message posted
/// to it, the toolkit told that the popup lost the focus to it, the focus set; `saved` is
/// forgotten. Nothing when none was saved.
QELMORRINVESP_API void GiveFocusBack(qelui::ui::OS_Window& popup, HWND& saved);

/// Whether a pointer event that a popup's mouse filter sees outside the popup closes it: a
/// press, a wheel turn, or a release anywhere but on the popup's owner.
QELMORRINVESP_API bool ClosesPopupFromOutside(const qelui::ui::UI_Node* target, const qelui::ui::UI_Node* owner,
                                              const qelui::ui::MouseEvent& event);
/// Whether the native event is the application-activation message, which a popup leaves alone.
QELMORRINVESP_API bool IsApplicationActivation(qelui::ui::OS_Event* event);

/// A key-down that is no repeat, with no modifier key held.
QELMORRINVESP_API bool IsPlainKeyPress(const qelui::ui::KeyboardEvent& event);
/// Return or keypad Enter.
QELMORRINVESP_API bool IsConfirmKey(const qelui::ui::KeyboardEvent& event);

/// The first node up from the target's parent that is a popup window of the class.
template <class Window>
const Window* EnclosingWindow(const qelui::ui::UI_Node* target) {
    for (const qelui::ui::UI_Node* node = target ? target->UI_GetParentNode() : nullptr; node;
         node = node->UI_GetParentNode())
        if (const auto* window = dynamic_cast<const Window*>(node)) return window;
    return nullptr;
}

/// The popup window of a flyout sub-view button.
class QELMORRINVESP_API UI_FlyoutSubViewWindow : public qelui::ui::OS_PopupWindow {
public:
    explicit UI_FlyoutSubViewWindow(UI_FlyoutSubView* owner);
    ~UI_FlyoutSubViewWindow() override;

    /// Puts the content, inside a background view of the content's size, into the window.
    void Reroot(const boost::intrusive_ptr<qelui::ui::UI_Node>& content);
    /// Places the window under the owner, shows and activates it.
    void ShowPopupWindow();
    /// Tells the owner, hides the window and gives the OS focus back when it was saved.
    void ClosePopupWindow();
    /// The owner is going away: the popup closes without telling it, the mouse filter ends
    /// and nothing reaches the owner again.
    void DetachOwner();
    UI_FlyoutSubView* GetOwner() const { return mOwner; }
    bool IsFiltering() const { return mMouseFilter.IsRegistered(); }
    void SetWantsFocus(bool wants) { mWantsFocus = wants; }

    bool UI_DoPreMouseEvent(qelui::ui::UI_Node* target, const qelui::ui::MouseEvent& event) override;
    bool UI_WantsKeyboardFocus() const override { return mWantsFocus; }
    void UI_ActivationChanged(int state) override;
    bool UI_DispatchEvent(qelui::ui::OS_Event* event) override;
    /// Escape closes the popup.
    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override;
    /// Hiding the window while it is open closes it the whole way (owner told, focus back).
    void UI_Show(bool show = true) override;

private:
    UI_FlyoutSubView* mOwner;
    qelui::ui::UI_NodeManager::AddAndRemoveMouseEventFilterNode mMouseFilter;
    bool mWantsFocus = true;
    bool mShowing = false;
    bool mClosing = false;
    HWND mSavedFocusWindow = nullptr;
};

/// The arrow face of the button: a downward triangle 7 × 5 centred in the face, shaded from
/// its tip to its top edge, over its shadow moved by 2 (icon type 1) or −1. Its colours go
/// through the colour change map of the control it draws (none: the theme's own).
class QELMORRINVESP_API FlyoutSubViewFace : public qelui::controls::DrawButtonFace {
public:
    explicit FlyoutSubViewFace(const qelui::ui::UI_Node* control = nullptr) : mControl(control) {}
    void Draw(unsigned stateFlags, const qelcore::geom::RectT<float>& face, qelui::glyphon::Glyphon& surface) const;
    /// The button frame's call: Draw inside the frame.
    void DrawFace(unsigned stateFlags, const qelcore::geom::RectT<float>& face,
                  qelui::glyphon::Glyphon* surface) const override {
        Draw(stateFlags, face, *surface);
    }
    /// The arrow's gradient for the state flags: from the tip in the tip colour to the middle
    /// of the top edge in the top-edge colour.
    qelui::glyphon::LinearShader ArrowGradient(unsigned stateFlags, const qelcore::geom::RectT<float>& face) const;

private:
    /// The arrow's top-left corner: the triangle centred in the face, on whole units.
    static qelcore::geom::PointT<float> ArrowOrigin(const qelcore::geom::RectT<float>& face);
    qelui::glyphon::ColorRGBA Color(int colorId) const;

    const qelui::ui::UI_Node* mControl;
};

class QELMORRINVESP_API UI_FlyoutSubView : public qelui::controls::UI_Button {
public:
    UI_FlyoutSubView();
    ~UI_FlyoutSubView() override;

    /// A button that is not standalone is drawn semi-rounded, attached to a neighbour.
    void SetFlag(bool standalone);
    bool GetStandalone() const { return mStandalone; }
    /// Makes the popup window on first use and moves the content into it.
    void SetContentView(const boost::intrusive_ptr<qelui::ui::UI_Node>& content);
    const boost::intrusive_ptr<UI_FlyoutSubViewWindow>& GetWindow() const { return mWindow; }
    bool IsOpen() const { return mOpen; }

    /// A press opens the popup (a button without content takes it and opens nothing).
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    /// Return and keypad Enter open the popup as a press does (Space as well, through the
    /// button's click); without content they go on.
    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override;
    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    /// The popup has closed: tooltip, up state and keyboard focus come back.
    virtual void OnPopupClosed();

protected:
    /// A click opens the popup as a press does; an open popup stays as it is.
    void Clicked(unsigned modifiers) override;

private:
    void Open();

    boost::intrusive_ptr<UI_FlyoutSubViewWindow> mWindow;
    bool mStandalone = true;
    bool mOpen = false;
    std::wstring mSavedToolTip;
};

} // namespace qelmorrinvesp::controls

#endif
