// "checkbox": the check box, the on/off switch and the image check box.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>

#include <cmath>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

// Binds a cell to a check box, an on/off switch or an image check box, all driven through the one
// mCheckbox pointer. The constructor picks the control, applies its look and initial state, and
// then attaches the change handler. From there display turns cell values into check states and
// ChangeNotifier turns check states back into cell values, with mValue holding the last value seen
// in either direction. Layout runs through measure, which reads back the control's local
// rectangle, and place, which sets it.
UI_VespCheckboxAdapter::UI_VespCheckboxAdapter(const name_t& kind, const dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mValueOn(true), mValueOff(false), mMixedValue(2.0) {
    static const char* const function = "qelmorrinvesp::UI_VespCheckboxAdapter::UI_VespCheckboxAdapter";
    const std::string state = skeleton::ReadParameter<std::string>(parameters, "state", "unchecked");
    // The defaults are true and false. Either can be replaced by any value the layout gives, so a
    // box can write, say, 1 and 0 to its cell.
    brantel::get_value(parameters, static_name_t("value_on"), mValueOn);
    brantel::get_value(parameters, static_name_t("value_off"), mValueOff);
    mTriState = skeleton::ReadParameter(parameters, "tri_state", false);
    const bool isSwitch = skeleton::ReadParameter(parameters, "is_switch", false);
    const int componentSize = GetComponentSize(parameters, 0);

    // A width of zero counts as not given and becomes 15. The height is 15 whatever was there
    // before.
    if (mWidth == 0) mWidth = 15;
    mHeight = 15;
    if (!mHasImage) {
        mCheckbox = skeleton::ObtainControl<qelui::controls::UI_Checkbox>(kind, parameters, parent, token, function,
                                                                 "mCheckbox");
    } else {
        // Requested under its own kind, not the one passed in. The specific type is kept in a
        // local variable because the image setters below need it; mCheckbox then receives the same
        // control for the common code.
        auto image = skeleton::ObtainControl<qelui::controls::UI_ImageCheckbox>(static_name_t("image_checkbox"), parameters,
                                                                       parent, token, function, "tmp");
        const bool buttonStyle = skeleton::ReadParameter(parameters, "button_style", false);
        // The image forms have fixed sizes, 40 by 20 as a button and 18 by 18 otherwise, which
        // replace any width accepted above.
        mWidth = buttonStyle ? 40 : 18;
        mHeight = buttonStyle ? 20 : 18;
        // The control asks for its picture through a callback into the base class, so the adapter
        // must remain alive as long as the control can ask.
        image->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            &UI_VespNodeAdapterBase::GetImage, this));
        image->SetDrawsLikeAButton(buttonStyle);
        image->SetFitImageSize(mFitImageSize);
        mCheckbox = image;
    }
    mCheckbox->SetTriState(mTriState);
    mCheckbox->SetDesiredSizeVariation(componentSize);
    skeleton::ApplyToolTipAndHover(*this, *mCheckbox);
    skeleton::ProcessName(*this, *mCheckbox);

    // Any state other than exactly "checked" starts unchecked. This sets the control alone; mValue
    // stays untouched, so the first cell value is still compared with mValue's initial content.
    mCheckbox->SetValue(state == "checked" ? qelui::controls::kCheckboxChecked : qelui::controls::kCheckboxUnchecked);
    mCheckbox->SetText(mDynamicName);
    // This rectangle is more than a placeholder: measure starts from it, so before the first place
    // call it supplies the default size.
    mCheckbox->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    mCheckbox->SetWantsKeyboardFocus(mWantsFocus);
    skeleton::ApplyNodeID(*this, *mCheckbox);
    mCheckbox->SetIsOnOffToggle(isSwitch);
    // A negative theme size means none was chosen. An explicit font_size is applied afterwards, as
    // a custom size on top of the theme's.
    if (mThemeFontSize >= 0) mCheckbox->SetFontSizeId(mThemeFontSize);
    double fontSize = 0;
    if (brantel::get_value(parameters, static_name_t("font_size"), fontSize))
        mCheckbox->SetCustomFontSize(static_cast<float>(fontSize));

    // Attached after the initial SetValue, so setting the starting state does not run
    // ChangeNotifier and write to the cell.
    mCheckbox->NotifyWhenChanged(MakeMessageHandler(&UI_VespCheckboxAdapter::ChangeNotifier, this));
    skeleton::FinishConstruction(*this, mCheckbox, parent, token);
    TieLabelToControl(mCheckbox);
}

UI_VespCheckboxAdapter::~UI_VespCheckboxAdapter() { mCheckbox.reset(); }

void UI_VespCheckboxAdapter::display(const any_regular_t& value) {
    if (!mCheckbox)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespCheckboxAdapter::display", __FILE__, __LINE__,
                                       "mCheckbox");
    // Skips values already recorded. Since ChangeNotifier stores mValue before calling the setter,
    // the user's own change coming back from the sheet ends here.
    if (value == mValue) return;
    mValue = value;
    // The tests run in order, so the on value wins if both are equal. With on = 1 and off = 0, a
    // cell value of 5 shows as mixed on a tri-state box and as unknown on a plain one. The mixed
    // value itself needs no test, as it takes the same path as any other unmatched value.
    if (value == mValueOn) mCheckbox->SetValue(qelui::controls::kCheckboxChecked);
    else if (value == mValueOff) mCheckbox->SetValue(qelui::controls::kCheckboxUnchecked);
    else if (mTriState) mCheckbox->SetValue(qelui::controls::kCheckboxMixed);
    else mCheckbox->SetValueUnknown(true);
}

void UI_VespCheckboxAdapter::enable(bool enabled) {
    if (!mCheckbox)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespCheckboxAdapter::enable", __FILE__, __LINE__,
                                       "mCheckbox");
    // The control stores the opposite sense, hence the negation.
    mCheckbox->SetDisabled(!enabled);
}

void UI_VespCheckboxAdapter::ChangeNotifier(qelui::ui::Message*) {
    // Unknown is tested before the check state, and an unknown box writes an empty value to the
    // cell.
    if (mCheckbox->IsValueUnknown()) {
        mValue = any_regular_t();
    } else {
        switch (mCheckbox->GetValue()) {
        case qelui::controls::kCheckboxChecked: mValue = mValueOn; break;
        case qelui::controls::kCheckboxUnchecked: mValue = mValueOff; break;
        // A mixed box always writes 2.0, whatever unmatched value had made it mixed.
        case qelui::controls::kCheckboxMixed: mValue = mMixedValue; break;
        }
    }
    if (mSetter) mSetter(mValue);
}

void UI_VespCheckboxAdapter::SetDynamicName(const any_regular_t& value) {
    skeleton::ShowDynamicName(*this, mCheckbox.get(), value);
}

float UI_VespCheckboxAdapter::GetControlBaseline(const RectT<float>& controlRect, float fontSize) const {
    return mCheckbox->GetTextBaselineExplicit(MeasuringSupplier(), controlRect, fontSize);
}

void UI_VespCheckboxAdapter::measure(brantel::extents_t& extents) {
    // The control's own text comes first; the dynamic name fills in when the control has none, so
    // the label's width is still counted.
    std::wstring text = mCheckbox->GetText();
    if (text.empty()) text = mDynamicName;
    // The starting size is the current rectangle. Image boxes and boxes without text keep it, so
    // what place last assigned is what they report.
    const RectT<float> rect = mCheckbox->UI_GetLocalRectF();
    float width = rect.width;
    float height = rect.height;
    if (mCheckbox->GetIsOnOffToggle()) {
        // A switch computes its own size, which needs a surface to measure text on; this one is
        // built from the measuring supplier.
        const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
        const qelcore::geom::PointT<float> size = mCheckbox->UI_GetRecommendedSize(&surface);
        width = size.x;
        height = size.y;
    } else if (!mHasImage && !text.empty()) {
        // If no font can be made, the width from the rectangle stands.
        if (const qelui::glyphon::FontP font = skeleton::MakeUIFont(MeasuringSupplier(), L"", mCheckbox->GetFontSize())) {
            const double textWidth = font->GetTextWidth(text);
            const float check =
                qelui::controls::UI_Checkbox::GetDefaultCheckSize(false, mCheckbox->GetDesiredSizeVariation());
            // Text, a gap of 4 and the check mark side by side. With text 60.3 wide and a check of
            // 13, needed is 77.3, giving 78; a stored width of 100 would be kept instead, so
            // mWidth acts as a minimum.
            const double needed = textWidth + 4.0 + check;
            width = mWidth > needed ? static_cast<float>(mWidth) : static_cast<float>(std::ceil(needed));
            // From skin version 7 the check mark may be taller than the row. A check of 16 against
            // a stored height of 15 raises the height to 16, so it is not cut off.
            if (qelui::skins::core::SkinManager::GetSkinVersion() >= 7 && check > mHeight) height = check;
        }
    }
    // Both lengths are rounded up, so a fractional size never loses its last pixel.
    SetMeasuredLengths(extents, RoundUpToInt(width), RoundUpToInt(height));
    CalculateBaselines(extents, mCheckbox->UI_GetLocalRectF(), mCheckbox->GetFontSize());
    // Without a separate label, the control's own left edge serves as the alignment guide.
    if (!mHasLabel) skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespCheckboxAdapter::place(const brantel::place_data_t& place) {
    mCheckbox->UI_SetLocalRectF(GetTransformedRect(mCheckbox, place, false));
}

WidgetNode CreateCheckboxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    return CreateAdapter<UI_VespCheckboxAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
