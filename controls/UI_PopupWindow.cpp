/*
 * Implements a control that drops down a popup with arbitrary content, together with the OS window
 * hosting that content. InitPopupWindow stores the content; DoPopupMenu measures it, places the
 * window by the button, opens an interactive change and shows the window. The window's own ways of
 * closing (outside click, key, deactivation, a changed control inside) all lead to Close, which
 * calls back into ClosePopup to finish or cancel that change. The flag mOpen keeps opening and
 * closing paired, and DetachOwner cuts the window's link to the control before the control is
 * gone.
 */
#include <qelmorrinvesp/controls/UI_PopupWindow.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <qelui/ui/Events.h>
#include <qelui/ui/Monitor.h>

#include <win32/api.h>

#include <cmath>

namespace qelmorrinvesp::controls {

namespace {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
using qelui::ui::MouseEvent;

constexpr int kToolTipWidth = 400;
constexpr int kDeactivated = 2;
constexpr float kNoImageWidth = 20, kNoImageHeight = 15;

} // namespace

UI_PopupWindowWindow::UI_PopupWindowWindow(UI_PopupWindow* owner)
    : OS_PopupWindow(owner->UI_GetDrawSupplier(), nullptr, true, true, true, nullptr, false), mOwner(owner),
      mMouseFilter(qelui::ui::UI_NodeManager::Get(false), this),
      mContainer(new qelui::ui::OS_ScaledView(owner->UI_GetDrawSupplier())) {
    UI_SetNodeID("UI_PopupWindowWindow");
    mContainer->UI_Show(true);
    ChildPushBack(mContainer);
}

UI_PopupWindowWindow::~UI_PopupWindowWindow() { mMouseFilter.Reset(); }

// Walks the tree below the node and subscribes to each control it meets without descending into
// it; other nodes are searched recursively, and a node that is no container ends its branch. The
// node passed in is never subscribed itself.
void UI_PopupWindowWindow::AttachCloseOnChange(qelui::ui::UI_Node& node) {
    auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node);
    if (!container) return;
    // The listeners live in the content's controls, and the owner holds that content too, so one
    // may fire after this window is gone. The weak reference then gives null and nothing happens.
    const qelui::ui::UI_NodeWeakP self(this);
    for (auto child = container->ChildBegin(); child != container->ChildEnd(); ++child) {
        if (auto* control = dynamic_cast<qelui::controls::UI_ControlView*>(child->get())) {
            control->NotifyWhenChanged(std::make_shared<std::function<void(qelui::ui::Message*)>>(
                [self](qelui::ui::Message*) {
                    RunReportingErrors([&self] {
                        auto* window = dynamic_cast<UI_PopupWindowWindow*>(self.get());
                        if (window && window->UI_IsShown()) window->Dismiss();
                    });
                }));
        } else {
            AttachCloseOnChange(**child);
        }
    }
}

// Has to run before the window is shown and activated, while the focus is still where Close should
// return it.
void UI_PopupWindowWindow::SaveFocus() {
    if (!mTakesFocus) mSavedFocus = GetFocus();
}

// The owner is told first, then the window hides, then the focus goes back. A second call cannot
// finish the same change twice, because ClosePopup checks mOpen.
void UI_PopupWindowWindow::Close(bool cancelled) {
    if (mOwner) mOwner->ClosePopup(cancelled);
    OS_PopupWindow::UI_Show(false);
    GiveFocusBack(*this, mSavedFocus);
}

void UI_PopupWindowWindow::Dismiss() { Close(false); }

void UI_PopupWindowWindow::DetachOwner() {
    // Cleared before Close, so that Close skips ClosePopup on a control that is already in its
    // destructor.
    mOwner = nullptr;
    mMouseFilter.Reset();
    if (UI_IsShown()) Close(true);
}

// Returns true only when this event closed the popup. A hidden window, a target inside this
// window, and events that ClosesPopupFromOutside turns down pass through untouched.
bool UI_PopupWindowWindow::UI_DoPreMouseEvent(qelui::ui::UI_Node* target, const MouseEvent& event) {
    if (UI_IsHidden()) return false;
    if (EnclosingWindow<UI_PopupWindowWindow>(target) == this) return false;
    if (!ClosesPopupFromOutside(target, mOwner, event)) return false;
    Dismiss();
    return true;
}

bool UI_PopupWindowWindow::UI_DoMouseEvent(const MouseEvent& event) {
    if (!event.IsAction(MouseEvent::kPress) && !event.IsAction(MouseEvent::kRelease)) return false;
    Dismiss();
    return true;
}

bool UI_PopupWindowWindow::UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) {
    if (IsPlainKeyPress(event)) {
        const bool confirm = IsConfirmKey(event);
        if (confirm || event.CompareShortcut(qelui::ui::kShortcutEscape)) {
            // A keyboard close gives the saved focus back like every other close.
            Close(!confirm);
            return true;
        }
    }
    return OS_PopupWindow::UI_DoKeyboardEvent(target, event);
}

void UI_PopupWindowWindow::UI_ActivationChanged(int state) {
    // The shown check ignores a deactivation that arrives once the window is already hidden.
    if (state == kDeactivated && UI_IsShown()) Dismiss();
}

bool UI_PopupWindowWindow::UI_DispatchEvent(qelui::ui::OS_Event* event) {
    return !IsApplicationActivation(event) && OS_Window::UI_DispatchEvent(event);
}

UI_PopupWindow::UI_PopupWindow(int width, int height) : mWidth(width), mHeight(height) {
    UI_SetNodeID("UI_PopupWindow");
}

UI_PopupWindow::~UI_PopupWindow() {
    if (mWindow) mWindow->DetachOwner();
    mWindow.reset();
}

// Rounds the edges, not the size, so the rectangle meets its neighbours: origin 10.4 with width
// 20.3 gives left 10, right edge 30.7 -> 31 and width 21, where rounding the width alone would
// give 20.
RectT<int> UI_PopupWindow::ButtonRect() const {
    const RectT<float> local = UI_GetLocalRectF(false);
    const PointT<float> origin = UI_LocalToGlobalF({0, 0});
    const int left = RoundToInt(origin.x), top = RoundToInt(origin.y);
    return {left, top, RoundToInt(origin.x + local.width) - left, RoundToInt(origin.y + local.height) - top};
}

// Needs mPopupWindow to be set, since the content is dereferenced here; both callers check that
// first.
void UI_PopupWindow::MakeWindow() {
    mWindow = new UI_PopupWindowWindow(this);
    mWindow->GetViewContainer().ChildPushBack(mPopupWindow);
    mWindow->AttachCloseOnChange(*mPopupWindow);
    mWindow->SetTakesFocus(UI_WantsKeyboardFocus());
}

void UI_PopupWindow::InitPopupWindow(const boost::intrusive_ptr<qelui::ui::UI_Node>& content) {
    mPopupWindow = content;
    if (!mPopupWindow) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_PopupWindow::InitPopupWindow", __FILE__, __LINE__,
                                "mPopupWindow != 0");
        return;
    }
    const RectT<float> c = mPopupWindow->UI_GetLocalRectF(false); // laid out: its lengths fit int
    // Rounded up so that a fractional size is not cut off: 120.2 becomes 121.
    mWidth = RoundUpToInt(c.width);
    mHeight = RoundUpToInt(c.height);
    if (auto* subView = dynamic_cast<UI_VespSubView*>(mPopupWindow.get())) {
        subView->SetDrawBackground(true);
        subView->SetDrawOutline(true);
    }
    if (mWindow) return;
    MakeWindow();
    const RectT<int> g = ButtonRect();
    mWindow->UI_SetGlobalStructureRect({g.left, g.top + g.height, mWidth, mHeight}, false);
}

RectT<float> UI_PopupWindow::GetPreferredSize() const {
    const qelui::glyphon::ImageP image = GetImage();
    const float w = image ? static_cast<float>(image->GetWidth()) : kNoImageWidth;
    const float h = image ? static_cast<float>(image->GetHeight()) : kNoImageHeight;
    // The divider takes precedence over the arrow. Without an image, a divider gives 20 + 20 + 10
    // = 50 by 15 + 6 = 21.
    const float extra = GetDrawDivider() ? 20.0f : ShouldDrawPopupArrow() ? 10.0f : 0.0f;
    return {0, 0, extra + w + 10, h + 6};
}

void UI_PopupWindow::DoPopupMenu() {
    // The toggler is asked last, so it is not consulted for a popup that could not open anyway;
    // ClosePopup answers it with EndPopup.
    if (mOpen || !mPopupWindow || !mToggler.DoPopup()) return;
    mSavedToolTip = UI_GetToolTip();
    UI_SetToolTip(std::wstring(), kToolTipWidth);
    SetControlStateFlags(kStateDown);
    const RectT<float> c = mPopupWindow->UI_GetLocalRectF(false); // laid out: its lengths fit int
    mWidth = RoundUpToInt(c.width);
    mHeight = RoundUpToInt(c.height);
    const RectT<int> g = ButtonRect();
    RectT<int> wr{g.left, g.top + g.height, mWidth, mHeight};
    if (!mWindow) MakeWindow();
    const RectT<int> m = qelui::ui::UI_GetMonitorRect({g.left, g.top});
    if (m.top + m.height < g.top + g.height + wr.height) {
        if (g.top - wr.height > 0) wr.top = g.top - wr.height;
        else wr.height = m.top + m.height - wr.top;
    }
    // Past the monitor's right edge, the popup is aligned with the button's right edge, or
    // narrowed if that does not fit. On a monitor from 0 to 1920 with a button at 1800, 100 wide,
    // a popup of 300 moves to 1900 - 300 = 1600; one of 1950 stays at 1800 and shrinks to 120.
    if (m.left + m.width < wr.left + wr.width) {
        const int x = g.left + g.width - wr.width;
        if (x > m.left) wr.left = x;
        else wr.width = m.left + m.width - wr.left;
    }
    mWindow->UI_SetGlobalStructureRect(wr, false);
    mWindow->GetViewContainer().UI_SetLocalRectF(
        {0, 0, static_cast<float>(wr.width), static_cast<float>(wr.height)});
    // Set before anything is shown, so that a close triggered by showing or activating already
    // ends the interactive change begun here.
    mOpen = true;
    BeginInteractiveChange();
    mWindow->SaveFocus();
    mPopupWindow->UI_Show(true);
    mWindow->UI_Show(true);
    mWindow->UI_Activate();
    if (mWindow->UI_WantsKeyboardFocus()) mPopupWindow->UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
}

void UI_PopupWindow::ClosePopup(bool cancelled) {
    if (mOpen) {
        // Cleared before the notifications, so a nested call from one of them does not end the
        // change again. The saved tooltip is restored only in this branch, as it is valid only
        // after an opening.
        mOpen = false;
        if (cancelled) {
            CancelInteractiveChange();
        } else {
            FinishedUserChange();
            FinishInteractiveChange();
        }
        UI_Invalidate();
        UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
        UI_SetToolTip(mSavedToolTip, kToolTipWidth);
        SetControlStateFlags(0);
    }
    mToggler.EndPopup();
}

} // namespace qelmorrinvesp::controls
