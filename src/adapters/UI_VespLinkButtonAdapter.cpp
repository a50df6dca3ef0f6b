// "link": the link button.

#include <qelmorrinvesp/UI_VespLinkButtonAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_LinkButton;

// Connects a two-state button to a value that is compared with value_on and value_off. Incoming
// values pass through display, which turns them into on or off; a click goes the other way through
// ChangeNotifier, which turns the state back into one of the two values and gives it to mSetter.
// Both keep mValue as the last value known, so a repeated value changes nothing. The constructor
// reads the two values and installs the handler before it finishes the shared two-state setup.
UI_VespLinkButtonAdapter::UI_VespLinkButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mLinkButton = skeleton::ObtainControl<UI_LinkButton>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespLinkButtonAdapter::UI_VespLinkButtonAdapter",
        "mLinkButton");
    brantel::get_value(parameters, static_name_t("value_on"), mValueOn);
    brantel::get_value(parameters, static_name_t("value_off"), mValueOff);
    AddToParent(parent, mLinkButton, token);
    skeleton::FrameToImage(*mLinkButton);
    mLinkButton->NotifyWhenChanged(MakeMessageHandler(&UI_VespLinkButtonAdapter::ChangeNotifier, this));
    skeleton::FinishTwoStateConstruction(*this, mLinkButton, token);
}

UI_VespLinkButtonAdapter::~UI_VespLinkButtonAdapter() { mLinkButton.reset(); }

void UI_VespLinkButtonAdapter::display(const any_regular_t& value) {
    if (value == mValue) return;
    mValue = value;
    // Anything other than mValueOn shows as off: with value_on 1 and value_off 0, a value of 7
    // turns the button off just as 0 does.
    mLinkButton->SetValue(mValue == mValueOn ? qelui::controls::kButtonOn : qelui::controls::kButtonOff);
}

void UI_VespLinkButtonAdapter::enable(bool enabled) {
    skeleton::EnableControl(mLinkButton, enabled, "qelmorrinvesp::UI_VespLinkButtonAdapter::enable", "mLinkButton");
}

void UI_VespLinkButtonAdapter::ChangeNotifier(qelui::ui::Message* message) {
    // Called for its check of the sender; the returned control is not needed.
    skeleton::CheckedSender(*message, mLinkButton, "qelmorrinvesp::UI_VespLinkButtonAdapter::ChangeNotifier",
                            "linkbutton.get() == mLinkButton.get()");
    if (!mSetter) return;
    // Stored before the setter runs, so a display call with the same value from inside the setter
    // returns at its first test.
    mValue = mLinkButton->GetValue() == qelui::controls::kButtonOn ? mValueOn : mValueOff;
    mSetter(mValue);
}

void UI_VespLinkButtonAdapter::measure(brantel::extents_t& extents) {
    skeleton::MeasureImageRect(*this, extents, *mLinkButton);
}

void UI_VespLinkButtonAdapter::place(const brantel::place_data_t& place) {
    mLinkButton->UI_SetLocalRectF(GetTransformedRect(mLinkButton, place, false));
}

WidgetNode CreateLinkButtonAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespLinkButtonAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
