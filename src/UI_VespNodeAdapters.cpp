// The built-in adapters: check box, static text, guide consumer, place holder, divider;
// the steps of construction they share and the parameter readers of the adapters.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

constexpr int kToolTipWidth = 400;

// The fallback arrives as `value` and is handed to get_value, which is relied on to leave it alone
// when the key gives nothing. T follows the fallback's type, so string and fixed-width integer
// readers name it explicitly: a bare "unchecked" would deduce const char*.
template <class T>
T read_or(const dictionary_t& parameters, const char* key, T value) {
    brantel::get_value(parameters, static_name_t(key), value);
    return value;
}

// The control of an adapter: what the host's node factory supplies for the kind when it
// is of the adapter's control class, else what `make` makes. A node of another class is
// reported under the member's name and dropped.
template <class Control, class Make>
boost::intrusive_ptr<Control> obtain_control(const name_t& kind, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token,
                                             const char* function, const char* member, Make make) {
    // Three outcomes: the host supplies a node of the right class and it is used; it supplies
    // nothing and `make` runs silently; it supplies another class, which is reported before `make`
    // runs. After a report the construction therefore still gets what `make` returns.
    boost::intrusive_ptr<Control> control;
    if (token.mClientWidgetNodeFactory) {
        // Holds a counted reference while the class is checked. A matching node gains a second
        // reference through `control` before this one goes; a node of another class loses this one
        // at the end of the block.
        const boost::intrusive_ptr<qelui::ui::UI_Node> supplied(
            token.mClientWidgetNodeFactory(kind, parameters, parent, token));
        if (supplied) {
            if (auto* typed = dynamic_cast<Control*>(supplied.get())) control = typed;
            else detail::ReportAssertion(function, __FILE__, __LINE__, member);
        }
    }
    if (!control) control = make();
    return control;
}

// For controls that need no constructor arguments. The place holder uses the longer overload
// because its control takes a size, a text and a tooltip.
template <class Control>
boost::intrusive_ptr<Control> obtain_control(const name_t& kind, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token,
                                             const char* function, const char* member) {
    return obtain_control<Control>(kind, parameters, parent, token, function, member,
                                   [] { return boost::intrusive_ptr<Control>(new Control()); });
}

// The tooltip (a non-empty "alt", localized) and the hover report ("value_hover").
void apply_tooltip_and_hover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    // Localizes a copy, so mToolTip keeps the text as it was read from the parameters.
    if (!adapter.mToolTip.empty()) {
        std::wstring tip = adapter.mToolTip;
        LocalizeString(tip);
        control.UI_SetToolTip(tip, kToolTipWidth);
    }
    // The control reports hovering only when the element gave a hover value; an empty value means
    // there is nothing to report.
    if (!adapter.mHoverValue.is<brantel::empty_t>())
        control.NotifyHover(MakeMessageHandler(&UI_VespNodeAdapterBase::SetHover, &adapter));
}

// The element's text with its mnemonic taken out and registered on the control.
void process_name(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    // Overwrites mDynamicName with the stripped text, so constructors call it before handing
    // mDynamicName to the control. In the other order the control would show the mnemonic marker.
    std::wstring processed;
    control.UI_ProcessStringAndSetMnemonic(adapter.mDynamicName, processed);
    adapter.mDynamicName = processed;
}

// Sets a matrix as soon as either factor differs from 1, so a scale of 1 by 2 is applied and the
// neutral 1 by 1 leaves the control's matrix as it is.
void apply_scale(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& control) {
    if (adapter.mScaleX != 1.0f || adapter.mScaleY != 1.0f)
        control.UI_SetMatrix(qelcore::geom::ScaleMatrixT<float>(0, 0, adapter.mScaleX, adapter.mScaleY));
}

// The end of every control-creating construction: the label, shown, the default focus,
// into the parent's control and the view's control map, the scale.
void finish_construction(UI_VespNodeAdapterBase& adapter, const boost::intrusive_ptr<qelui::ui::UI_Node>& control,
                         const WidgetNode& parent, const FactoryToken& token) {
    // The label comes before the control joins its parent. The check box calls TieLabelToControl
    // after this helper has returned, when any label already exists.
    if (!adapter.mLabelString.empty()) adapter.CreateLocalizedLabel(parent, token, adapter.mLabelString);
    control->UI_Show(true);
    if (adapter.mSetDefaultFocus) token.mViewHolder.SetFocusedNode(control);
    adapter.AddToParent(parent, control, token);
    token.mViewHolder.InsertControl(adapter.GetIdentifier(), control);
    apply_scale(adapter, *control);
}

// An empty style becomes an empty style name in UTF-8. The result can be null, and the measuring
// methods test it before use: they then leave the extents alone or keep the size they already
// have.
qelui::glyphon::FontP ui_font(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& style,
                              float size) {
    return qelui::glyphon::FontP::New(supplier, qelui::glyphon::ValidateFontName(qelui::ui::GetFontName(0)),
                                      style.empty() ? std::string() : qelcore::string::UTF16to8(style), size);
}

// A line of the font: ascent and descent rounded up, and one more.
int line_height(const qelui::glyphon::Font& font) { return RoundUpToInt(font.GetAscent() + font.GetDescent()) + 1; }

} // namespace

// A missing alignment and an unrecognized one both give 0, so a misspelled value raises no error.
// The comparison is case-sensitive: "Center" also gives 0.
int ParseTextAlignment(const dictionary_t& parameters) {
    std::string alignment;
    if (!brantel::get_value(parameters, static_name_t("textAlignment"), alignment)) return 0;
    if (alignment == "center") return 1;
    if (alignment == "right") return 2;
    return 0;
}

// The fallback here is 2, not 0: a missing or unrecognized name gives 2, while 0 has to be asked
// for with the name "none".
int ParseTextTruncation(const dictionary_t& parameters) {
    name_t truncation;
    if (!brantel::get_value(parameters, static_name_t("text_truncation"), truncation)) return 2;
    if (truncation == static_name_t("none")) return 0;
    if (truncation == static_name_t("end")) return 1;
    if (truncation == static_name_t("path_ellipsis")) return 3;
    return 2;
}

// Keys absent from the format keep what the caller put into `range`, so the caller must fill in
// its defaults first.
void ReadValueRangeFormat(const dictionary_t& format, ValueRange& range) {
    brantel::get_value(format, static_name_t("first"), range.first);
    brantel::get_value(format, static_name_t("last"), range.last);
    brantel::get_value(format, static_name_t("interval"), range.interval);
    // Without "interval_count" the range is split into steps of one unit: first 0 and last 10 give
    // 10. The "interval" value plays no part in this count.
    double count = range.last - range.first;
    brantel::get_value(format, static_name_t("interval_count"), count);
    // Drops the fraction, so 2.5 gives 2. The signed step in between matters for negative counts:
    // converting a negative double straight to an unsigned type is undefined, while integer to
    // unsigned conversion wraps in a defined way.
    range.intervalCount = static_cast<unsigned int>(static_cast<std::uint64_t>(static_cast<std::int64_t>(count)));
}

// ---------------------------------------------------------------------------------------
// Check box

UI_VespCheckboxAdapter::UI_VespCheckboxAdapter(const name_t& kind, const dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mValueOn(true), mValueOff(false), mMixedValue(2.0) {
    static const char* const function = "qelmorrinvesp::UI_VespCheckboxAdapter::UI_VespCheckboxAdapter";
    // Only the exact text "checked" starts the box checked; any other text starts it unchecked.
    // There is no text for the mixed state, which comes later through display.
    const std::string state = read_or<std::string>(parameters, "state", "unchecked");
    // Both values may be of any type the dictionary holds. The member initializers supply true and
    // false, which stay when the keys are absent.
    brantel::get_value(parameters, static_name_t("value_on"), mValueOn);
    brantel::get_value(parameters, static_name_t("value_off"), mValueOff);
    mTriState = read_or(parameters, "tri_state", false);
    const bool isSwitch = read_or(parameters, "is_switch", false);
    const int componentSize = GetComponentSize(parameters, 0);

    // A width of 0 counts as not given. The 15 by 15 size is for the plain box; the image branch
    // below replaces both numbers.
    if (mWidth == 0) mWidth = 15;
    mHeight = 15;
    if (!mHasImage) {
        mCheckbox = obtain_control<qelui::controls::UI_Checkbox>(kind, parameters, parent, token, function,
                                                                 "mCheckbox");
    } else {
        // Asks the host's factory under the kind "image_checkbox" rather than the element's own
        // kind, so a host can supply image check boxes separately.
        auto image = obtain_control<qelui::controls::UI_ImageCheckbox>(static_name_t("image_checkbox"), parameters,
                                                                       parent, token, function, "tmp");
        const bool buttonStyle = read_or(parameters, "button_style", false);
        // An image check box takes a fixed size here, 40 by 20 in button style and 18 by 18
        // otherwise, whatever width was read before.
        mWidth = buttonStyle ? 40 : 18;
        mHeight = buttonStyle ? 20 : 18;
        // The control asks the adapter for its picture when it needs one, instead of being given
        // an image now.
        image->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            &UI_VespNodeAdapterBase::GetImage, this));
        image->SetDrawsLikeAButton(buttonStyle);
        image->SetFitImageSize(mFitImageSize);
        mCheckbox = image;
    }
    mCheckbox->SetTriState(mTriState);
    mCheckbox->SetDesiredSizeVariation(componentSize);
    apply_tooltip_and_hover(*this, *mCheckbox);
    // Must precede SetText below, which takes the text with its mnemonic already removed.
    process_name(*this, *mCheckbox);

    mCheckbox->SetValue(state == "checked" ? qelui::controls::kCheckboxChecked : qelui::controls::kCheckboxUnchecked);
    mCheckbox->SetText(mDynamicName);
    mCheckbox->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    mCheckbox->SetWantsKeyboardFocus(mWantsFocus);
    mCheckbox->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier));
    mCheckbox->SetIsOnOffToggle(isSwitch);
    // A negative theme font size means none was given. An explicit "font_size" is applied after
    // it.
    if (mThemeFontSize >= 0) mCheckbox->SetFontSizeId(mThemeFontSize);
    double fontSize = 0;
    if (brantel::get_value(parameters, static_name_t("font_size"), fontSize))
        mCheckbox->SetCustomFontSize(static_cast<float>(fontSize));

    // Connected after the initial SetValue, so setting the starting state cannot reach the setter
    // through ChangeNotifier.
    mCheckbox->NotifyWhenChanged(MakeMessageHandler(&UI_VespCheckboxAdapter::ChangeNotifier, this));
    finish_construction(*this, mCheckbox, parent, token);
    TieLabelToControl(mCheckbox);
}

// Gives up the adapter's reference before the remaining members and the base part are destroyed.
// The control itself lives on for as long as something else, such as its parent, refers to it.
UI_VespCheckboxAdapter::~UI_VespCheckboxAdapter() { mCheckbox.reset(); }

// Turns a model value into a control state. With value_on 1 and value_off 0, a value of 7 shows as
// mixed when tri_state is set and as unknown otherwise. If both configured values are equal, the
// checked state wins because it is tested first.
void UI_VespCheckboxAdapter::display(const any_regular_t& value) {
    if (!mCheckbox)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespCheckboxAdapter::display", __FILE__, __LINE__,
                                       "mCheckbox");
    // Skips values already held. ChangeNotifier stores the new value before it calls the setter,
    // so when the model sends that same value back, the control is not set again.
    if (value == mValue) return;
    mValue = value;
    if (value == mValueOn) mCheckbox->SetValue(qelui::controls::kCheckboxChecked);
    else if (value == mValueOff) mCheckbox->SetValue(qelui::controls::kCheckboxUnchecked);
    else if (mTriState) mCheckbox->SetValue(qelui::controls::kCheckboxMixed);
    else mCheckbox->SetValueUnknown(true);
}

void UI_VespCheckboxAdapter::enable(bool enabled) {
    if (!mCheckbox)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespCheckboxAdapter::enable", __FILE__, __LINE__,
                                       "mCheckbox");
    mCheckbox->SetDisabled(!enabled);
}

// The reverse of display: the control's state becomes a value, which is stored and then sent to
// the setter. The mixed state sends mMixedValue, 2.0 from the constructor, not the value that made
// display show the mixed state.
void UI_VespCheckboxAdapter::ChangeNotifier(qelui::ui::Message*) {
    // Unknown is tested before the state is read, and it is sent on as an empty value.
    if (mCheckbox->IsValueUnknown()) {
        mValue = any_regular_t();
    } else {
        switch (mCheckbox->GetValue()) {
        case qelui::controls::kCheckboxChecked: mValue = mValueOn; break;
        case qelui::controls::kCheckboxUnchecked: mValue = mValueOff; break;
        case qelui::controls::kCheckboxMixed: mValue = mMixedValue; break;
        }
    }
    // The setter is empty until a controller is attached; an unbound check box just keeps the
    // value.
    if (mSetter) mSetter(mValue);
}

void UI_VespCheckboxAdapter::SetDynamicName(const any_regular_t& value) {
    // The base call replaces mDynamicName, so the old text must be copied first, both to detect a
    // change and to compare lengths.
    const std::wstring previous = mDynamicName;
    UI_VespNodeAdapterBase::SetDynamicName(value);
    if (!mCheckbox || mDynamicName == previous) return;
    process_name(*this, *mCheckbox);
    mCheckbox->SetText(mDynamicName);
    // By now process_name has removed the mnemonic, so the length passed is that of the text on
    // display. The view is evaluated again only when ShouldRelayout asks for it.
    if (ShouldRelayout(static_cast<int>(mDynamicName.size()), static_cast<int>(previous.size()))) ReEvaluateVespView();
}

float UI_VespCheckboxAdapter::GetControlBaseline(const RectT<float>& controlRect, float fontSize) const {
    return mCheckbox->GetTextBaselineExplicit(MeasuringSupplier(), controlRect, fontSize);
}

// Starts from the control's present rectangle and replaces parts of it by case: an on-off toggle
// uses the toolkit's recommended size, a plain box with text is sized from its font, and an image
// box or a box without text keeps its rectangle.
void UI_VespCheckboxAdapter::measure(brantel::extents_t& extents) {
    std::wstring text = mCheckbox->GetText();
    if (text.empty()) text = mDynamicName;
    const RectT<float> rect = mCheckbox->UI_GetLocalRectF();
    float width = rect.width;
    float height = rect.height;
    if (mCheckbox->GetIsOnOffToggle()) {
        const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
        const qelcore::geom::PointT<float> size = mCheckbox->UI_GetRecommendedSize(&surface);
        width = size.x;
        height = size.y;
    } else if (!mHasImage && !text.empty()) {
        if (const qelui::glyphon::FontP font = ui_font(MeasuringSupplier(), L"", mCheckbox->GetFontSize())) {
            const double textWidth = font->GetTextWidth(text);
            const float check =
                qelui::controls::UI_Checkbox::GetDefaultCheckSize(false, mCheckbox->GetDesiredSizeVariation());
            // Text, a gap of 4 and the check mark. Text of 50.3 with a check of 13 needs 67.3,
            // which becomes 68; a given width of 100 would win instead, because mWidth acts as a
            // minimum.
            const double needed = textWidth + 4.0 + check;
            width = mWidth > needed ? static_cast<float>(mWidth) : static_cast<float>(std::ceil(needed));
            // The height grows to the check mark only from skin version 7 on, and only when the
            // mark is taller than mHeight; otherwise the rectangle's height stands.
            if (qelui::skins::core::SkinManager::GetSkinVersion() >= 7 && check > mHeight) height = check;
        }
    }
    SetMeasuredLengths(extents, RoundUpToInt(width), RoundUpToInt(height));
    CalculateBaselines(extents, mCheckbox->UI_GetLocalRectF(), mCheckbox->GetFontSize());
    // Without a label the control's left edge is reported as a horizontal guide, so that the
    // layout can line it up with others.
    if (!mHasLabel) extents.horizontal().guide_set_m.push_back(TruncateToInt(mCheckbox->UI_GetLocalRectF().left));
}

void UI_VespCheckboxAdapter::place(const brantel::place_data_t& place) {
    mCheckbox->UI_SetLocalRectF(GetTransformedRect(mCheckbox, place, false));
}

// ---------------------------------------------------------------------------------------
// Static text

UI_VespStaticTextAdapter::UI_VespStaticTextAdapter(const name_t& kind, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // A count outside 0..100 would ask for a run of zeros of negative or huge length.
    mCharacters = std::clamp(read_or<std::int32_t>(parameters, "characters", 0), 0, kMaximumCharacters);
    // These flags are read before the control exists. Three are kept in members:
    // mUseStyleForHeight and mAdjustBaseline steer measure_vertical, and mDisplayDisable sets the
    // enabled state below.
    const bool useShadow = read_or(parameters, "use_shadow", false);
    mDisplayDisable = read_or(parameters, "display_disable", false);
    mUseStyleForHeight = read_or(parameters, "use_style_for_height_calc", false);
    mAdjustBaseline = read_or(parameters, "adjust_baseline_for_single_line_text", true);
    const int componentSize = GetComponentSize(parameters, 0);

    mStaticText = obtain_control<qelui::controls::UI_StaticText>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespStaticTextAdapter::UI_VespStaticTextAdapter",
        "mStaticText");
    process_name(*this, *mStaticText);
    mStaticText->SetValue(mDynamicName);
    mStaticText->SetAlignment(ParseTextAlignment(parameters));
    mStaticText->SetTextHasShadow(useShadow);
    // A character count makes the text multiline by itself. The "multiLine" parameter below can
    // only add to that: it is the text "true", and any other text leaves this setting in place.
    mStaticText->SetIsMultiline(mCharacters > 0);
    // For these three sizes 0 is the same as absent: the value read by the base constructor stays,
    // so an element cannot reset it with an explicit 0.
    if (const std::int32_t width = read_or<std::int32_t>(parameters, "width", 0)) mWidth = width;
    if (const std::int32_t maxWidth = read_or<std::int32_t>(parameters, "maxWidth", 0)) mMaxWidth = maxWidth;
    if (const std::int32_t height = read_or<std::int32_t>(parameters, "height", 0)) mHeight = height;
    if (read_or<std::string>(parameters, "multiLine", "") == "true") mStaticText->SetIsMultiline(true);
    if (mThemeFontSize >= 0) mStaticText->SetFontSizeId(mThemeFontSize);
    double fontSize = 0;
    if (brantel::get_value(parameters, static_name_t("font_size"), fontSize))
        mStaticText->SetCustomFontSize(static_cast<float>(fontSize));
    // Both measuring passes get the style back from the control, so it has to be set before the
    // first layout.
    mStaticText->SetFontStyleName(GetFontStyleName(parameters));
    mStaticText->UI_SetEnabled(!mDisplayDisable);
    mStaticText->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier));
    apply_tooltip_and_hover(*this, *mStaticText);
    finish_construction(*this, mStaticText, parent, token);
    mStaticText->SetDesiredSizeVariation(componentSize);
}

UI_VespStaticTextAdapter::~UI_VespStaticTextAdapter() { mStaticText.reset(); }

float UI_VespStaticTextAdapter::GetControlBaseline(const RectT<float>& controlRect, float fontSize) const {
    return mStaticText->GetTextBaselineExplicit(MeasuringSupplier(), controlRect, fontSize);
}

// First pass: finds the width, before the layout has decided how much room there is. An empty
// text, or no font, leaves the extents as they came in. The height reported here is just the
// control's present one; measure_vertical works out the real one.
void UI_VespStaticTextAdapter::measure(brantel::extents_t& extents) {
    if (mDynamicName.empty()) return;
    const RectT<float> rect = mStaticText->UI_GetLocalRectF(false);
    const qelui::glyphon::FontP font =
        ui_font(MeasuringSupplier(), mStaticText->GetFontStyleName(), mStaticText->GetFontSize());
    if (!font) return;
    const std::wstring& value = mStaticText->GetValue();
    // With a character count the width comes from a sample of zeros, two for each character, and
    // not from the text: 10 characters measure 20 zeros. Otherwise the control's own text is used,
    // or mDynamicName when that is empty.
    const std::wstring text =
        mCharacters != 0 ? std::wstring(2 * static_cast<std::size_t>(mCharacters), L'0') : value.empty() ? mDynamicName : value;
    // The fraction is cut off here and one is added when the width is reported, so 52.7 becomes 52
    // and then 53.
    int width = TruncateToInt(font->GetTextWidth(text));
    if (mWidth != 0) width = std::max(width, mWidth);
    // Applied after the minimum, so the maximum wins a conflict: mWidth 80 with mMaxWidth 60 gives
    // 60, reported as 61.
    if (mMaxWidth != 0) width = std::min(width, mMaxWidth);
    SetMeasuredLengths(extents, width + 1, RoundUpToInt(rect.height));
    CalculateBaselines(extents, {rect.left, rect.top, static_cast<float>(width + 1), rect.height},
                       mStaticText->GetFontSize());
}

// Second pass: the layout has settled the width, so the text can be wrapped into it to find the
// height. The static text factory adds the adapter as placeable_twopass for this.
void UI_VespStaticTextAdapter::measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& placed) {
    if (mDynamicName.empty()) return;
    const float available = static_cast<float>(placed.horizontal().length_m);
    // The font style counts towards the height only when the element asks for it; otherwise the
    // height is that of the unstyled font, even if measure used the style for the width.
    const qelui::glyphon::FontP font =
        ui_font(MeasuringSupplier(), mUseStyleForHeight ? mStaticText->GetFontStyleName() : std::wstring(),
                mStaticText->GetFontSize());
    if (!font) return;
    // Ascent and descent of 14.3 together give 15, plus one, so 16. A text that is not multiline
    // keeps this height whatever its length.
    int height = line_height(*font);
    if (mStaticText->GetIsMultiline()) {
        const std::wstring& value = mStaticText->GetValue();
        const std::wstring& text = value.empty() ? mDynamicName : value;
        const int textWidth = RoundUpToInt(font->GetTextWidth(text));
        const int wrapped = RoundUpToInt(font->GetWrappedHeight(text, available));
        // A multiline text that fits on one line keeps the single-line height when mAdjustBaseline
        // is set. The test is strict: with 200 available, a text of 120 stays single-line, while
        // one of exactly 200 takes the wrapped height.
        if (!(mAdjustBaseline && textWidth < TruncateToInt(available))) height = wrapped;
    }
    // mHeight is a minimum, so a wrapped text can exceed it.
    int length = std::max(height, mHeight);
    extents.vertical().length_m = length;
    CalculateBaselines(extents, {0, 0, available, static_cast<float>(length)}, mStaticText->GetFontSize());
    // Adds two units after the baselines are computed, so they are not shifted by the extra room.
    // A length of 31 with mHeight 20 is reported as 33, with baselines for 31. With a label, or
    // when mHeight already suffices, the length stays.
    if (!mHasLabel && length > mHeight) extents.vertical().length_m = length + 2;
}

void UI_VespStaticTextAdapter::place(const brantel::place_data_t& place) {
    // The label takes the start of the space and the text gets the rest: position 10, length 100
    // and an offset of 30 put the text at 40 with a width of 70. Negative positions are raised to
    // 0 before the offset is added.
    const int offset = PlaceLabel(place);
    mStaticText->UI_SetLocalRectF({static_cast<float>(std::max(place.horizontal().position_m, 0) + offset),
                                   static_cast<float>(std::max(place.vertical().position_m, 0)),
                                   static_cast<float>(place.horizontal().length_m - offset),
                                   static_cast<float>(place.vertical().length_m)});
}

// Expects a string in UTF-8. Localization comes before the comparison, because mDynamicName holds
// the shown text and not the key it came from.
void UI_VespStaticTextAdapter::SetDynamicName(const any_regular_t& value) {
    std::wstring text = qelcore::string::UTF8to16(value.cast<std::string>());
    LocalizeString(text);
    if (text == mDynamicName) return;
    // mDialogResize selects the policy: 0 lays out again on every change of text, 2 only when the
    // new text outgrows the present rectangle, and other values do not lay out again here.
    bool relayout = mDialogResize == 0;
    if (mDialogResize == 2) {
        if (const qelui::glyphon::FontP font = ui_font(MeasuringSupplier(), L"", mStaticText->GetFontSize())) {
            const RectT<float> rect = mStaticText->UI_GetLocalRectF();
            if (mStaticText->GetIsMultiline()) {
                // The wrapped height is cut to a whole number and one is added: 30.4 becomes 31,
                // which still fits a rectangle 31 high but not one 30 high.
                const int height = TruncateToInt(font->GetWrappedHeight(text, TruncateToInt(rect.width))) + 1;
                relayout = height > rect.height;
            } else {
                // Uses the same rounding as measure, so a text of the same width as the one that
                // sized the rectangle fits without a new layout.
                const int width = TruncateToInt(font->GetTextWidth(text)) + 1;
                const int height = RoundUpToInt(font->GetAscent() + font->GetDescent());
                relayout = width > rect.width || height > rect.height;
            }
        }
    }
    // Both copies of the text must be current before ReEvaluateVespView, since the measuring
    // passes read mDynamicName and the control's value.
    mDynamicName = text;
    mStaticText->SetValue(text);
    if (relayout) ReEvaluateVespView();
}

// ---------------------------------------------------------------------------------------
// Guide consumer

UI_VespGuideConsumerAdapter::UI_VespGuideConsumerAdapter(const dictionary_t& parameters, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // 0, also the fallback, means that the axis is left alone.
    mConsumeHorizontal = read_or<std::int32_t>(parameters, "consume_horizontal", 0);
    mConsumeVertical = read_or<std::int32_t>(parameters, "consume_vertical", 0);
}

UI_VespGuideConsumerAdapter::~UI_VespGuideConsumerAdapter() = default;

// Replaces an axis's guides with the requested number of guides at position 0, so 2 gives the list
// 0, 0. A count of 0 leaves the existing list, whereas a negative one empties it. The clamp is
// needed because a negative number cast to size_t would ask for an enormous list.
void UI_VespGuideConsumerAdapter::measure(brantel::extents_t& extents) {
    // A negative count reports no guides.
    if (mConsumeHorizontal != 0)
        extents.horizontal().guide_set_m.assign(static_cast<std::size_t>(std::max(mConsumeHorizontal, 0)), 0);
    if (mConsumeVertical != 0)
        extents.vertical().guide_set_m.assign(static_cast<std::size_t>(std::max(mConsumeVertical, 0)), 0);
}

// ---------------------------------------------------------------------------------------
// Place holder

UI_VespPlaceHolderAdapter::UI_VespPlaceHolderAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mPlaceHolder = obtain_control<qelui::controls::UI_PlaceHolder>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespPlaceHolderAdapter::UI_VespPlaceHolderAdapter",
        "mPlaceHolder", [this] {
            // Runs inside obtain_control, after the base constructor has filled in the size, text
            // and tooltip. A node supplied by the host is used as it comes, without these values.
            return boost::intrusive_ptr<qelui::controls::UI_PlaceHolder>(
                new qelui::controls::UI_PlaceHolder(mWidth, mHeight, mDynamicName, mToolTip));
        });
    // Does its own short finish instead of finish_construction: no label is made, no default focus
    // is set and the control is not entered in the view's control map.
    AddToParent(parent, mPlaceHolder, token);
    mPlaceHolder->UI_Show(true);
    apply_scale(*this, *mPlaceHolder);
}

UI_VespPlaceHolderAdapter::~UI_VespPlaceHolderAdapter() { mPlaceHolder.reset(); }

// Reports the adapter's configured size rather than the control's rectangle, so an earlier
// placement does not affect the result.
void UI_VespPlaceHolderAdapter::measure(brantel::extents_t& extents) { SetMeasuredLengths(extents, mWidth, mHeight); }

void UI_VespPlaceHolderAdapter::place(const brantel::place_data_t& place) {
    mPlaceHolder->UI_SetLocalRectF(GetTransformedRect(mPlaceHolder, place, false));
}

// ---------------------------------------------------------------------------------------
// Divider

UI_VespDividerAdapter::UI_VespDividerAdapter(const name_t& kind, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Only the exact text "vertical" gives 1; any other text gives a horizontal line.
    mOrientation = read_or<std::string>(parameters, "orientation", "horizontal") == "vertical" ? 1 : 0;
    mMinLength = read_or(parameters, "minLength", 2.0f);
    mMinThickness = read_or(parameters, "minThickness", 2.0f);
    const int componentSize = GetComponentSize(parameters, 0);
    mDivider = obtain_control<qelui::controls::UI_Divider>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespDividerAdapter::UI_VespDividerAdapter", "mDivider");
    mDivider->SetDesiredSizeVariation(componentSize);
    const qelcore::geom::PointT<float> standard = qelui::controls::UI_Divider::GetDefaultSize();
    // The toolkit's standard size is a lower limit for the thickness, taken across the line: its x
    // for a vertical divider, its y for a horizontal one. A requested thickness of 1 with a
    // standard of 2 gives 2.
    mMinThickness = std::max(mMinThickness, mOrientation == 1 ? standard.x : standard.y);
    // Thickness and length swap axes with the orientation. With the default length and a thickness
    // of 3, a vertical divider starts 3 wide and 2 high, a horizontal one 2 wide and 3 high.
    const RectT<float> initial = mOrientation == 1 ? RectT<float>{0, 0, mMinThickness, mMinLength}
                                                   : RectT<float>{0, 0, mMinLength, mMinThickness};
    AddToParent(parent, mDivider, token);
    // Needed before the first layout, because measure reads the divider's size back from this
    // rectangle.
    mDivider->UI_SetLocalRectF(initial);
    mDivider->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier));
    mDivider->UI_Show(true);
    token.mViewHolder.InsertControl(mIdentifier, mDivider);
    apply_scale(*this, *mDivider);
}

UI_VespDividerAdapter::~UI_VespDividerAdapter() { mDivider.reset(); }

// After a placement the rectangle is the placed one, so a later measurement starts from that size
// and not from the minimum length and thickness.
void UI_VespDividerAdapter::measure(brantel::extents_t& extents) {
    const RectT<float> rect = mDivider->UI_GetLocalRectF();
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
}

void UI_VespDividerAdapter::place(const brantel::place_data_t& place) {
    mDivider->UI_SetLocalRectF(GetTransformedRect(mDivider, place, false));
}

} // namespace qelmorrinvesp
