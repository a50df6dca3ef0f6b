// The canvas: a view built from layout text whose root is a view container with a native
// window of its own, hooked so that the window's destruction releases the view.
#pragma once

#include <HastelVespCanvas/HastelWidgetSet.h>

#include <qelmorrinvesp/UI_QELClientWidgetVespAdapter.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>

#include <brantel/extents.hpp>
#include <qelmorrinvesp/Modifiers.h>

#include <qelcore/utility/SharedFunctions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Dialog.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace qelmorrinvesp {

/// The canvas part of a canvas container: its drawing supplier, focus and hit-test flags,
/// the root of its view and the size last applied or solved.
class QELCanvas {
public:
    explicit QELCanvas(qelui::ui::OS_Window& container);
    virtual ~QELCanvas();
    QELCanvas(const QELCanvas&) = delete;
    QELCanvas& operator=(const QELCanvas&) = delete;

    /// Resizes the native window (position and z-order kept) unless the size is the last one.
    virtual void SetSize(std::int32_t width, std::int32_t height);
    /// Takes the supplier over; one held before is destroyed.
    virtual void SetDrawSupplier(qelui::glyphon::SupplierInterface* supplier);
    virtual void Reserved() {}
    virtual qelui::ui::OS_Window* GetContainer() { return &mContainer; }
    virtual qelui::ui::OS_Window* GetViewContainer() { return &mContainer; }
    virtual bool DispatchOSEvent(qelui::ui::OS_Event* event) { return mContainer.UI_DispatchEvent(event); }

    /// Lays the root's view out for the rectangle's size, unless it is the last size. A size
    /// outside the 32-bit range raises Boost's numeric overflow.
    void SolveLayoutForSize(const qelcore::geom::RectT<float>& rect);

    bool GetWantsFocus() const { return mWantsFocus; }
    void SetWantsFocus(bool wants) { mWantsFocus = wants; }
    bool GetHitTest() const { return mHitTest; }
    void SetHitTest(bool hitTest) { mHitTest = hitTest; }
    UI_QELVespRoot* GetRoot() const { return mRoot; }
    void SetRoot(UI_QELVespRoot* root) { mRoot = root; }
    std::pair<std::int32_t, std::int32_t> GetLastSize() const { return mLastSize; }
    const qelui::glyphon::SupplierInterface* GetDrawSupplier() const { return mDrawSupplier.get(); }

protected:
    /// The held supplier, a new one when none is held.
    const qelui::glyphon::SupplierInterface* GetOrMakeDrawSupplier() const;
    /// Action keys go to the key-handler registry; Tab and Shift+Tab move the focus among the
    /// target's siblings and are consumed; anything else goes to the fallback.
    bool HandleKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event,
                             const std::function<bool()>& fallback);
    /// When the toolkit's own focus handling declined: the node the view recorded as focused.
    bool GainRecordedFocus();

private:
    qelui::ui::OS_Window& mContainer;
    qelcore::utility::SharedFunctions<void()> mThemeFunctions;
    bool mWantsFocus = true;
    bool mHitTest = false;
    UI_QELVespRoot* mRoot = nullptr;
    std::pair<std::int32_t, std::int32_t> mLastSize{0, 0};
    mutable std::unique_ptr<qelui::glyphon::SupplierInterface> mDrawSupplier;
};

/// The toolkit's modifier flags as the bits of brantel::modifiers_t.
brantel::modifiers_t TranslateModifiers(unsigned flags);

/// A canvas container on the toolkit container B (OS_ViewContainer, or UI_DialogViewContainer
/// for a "dialog" root). It lives as long as its native window.
template <class B>
class QELContainer : public B, public QELCanvas {
public:
    QELContainer();
    ~QELContainer() override { this->UI_DetachOSWindow(); }

    void UI_Draw(qelui::glyphon::Glyphon* surface) const override {
        this->UI_DispatchDrawFromRoot(qelui::ui::GetColor(kCanvasBackgroundColorID), surface, true);
    }
    const qelui::glyphon::SupplierInterface* UI_GetDrawSupplier() const override { return GetOrMakeDrawSupplier(); }
    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override {
        return HandleKeyboardEvent(target, event, [&] { return B::UI_DoKeyboardEvent(target, event); });
    }
    bool UI_WantsKeyboardFocus() const override { return GetWantsFocus(); }
    bool UI_GainKeyboardFocus(int reason) override { return B::UI_GainKeyboardFocus(reason) || GainRecordedFocus(); }
    void UI_SizeChanged(const qelcore::geom::RectT<float>& rect) override {
        B::UI_SizeChanged(rect);
        SolveLayoutForSize(rect);
    }
};

template <>
inline QELContainer<qelui::ui::OS_ViewContainer>::QELContainer() : qelui::ui::OS_ViewContainer(true), QELCanvas(static_cast<qelui::ui::OS_Window&>(*this)) {}
template <>
inline QELContainer<qelui::ui::UI_DialogViewContainer>::QELContainer()
    : qelui::ui::UI_DialogViewContainer(true, true), QELCanvas(static_cast<qelui::ui::OS_Window&>(*this)) {}

/// The root of a canvas: its container node is the canvas container; showing does nothing.
class PilkQELVespRoot : public UI_QELVespRoot {
public:
    PilkQELVespRoot(const std::string& name, const FactoryToken& token, QELCanvas* canvas);
    void Show() override {}
    boost::intrusive_ptr<qelui::ui::UI_Node> GetContainerNode() override;

private:
    QELCanvas* mQELCanvas;
};

/// The adapter of a canvas layout's root element: it makes the canvas container and the root.
class QELCanvasVespAdapter : public UI_QELClientWidgetVespAdapter {
public:
    QELCanvasVespAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~QELCanvasVespAdapter() override;

    void measure(brantel::extents_t&) override {}
    void place(const brantel::place_data_t& place) override;
    NodeP GetContainer() override;
    UI_QELVespRoot* GetQELVespRoot() override { return mRoot.get(); }
    QELCanvas* GetCanvas() const { return mQELCanvas; }

private:
    QELCanvas* mQELCanvas = nullptr;
    std::unique_ptr<PilkQELVespRoot> mRoot;
};

/// The client-widget adapter factory of a canvas: the root element gets a QELCanvasVespAdapter
/// (its keyword and parameters written out), every other element goes to the widget table.
UI_QELClientWidgetVespAdapter* CreateCanvasRootAdapter(brantel::name_t* rootKind, brantel::dictionary_t* rootParameters,
                                                        const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

/// The name of the property under which a canvas window carries its hook.
inline constexpr char kCanvasPropertyName[] = "qelmorrinvesp.canvas.message_handler";

LRESULT CALLBACK CanvasWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Hooks the root's window; releasing the view deletes the hook.
void InstallCanvasMessageHandler(UI_QELVespRoot* root);
LRESULT QELCanvasMessageHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous,
                                UI_QELVespRoot* root);

/// Builds a canvas from layout text. On success the canvas window is written to `window` and
/// the view lives until that window is destroyed; on any failure nothing is left behind (view
/// released, window destroyed) and the error passes on.
void HastelVespCanvasCreate(const char* text, std::uint32_t size, std::shared_ptr<brantel::sheet_t> modelSheet,
                            const brantel::dictionary_t& parameters, pilk::button_notifier_t notifier,
                            void* notifierData, brantel::pilk_canvas::resource_provider_t provider, void* providerData,
                            HWND* window, brantel::sheet_t** layoutSheet, brantel::name_t* rootKind,
                            brantel::dictionary_t* rootParameters, qelui::ui::UI_Node** container);

} // namespace qelmorrinvesp
