/*
 * Builds a control with two colour swatches, a swap button and a defaults button, and ties it to
 * cells of the model sheet. Cell values reach the control through views connected in the
 * constructor. A click on a swatch runs an action, while swap and defaults write colours to the
 * cells through the setters the model controllers hand over. Those two handlers never set the
 * control's colours themselves, so what is shown is left to the views. An unbound swatch has no
 * setter and is skipped on writing.
 */
#include <qelmorrinvesp/adaptors/UI_ColorSwatchPairAdapter.h>

#include <qelmorrinvesp/RegularColor.h>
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
using qelui::controls::UI_ColorSwatchPair;

// The held value of a colour that came from a value; null for any other colour.
const any_regular_t* value_of(const qelui::glyphon::AbstractColor* color) {
    // The cast gives null for a null colour and for a colour of another class alike, so one test
    // covers both. The result is an address obtained from the colour, so the caller has to keep
    // the colour alive while using it.
    const auto* regular = dynamic_cast<const RegularColor*>(color);
    return regular ? &regular->GetValue() : nullptr;
}

// The cell a key names: the key must hold a name when it is present.
name_t bound_cell(const dictionary_t& parameters, const char* key) {
    // An absent key gives an empty name, which the constructor reads as "not bound".
    const auto found = parameters.find(static_name_t(key));
    return found == parameters.end() ? name_t() : found->second.cast<name_t>();
}

// A localized tooltip text: the localizer's text, or the text itself when it has none.
std::wstring tooltip(const dictionary_t& parameters, const char* key, bool& present) {
    std::string text;
    // `present` tells a missing key from an empty text: a tooltip given as "" is still set on the
    // control, while a missing one leaves the control's tooltip alone.
    present = brantel::get_value(parameters, static_name_t(key), text);
    return skeleton::LocalizedWide(text);
}

} // namespace

UI_ColorSwatchPairAdapter::UI_ColorSwatchPairAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mActionHandler(token.mActionHandler) {
    // Obtained before anything is connected, because the views, tooltips and defaults below all
    // call the control.
    mColorSwatchSelector = skeleton::ObtainControl<UI_ColorSwatchPair>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_ColorSwatchPairAdapter::UI_ColorSwatchPairAdapter",
        "mColorSwatchSelector");
    mWidget = mColorSwatchSelector;
    skeleton::ApplyToolTipAndHover(*this, *mColorSwatchSelector);

    brantel::sheet_t& model = *token.mMorrinSheet;
    // Connects both directions for one swatch: the view shows the cell, the controller supplies
    // the setter. The outer lambda may capture by reference because it runs only inside the
    // constructor; the inner ones take `this` and the member pointers by value, since they are
    // called after it has returned.
    const auto bindColor = [&](const char* key, void (UI_ColorSwatchPairAdapter::*show)(const any_regular_t&),
                               Setter UI_ColorSwatchPairAdapter::*setter) {
        const name_t cell = bound_cell(parameters, key);
        // Without the key neither direction is connected, so the setter stays empty and
        // WriteColors leaves this swatch alone.
        if (cell.empty()) return;
        skeleton::ConnectCellView(*this, token, model, cell, [this, show](const any_regular_t& v) { (this->*show)(v); });
        // Storing the function handed over here is what lets swap and defaults write the cell
        // later. The empty last callback ignores the enabled state, so a disabled cell does not
        // disable the swatches.
        skeleton::ConnectModelController(
            *this, token, cell, [this, setter](const Setter& set) { this->*setter = set; }, [](bool) {});
    };
    bindColor("bind_first", &UI_ColorSwatchPairAdapter::SetFirstValue, &UI_ColorSwatchPairAdapter::mFirstSetter);
    bindColor("bind_second", &UI_ColorSwatchPairAdapter::SetSecondValue, &UI_ColorSwatchPairAdapter::mSecondSetter);
    // This cell and the small-mode cell below have a view but no controller: the control follows
    // them and never writes them.
    if (const name_t cell = bound_cell(parameters, "bind_invert_defaults"); !cell.empty())
        skeleton::ConnectCellView(*this, token, model, cell, [this](const any_regular_t& v) {
            mColorSwatchSelector->SetInvertDefaults(v.cast<bool>());
        });
    if (const name_t cell = bound_cell(parameters, "bind_small_mode"); !cell.empty())
        skeleton::ConnectCellView(*this, token, model, cell,
                                  [this](const any_regular_t& v) { SetSmallMode(v.cast<bool>()); });

    // Each key is paired with its own setter, so all four texts pass the same presence test. With
    // only "alt_swap" given, SetSwapButtonTooltip is the one setter called.
    const struct {
        const char* key;
        void (UI_ColorSwatchPair::*set)(const std::wstring&);
    } tips[] = {{"alt_first", &UI_ColorSwatchPair::SetFirstTooltip},
                {"alt_second", &UI_ColorSwatchPair::SetSecondTooltip},
                {"alt_swap", &UI_ColorSwatchPair::SetSwapButtonTooltip},
                {"alt_defaults", &UI_ColorSwatchPair::SetDefaultsButtonTooltip}};
    for (const auto& tip : tips) {
        bool present = false;
        const std::wstring text = tooltip(parameters, tip.key, present);
        if (present) (mColorSwatchSelector.get()->*tip.set)(text);
    }
    // The default colours are constants of the parameters, not cells. They are kept in the
    // control, and DefaultsClicked reads them back from there.
    if (const auto found = parameters.find(static_name_t("default_first")); found != parameters.end()) {
        // The local reference lasts only for this block: the control has to take its own to keep
        // the colour.
        const boost::intrusive_ptr<RegularColor> color(new RegularColor(found->second));
        mColorSwatchSelector->SetDefaultFirstValue(color.get());
    }
    if (const auto found = parameters.find(static_name_t("default_second")); found != parameters.end()) {
        const boost::intrusive_ptr<RegularColor> color(new RegularColor(found->second));
        mColorSwatchSelector->SetDefaultSecondValue(color.get());
    }
    // These four are handed unchanged to the action handler on a click; an absent key leaves its
    // member as it was.
    brantel::get_value(parameters, static_name_t("action_first"), mFirstAction);
    brantel::get_value(parameters, static_name_t("value_first"), mFirstActionValue);
    brantel::get_value(parameters, static_name_t("action_second"), mSecondAction);
    brantel::get_value(parameters, static_name_t("value_second"), mSecondActionValue);

    AddToParent(parent, mColorSwatchSelector, token);
    mColorSwatchSelector->NotifyFirstSwatchClick(MakeMessageHandler(&UI_ColorSwatchPairAdapter::FirstSwatchClicked, this));
    mColorSwatchSelector->NotifySecondSwatchClick(
        MakeMessageHandler(&UI_ColorSwatchPairAdapter::SecondSwatchClicked, this));
    mColorSwatchSelector->NotifySwapButtonClick(MakeMessageHandler(&UI_ColorSwatchPairAdapter::SwapClicked, this));
    mColorSwatchSelector->NotifyDefaultsButtonClick(
        MakeMessageHandler(&UI_ColorSwatchPairAdapter::DefaultsClicked, this));
    mColorSwatchSelector->UI_Show(true);
    // SetSmallMode asks for a layout only when this pointer is set. Storing it last means that a
    // small-mode value arriving while the control is being built changes the control without a
    // layout request.
    mViewHolder = &token.mViewHolder;
}

UI_ColorSwatchPairAdapter::~UI_ColorSwatchPairAdapter() {
    // The handler goes before the control, so a swatch click delivered while the control is being
    // released would find no handler and do nothing.
    mActionHandler = nullptr;
    mSecondActionValue = any_regular_t();
    mFirstActionValue = any_regular_t();
    mSecondSetter = nullptr;
    mFirstSetter = nullptr;
    mColorSwatchSelector.reset();
}

void UI_ColorSwatchPairAdapter::SetFirstValue(const any_regular_t& value) {
    // Wrapping the cell value in a RegularColor is what lets value_of get it back when the control
    // returns this colour; a colour of another class would be skipped by WriteColors.
    const boost::intrusive_ptr<RegularColor> color(new RegularColor(value));
    mColorSwatchSelector->SetFirstValue(color.get());
}

void UI_ColorSwatchPairAdapter::SetSecondValue(const any_regular_t& value) {
    const boost::intrusive_ptr<RegularColor> color(new RegularColor(value));
    mColorSwatchSelector->SetSecondValue(color.get());
}

void UI_ColorSwatchPairAdapter::SetSmallMode(bool small) {
    mColorSwatchSelector->SetSmallMode(small);
    // measure takes its numbers from the control's recommended size, so the layout has to run
    // again after the mode has changed.
    if (mViewHolder) mViewHolder->RequestLayout();
}

void UI_ColorSwatchPairAdapter::FirstSwatchClicked(qelui::ui::Message*) {
    // The action gets the value from the parameters, not the colour the swatch shows.
    if (mActionHandler) mActionHandler(mFirstAction, mFirstActionValue);
}

void UI_ColorSwatchPairAdapter::SecondSwatchClicked(qelui::ui::Message*) {
    if (mActionHandler) mActionHandler(mSecondAction, mSecondActionValue);
}

void UI_ColorSwatchPairAdapter::WriteColors(const qelui::glyphon::AbstractColor* first,
                                            const qelui::glyphon::AbstractColor* second) {
    // Both read before either cell is written.
    const any_regular_t* firstValue = value_of(first);
    const any_regular_t* secondValue = value_of(second);
    // Copies, because the pointers lead into the colours and the first setter may set off other
    // work before the second cell is written.
    const any_regular_t firstCopy = firstValue ? *firstValue : any_regular_t();
    const any_regular_t secondCopy = secondValue ? *secondValue : any_regular_t();
    // The two writes are tested apart: a missing setter or a colour without a value skips its own
    // cell and still lets the other be written.
    if (mFirstSetter && firstValue) mFirstSetter(firstCopy);
    if (mSecondSetter && secondValue) mSecondSetter(secondCopy);
}

void UI_ColorSwatchPairAdapter::SwapClicked(qelui::ui::Message*) {
    // Both colours are held by reference before any write, so they live on even if the first
    // setter makes the control replace them. Showing A and B, the call passes B and A: the first
    // cell gets B, the second A.
    const boost::intrusive_ptr<qelui::glyphon::AbstractColor> first(mColorSwatchSelector->GetFirstValue());
    const boost::intrusive_ptr<qelui::glyphon::AbstractColor> second(mColorSwatchSelector->GetSecondValue());
    WriteColors(second.get(), first.get());
}

void UI_ColorSwatchPairAdapter::DefaultsClicked(qelui::ui::Message*) {
    // The defaults keep their own order here, unlike a swap. A default that is null or not a
    // RegularColor leaves its cell as it is.
    const boost::intrusive_ptr<qelui::glyphon::AbstractColor> first(mColorSwatchSelector->GetDefaultFirstValue());
    const boost::intrusive_ptr<qelui::glyphon::AbstractColor> second(mColorSwatchSelector->GetDefaultSecondValue());
    WriteColors(first.get(), second.get());
}

void UI_ColorSwatchPairAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::PointT<float> size = mColorSwatchSelector->UI_GetRecommendedSize();
    // Fractions are dropped, so a recommended size of 40.7 by 20.2 is measured as 40 by 20.
    SetMeasuredLengths(extents, TruncateToInt(size.x), TruncateToInt(size.y));
}

void UI_ColorSwatchPairAdapter::place(const brantel::place_data_t& place) {
    mColorSwatchSelector->UI_SetLocalRectF(GetTransformedRect(mColorSwatchSelector, place, false));
}

// No bind key is named because the constructor connects the colour cells itself. The
// specialization has to stand before any use that would instantiate the general template for this
// type, hence its place above the factory.
template <>
inline constexpr adapter_row_t adapter_row<UI_ColorSwatchPairAdapter> = {.bind = nullptr, .common_init = false};

WidgetNode CreateColorSwatchPairAdapter(const name_t& keyword, const dictionary_t& parameters,
                                        const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_ColorSwatchPairAdapter>(keyword, parameters, parent, token,
                                                    MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
