/*
 * Shows a name and a value side by side as two static texts, with a gap between them that drops
 * out when the name has no width. The measure step keeps the name's size in mNameExtents, and both
 * measure_vertical and place read it, so measure has to run before them.
 */
#include <qelmorrinvesp/controls/UI_DisplayText.h>

#include <qelmorrinvesp/UI_LayoutConversions.h>

namespace qelmorrinvesp::controls {

using qelui::controls::UI_StaticText;

UI_DisplayText::UI_DisplayText(std::int32_t gap)
    : mNamePart(new UI_StaticText), mValuePart(new UI_StaticText), mGap(gap) {
    ChildPushBack(mNamePart);
    ChildPushBack(mValuePart);
    mNamePart->UI_Show(true);
    mValuePart->UI_Show(true);
}

UI_DisplayText::~UI_DisplayText() {
    mValuePart.reset();
    mNamePart.reset();
}

void UI_DisplayText::SetNameText(const std::wstring& text) { mNamePart->SetValue(text); }

void UI_DisplayText::SetValueText(const std::wstring& text) {
    ++mValueTexts;
    mValuePart->SetValue(text);
}

void UI_DisplayText::UI_SetToolTip(const std::wstring& text, int width) {
    UI_ControlView::UI_SetToolTip(text, width);
    mNamePart->UI_SetToolTip(text, width);
    mValuePart->UI_SetToolTip(text, width);
}

void UI_DisplayText::measure(brantel::extents_t& extents) {
    qelui::ui::LayoutExtents measured = Create(extents);
    mNamePart->DoMeasure(measured);
    extents = Convert(measured);
    mNameExtents = extents;
    const int nameWidth = mNameExtents.horizontal().length_m;

    // With a character count set, the value is measured as a row of zeros instead of its real
    // text, so the reserved width does not follow the text: an mCharacters of 5 measures ten
    // zeros. The real text is put back at once, and going to the part directly leaves mValueTexts
    // unchanged.
    if (mCharacters != 0) {
        const std::wstring saved = mValuePart->GetValue();
        mValuePart->SetValue(std::wstring(2 * static_cast<std::size_t>(mCharacters), L'0'));
        mValuePart->DoMeasure(measured);
        mValuePart->SetValue(saved);
    } else {
        mValuePart->DoMeasure(measured);
    }
    const brantel::extents_t value = Convert(measured);

    const int gap = nameWidth != 0 ? mGap : 0;
    // A name 40 wide, a gap of 5 and a value 60 wide give 105; with an empty name the width is the
    // value's 60 alone.
    extents.horizontal().length_m += value.horizontal().length_m + gap;
    extents.vertical().length_m =
        std::max(mNameExtents.vertical().length_m, value.vertical().length_m) + 1;
    if (nameWidth != 0) extents.horizontal().guide_set_m.push_back(nameWidth);
}

void UI_DisplayText::measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& placed) {
    brantel::place_data_t reduced = placed;
    const int nameWidth = mNameExtents.horizontal().length_m;
    reduced.horizontal().length_m -= nameWidth + (nameWidth != 0 ? mGap : 0);
    qelui::ui::LayoutExtents measured = Create(extents);
    mValuePart->DoMeasureVertical(measured, Convert(reduced));
    extents = Convert(measured);
}

void UI_DisplayText::place(const brantel::place_data_t& place) {
    DoPlace(Convert(place));
    const auto& guides = place.horizontal().guide_set_m;
    // The first guide wins over the measured name width, so the value starts where the layout set
    // that guide.
    const int nameWidth = guides.empty() ? mNameExtents.horizontal().length_m : guides.front();

    qelui::ui::LayoutPlaceData name;
    name.horizontal.length = nameWidth;
    name.vertical.length = mNameExtents.vertical().length_m;
    mNamePart->DoPlace(name);

    const int start = nameWidth + (nameWidth != 0 ? mGap : 0);
    qelui::ui::LayoutPlaceData value;
    value.horizontal.position = start;
    value.horizontal.length = place.horizontal().length_m - start;
    value.vertical.length = place.vertical().length_m;
    mValuePart->DoPlace(value);
}

} // namespace qelmorrinvesp::controls
