/*
 * Presents a number as a rotary knob and reports the user's turns back. Values come in through
 * display, which passes on to the knob those that TakeShown accepts against mLastValue; they go
 * out through ChangeNotifier, which hands the knob's value, mLastValue and mSetter to CommitNumber
 * once a message counts as a commit. Both directions share mLastValue, so it has to stay in step
 * with what the knob shows. The range can arrive separately through SetValueRange.
 */
#include <qelmorrinvesp/adaptors/UI_VespKnobAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>


namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_Knob;

const static_name_t key_value_range("value_range");

} // namespace

UI_VespKnobAdapter::UI_VespKnobAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                       const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mKnob = skeleton::ObtainControl<UI_Knob>(keyword, parameters, parent, token,
                                             "qelmorrinvesp::UI_VespKnobAdapter::UI_VespKnobAdapter", "mKnob");
    mWidget = mKnob;

    // Puts the knob and mLastValue in agreement from the start, since display decides by
    // mLastValue whether the knob needs setting.
    mKnob->SetValue(mLastValue);
    AddToParent(parent, mKnob, token);
    // A provisional 20 by 20 rectangle that gives the control a size until layout calls place.
    mKnob->UI_SetLocalRectF({0, 0, 20, 20});
    skeleton::ApplyIdentity(*this, *mKnob);
    skeleton::ApplyToolTipAndHover(*this, *mKnob);

    // "show_editbox": true asks the knob to hide its edit box; otherwise the knob keeps its own.
    if (skeleton::ReadParameter(parameters, "show_editbox", false)) mKnob->ShowEditBox(false);
    // The callback captures this and ends in SetValueRange, so every range delivered here goes
    // through the same check of its bounds.
    skeleton::ConnectRange(parameters, key_value_range, token,
                           [this](const any_regular_t& value) { SetValueRange(value); });
    mKnob->SetRotationDirection(skeleton::ReadParameter(parameters, "counter_clockwise", true));
    mKnob->SetOrigin(skeleton::ReadParameter(parameters, "origin", 0.0));
    // With none of the three parameters given, a plain step is 1.0, a step with the command
    // modifier 0.3 and a step with the shift modifier 10.0.
    mKnob->SetIncrement(skeleton::ReadParameter(parameters, "increment", 1.0));
    mKnob->SetCmdModifierIncrement(skeleton::ReadParameter(parameters, "cmd_increment", 0.3));
    mKnob->SetShiftModifierIncrement(skeleton::ReadParameter(parameters, "shift_increment", 10.0));

    // The handler is attached after the value, range and increments are set up, so the settings
    // made directly above do not pass through ChangeNotifier.
    mKnob->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespKnobAdapter::ChangeNotifier, this));
    skeleton::FinishControlConstruction(*this, mKnob, parent, token);
}

UI_VespKnobAdapter::~UI_VespKnobAdapter() {
    mKnob.reset();
    mSetter = nullptr;
}

// TakeShown receives mLastValue along with the new value, and the knob is touched only when it
// answers true; a refused value leaves the control as it is.
void UI_VespKnobAdapter::display(double value) {
    if (skeleton::TakeShown(value, mLastValue)) mKnob->SetValue(value);
}

// ReadValueRange yields an optional pair, minimum first. When it yields nothing, both limits of
// the knob stay as they were, so the knob never gets one new bound without the other from here.
void UI_VespKnobAdapter::SetValueRange(const any_regular_t& range) {
    if (const auto bounds = skeleton::ReadValueRange(range, "qelmorrinvesp::UI_VespKnobAdapter::SetValueRange")) {
        mKnob->SetMinValue(bounds->first);
        mKnob->SetMaxValue(bounds->second);
    }
}

// The sender is checked for every message, but only a commit goes on to CommitNumber. Messages
// that are not commits leave mLastValue and the cell alone, even though the knob may already show
// another value.
void UI_VespKnobAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const boost::intrusive_ptr<UI_Knob> knob = skeleton::CheckedSender(
        *message, mKnob, "qelmorrinvesp::UI_VespKnobAdapter::ChangeNotifier", "knob.get() == mKnob.get()");
    if (skeleton::IsCommit(*message)) skeleton::CommitNumber(knob->GetValue(), mLastValue, mSetter);
}

void UI_VespKnobAdapter::measure(brantel::extents_t& extents) {
    // The control is at least as large as "width" and "height" ask; the extents keep the knob's own size.
    skeleton::MeasureDial(*this, *mKnob, extents, mPositiveWidth, mPositiveHeight);
}

void UI_VespKnobAdapter::place(const brantel::place_data_t& place) { skeleton::PlaceBesideLabel(*this, *mKnob, place); }

// Declared before the factory function, which names this type in CreateAdapter, so that no earlier
// use can instantiate the general template.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespKnobAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateKnobAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                             const FactoryToken& token) {
    return CreateAdapter<UI_VespKnobAdapter>(keyword, parameters, parent, token, MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
