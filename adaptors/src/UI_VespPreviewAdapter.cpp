/*
 * Puts a UI_Preview control into a layout and links it to cells in both directions. The
 * constructor reads size and colour settings, obtains the control and adds it to the parent;
 * BindAdapterCells works on the finished adapter and attaches the "bind_view" cell before the
 * "bind_controller" one. Incoming values reach the control through display, while PublishState
 * sends the control's state the other way as one dictionary, through the setter that monitor
 * stored. Until there is a setter, nothing is published.
 */
#include <qelmorrinvesp/adaptors/UI_VespPreviewAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>
#include <qelcore/string/Conversions.h>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_Preview;

// Shared by every preview: consecutive publications differ in "__toggle__".
bool gToggle = false;

} // namespace

UI_VespPreviewAdapter::UI_VespPreviewAdapter(const name_t& keyword, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Each member is passed as its own fallback, so a key the layout leaves out keeps the value
    // the member already had.
    mWidth = skeleton::ReadParameter(parameters, "width", mWidth);
    mHeight = skeleton::ReadParameter(parameters, "height", mHeight);
    mColorManaged = skeleton::ReadParameter(parameters, "color_managed", mColorManaged);
    mPreview = skeleton::ObtainControl<UI_Preview>(keyword, parameters, parent, token,
                                                   "qelmorrinvesp::UI_VespPreviewAdapter::UI_VespPreviewAdapter",
                                                   "mPreview");
    mWidget = mPreview;
    // A first frame at the origin, {0, 0, 200, 100} for a width of 200 and a height of 100;
    // place() replaces it.
    mPreview->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyNodeID(*this, *mPreview);
    mPreview->UI_Show(true);
    skeleton::ApplyToolTipAndHover(*this, *mPreview);
    AddToParent(parent, mPreview, token);
    skeleton::RegisterControl(*this, token, mPreview);
    skeleton::ApplyScale(*this, *mPreview);
}

UI_VespPreviewAdapter::~UI_VespPreviewAdapter() {
    mPreview.reset();
    mSetter = nullptr;
}

void UI_VespPreviewAdapter::display(const any_regular_t& value) {
    // With colour management off the value is reported and dropped, and the control keeps what it
    // showed before.
    if (!mColorManaged)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespPreviewAdapter::display", __FILE__, __LINE__, "false",
                                       "Color management must be on.");
    mPreview->SetValue(value);
}

void UI_VespPreviewAdapter::monitor(const std::function<void(const any_regular_t&)>& setter) {
    // Stored before the handler is registered, so a message that follows at once already finds the
    // setter. A second call replaces the first setter.
    mSetter = setter;
    mPreview->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespPreviewAdapter::ChangeNotifier, this));
}

void UI_VespPreviewAdapter::PublishState() {
    // The write at the end can lead back here through the cell. Such a nested call returns at once
    // and its state is not queued.
    if (!mSetter || mPublishing) return;
    mPublishing = true;
    // The flag is cleared on every way out: a failing write must not silence the preview.
    struct Clear {
        // A reference, so that the destructor clears the adapter's own flag and not a copy of it.
        bool& flag;
        ~Clear() { flag = false; }
    } clear{mPublishing};
    const controls::PreviewState& state = mPreview->GetPreviewState();
    dictionary_t published;
    // The casts make the number a double whatever the type of the state's field, so readers of the
    // dictionary have one number type to expect.
    published[static_name_t("width")] = any_regular_t(static_cast<double>(state.width));
    published[static_name_t("height")] = any_regular_t(static_cast<double>(state.height));
    published[static_name_t("delta_x")] = any_regular_t(static_cast<double>(state.delta_x));
    published[static_name_t("delta_y")] = any_regular_t(static_cast<double>(state.delta_y));
    published[static_name_t("dragging")] = any_regular_t(state.dragging);
    published[static_name_t("zoom")] = any_regular_t(state.zoom);
    published[static_name_t("identifier")] = any_regular_t(brantel::string_t(state.identifier));
    // The function's address travels as a plain pointer, so a reader has to cast it back to the
    // exact type of async_blit before calling it.
    published[static_name_t("blit_callback_void")] =
        any_regular_t(reinterpret_cast<void*>(&controls::async_blit));
    published[static_name_t("modifier_set")] = any_regular_t(static_cast<double>(state.modifiers));
    published[static_name_t("__toggle__")] = any_regular_t(gToggle);
    // Flipped before the write, so the next publication carries the other value even when this
    // write throws.
    gToggle = !gToggle;
    mSetter(any_regular_t(published));
}

void UI_VespPreviewAdapter::measure(brantel::extents_t& extents) {
    qelui::ui::LayoutExtents measured = Create(extents);
    // From the element's minimum size, not the last placed one: a preview may shrink again.
    UI_Preview::Measure(measured, static_cast<float>(mWidth), static_cast<float>(mHeight));
    const brantel::extents_t converted = Convert(measured);
    extents.horizontal() = converted.horizontal();
    extents.vertical() = converted.vertical();
}

void UI_VespPreviewAdapter::place(const brantel::place_data_t& place) {
    mPreview->UI_SetLocalRectF(GetTransformedRect(mPreview, place, false));
}

// This specialisation and the one below must stay above CreatePreviewAdapter: C++ wants an
// explicit specialisation declared before the first use that would instantiate the template.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespPreviewAdapter> = {.bind = nullptr, .reads_reverse = false,
                                                                    .common_init = false};

// "bind" is not read: the view side first, then the controller side.
template <>
void BindAdapterCells(UI_VespPreviewAdapter& adapter, const dictionary_t& parameters, const FactoryToken& token) {
    attach_view_from_parameter(adapter, parameters, token, static_name_t("bind_view"));
    // An empty name means that no controller is wanted: none is attached, and the preview then
    // just shows its view cell.
    const name_t controller = implementation::cell_of_key(parameters, static_name_t("bind_controller"));
    if (!controller.empty()) attach_controller(adapter, controller, BindingSheet(token, controller), token, parameters);
}

WidgetNode CreatePreviewAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    return CreateAdapter<UI_VespPreviewAdapter>(keyword, parameters, parent, token,
                                                MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
