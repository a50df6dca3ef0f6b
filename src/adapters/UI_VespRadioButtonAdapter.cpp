// "radio_button": the radio button and the image radio button.

#include <qelmorrinvesp/UI_VespRadioButtonAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelui/controls/UI_ImageRadioButton.h>
#include <qelui/controls/UI_RadioGroup.h>
#include <qelui/ui/Theme.h>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;
using qelui::controls::UI_ImageRadioButton;
using qelui::controls::UI_RadioButton;

// Ties one radio button to a cell whose value decides which button is chosen: this one shows as
// selected when the cell equals mRadioValue. The constructor makes either an image button or a
// text button, finishes both in the same way and joins the button to an enclosing radio group.
// Cell values come in through display. User changes come in through ChangeNotifier, which writes
// mRadioValue to the cell only if the button has become selected. Both share mValue, the value
// last shown or written, which lets display skip repeats.
UI_VespRadioButtonAdapter::UI_VespRadioButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    static const char* const function = "qelmorrinvesp::UI_VespRadioButtonAdapter::UI_VespRadioButtonAdapter";
    const std::string state = skeleton::ReadParameter<std::string>(parameters, "state", "unchecked");
    // Without this parameter mRadioValue stays as it was initialised, and display compares the
    // cell with that.
    brantel::get_value(parameters, static_name_t("value"), mRadioValue);

    if (mHasImage) {
        // The image variant is requested under its own keyword instead of kind, and with no
        // creation function.
        auto image = skeleton::ObtainControl<UI_ImageRadioButton>(static_name_t("image_radio_button"), parameters,
                                                                  parent, token, function, "tmp");
        const bool buttonStyle = skeleton::ReadParameter(parameters, "button_style", false);
        // Fixed sizes replace the width and height held so far: 40 by 20 when drawn as a button,
        // 18 by 18 otherwise. They reach measure through the rectangle set below, because an image
        // button is measured by its rectangle.
        mWidth = buttonStyle ? 40 : 18;
        mHeight = buttonStyle ? 20 : 18;
        image->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            &UI_VespNodeAdapterBase::GetImage, this));
        image->SetDrawsLikeAButton(buttonStyle);
        image->SetFitImageSize(mFitImageSize);
        mRadioButton = image;
    } else {
        // Any text other than "checked" starts unselected. Only this branch uses the state; the
        // image branch does not pass it on.
        const auto initial = state == "checked" ? qelui::controls::kRadioSelected : qelui::controls::kRadioNotSelected;
        mRadioButton = skeleton::ObtainControl<UI_RadioButton>(kind, parameters, parent, token, function, "mRadioButton",
                                                               [&] {
                                                                   return boost::intrusive_ptr<UI_RadioButton>(
                                                                       new UI_RadioButton(mDynamicName, initial));
                                                               });
        // The text is taken from mDynamicName after ProcessName has worked on the adapter, so if
        // that call changes the name, the changed one is shown.
        skeleton::ProcessName(*this, *mRadioButton);
        mRadioButton->SetText(mDynamicName);
    }
    mRadioButton->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    // A negative mThemeFontSize means that no theme size is to be applied. An explicit "font_size"
    // is set afterwards and so comes on top of it.
    if (mThemeFontSize >= 0) mRadioButton->SetFontSizeId(mThemeFontSize);
    double fontSize = 0;
    if (brantel::get_value(parameters, static_name_t("font_size"), fontSize))
        mRadioButton->SetCustomFontSize(static_cast<float>(fontSize));

    AddToParent(parent, mRadioButton, token);
    skeleton::ApplyIdentity(*this, *mRadioButton);
    skeleton::ApplyToolTipAndHover(*this, *mRadioButton);
    mRadioButton->NotifyWhenChanged(MakeMessageHandler(&UI_VespRadioButtonAdapter::ChangeNotifier, this));
    // The label comes after the control among the container's children.
    if (!mLabelString.empty()) CreateLocalizedLabel(parent, token, mLabelString);
    mRadioButton->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mRadioButton);
    skeleton::RegisterControl(*this, token, mRadioButton);
    skeleton::ApplyScale(*this, *mRadioButton);

    // The nearest radio group that holds the button, its own container first.
    for (qelui::ui::UI_Node* node = mRadioButton->UI_GetParentNode(); node; node = node->UI_GetParentNode()) {
        // The climb works only because AddToParent has already linked the button to its parent. It
        // stops at the first group found, so a button inside two nested groups joins the inner
        // one; with no group above it, it joins none.
        if (auto* group = dynamic_cast<qelui::controls::UI_RadioGroup*>(node)) {
            group->AssociateRadioButton(mRadioButton.get(), -1);
            break;
        }
    }
    mRadioButton->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    mRadioButton->SetIsEmphasized(skeleton::ReadParameter(parameters, "is_emphasized", false));
    mRadioButton->SetError(skeleton::ReadParameter(parameters, "is_error", false));
}

UI_VespRadioButtonAdapter::~UI_VespRadioButtonAdapter() { mRadioButton.reset(); }

// With mRadioValue "b", a cell that goes from "a" to "b" selects the button and one that goes from
// "b" to "c" deselects it. A value equal to mValue leaves the control untouched.
void UI_VespRadioButtonAdapter::display(const any_regular_t& value) {
    if (value == mValue) return;
    mValue = value;
    mRadioButton->SetValue(mValue == mRadioValue ? qelui::controls::kRadioSelected
                                                 : qelui::controls::kRadioNotSelected);
}

void UI_VespRadioButtonAdapter::enable(bool enabled) {
    skeleton::EnableControl(mRadioButton, enabled, "qelmorrinvesp::UI_VespRadioButtonAdapter::enable", "mRadioButton");
}

// The message may come from the button itself or from its group; for a group, its selected button
// is taken as the sender. Either way the result has to be this adapter's own button, and a
// mismatch is reported as an assertion.
void UI_VespRadioButtonAdapter::ChangeNotifier(qelui::ui::Message* message) {
    boost::intrusive_ptr<UI_RadioButton> radiobutton;
    if (auto* controlMessage = dynamic_cast<qelui::controls::UI_ControlMessage*>(message)) {
        if (auto* button = controlMessage->GetTypedControl<UI_RadioButton>()) radiobutton = button;
        else if (auto* group = controlMessage->GetTypedControl<qelui::controls::UI_RadioGroup>())
            radiobutton = group->GetSelectedRadioButton();
    }
    if (radiobutton != mRadioButton)
        detail::ReportAssertion("qelmorrinvesp::UI_VespRadioButtonAdapter::ChangeNotifier", __FILE__, __LINE__,
                                "radiobutton.get() == mRadioButton.get()");
    // Emptying mValue matters for the way back: if the cell later returns to mRadioValue, display
    // sees a difference and selects the button again. If the old value stayed in mValue, that call
    // would be skipped and the button would remain unselected.
    if (mRadioButton->GetValue() != qelui::controls::kRadioSelected) {
        // No longer showing the cell's value; the cell is the newly chosen button's to write.
        mValue = any_regular_t();
        return;
    }
    // Stored before the setter is called, so that if the cell sends the same value straight back,
    // display finds it equal and returns.
    mValue = mRadioValue;
    if (mSetter) mSetter(mValue);
}

void UI_VespRadioButtonAdapter::SetDynamicName(const any_regular_t& value) {
    skeleton::ShowDynamicName(*this, mRadioButton.get(), value);
}

// A text button is measured by the size recommended for its text, an image button by its current
// rectangle. If the control has no text, the dynamic name is measured in its place.
void UI_VespRadioButtonAdapter::measure(brantel::extents_t& extents) {
    const RectT<float> local = mRadioButton->UI_GetLocalRectF();
    std::wstring text = mRadioButton->GetText();
    if (text.empty()) text = mDynamicName;
    const qelcore::geom::PointT<float> recommended = UI_RadioButton::UI_GetRecommendedSize(
        MeasuringSupplier(), text, qelui::ui::GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()),
        mRadioButton->GetDesiredSizeVariation());
    const float width = mHasImage ? local.width : recommended.x;
    const float height = mHasImage ? local.height : recommended.y;
    SetMeasuredLengths(extents, RoundUpToInt(width), RoundUpToInt(height));
    CalculateBaselines(extents, {local.left, local.top, width, height}, mRadioButton->GetFontSize());
    // Only a button without a label adds the left edge guide from its own extents.
    if (!mHasLabel) skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespRadioButtonAdapter::place(const brantel::place_data_t& place) {
    mRadioButton->UI_SetLocalRectF(GetTransformedRect(mRadioButton, place, false));
}

WidgetNode CreateRadioButtonAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespRadioButtonAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
