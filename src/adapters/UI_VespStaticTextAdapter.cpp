// "static_text": a read-only text whose height follows its width.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>

#include <algorithm>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

// Lays out a static text control in two passes: measure settles the width from the text, and
// measure_vertical then finds the height for the width the layout granted. The constructor
// configures the control and gives it mDynamicName as its first value; the same member stands in
// wherever the control's value is empty. Both passes make their font through MeasuringSupplier and
// leave the extents untouched when mDynamicName is empty or no font can be made. SetDynamicName
// changes the text later and decides from mDialogResize whether the view must be laid out again.
UI_VespStaticTextAdapter::UI_VespStaticTextAdapter(const name_t& kind, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mCharacters = skeleton::ReadCharacters(parameters, "characters", 0);
    const bool useShadow = skeleton::ReadParameter(parameters, "use_shadow", false);
    mDisplayDisable = skeleton::ReadParameter(parameters, "display_disable", false);
    mUseStyleForHeight = skeleton::ReadParameter(parameters, "use_style_for_height_calc", false);
    mAdjustBaseline = skeleton::ReadParameter(parameters, "adjust_baseline_for_single_line_text", true);
    const int componentSize = GetComponentSize(parameters, 0);

    mStaticText = skeleton::ObtainControl<qelui::controls::UI_StaticText>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespStaticTextAdapter::UI_VespStaticTextAdapter",
        "mStaticText");
    skeleton::ProcessName(*this, *mStaticText);
    mStaticText->SetValue(mDynamicName);
    mStaticText->SetAlignment(ParseTextAlignment(parameters));
    mStaticText->SetTextHasShadow(useShadow);
    // With a positive "characters" the width comes from that count and not from the text, so the
    // text has to be able to wrap. "multiLine" below can only switch wrapping on, and only with
    // the exact string "true".
    mStaticText->SetIsMultiline(mCharacters > 0);
    // Zero stands for "not given" in these three reads: the member then keeps the value it already
    // had.
    if (const std::int32_t width = skeleton::ReadParameter<std::int32_t>(parameters, "width", 0)) mWidth = width;
    if (const std::int32_t maxWidth = skeleton::ReadParameter<std::int32_t>(parameters, "maxWidth", 0)) mMaxWidth = maxWidth;
    if (const std::int32_t height = skeleton::ReadParameter<std::int32_t>(parameters, "height", 0)) mHeight = height;
    if (skeleton::ReadParameter<std::string>(parameters, "multiLine", "") == "true") mStaticText->SetIsMultiline(true);
    // A negative mThemeFontSize means that no theme size is applied.
    if (mThemeFontSize >= 0) mStaticText->SetFontSizeId(mThemeFontSize);
    double fontSize = 0;
    if (brantel::get_value(parameters, static_name_t("font_size"), fontSize))
        mStaticText->SetCustomFontSize(static_cast<float>(fontSize));
    mStaticText->SetFontStyleName(GetFontStyleName(parameters));
    mStaticText->UI_SetEnabled(!mDisplayDisable);
    skeleton::ApplyNodeID(*this, *mStaticText);
    skeleton::ApplyToolTipAndHover(*this, *mStaticText);
    skeleton::FinishConstruction(*this, mStaticText, parent, token);
    mStaticText->SetDesiredSizeVariation(componentSize);
}

UI_VespStaticTextAdapter::~UI_VespStaticTextAdapter() { mStaticText.reset(); }

float UI_VespStaticTextAdapter::GetControlBaseline(const RectT<float>& controlRect, float fontSize) const {
    // Uses the same MeasuringSupplier as the two measuring passes, so that the baseline and the
    // extents rest on the same font metrics.
    return mStaticText->GetTextBaselineExplicit(MeasuringSupplier(), controlRect, fontSize);
}

void UI_VespStaticTextAdapter::measure(brantel::extents_t& extents) {
    if (mDynamicName.empty()) return;
    const RectT<float> rect = mStaticText->UI_GetLocalRectF(false);
    const qelui::glyphon::FontP font =
        skeleton::MakeUIFont(MeasuringSupplier(), mStaticText->GetFontStyleName(), mStaticText->GetFontSize());
    if (!font) return;
    const std::wstring& value = mStaticText->GetValue();
    // A "characters" count of 10 is measured as twenty zeros, whatever the text says. Without a
    // count the control's value is measured, or mDynamicName if that value is empty.
    const std::wstring text =
        mCharacters != 0 ? std::wstring(2 * static_cast<std::size_t>(mCharacters), L'0') : value.empty() ? mDynamicName : value;
    // The fraction cut off here is covered by the unit added below: a text 120.7 wide gives 120
    // and then 121.
    int width = TruncateToInt(font->GetTextWidth(text));
    // The lower limit comes first and the upper one second, so mMaxWidth wins a conflict: a text
    // of 180 with limits 200 and 150 goes to 200, then to 150, and is reported as 151.
    if (mWidth != 0) width = std::max(width, mWidth);
    if (mMaxWidth != 0) width = std::min(width, mMaxWidth);
    // A width at the end of the range (a huge "width" or font) stays there.
    const int measured = SaturatingAdd(width, 1);
    // The height is only the control's present one; measure_vertical replaces it once the width is
    // known.
    SetMeasuredLengths(extents, measured, RoundUpToInt(rect.height));
    CalculateBaselines(extents, {rect.left, rect.top, static_cast<float>(measured), rect.height},
                       mStaticText->GetFontSize());
}

void UI_VespStaticTextAdapter::measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& placed) {
    if (mDynamicName.empty()) return;
    // Reads the width the layout has assigned, so this pass depends on the horizontal placement
    // being finished.
    const float available = static_cast<float>(placed.horizontal().length_m);
    const qelui::glyphon::FontP font =
        skeleton::MakeUIFont(MeasuringSupplier(), mUseStyleForHeight ? mStaticText->GetFontStyleName() : std::wstring(),
                mStaticText->GetFontSize());
    if (!font) return;
    // One line is the starting height, and it stays the result for a text that is not multi-line.
    int height = skeleton::LineHeight(*font);
    if (mStaticText->GetIsMultiline()) {
        const std::wstring& value = mStaticText->GetValue();
        const std::wstring& text = value.empty() ? mDynamicName : value;
        const int textWidth = RoundUpToInt(font->GetTextWidth(text));
        const int wrapped = RoundUpToInt(font->GetWrappedHeight(text, available));
        // With mAdjustBaseline, a multi-line text that fits on one line keeps the plain line
        // height. The comparison is strict: a width of 80 in 100 keeps it, while 100 in 100 takes
        // the wrapped height.
        if (!(mAdjustBaseline && textWidth < TruncateToInt(available))) height = wrapped;
    }
    // mHeight acts as a minimum, not as a fixed height.
    int length = std::max(height, mHeight);
    extents.vertical().length_m = length;
    CalculateBaselines(extents, {0, 0, available, static_cast<float>(length)}, mStaticText->GetFontSize());
    // Two units are added only without a label and only when the text outgrew mHeight: a length of
    // 30 over a minimum of 20 becomes 32, but a minimum of 40 stays 40. The baseline above is
    // computed before this addition.
    if (!mHasLabel && length > mHeight) extents.vertical().length_m = SaturatingAdd(length, 2);
}

void UI_VespStaticTextAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mStaticText, place);
}

void UI_VespStaticTextAdapter::SetDynamicName(const any_regular_t& value) {
    std::wstring text = qelcore::string::UTF8to16(value.cast<std::string>());
    // The text is localized before the comparison, because mDynamicName holds localized text;
    // otherwise an unchanged name could look new.
    LocalizeString(text);
    if (text == mDynamicName) return;
    // Mode 0 lays out again after each change of text, mode 2 only when the new text does not fit
    // the present frame, and other modes not at all. Without a font, mode 2 cannot test the fit
    // and leaves the layout alone.
    bool relayout = mDialogResize == 0;
    if (mDialogResize == 2) {
        if (const qelui::glyphon::FontP font = skeleton::MakeUIFont(MeasuringSupplier(), L"", mStaticText->GetFontSize())) {
            const RectT<float> rect = mStaticText->UI_GetLocalRectF();
            if (mStaticText->GetIsMultiline()) {
                // Wrapped text takes the frame's width as given, so only its height can overflow.
                // A wrapped height of 40 counts as 41 and no longer fits a frame of 40.
                const int height = SaturatingAdd(TruncateToInt(font->GetWrappedHeight(text, TruncateToInt(rect.width))), 1);
                relayout = height > rect.height;
            } else {
                const int width = SaturatingAdd(TruncateToInt(font->GetTextWidth(text)), 1);
                const int height = RoundUpToInt(font->GetAscent() + font->GetDescent());
                relayout = width > rect.width || height > rect.height;
            }
        }
    }
    // The member and the control both get the new text before the view is evaluated again, since
    // measuring reads them.
    mDynamicName = text;
    mStaticText->SetValue(text);
    if (relayout) ReEvaluateVespView();
}

// The two_pass kind goes with measure_vertical, which needs the placed width.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespStaticTextAdapter> = {
    .placeable = adapter_row_t::placeable_kind::two_pass, .bind = nullptr};

WidgetNode CreateStaticTextAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespStaticTextAdapter>(keyword, parameters,
                                                                                          parent, token);
}

} // namespace qelmorrinvesp
