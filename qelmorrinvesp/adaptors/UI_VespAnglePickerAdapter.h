#ifndef QELMORRINVESP_ADAPTORS_UI_VESPANGLEPICKERADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPANGLEPICKERADAPTER_H

// "angle_picker": an angle dial bound to one numeric cell.
//
// The dial shows every new value of the cell. The user's changes reach the cell only when
// they are committed (an increment step, or the end of a drag) and differ from the value
// last shown or written; a NaN always differs. "value_range" ({min_value, max_value}, or
// the name of a cell holding one) limits the dial; "counter_clockwise" and "origin" orient it.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_AnglePicker.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespAnglePickerAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespAnglePickerAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespAnglePickerAdapter() override;

    /// Shows the cell's value (brantel::bad_cast before here when it is not a number).
    void display(double value);
    void monitor(const std::function<void(const double&)>& setter) { mCellSetter = setter; }
    void enable(bool enabled) { mAnglePicker->SetDisabled(!enabled); }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// Applies a {min_value, max_value} dictionary (brantel::bad_cast for another value);
    /// missing or non-numeric bounds change nothing; a reversed range is reported as an
    /// assertion and applied as it is.
    void SetValueRange(const brantel::any_regular_t& range);
    /// The dial's interactive changes: commits an increment or the end of a change.
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);

    const boost::intrusive_ptr<qelui::controls::UI_AnglePicker>& GetAnglePicker() const { return mAnglePicker; }

private:
    double mLastValue = 0.0;
    std::function<void(const double&)> mCellSetter;
    boost::intrusive_ptr<qelui::controls::UI_AnglePicker> mAnglePicker;
};

/// The widget factory of "angle_picker".
QELMORRINVESP_API WidgetNode CreateAnglePickerAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
