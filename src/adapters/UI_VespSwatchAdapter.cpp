// "swatch": a colour cell in the toolkit's colour swatch.

#include <qelmorrinvesp/UI_VespSwatchAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/assemblage.hpp>
#include <brantel/poly.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_Swatch;

// Shows a colour in a swatch control and carries changes made there back to the bound value.
// display converts a value into a colour for the control; ChangeNotifier goes the other way,
// updating mValue first and then calling mSetter and the action handler. Both directions share
// mValue, which lets display ignore a value it already shows. The swatch is enabled only while its
// cell is enabled and the cell's invariant holds, and its border state is either fixed by a
// parameter or follows a cell.
const static_name_t key_r("r"), key_g("g"), key_b("b");
const static_name_t key_border("border");
const static_name_t border_normal("border_normal"), border_highlighted("border_highlighted");

constexpr int kSwatchSide = 21;
constexpr int kSwatchCursor = 17;

// The colour shown when no "value" is given. The components are stored as doubles because
// components_of casts them to double.
any_regular_t white() {
    dictionary_t colour;
    colour.insert({key_r, any_regular_t(1.0)});
    colour.insert({key_g, any_regular_t(1.0)});
    colour.insert({key_b, any_regular_t(1.0)});
    return any_regular_t(colour);
}

// The colour of a component dictionary: every component must be there and a number.
boost::intrusive_ptr<qelui::glyphon::AbstractColor> components_of(const any_regular_t& value) {
    const dictionary_t& colour = value.cast<dictionary_t>();
    const auto component = [&](name_t key) { return static_cast<float>(brantel::get_value(colour, key).cast<double>()); };
    const float r = component(key_r), g = component(key_g), b = component(key_b);
    // Alpha is fixed at 1.0; entries of the dictionary other than the three components have no
    // effect here.
    return new qelui::glyphon::UnManagedRGBA(r, g, b, 1.0f);
}

} // namespace

UI_VespSwatchAdapter::UI_VespSwatchAdapter(const name_t& kind, const dictionary_t& parameters,
                                           const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mActionHandler(token.mActionHandler) {
    // These defaults must be set before the reads below, which pass mWidth and mHeight as their
    // fallbacks.
    mWidth = kSwatchSide;
    mHeight = kSwatchSide;
    mWantsFocus = false;
    // The mere presence of the key turns the border on; its name only selects the border state, or
    // the cell that supplies it.
    const auto border = parameters.find(key_border);
    name_t borderName;
    if (border != parameters.end()) borderName = border->second.cast<name_t>();
    mWidth = skeleton::ReadParameter<std::int32_t>(parameters, "width", mWidth);
    mHeight = skeleton::ReadParameter<std::int32_t>(parameters, "height", mHeight);
    const bool usePadding = skeleton::ReadParameter(parameters, "use_padding", true);
    mColorManaged = skeleton::ReadParameter(parameters, "color_managed", false);
    brantel::get_value(parameters, static_name_t("action"), mAction);
    any_regular_t first = skeleton::ReadParameter(parameters, "value", any_regular_t());
    if (first.is<brantel::empty_t>()) first = white();
    mWantsFocus = skeleton::ReadParameter(parameters, "wants_focus", false);

    mSwatch = skeleton::ObtainControl<UI_Swatch>(kind, parameters, parent, token,
                                                 "qelmorrinvesp::UI_VespSwatchAdapter::UI_VespSwatchAdapter", "mSwatch");
    mWidget = mSwatch;
    skeleton::ApplyIdentity(*this, *mSwatch);
    mSwatch->SetDisplayBorder(border != parameters.end());
    mSwatch->SetDisplayInset(usePadding);
    // display needs both the control and mColorManaged, which decides how the value is turned into
    // a colour, so it cannot run earlier.
    display(first);
    mSwatch->SetSwatchCursor(kSwatchCursor);
    if (border != parameters.end()) {
        // The two known names set the state once. Another name is taken as a cell in the sheet,
        // and the state then follows that cell's value.
        if (borderName == border_normal || borderName == border_highlighted) {
            SetBorderState(borderName);
        } else {
            skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, borderName,
                                      [this](const any_regular_t& state) { SetBorderState(state.cast<name_t>()); });
        }
    }
    // With "bind", the swatch is also disabled while the cell's invariant is violated, in
    // the sheet the binding finds the cell in (a layout-sheet cell has its invariants there).
    const name_t bound = implementation::cell_of_key(parameters, static_name_t("bind"));
    if (!bound.empty()) {
        // The connection is handed to the assemblage and not kept by the adapter, so the callback
        // checks this token before it uses the captured pointer. Without the check, a late call
        // could reach a destroyed adapter.
        const std::weak_ptr<const void> alive = GetLivenessToken();
        brantel::assemblage_cleanup_connection(
            token.mViewHolder.GetAssemblage(),
            BindingSheet(token, bound).monitor_invariant_state(bound, [this, alive](bool holds) {
                if (!alive.expired()) EnableByInvariant(holds);
            }));
    }
    // Registered after the first display, so that setting the initial colour does not come back
    // through ChangeNotifier as a change.
    mSwatch->NotifyWhenChanged(MakeMessageHandler(&UI_VespSwatchAdapter::ChangeNotifier, this));
    skeleton::ApplyToolTipAndHover(*this, *mSwatch);
    // The name serves as the label only when no label text was given.
    if (mLabelString.empty() && !mDynamicName.empty()) CreateLocalizedLabel(parent, token, mDynamicName);
    skeleton::FinishConstruction(*this, mSwatch, parent, token);
}

UI_VespSwatchAdapter::~UI_VespSwatchAdapter() {
    // With both callbacks cleared, a notification during the release of the control would find
    // nothing to call.
    mActionHandler = nullptr;
    mSetter = nullptr;
    mSwatch.reset();
}

void UI_VespSwatchAdapter::display(const any_regular_t& value) {
    // Stops the echo of a change: ChangeNotifier has already stored the value when the setter
    // brings the same one back.
    if (value == mValue) return;
    // The colour first: a value it cannot be made from is not kept.
    const boost::intrusive_ptr<qelui::glyphon::AbstractColor> colour =
        mColorManaged ? boost::intrusive_ptr<qelui::glyphon::AbstractColor>(new RegularColor(value)) : components_of(value);
    mValue = value;
    mSwatch->SetValue(colour.get());
}

void UI_VespSwatchAdapter::ChangeNotifier(qelui::ui::Message*) {
    if (const qelui::glyphon::AbstractColor* colour = mSwatch->GetValue()) {
        const qelui::glyphon::ColorF components = colour->GetColor(qelui::glyphon::ColorDestinationProfile());
        // A colour-managed value need not be a dictionary: the components then start one.
        dictionary_t written = mValue.is<dictionary_t>() ? mValue.cast<dictionary_t>() : dictionary_t();
        // Only the three components are overwritten, so other entries of a dictionary value
        // survive the change.
        written[key_r] = any_regular_t(static_cast<double>(components.r));
        written[key_g] = any_regular_t(static_cast<double>(components.g));
        written[key_b] = any_regular_t(static_cast<double>(components.b));
        mValue = any_regular_t(written);
    } else {
        // A control without a colour yields an empty value, and that is passed on below like a
        // colour.
        mValue = any_regular_t();
    }
    // mValue is complete by now, so a setter that leads straight back to display ends at its
    // equality test.
    if (mSetter) mSetter(mValue);
    // The action needs both a handler and a name; the setter above runs regardless of either.
    if (mActionHandler && !mAction.empty()) mActionHandler(mAction, mValue);
}

void UI_VespSwatchAdapter::SetBorderState(name_t state) {
    // Every name other than border_highlighted gives the normal border, including unknown names
    // from a cell.
    mSwatch->SetBorderState(state == border_highlighted ? UI_Swatch::kBorderHighlighted : UI_Swatch::kBorderNormal);
}

void UI_VespSwatchAdapter::enable(bool enabled) {
    // Each source keeps its own flag, so neither can undo the other: enabling the cell while its
    // invariant is violated leaves the swatch disabled until the invariant holds again.
    mCellEnabled = enabled;
    ApplyEnabled();
}

void UI_VespSwatchAdapter::EnableByInvariant(bool holds) {
    mInvariantHolds = holds;
    ApplyEnabled();
}

void UI_VespSwatchAdapter::ApplyEnabled() {
    // Without a control the call is reported and ends here, before the pointer is used.
    if (!mSwatch)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespSwatchAdapter::enable", __FILE__, __LINE__, "mSwatch");
    mSwatch->SetDisabled(!(mCellEnabled && mInvariantHolds));
}

void UI_VespSwatchAdapter::measure(brantel::extents_t& extents) {
    // The size comes from the parameters alone, 21 by 21 by default, and does not depend on the
    // colour or the control.
    SetMeasuredLengths(extents, mWidth, mHeight);
    CalculateBaselines(extents, {0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)},
                       mSwatch->UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()));
}

void UI_VespSwatchAdapter::place(const brantel::place_data_t& place) {
    // The label's offset moves the swatch right and narrows it by the same amount, so the right
    // edge stays put: position 10, length 100 and offset 30 give a left edge of 40 and a width of
    // 70. A negative position is raised to 0 before the offset is added, while the length stays as
    // it was.
    const int offset = PlaceLabel(place);
    mSwatch->UI_SetLocalRectF({static_cast<float>(std::max(place.horizontal().position_m, 0) + offset),
                               static_cast<float>(std::max(place.vertical().position_m, 0)),
                               static_cast<float>(place.horizontal().length_m - offset),
                               static_cast<float>(place.vertical().length_m)});
}

WidgetNode CreateSwatchAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    return CreateAdapter<UI_VespSwatchAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
