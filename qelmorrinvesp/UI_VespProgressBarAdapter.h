#ifndef QELMORRINVESP_UI_VESPPROGRESSBARADAPTER_H
#define QELMORRINVESP_UI_VESPPROGRESSBARADAPTER_H

// "progress_bar": shows a numeric cell as progress within the range of the "min_max_filter"
// cell ({min_value, max_value}). The bar counts a fixed number of steps over the range, so
// fractional ranges show right; a value outside the range shows as its nearer end. A new
// range shows the value within it at once.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ProgressBar.h>

#include <boost/intrusive_ptr.hpp>

#include <optional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespProgressBarAdapter : public UI_VespNodeAdapterBase {
public:
    /// The steps of a bar whose range is not empty.
    static constexpr unsigned kResolution = 10000;

    UI_VespProgressBarAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespProgressBarAdapter() override;

    void display(const double& value);
    /// A {min_value, max_value} dictionary (brantel::bad_cast for another value); nothing
    /// when either is missing or not a number; a maximum below the minimum is reported as
    /// the assertion "min_value <= max_value" and changes nothing.
    void SetMinMax(const brantel::any_regular_t& filter);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<qelui::controls::UI_ProgressBar>& GetProgressBar() const { return mProgressBar; }

private:
    unsigned Total() const;
    void ShowValue(double value);

    std::optional<double> mValue; // the cell's value last shown; none before the first
    double mMinValue = 0.0;
    double mMaxValue = 0.0;
    boost::intrusive_ptr<qelui::controls::UI_ProgressBar> mProgressBar;
};

QELMORRINVESP_API WidgetNode CreateProgressBarAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
