/*
 * Shows a content view in a popup window below a button, closes it again, and paints the button's
 * arrow. Open marks the button as down and calls ShowPopupWindow; a press outside, Escape,
 * deactivation, hiding and the end of the button all lead to ClosePopupWindow, which tells the
 * button through OnPopupClosed and gives the focus back. The button holds a counted reference to
 * the window, while the window has only a plain pointer back, which DetachOwner must clear before
 * the button is gone. The flags mOpen, mShowing and mClosing keep these calls from disturbing each
 * other.
 */
#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelui/controls/UI_ColorChangeMap.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Node.h>

#include <win32/api.h>

#include <cmath>
#include <iterator>

namespace qelmorrinvesp::controls {

namespace {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
using qelui::ui::MouseEvent;

constexpr int kToolTipWidth = 400;
constexpr int kDeactivated = 2;
constexpr int kBorderColor = 19;
constexpr int kFaceColor = 277;

// Holds the content inside the popup and paints the background under it: a one-pixel
// border around the face.
class UI_BkgDrawer : public qelui::ui::UI_SubView {
public:
    ~UI_BkgDrawer() override = default;
    void UI_Draw(qelui::glyphon::Glyphon* surface) const override {
        if (!surface) return;
        surface->Save();
        const RectT<float> r = UI_GetLocalRectF(false);
        surface->FillRect({0, 0, r.width, r.height},
                          qelui::ui::GetColor(qelui::controls::UI_GetColorFromChangeMap(this, kBorderColor)));
        // Painted over the first fill and inset by one on each side: a 100 by 50 background gets a
        // 98 by 48 face at (1, 1), and what remains visible of the first fill is the border.
        surface->FillRect({1, 1, r.width - 2, r.height - 2},
                          qelui::ui::GetColor(qelui::controls::UI_GetColorFromChangeMap(this, kFaceColor)));
        surface->Restore();
        UI_Node::UI_Draw(surface);
    }
};

} // namespace

// Saturated at the ends of int, NaN as 0: a popup scaled from a layout number may be placed anywhere.
int RoundToInt(float value) { return TruncateToInt(std::floor(value + 0.5f)); }

// The owner must not be null here, since its draw supplier is read at once; mOwner becomes null
// only later, in DetachOwner.
UI_FlyoutSubViewWindow::UI_FlyoutSubViewWindow(UI_FlyoutSubView* owner)
    : OS_PopupWindow(owner->UI_GetDrawSupplier(), nullptr, true, true, true, nullptr, false), mOwner(owner),
      mMouseFilter(qelui::ui::UI_NodeManager::Get(false), this) {
    UI_SetNodeID("UI_FlyoutSubViewWindow");
}

UI_FlyoutSubViewWindow::~UI_FlyoutSubViewWindow() { mMouseFilter.Reset(); }

void UI_FlyoutSubViewWindow::Reroot(const boost::intrusive_ptr<qelui::ui::UI_Node>& content) {
    if (!content) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_FlyoutSubViewWindow::Reroot", __FILE__, __LINE__, "root");
        return;
    }
    const RectT<float> r = content->UI_GetLocalRectF(false);
    boost::intrusive_ptr<UI_BkgDrawer> background(new UI_BkgDrawer());
    background->ChildPushBack(content);
    // The background takes over the content's rectangle, because ShowPopupWindow sizes the window
    // by its first child, which is this background and not the content itself.
    background->UI_SetLocalRectF(r);
    background->UI_Show(true);
    ChildPushBack(background);
    content->UI_Show(true);
}

void UI_FlyoutSubViewWindow::ShowPopupWindow() {
    if (!mOwner) return;
    // The focus window is remembered only for a popup that does not want the focus itself.
    // Otherwise the saved handle stays as it was, and if that is null GiveFocusBack does nothing.
    if (!mWantsFocus) mSavedFocusWindow = GetFocus();
    const bool wasShowing = mShowing;
    // While this is set, UI_ActivationChanged ignores deactivation, so activation changes during
    // showing cannot close the popup again. The guard below puts the old value back on each way
    // out, the early return included.
    mShowing = true;
    struct restore_t {
        bool& flag;
        bool value;
        ~restore_t() { flag = value; }
    } restore{mShowing, wasShowing};

    const boost::intrusive_ptr<qelui::ui::UI_Node> first = ChildSize() != 0 ? ChildGet(0) : nullptr;
    if (!first) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_FlyoutSubViewWindow::ShowPopupWindow", __FILE__,
                                __LINE__, "firstChild");
        return;
    }
    const RectT<float> o = mOwner->UI_GetLocalRectF(false);
    const PointT<float> g = mOwner->UI_LocalToGlobalF({0, 0});
    const RectT<float> c = first->UI_GetLocalRectF(false);
    const int w = RoundToInt(c.width);
    const int h = RoundToInt(c.height);
    const PointT<int> p{RoundToInt(g.x), RoundToInt(g.y)};
    // Centres the popup under the owner, with its top at the owner's bottom edge. For an owner 19
    // wide and content 100 wide the offset is (19 - 100) / 2 = -40.5, cut to -40, so the popup
    // starts 40 to the left of the owner. The additions saturate, so extreme positions cannot
    // overflow.
    UI_SetGlobalStructureRect({SaturatingAdd(p.x, TruncateToInt((o.width - c.width) * 0.5f)),
                               SaturatingAdd(p.y, TruncateToInt(o.height)), w, h},
                              false);
    first->UI_Show(true);
    OS_PopupWindow::UI_Show(true);
    UI_Activate();
    if (mWantsFocus) first->UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
}

// A press or a wheel turn closes the popup wherever it lands outside, the owner included. A
// release over the owner does not: the press that opened the popup is normally released there, and
// would close it at once.
bool ClosesPopupFromOutside(const qelui::ui::UI_Node* target, const qelui::ui::UI_Node* owner, const MouseEvent& event) {
    const bool onOwner = target && owner && target == owner;
    return event.IsAction(MouseEvent::kPress) || event.IsAction(MouseEvent::kWheel) ||
           (event.IsAction(MouseEvent::kRelease) && !onOwner);
}

bool IsApplicationActivation(qelui::ui::OS_Event* event) {
    const auto* message = dynamic_cast<const qelui::ui::OS_MessageEvent*>(event);
    return message && message->GetMessage() == WM_ACTIVATEAPP;
}

// Repeats are left out so that holding the key down does not trigger the action again and again.
bool IsPlainKeyPress(const qelui::ui::KeyboardEvent& event) {
    return event.IsActionKeyDown() && !event.IsRepeat() && event.GetModKey() == 0;
}

bool IsConfirmKey(const qelui::ui::KeyboardEvent& event) {
    return event.CompareShortcut(qelui::ui::kShortcutReturn) || event.CompareShortcut(qelui::ui::kShortcutEnter);
}

void GiveFocusBack(qelui::ui::OS_Window& popup, HWND& saved) {
    if (!saved) return;
    const HWND window = saved;
    // Cleared through the reference before the focus moves, so a nested call finds nothing saved
    // and the focus is given back only once.
    saved = nullptr;
    PostMessageW(window, WM_SETFOCUS, 0, 0);
    popup.UI_OSKillFocus(window);
    SetFocus(window);
}

// Hiding the window and moving the focus can lead back here through UI_Show or
// UI_ActivationChanged; mClosing makes those calls return at once.
void UI_FlyoutSubViewWindow::ClosePopupWindow() {
    if (mClosing) return;
    // OnPopupClosed may drop the last reference, so one is held until the end. With a use count of
    // zero nobody holds a reference, and taking one would delete the window on release. It is
    // declared before the guard below, so the guard clears the flag while the window still exists.
    const boost::intrusive_ptr<UI_FlyoutSubViewWindow> keep(GetUseCount() > 0 ? this : nullptr);
    mClosing = true;
    struct clear_t {
        bool& flag;
        ~clear_t() { flag = false; }
    } clear{mClosing};
    if (mOwner) mOwner->OnPopupClosed();
    OS_PopupWindow::UI_Show(false);
    GiveFocusBack(*this, mSavedFocusWindow);
}

void UI_FlyoutSubViewWindow::DetachOwner() {
    // Cleared before closing, so that ClosePopupWindow does not call back into a button that is
    // being destroyed.
    mOwner = nullptr;
    mMouseFilter.Reset();
    if (UI_IsShown()) ClosePopupWindow();
}

void UI_FlyoutSubViewWindow::UI_Show(bool show) {
    // Whoever hides an open popup closes it: the owner and the focus must hear of it.
    if (!show && UI_IsShown() && !mClosing) {
        ClosePopupWindow();
        return;
    }
    // ClosePopupWindow hides the window through the base class, not through this override, so the
    // two do not call each other in a loop.
    OS_PopupWindow::UI_Show(show);
}

bool UI_FlyoutSubViewWindow::UI_DoPreMouseEvent(qelui::ui::UI_Node* target, const MouseEvent& event) {
    if (UI_IsHidden()) return false;
    // Events inside the popup are let through untouched; only those aimed elsewhere are tested for
    // closing it.
    if (EnclosingWindow<UI_FlyoutSubViewWindow>(target) == this) return false;
    if (!ClosesPopupFromOutside(target, mOwner, event)) return false;
    ClosePopupWindow();
    return true;
}

void UI_FlyoutSubViewWindow::UI_ActivationChanged(int state) {
    if (!mShowing && state == kDeactivated) ClosePopupWindow();
}

bool UI_FlyoutSubViewWindow::UI_DispatchEvent(qelui::ui::OS_Event* event) {
    // An application activation message stops here with false and does not reach the base class;
    // other events take the usual path.
    return !IsApplicationActivation(event) && OS_Window::UI_DispatchEvent(event);
}

bool UI_FlyoutSubViewWindow::UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) {
    if (event.IsActionKeyDown() && event.GetOSCode() == qelui::ui::kKeyEscape && UI_IsShown()) {
        ClosePopupWindow();
        return true;
    }
    return OS_PopupWindow::UI_DoKeyboardEvent(target, event);
}

namespace {

// The arrow's colours by the first state flag set, tested in this order (none of them: the
// last row).
struct arrow_colors_t {
    // A single bit, or 0 for the row that matches whatever is left.
    unsigned flag;
    int tip, top, shadow;
};
const arrow_colors_t kArrowColors[] = {
    {4u, 68, 72, 76}, // disabled
    {1u, 67, 71, 75}, // down
    {2u, 66, 70, 74}, // rollover
    {0u, 65, 69, 73}, // normal
};

// The order of the rows decides when several flags are set: 3, down and rollover together, gives
// the down row, and 0 gives the normal one.
const arrow_colors_t& ArrowColorsOf(unsigned stateFlags) {
    for (const arrow_colors_t& row : kArrowColors)
        if (row.flag == 0 || (stateFlags & row.flag)) return row;
    return kArrowColors[std::size(kArrowColors) - 1];
}

} // namespace

qelui::glyphon::ColorRGBA FlyoutSubViewFace::Color(int colorId) const {
    return qelui::ui::GetColor(qelui::controls::UI_GetColorFromChangeMap(mControl, colorId));
}

// Centres an arrow 7 wide and 5 high in the face and rounds to whole pixels to keep its edges
// sharp. In a 19 by 20 face at the origin, x is (19 - 7) / 2 = 6 and y is (20 - 5) / 2 = 7.5,
// rounded to 8.
qelcore::geom::PointT<float> FlyoutSubViewFace::ArrowOrigin(const RectT<float>& face) {
    return {static_cast<float>(RoundToInt((face.width - 7) * 0.5f + face.left)),
            static_cast<float>(RoundToInt((face.height - 5) * 0.5f + face.top))};
}

qelui::glyphon::LinearShader FlyoutSubViewFace::ArrowGradient(unsigned stateFlags, const RectT<float>& face) const {
    const PointT<float> a = ArrowOrigin(face);
    const arrow_colors_t& colors = ArrowColorsOf(stateFlags);
    return {{a.x + 3.5f, a.y + 5}, {a.x + 3.5f, a.y}, Color(colors.tip), Color(colors.top)};
}

void FlyoutSubViewFace::Draw(unsigned stateFlags, const RectT<float>& face, qelui::glyphon::Glyphon& surface) const {
    surface.Save();
    // How far the shadow is shifted on both axes: two pixels down and right for icon type 1,
    // otherwise one pixel up and left.
    const float d = qelui::ui::GetIconType() == 1 ? 2.0f : -1.0f;
    const PointT<float> a = ArrowOrigin(face);
    const auto triangle = [&](float offset) {
        qelui::glyphon::PathP path = qelui::glyphon::PathP::New(surface.GetSupplier());
        path->MoveTo({a.x + offset, a.y + offset});
        path->LineTo({a.x + 7 + offset, a.y + offset});
        path->LineTo({a.x + 3.5f + offset, a.y + 5 + offset});
        path->LineTo({a.x + offset, a.y + offset});
        return path;
    };
    const qelui::glyphon::PathP arrow = triangle(0);
    const qelui::glyphon::PathP shadow = triangle(d);
    // The shadow first, then the arrow shaded from its tip to its top edge.
    if (shadow) surface.FillPath(*shadow, {Color(ArrowColorsOf(stateFlags).shadow)});
    if (arrow) surface.FillPath(*arrow, ArrowGradient(stateFlags, face));
    surface.Restore();
}

UI_FlyoutSubView::UI_FlyoutSubView() {
    UI_SetLocalRectF({0, 0, 19, 20});
    SetWantsKeyboardFocus(true);
}

UI_FlyoutSubView::~UI_FlyoutSubView() {
    // The window may outlive this button (someone else may hold it): it must never reach
    // back into it, nor keep filtering for it.
    if (mWindow) mWindow->DetachOwner();
    mWindow.reset();
}

void UI_FlyoutSubView::SetFlag(bool standalone) {
    if (standalone == mStandalone) return;
    mStandalone = standalone;
    UI_Invalidate();
}

void UI_FlyoutSubView::SetContentView(const boost::intrusive_ptr<qelui::ui::UI_Node>& content) {
    if (!mWindow) {
        mWindow = new UI_FlyoutSubViewWindow(this);
        // Passed on only when the window is created, at the first content view; later calls reuse
        // that window with the setting it has.
        mWindow->SetWantsFocus(UI_WantsKeyboardFocus());
    }
    mWindow->Reroot(content);
}

bool UI_FlyoutSubView::UI_DoMouseEvent(const MouseEvent& event) {
    SendHover(event.GetAction());
    if (!mWindow) return true;
    // A press while the popup is open does not open it a second time; it is reported as not
    // handled.
    if (!event.IsAction(MouseEvent::kPress) || mOpen) return false;
    Open();
    return true;
}

void UI_FlyoutSubView::Clicked(unsigned) {
    if (mWindow && !mOpen) Open();
}

bool UI_FlyoutSubView::UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) {
    if (mWindow && IsPlainKeyPress(event) && IsConfirmKey(event)) {
        Clicked(0);
        return true;
    }
    return UI_Button::UI_DoKeyboardEvent(target, event);
}

// The open state is set before the window is shown, so if the popup closes during showing,
// OnPopupClosed finds mOpen set and undoes all of this.
void UI_FlyoutSubView::Open() {
    mOpen = true;
    SetControlStateFlags(kStateDown);
    mSavedToolTip = UI_GetToolTip();
    // The tooltip is blanked while the popup is open; OnPopupClosed restores the saved text.
    UI_SetToolTip(std::wstring(), kToolTipWidth);
    // A reference of its own keeps the window alive through ShowPopupWindow, even if the button
    // lets go of it meanwhile.
    const boost::intrusive_ptr<UI_FlyoutSubViewWindow> window = mWindow;
    RunReportingErrors([&window] { window->ShowPopupWindow(); });
}

void UI_FlyoutSubView::OnPopupClosed() {
    if (!mOpen) return;
    // Cleared first, so that a second close notice caused by the focus change below returns at the
    // test above.
    mOpen = false;
    UI_Invalidate();
    UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
    UI_SetToolTip(mSavedToolTip, kToolTipWidth);
    SetControlStateFlags(0);
}

void UI_FlyoutSubView::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    if (!surface) return;
    // The face is a local that the parameters only point to, so it has to outlive the Draw call
    // below.
    const FlyoutSubViewFace face(this);
    qelui::controls::DrawButtonParameters parameters(*this);
    parameters.SetDrawButtonFace(&face);
    parameters.SetSemiRounded(!mStandalone);
    UI_Button::Draw(parameters, surface);
    UI_Node::UI_Draw(surface);
}

} // namespace qelmorrinvesp::controls
