#ifndef QELMORRINVESP_ADAPTORS_UI_VESPKNOBADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPKNOBADAPTER_H

// "knob": a rotary knob bound to one numeric cell.
//
// The knob shows every new value of the cell. The user's changes reach the cell only when
// they are committed (an increment step, or the end of a drag) and differ from the value
// last shown or written; a NaN always differs. "value_range" ({min_value, max_value}, or
// the name of a cell holding one) limits the knob; "counter_clockwise" and "origin" orient
// it; "increment", "cmd_increment" and "shift_increment" are its steps.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Knob.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespKnobAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespKnobAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                       const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespKnobAdapter() override;

    /// Shows the cell's value (brantel::bad_cast before here when it is not a number).
    void display(double value);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void enable(bool enabled) {
        if (!mKnob) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespKnobAdapter::enable", __FILE__, __LINE__, "mKnob");
            return;
        }
        mKnob->SetDisabled(!enabled);
    }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// Applies a {min_value, max_value} dictionary (brantel::bad_cast for another value);
    /// missing or non-numeric bounds change nothing; a reversed range is reported as an
    /// assertion and applied as it is.
    void SetValueRange(const brantel::any_regular_t& range);
    /// The knob's interactive changes: commits an increment or the end of a change.
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);

    const boost::intrusive_ptr<qelui::controls::UI_Knob>& GetKnob() const { return mKnob; }

private:
    boost::intrusive_ptr<qelui::controls::UI_Knob> mKnob;
    double mLastValue = 0.0;
    std::function<void(const double&)> mSetter;
};

/// The widget factory of "knob".
QELMORRINVESP_API WidgetNode CreateKnobAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
