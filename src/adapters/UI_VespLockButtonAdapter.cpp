// "qel_lock_button": the lock button.

#include <qelmorrinvesp/UI_VespLockButtonAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_LockButton;

UI_VespLockButtonAdapter::UI_VespLockButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mLockButton = skeleton::ObtainControl<UI_LockButton>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespLockButtonAdapter::UI_VespLockButtonAdapter",
        "mLockButton");
    // The control has to exist before this step, since the parent receives the very node obtained
    // above.
    AddToParent(parent, mLockButton, token);
    skeleton::FrameToImage(*mLockButton);
    mLockButton->NotifyWhenChanged(MakeMessageHandler(&UI_VespLockButtonAdapter::ChangeNotifier, this));
    skeleton::FinishTwoStateConstruction(*this, mLockButton, token);
}

// Drops this adapter's reference before the base destructor runs, which works with mWidget and not
// with mLockButton.
UI_VespLockButtonAdapter::~UI_VespLockButtonAdapter() { mLockButton.reset(); }

void UI_VespLockButtonAdapter::display(const qelui::controls::ButtonValue& value) {
    // The last known value may come from here or from ChangeNotifier. A user's change that the
    // model sends back therefore compares equal and does not touch the control again.
    if (mButtonValue == value) return;
    mButtonValue = value;
    mLockButton->SetValue(value);
}

void UI_VespLockButtonAdapter::enable(bool enabled) {
    skeleton::EnableControl(mLockButton, enabled, "qelmorrinvesp::UI_VespLockButtonAdapter::enable", "mLockButton");
}

void UI_VespLockButtonAdapter::ChangeNotifier(qelui::ui::Message* message) {
    skeleton::CheckedSender(*message, mLockButton, "qelmorrinvesp::UI_VespLockButtonAdapter::ChangeNotifier",
                            "lockbutton.get() == mLockButton.get()");
    // Stored before the setter runs, so that a setter leading straight back into display() finds
    // the value unchanged and stops there. Without a setter the new value is just remembered.
    mButtonValue = mLockButton->GetValue();
    if (mSetter) mSetter(*mButtonValue);
}

void UI_VespLockButtonAdapter::measure(brantel::extents_t& extents) {
    skeleton::MeasureImageRect(*this, extents, *mLockButton);
}

void UI_VespLockButtonAdapter::place(const brantel::place_data_t& place) {
    // GetTransformedRect also places the label, if there is one, and returns the rectangle to the
    // right of its column. Passing false keeps the result in the coordinates of the place data.
    mLockButton->UI_SetLocalRectF(GetTransformedRect(mLockButton, place, false));
}

WidgetNode CreateLockButtonAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespLockButtonAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
