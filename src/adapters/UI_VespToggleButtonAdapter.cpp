// "toggle_button": the text, picture and tool-box faces of a two-state button.

#include <qelmorrinvesp/UI_VespToggleButtonAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ToolBoxItemT.h>
#include <qelui/ui/Theme.h>

#include <algorithm>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;
using qelui::controls::UI_PictureButton;
using qelui::controls::UI_TextButton;

namespace {

// A text given as "on_text" or "off_text" (a string, else brantel::bad_cast), localized.
void read_text(const dictionary_t& parameters, const char* key, std::wstring& text) {
    // A missing key returns early and leaves the caller's text as it was, which is how both faces
    // keep the dynamic name as their default.
    const auto found = parameters.find(static_name_t(key));
    if (found == parameters.end()) return;
    text = qelcore::string::UTF8to16(found->second.cast<std::string>());
    LocalizeString(text);
}

// "inset_undrawn_space" and the two bevels, each only when given.
void apply_optional_flags(const dictionary_t& parameters, qelui::controls::UI_Button& button) {
    // One variable serves the three reads. A setter runs only when get_value() reports that its
    // key was found, so a missing key leaves the button's own setting alone.
    bool flag = false;
    if (brantel::get_value(parameters, static_name_t("button_inner_bevel"), flag)) button.SetDrawInnerBevelOutline(flag);
    if (brantel::get_value(parameters, static_name_t("button_outer_bevel"), flag)) button.SetDrawOuterBevelOutline(flag);
    if (brantel::get_value(parameters, static_name_t("inset_undrawn_space"), flag)) button.SetInsetUndrawnSpace(flag);
}

} // namespace

// Both texts start as mDynamicName and the two values as true and false, until a parameter
// replaces them. mHasImage then decides which kind of control is made, and the later methods
// branch on the same flag, so it must keep matching the control.
UI_VespToggleButtonAdapter::UI_VespToggleButtonAdapter(const name_t&, const dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mValueOn(true), mValueOff(false), mOnText(mDynamicName),
      mOffText(mDynamicName) {
    static const char* const function = "qelmorrinvesp::UI_VespToggleButtonAdapter::UI_VespToggleButtonAdapter";
    brantel::get_value(parameters, static_name_t("value_on"), mValueOn);
    brantel::get_value(parameters, static_name_t("value_off"), mValueOff);
    // The adapter starts in the off state: UpdateText() below puts up the off text, and a first
    // display() of the off value returns without touching the button.
    mValue = mValueOff;
    const bool toolbox = skeleton::ReadParameter(parameters, "toolbox_style", false);
    read_text(parameters, "on_text", mOnText);
    read_text(parameters, "off_text", mOffText);
    mSpringLoaded = skeleton::ReadParameter(parameters, "spring_loaded", false);
    bool border = false;
    // Keeps "not given" apart from "given as false": without the key, neither kind of button has
    // its border setting changed.
    const bool hasBorder = brantel::get_value(parameters, static_name_t("show_border"), border);

    if (!mHasImage) {
        mButton = skeleton::ObtainControl<UI_TextButton>(static_name_t("text_button"), parameters, parent, token,
                                                         function, "mButton");
        mButton->SetSpringLoaded(mSpringLoaded);
        // UpdateText() reads mButton, mValue and mSpringLoaded, so all three have to be set by
        // this point.
        UpdateText();
        if (hasBorder && !border) mButton->SetDisplayBorderNever(true);
        mButton->SetCommitAppearance(mCommitButton);
    } else {
        boost::intrusive_ptr<UI_PictureButton> picture;
        // The tool-box item is created directly instead of through ObtainControl(). It is held as
        // a picture button too, so the settings below apply to both.
        if (toolbox) picture = new qelui::controls::UI_ToolBoxItemT<short>();
        else
            picture = skeleton::ObtainControl<UI_PictureButton>(static_name_t("picture_button"), parameters, parent,
                                                                token, function, "mButton");
        picture->SetSpringLoaded(mSpringLoaded);
        // The button asks this adapter for its picture through GetImage() when it needs one; no
        // picture is handed over here.
        picture->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            &UI_VespNodeAdapterBase::GetImage, this));
        if (hasBorder) {
            if (border) picture->SetDisplayBorderAlways(true);
            else picture->SetDisplayBorderNever(true);
        }
        mButton = picture;
    }
    skeleton::ApplyToolTipAndHover(*this, *mButton);
    apply_optional_flags(parameters, *mButton);
    skeleton::ApplyIdentity(*this, *mButton);
    // Connected once mButton is set, because ChangeNotifier() checks the sender against it and
    // reads its state.
    mButton->NotifyWhenChanged(MakeMessageHandler(&UI_VespToggleButtonAdapter::ChangeNotifier, this));
    skeleton::FinishConstruction(*this, mButton, parent, token);
}

UI_VespToggleButtonAdapter::~UI_VespToggleButtonAdapter() = default;

// Shows the text that belongs to mValue, so callers store the new value first, and they call this
// only when mHasImage is false. With an on value of 1 and an off value of 0, a mValue of 1 gives
// mOnText, while 0 or 7 gives mOffText.
void UI_VespToggleButtonAdapter::UpdateText() {
    // Any value but the on value shows the off face, as the released button does.
    std::wstring text = mValue == mValueOn ? mOnText : mOffText;
    // For a spring-loaded button the call sets the mnemonic on the control and writes the text to
    // show into processed. Other buttons show their text unprocessed.
    if (mSpringLoaded) {
        std::wstring processed;
        mButton->UI_ProcessStringAndSetMnemonic(text, processed);
        text = processed;
    }
    auto* textButton = dynamic_cast<UI_TextButton*>(mButton.get());
    if (!textButton)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespToggleButtonAdapter::UpdateText", __FILE__, __LINE__,
                                       "false", "This should not happen, we are calling UpdateText on non text button");
    textButton->SetText(text);
}

// Takes a value coming from outside. It does not call mSetter, so showing a value is not reported
// back as a change by the user.
void UI_VespToggleButtonAdapter::display(const any_regular_t& value) {
    if (!mButton)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespToggleButtonAdapter::display", __FILE__, __LINE__,
                                       "mButton");
    // Also ends the round trip after a click: ChangeNotifier() has already stored the value, so
    // the same value coming back changes nothing.
    if (value == mValue) return;
    mValue = value;
    if (!mHasImage) UpdateText();
    // The state of a spring-loaded button is kept in mValue and its text alone, so its control is
    // not switched on or off.
    if (!mSpringLoaded)
        mButton->SetValue(mValue == mValueOn ? qelui::controls::kButtonOn : qelui::controls::kButtonOff);
}

void UI_VespToggleButtonAdapter::enable(bool enabled) {
    skeleton::EnableControl(mButton, enabled, "qelmorrinvesp::UI_VespToggleButtonAdapter::enable", "mButton");
}

void UI_VespToggleButtonAdapter::ChangeNotifier(qelui::ui::Message* message) {
    skeleton::CheckedSender(*message, mButton, "qelmorrinvesp::UI_VespToggleButtonAdapter::ChangeNotifier",
                            "button.get() == mButton.get()");
    // A spring-loaded control has no lasting state to read, so the new value is worked out from
    // the old one: with values 0 and 1, successive clicks give 1, 0, 1. Otherwise the control has
    // already changed, and a state other than kButtonOn counts as off.
    if (mSpringLoaded) mValue = mValue == mValueOff ? mValueOn : mValueOff;
    else mValue = mButton->GetValue() == qelui::controls::kButtonOn ? mValueOn : mValueOff;
    if (!mHasImage) UpdateText();
    // The setter runs last, when mValue and the text already agree, so a display() it may cause
    // meets a consistent adapter.
    if (mSetter) mSetter(mValue);
}

void UI_VespToggleButtonAdapter::measure(brantel::extents_t& extents) {
    if (!mHasImage) {
        // Only the left and top of this rectangle are used, for the baselines; the size is
        // computed from the texts.
        const RectT<float> rect = mButton->UI_GetLocalRectF();
        const float size = qelui::ui::GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId());
        const qelui::controls::ButtonComponents components(1, false);
        // Both texts are measured, whichever is showing, so the layout need not change when the
        // button is toggled.
        const auto off = UI_TextButton::UI_GetRecommendedSize(MeasuringSupplier(), mOffText, size, L"", components);
        const auto on = UI_TextButton::UI_GetRecommendedSize(MeasuringSupplier(), mOnText, size, L"", components);
        // The wider text's width and the taller text's height, so that neither is clipped.
        float width = std::max(off.x, on.x);
        float height = std::max(off.y, on.y);
        // Each of these steps can only enlarge the size. Texts of 40 by 18 and 55 by 18 give 55 by
        // 18, a commit button raises that to 92 by 26, and a mPositiveWidth of 120 then gives 120
        // by 26.
        if (mCommitButton) {
            width = std::max(width, 92.0f);
            height = std::max(height, 26.0f);
        }
        if (mPositiveWidth > 0) width = std::max(width, static_cast<float>(mPositiveWidth));
        if (mPositiveHeight > 0) height = std::max(height, static_cast<float>(mPositiveHeight));
        SetMeasuredLengths(extents, RoundUpToInt(width), RoundUpToInt(height));
        CalculateBaselines(extents, {rect.left, rect.top, width, height},
                           static_cast<UI_TextButton&>(*mButton).GetFontSize());
        return;
    }
    // The cast relies on the constructor, which makes a picture button whenever mHasImage is true.
    // The size is the image's plus 8 each way, so a 16 by 16 image measures 24 by 24; the
    // requested minimum sizes play no part here.
    const RectT<int> r = static_cast<UI_PictureButton&>(*mButton).GetImageRect();
    const int width = r.width + 8;
    const int height = r.height + 8;
    SetMeasuredLengths(extents, width, height);
    CalculateBaselines(extents,
                       {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(width),
                        static_cast<float>(height)},
                       mButton->UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()));
}

void UI_VespToggleButtonAdapter::place(const brantel::place_data_t& place) {
    // The label takes the first offset units of the width. The button moves right and shrinks by
    // the same amount, so its right edge stays put: position 10, length 100 and offset 30 give
    // left 40 and width 70.
    const int offset = PlaceLabel(place);
    mButton->UI_SetLocalRectF({static_cast<float>(place.horizontal().position_m + offset),
                               static_cast<float>(place.vertical().position_m),
                               static_cast<float>(place.horizontal().length_m - offset),
                               static_cast<float>(place.vertical().length_m)});
}

WidgetNode CreateToggleButtonAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                     const FactoryToken& token) {
    return CreateAdapter<UI_VespToggleButtonAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
