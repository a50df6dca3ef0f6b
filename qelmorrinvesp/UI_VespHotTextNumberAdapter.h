#ifndef QELMORRINVESP_UI_VESPHOTTEXTNUMBERADAPTER_H
#define QELMORRINVESP_UI_VESPHOTTEXTNUMBERADAPTER_H

// "inline_edit_number": a numeric cell as a scrubbable hot-text number. Every change the
// user makes (a drag, a modifier step, an in-place edit) writes the control's value. An
// empty cell value shows the minimum marked as undetermined. "min_max_filter" (a
// {min_value, max_value} dictionary, or a cell holding one) sets the range; a reversed
// range is refused and changes nothing.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_HotTextNumber.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <limits>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespHotTextNumberAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespHotTextNumberAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespHotTextNumberAdapter() override;

    /// A number, or empty (the minimum, undetermined); another type: std::logic_error.
    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);

    /// Applies a {min_value, max_value} dictionary (brantel::bad_cast for another value).
    /// Both numbers with min > max: std::logic_error and neither limit changes.
    void SetMinMax(const brantel::any_regular_t& value);

    const boost::intrusive_ptr<qelui::controls::UI_HotTextNumber>& GetHotTextNumber() const { return mHotTextNumber; }

private:
    double mLastValue = std::numeric_limits<double>::quiet_NaN();
    std::function<void(const double&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_HotTextNumber> mHotTextNumber;
};

/// The widget factory of "inline_edit_number".
QELMORRINVESP_API WidgetNode CreateHotTextNumberAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
