// "reveal": the disclosure triangle.

#include <qelmorrinvesp/UI_VespDisclosureTriangleAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

#include <qelui/ui/Theme.h>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_DisclosureTriangleButton;

// Shows a two-state cell as a disclosure triangle with an optional name beside it. The constructor
// sets up the control and its on and off values; after that display turns a cell value into a
// button state, and ChangeNotifier turns a click back into a cell value and passes it to mSetter.
// Both directions go through mValue, which holds the last value shown or sent. measure works out
// the size from the image and the name, not from the control's present rectangle, and place
// applies what the layout decides.
UI_VespDisclosureTriangleAdapter::UI_VespDisclosureTriangleAdapter(const name_t& kind, const dictionary_t& parameters,
                                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mValueOff(false) {
    mDisclosureTri = skeleton::ObtainControl<UI_DisclosureTriangleButton>(
        kind, parameters, parent, token,
        "qelmorrinvesp::UI_VespDisclosureTriangleAdapter::UI_VespDisclosureTriangleAdapter", "mDisclosureTri");
    mDisclosureTri->SetWantsKeyboardFocus(mWantsFocus);
    // Each of these keeps its earlier value when the layout leaves it out; for the off value that
    // is false, set in the initialiser list.
    brantel::get_value(parameters, static_name_t("value_on"), mValueOn);
    brantel::get_value(parameters, static_name_t("value_off"), mValueOff);
    name_t placement;
    brantel::get_value(parameters, static_name_t("text_placement"), placement);
    AddToParent(parent, mDisclosureTri, token);
    mDisclosureTri->SetImageAndTextAlignment(0);
    // Only "left" changes the style; a missing or different placement keeps the control's own.
    if (placement == static_name_t("left")) mDisclosureTri->SetStyle(2);
    mDisclosureTri->NotifyWhenChanged(MakeMessageHandler(&UI_VespDisclosureTriangleAdapter::ChangeNotifier, this));
    // An empty label takes the name. The text put on the button below is the name in either case,
    // and an empty name puts none there.
    if (mLabelString.empty()) mLabelString = mDynamicName;
    if (!mDynamicName.empty()) {
        skeleton::ProcessName(*this, *mDisclosureTri);
        mDisclosureTri->SetLabelText(mDynamicName);
    }
    skeleton::FinishTwoStateConstruction(*this, mDisclosureTri, token);
}

UI_VespDisclosureTriangleAdapter::~UI_VespDisclosureTriangleAdapter() { mDisclosureTri.reset(); }

void UI_VespDisclosureTriangleAdapter::display(const any_regular_t& value) {
    // Repeated values stop here, including the one ChangeNotifier stored just before calling the
    // setter.
    if (value == mValue) return;
    mValue = value;
    // The test is against mValueOn alone, so a value that matches neither setting shows as off.
    mDisclosureTri->SetValue(mValue == mValueOn ? qelui::controls::kButtonOn : qelui::controls::kButtonOff);
}

void UI_VespDisclosureTriangleAdapter::enable(bool enabled) {
    skeleton::EnableControl(mDisclosureTri, enabled, "qelmorrinvesp::UI_VespDisclosureTriangleAdapter::enable", "mDisclosureTri");
}

void UI_VespDisclosureTriangleAdapter::ChangeNotifier(qelui::ui::Message* message) {
    // The sender is checked before the setter is looked at, so the check also runs for a triangle
    // that has no setter.
    skeleton::CheckedSender(*message, mDisclosureTri, "qelmorrinvesp::UI_VespDisclosureTriangleAdapter::ChangeNotifier",
                            "dtbutton.get() == mDisclosureTri.get()");
    if (!mSetter) return;
    // The button state becomes the layout's own value: with "value_on" set to 5, switching on
    // sends 5. mValue is stored first so that an answering display call finds nothing to change.
    mValue = mDisclosureTri->GetValue() == qelui::controls::kButtonOn ? mValueOn : mValueOff;
    mSetter(mValue);
}

void UI_VespDisclosureTriangleAdapter::measure(brantel::extents_t& extents) {
    const qelui::glyphon::ImageP image = mDisclosureTri->GetImageInButton();
    // The recommended size covers the image, the name and the default spacing between them, at the
    // default font size. A longer name therefore widens the triangle at the next measure.
    const qelcore::geom::PointT<float> size = qelui::controls::UI_PictureTextButton::UI_GetRecommendedSize(
        MeasuringSupplier(), image.get(), mDynamicName,
        qelui::ui::GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()),
        qelui::controls::UI_PictureTextButton::GetDefaultSpacing(), L"", qelui::controls::ButtonComponents(3, false));
    // Lengths are rounded up so the text is not cut: 52.3 by 17.5 is reported as 53 by 18. The
    // baselines are worked out from the unrounded size.
    SetMeasuredLengths(extents, RoundUpToInt(size.x), RoundUpToInt(size.y));
    CalculateBaselines(
        extents, {0, 0, size.x, size.y},
        mDisclosureTri->UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()));
}

void UI_VespDisclosureTriangleAdapter::place(const brantel::place_data_t& place) {
    mDisclosureTri->UI_SetLocalRectF(GetTransformedRect(mDisclosureTri, place, false));
}

WidgetNode CreateDisclosureTriangleAdapter(const name_t& keyword, const dictionary_t& parameters,
                                           const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_VespDisclosureTriangleAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
