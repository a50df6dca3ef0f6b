#pragma once
// Windows and dialogs. A dialog owns a view container (made by the given maker) that holds
// its controls. OS_Dialog::RunModal runs the test's next modal script (see the testing
// interface) and returns once the dialog has closed and UI_PostClose has run.
#include <functional>
#include <memory>
#include <string>

#include <qelcore/utility/Flags.h>
#include <qelui/ui/UI_Node.h>
#include <win32/api.h>

namespace qelui::ui {

class UI_Dialog;
class OS_Event;

// A window of the toolkit: a container with an emulated native window of its own, whose
// procedure turns a new size (WM_SIZE) into UI_SetLocalRectF, answers HTCLIENT to hit tests
// and forgets the window at WM_NCDESTROY. Destroying the object destroys a window it still has.
class OS_Window : public UI_Container {
public:
    explicit OS_Window(const glyphon::SupplierInterface* supplier = nullptr, const std::wstring& title = L"");
    ~OS_Window() override;

    void UI_Initialize() {}
    // Records the instance handle it was given (GetInitializedInstance).
    static void UI_Initialize(HMODULE instance);
    static HMODULE GetInitializedInstance();
    // The native window; null once detached or destroyed. The bool has no effect.
    HWND GetPlatformWindow(bool = false) const { return window_; }
    void UI_SetTitle(const std::wstring& title) { title_ = title; }
    const std::wstring& UI_GetTitle() const { return title_; }
    static float GetRecommendedScaleFactor() { return 1.0f; }
    // Keyboard events go through the node manager's routing with this window as the front
    // window when no modal window is up; a message event of a mouse message (0x200 to 0x209,
    // the point in the low and high words of lParam) goes through the pointer routing at that
    // window point. The answer is the platform's dispatch answer (true unless a test set it).
    virtual bool UI_DispatchEvent(OS_Event* event);
    // Forgets the native window: the handle becomes null and the window stays.
    void UI_DetachOSWindow();
    // The window lost the focus: its focused node loses it too.
    void UI_OSKillFocus();
    // The same, the focus going to that OS window.
    void UI_OSKillFocus(HWND gaining);
    // Makes this the active window: the window active before is told 2 (deactivated), then
    // this one 1 (activated). Hiding the active window leaves none active, without a report.
    void UI_Activate();
    bool UI_IsActive() const;
    virtual void UI_ActivationChanged(int state) { (void)state; }
    void UI_Show(bool show = true) override;
    // Runs after the window has closed.
    virtual void UI_PostClose() {}
    bool IsClosed() const { return closed_; }

    // The object of a native window made by a toolkit window, or null.
    static OS_Window* FromPlatformWindow(HWND window);

protected:
    void MarkClosed(bool closed) { closed_ = closed; }
    // From now on the native window holds one count of this object until it is destroyed, as
    // a window that lives in a host's window tree is held by its native window.
    void HoldWhileWindowLives();
    // Tab and Shift+Tab (the further flag does not count): the focus moves on from the node
    // to the next node of the window that takes it, or back to the previous one, round at the
    // ends; from none, to the first or the last. False for other modifier keys.
    bool MoveFocus(UI_Node* from, unsigned modifiers);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_;
    std::wstring title_;
    bool closed_ = false;
    bool heldByWindow_ = false;
};

// A view container with a native window. Constructed with true it lives as long as its
// native window (see OS_Window::HoldWhileWindowLives).
class OS_ViewContainer : public OS_Window {
public:
    explicit OS_ViewContainer(bool ownWindow = false, const glyphon::SupplierInterface* supplier = nullptr)
        : OS_Window(supplier) {
        if (ownWindow) HoldWhileWindowLives();
    }
};

class OS_ScaledView : public OS_ViewContainer {
public:
    explicit OS_ScaledView(const glyphon::SupplierInterface* supplier = nullptr) : OS_ViewContainer(false, supplier) {}
    OS_ScaledView(bool ownWindow, const glyphon::SupplierInterface* supplier) : OS_ViewContainer(ownWindow, supplier) {}
    ScaleMatrixT<float> UI_GetScaleMatrix() const { return {}; }
    ScaleMatrixT<float> UI_GetInverseScaleMatrix() const { return {}; }  // identity
};

class UI_DialogViewContainer : public OS_ScaledView {
public:
    enum Response { kResponseNone = -1, kResponseCancel = 0, kResponseOk = 1 };
    using PostCloseCallback = std::shared_ptr<std::function<bool(Response)>>;

    explicit UI_DialogViewContainer(const glyphon::SupplierInterface* supplier = nullptr) : OS_ScaledView(supplier) {}
    // With ownWindow the container lives as long as its native window; the second flag has no effect.
    UI_DialogViewContainer(bool ownWindow, bool) : OS_ScaledView(ownWindow, nullptr) {}
    void SetPostCloseCallback(const PostCloseCallback& callback) { postClose_ = callback; }
    // Calls the post-close callback with a copy of the response; false without one.
    bool HandleUIPostCloseCallback(Response response);
    void SetCancelButton(UI_Node* button) { SetCancelButton(button, false); }
    // With handlesEscape, an Escape key-down that reaches the container (its controls left it
    // alone) clicks the cancel button when it is enabled and shown, and goes no further.
    void SetCancelButton(UI_Node* button, bool handlesEscape);
    UI_Node* GetCancelButton() const { return cancelButton_.get(); }
    bool GetCancelHandlesEscape() const { return cancelOnEscape_; }
    bool UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event) override;

private:
    PostCloseCallback postClose_;
    UI_NodeWeakP cancelButton_;
    bool cancelOnEscape_ = false;
};

class OS_Dialog : public OS_Window {
public:
    using Response = UI_DialogViewContainer::Response;
    using ViewContainerMaker = std::function<UI_DialogViewContainer*(bool, const glyphon::SupplierInterface*)>;

    OS_Dialog(const glyphon::SupplierInterface* supplier, const std::wstring& title, PointT<float> position,
              const PointT<float>& size, bool grow, HWND parent, bool f1, bool f2, bool f3, bool f4, unsigned option,
              qelcore::utility::Flags<unsigned> flags, ViewContainerMaker makeViewContainer);
    OS_Dialog(const glyphon::SupplierInterface* supplier, const std::wstring& title, PointT<float> position,
              const PointT<float>& size, bool grow, UI_Node* parent, bool f1, bool f2, bool f3, bool f4,
              unsigned option, qelcore::utility::Flags<unsigned> flags, ViewContainerMaker makeViewContainer);

    UI_DialogViewContainer* GetViewContainer() const { return container_.get(); }
    HWND GetParentWindow() const { return parentWindow_; }
    UI_Node* GetParentNodeOption() const { return parentNode_.get(); }
    bool CanGrow() const { return grow_; }
    const bool* GetOptionFlags() const { return options_; }
    unsigned GetOptionValue() const { return option_; }
    qelcore::utility::Flags<unsigned> GetFlags() const { return flags_; }

    void SetMinimumSize(const PointT<float>& size) { minimumSize_ = size; }
    const PointT<float>& GetMinimumSize() const { return minimumSize_; }
    // Sizes the window so that its content (the view container) gets the size; the headless
    // window has no frame, so the window takes the size itself (UI_SizeChanged once if it changes).
    void SetContentSize(const PointT<float>& size);
    // Centres the window on the screen (standin_metrics kScreenWidth × kScreenHeight), in whole units.
    void Position();
    int GetPositionCount() const { return positioned_; }
    // The view container follows the window's size.
    void UI_SizeChanged(const RectT<float>& rect) override;

    // Runs the test's next modal script; returns the closing response. When a step throws,
    // the dialog closes as cancelled (off the modal stack, UI_PostClose run), the rest of the
    // script is dropped and the exception passes on.
    virtual Response RunModal();
    bool IsRunningModal() const { return running_; }
    Response GetResponse() const { return response_; }

    // Sets the response, takes the dialog off the modal stack and runs UI_PostClose.
    void CloseWithResponse(Response response);

private:
    void Construct(const ViewContainerMaker& makeViewContainer, const glyphon::SupplierInterface* supplier);

    boost::intrusive_ptr<UI_DialogViewContainer> container_;
    HWND parentWindow_ = nullptr;
    UI_NodeWeakP parentNode_;
    bool grow_;
    bool options_[4];
    unsigned option_;
    qelcore::utility::Flags<unsigned> flags_;
    PointT<float> minimumSize_;
    int positioned_ = 0;
    Response response_ = UI_DialogViewContainer::kResponseNone;
    bool running_ = false;
};

class UI_Dialog : public OS_Dialog {
public:
    using OS_Dialog::OS_Dialog;

    // Return (13, keypad −13) and Escape key-downs go to OnReturnKey and OnEscapeKey; Tab
    // moves the focus to the next node of the dialog that takes it, Shift+Tab to the previous
    // one, round from the last to the first and back (UI_AdvanceFocus). The dialog's controls
    // see each key first.
    bool UI_DoKeyboardEvent(UI_Node* target, const KeyboardEvent& event) override;
    // Clicks the OK button when it is set, enabled and shown; else nothing.
    virtual void OnReturnKey();
    // Clicks the cancel button when it is set, enabled and shown; with none set,
    // DefaultCloseCancel (a disabled or hidden cancel button leaves the dialog open).
    virtual void OnEscapeKey();
    virtual void DefaultCloseOk() { CloseWithResponse(UI_DialogViewContainer::kResponseOk); }
    virtual void DefaultCloseCancel() { CloseWithResponse(UI_DialogViewContainer::kResponseCancel); }
    // The window's close box.
    virtual void UI_CloseBox() { DefaultCloseCancel(); }
    void SetOkButton(UI_Node* button) { okButton_ = button; }
    void SetCancelButton(UI_Node* button) { cancelButton_ = button; }
    UI_Node* GetOkButton() const { return okButton_.get(); }
    UI_Node* GetCancelButton() const { return cancelButton_.get(); }

    // Hands the response to the view container's post-close callback.
    void UI_PostClose() override;

private:
    UI_NodeWeakP okButton_;
    UI_NodeWeakP cancelButton_;
};

}  // namespace qelui::ui
