// The canvas containers, the canvas root and its adapter, and the hook on the canvas window.
#include <HastelVespCanvas/QELCanvas.h>

#include <brantel/message_handler.hpp>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/assemblage.hpp>

#include <qelui/utility/WindowCoordinates.h>

#include <boost/numeric/conversion/converter_policies.hpp>

#include <cmath>

namespace qelmorrinvesp {

namespace {

// Cuts toward zero, so 12.9 gives 12 and -3.7 gives -3. The tests are negated so that NaN, which
// fails both comparisons, throws at the first one instead of reaching the cast, where the result
// would be undefined. Both bounds are exclusive: -2147483648 itself throws too.
std::int32_t ToInt32(float value) {
    if (!(value > -2147483648.0f)) throw boost::numeric::negative_overflow();
    if (!(value < 2147483648.0f)) throw boost::numeric::positive_overflow();
    return static_cast<std::int32_t>(std::trunc(value)); // within int32: checked above
}

// Null when the root has no container or its container is no canvas. The result is a bare pointer
// whose reference is dropped on return, so it is good only while something else holds the
// container.
QELCanvas* CanvasOf(UI_QELVespRoot& root) {
    const boost::intrusive_ptr<qelui::ui::UI_Node> container = root.GetContainerNode();
    return dynamic_cast<QELCanvas*>(container.get());
}

} // namespace

// Maps bit by bit, so 0x0A gives shift and caps lock. Bits not listed here are dropped.
brantel::modifiers_t TranslateModifiers(unsigned flags) {
    brantel::modifiers_t out = brantel::modifiers_none;
    if (flags & 0x02) out |= brantel::modifiers_shift;
    if (flags & 0x01) out |= brantel::modifiers_control;
    if (flags & 0x10) out |= brantel::modifiers_option;
    if (flags & 0x04) out |= brantel::modifiers_command;
    if (flags & 0x08) out |= brantel::modifiers_caps_lock;
    return out;
}

QELCanvas::QELCanvas(qelui::ui::OS_Window& container) : mContainer(container) {
    qelui::ui::OS_Window* window = &container;
    auto repaint = std::make_shared<std::function<void()>>([window] { window->UI_Invalidate(); });
    mThemeFunctions.Add(repaint);
    qelui::ui::InstallThemeChangedFunction(repaint);
}

QELCanvas::~QELCanvas() = default;

void QELCanvas::SetSize(std::int32_t width, std::int32_t height) {
    if (mLastSize == std::make_pair(width, height)) return;
    // Recorded before the resize, since SetWindowPos sends its size messages before it returns.
    // Should they lead to SolveLayoutForSize with the same pair, that method finds nothing new and
    // does not evaluate the layout again.
    mLastSize = {width, height};
    SetWindowPos(mContainer.GetPlatformWindow(false), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QELCanvas::SetDrawSupplier(qelui::glyphon::SupplierInterface* supplier) {
    // The test keeps the held supplier from being reset onto itself. Null drops it, and the next
    // GetOrMakeDrawSupplier makes a new one.
    if (supplier != mDrawSupplier.get()) mDrawSupplier.reset(supplier);
}

const qelui::glyphon::SupplierInterface* QELCanvas::GetOrMakeDrawSupplier() const {
    if (!mDrawSupplier) mDrawSupplier = qelui::glyphon::NewOSSupplier();
    return mDrawSupplier.get();
}

// Here the size is given and the layout follows, the reverse of SetSize. Both sides are converted
// before mLastSize changes, so a side out of range throws and leaves the recorded size as it was.
// 300.6 by 200.2 counts as 300 by 200, so a change within the same whole numbers solves nothing.
void QELCanvas::SolveLayoutForSize(const qelcore::geom::RectT<float>& rect) {
    const std::int32_t width = ToInt32(rect.width);
    const std::int32_t height = ToInt32(rect.height);
    if (mLastSize == std::make_pair(width, height)) return;
    mLastSize = {width, height};
    if (mRoot) mRoot->GetVespViewHolder().GetVespEngine().evaluate(brantel::vesp_t::evaluate_nested, width, height);
}

bool QELCanvas::HandleKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event,
                                    const std::function<bool()>& fallback) {
    if (event.IsActionKeyDown() || event.IsActionKeyUp()) {
        // The toolkit's key code, an integer already (no outside number), as the registry's short.
        brantel::keyboard_t::get().dispatch(static_cast<short>(event.GetOSCode()), event.IsActionKeyDown(),
                                            TranslateModifiers(event.GetModKey()),
                                            brantel::any_regular_t(static_cast<qelui::ui::UI_Node*>(&mContainer)));
    }
    if (event.IsActionKeyDown()) {
        // Caps lock is masked out so that it does not change what Tab does: 0x0A becomes 0x02,
        // which moves the focus back, and 0x08 becomes 0, which moves it forward. With another
        // modifier, such as 0x01, Tab goes to the fallback.
        const unsigned flags = event.GetModKey() & ~0x08u;
        if (event.CompareShortcut(qelui::ui::kShortcutTab) && (flags == 0 || flags == 0x02)) {
            if (target)
                if (qelui::ui::UI_Container* parent = target->UI_GetParentContainer())
                    parent->UI_AdvanceFocus(parent->ChildIndex(target), flags == 0);
            // Tab counts as handled even when there is no target or parent to move within.
            return true;
        }
    }
    return fallback();
}

bool QELCanvas::GainRecordedFocus() {
    if (!mRoot) return false;
    const boost::intrusive_ptr<qelui::ui::UI_Node> focused = mRoot->GetVespViewHolder().GetFocusedNode();
    // A node that already has the focus gives false as well, so true means that this call moved
    // it.
    if (focused && focused->UI_WantsKeyboardFocus() && !focused->UI_HasKeyboardFocus())
        return focused->UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
    return false;
}

PilkQELVespRoot::PilkQELVespRoot(const std::string& name, const FactoryToken& token, QELCanvas* canvas)
    : UI_QELVespRoot(name, token), mQELCanvas(canvas) {}

boost::intrusive_ptr<qelui::ui::UI_Node> PilkQELVespRoot::GetContainerNode() {
    return boost::intrusive_ptr<qelui::ui::UI_Node>(mQELCanvas ? mQELCanvas->GetViewContainer() : nullptr);
}

QELCanvasVespAdapter::QELCanvasVespAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                           const WidgetNode& parent, const FactoryToken& token)
    : UI_QELClientWidgetVespAdapter(parameters, parent, token) {
    std::wstring title = GetName();
    LocalizeString(title);
    // This and mQELCanvas come to point at one object, seen here as a window for its title and
    // there as a canvas.
    qelui::ui::OS_Window* container = nullptr;
    if (std::string(keyword.c_str()) == "dialog") {
        auto* dialog = new QELContainer<qelui::ui::UI_DialogViewContainer>();  // held by its native window
        mQELCanvas = dialog;
        container = dialog;
    } else {
        auto* view = new QELContainer<qelui::ui::OS_ViewContainer>();
        mQELCanvas = view;
        container = view;
    }
    container->UI_SetTitle(title);
    mQELCanvas->SetDrawSupplier(const_cast<qelui::glyphon::SupplierInterface*>(GetDrawSupplier()));
    mQELCanvas->SetWantsFocus(mWantsFocus);
    mRoot = std::make_unique<PilkQELVespRoot>(keyword.c_str(), token, mQELCanvas);
    // Canvas and root now point at each other. mRoot owns the root and the canvas holds only a
    // bare pointer, which the destructor must therefore clear.
    mQELCanvas->SetRoot(mRoot.get());
}

QELCanvasVespAdapter::~QELCanvasVespAdapter() {
    // Runs before mRoot is destroyed, so the canvas is not left with a dangling root. A canvas
    // that has since been given another root keeps it.
    if (mQELCanvas && mQELCanvas->GetRoot() == mRoot.get()) mQELCanvas->SetRoot(nullptr);
}

void QELCanvasVespAdapter::place(const brantel::place_data_t& place) {
    if (mQELCanvas) mQELCanvas->SetSize(place.horizontal().length_m, place.vertical().length_m);
}

UI_VespNodeAdapterBase::NodeP QELCanvasVespAdapter::GetContainer() {
    return mRoot ? mRoot->GetContainerNode() : NodeP();
}

UI_QELClientWidgetVespAdapter* CreateCanvasRootAdapter(brantel::name_t* rootKind, brantel::dictionary_t* rootParameters,
                                                        const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token) {
    // A view holder takes one root: a further request gets null, with rootKind and rootParameters
    // left untouched.
    if (token.mViewHolder.GetQELVespRoot()) return nullptr;
    *rootKind = keyword;
    *rootParameters = parameters;
    return new QELCanvasVespAdapter(keyword, parameters, parent, token);
}

// Windows calls a plain function with no object, so the handler is found through a window
// property; the name must be the one given to install.
LRESULT CALLBACK CanvasWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return brantel::message_handler_t::window_proc(window, message, wParam, lParam, kCanvasPropertyName);
}

void InstallCanvasMessageHandler(UI_QELVespRoot* root) {
    auto handler = std::make_unique<brantel::message_handler_t>(
        [root](HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous) {
            return QELCanvasMessageHandler(window, message, wParam, lParam, previous, root);
        });
    QELCanvas* canvas = CanvasOf(*root);
    if (!canvas) return;
    handler->install(canvas->GetContainer()->GetPlatformWindow(false), kCanvasPropertyName, &CanvasWindowProc);
    // Ownership passes to the assemblage only after install has succeeded. Until then the
    // unique_ptr frees the handler, on the early return as well as when install throws. The
    // handler's function holds a bare root pointer, so it must not run after the root is gone.
    brantel::assemblage_cleanup_ptr(root->GetVespViewHolder().GetAssemblage(), handler.release());
}

LRESULT QELCanvasMessageHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous,
                                UI_QELVespRoot* root) {
    if (!root) {
        detail::ReportAssertion("QELCanvasMessageHandler", __FILE__, __LINE__, "0 != inQELVesp");
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY: {
        // Releasing the view deletes this hook and the root: nothing of them is used after it.
        const pilk::layout_cleanup_proc cleanup = GetLayoutCleanupProc();
        UI_Vesp::Release(root);
        // The cleanup and previous pointers are local copies, so both can still be called once the
        // root is gone, and the old procedure still sees the message.
        if (cleanup) cleanup(window);
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    case WM_NCHITTEST: {
        QELCanvas* canvas = CanvasOf(*root);
        if (!canvas || !canvas->GetHitTest()) break;
        // The message carries screen coordinates, read as signed 16-bit values because a monitor
        // left of or above the main one gives negatives: 0xFFF0 is -16, not 65520.
        qelcore::geom::PointT<int> point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        qelui::utility::GlobalToLocal(window, point);
        const qelui::ui::UI_Container::Hit hit = canvas->GetViewContainer()->GetChildHit(
            true, false, {static_cast<float>(point.x), static_cast<float>(point.y)});
        // HTTRANSPARENT lets a window of the same thread beneath this one take the mouse, so
        // points that hit no child, or a disabled one, fall through the canvas.
        if (!hit.found) return HTTRANSPARENT;
        if (!hit.node) return HTNOWHERE;
        return hit.node->UI_IsEnabled() ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: {
        QELCanvas* canvas = CanvasOf(*root);
        if (!canvas) break;
        qelui::ui::OS_Event event(window, message, wParam, lParam);
        // False ends the message here; true sends it on, first to the parent and then to the
        // previous procedure.
        if (!canvas->DispatchOSEvent(&event)) return 0;
        if (const HWND parent = GetParent(window)) {
            // The parent needs the point in its own coordinates: with this window's client area at
            // (10, 20) in the parent's, a click at (5, 5) is sent as (15, 25).
            qelcore::geom::PointT<int> point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            qelui::utility::LocalToGlobal(window, point);
            qelui::utility::GlobalToLocal(parent, point);
            SendMessageW(parent, message, wParam, MAKELPARAM(point.x, point.y));
        }
        break;
    }
    default:
        break;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

} // namespace qelmorrinvesp
