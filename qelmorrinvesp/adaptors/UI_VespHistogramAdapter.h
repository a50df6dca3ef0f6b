#ifndef QELMORRINVESP_ADAPTORS_UI_VESPHISTOGRAMADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPHISTOGRAMADAPTER_H

// "histogram": the histogram control fed from cells. The "bind" cell holds its channels
// (a dictionary); "preview_active" and "reverse_display" name bool cells of its flags;
// "selected_range" names a cell of {range_start, range_end}, which both sets the control's
// range and receives the range the user drags, once per distinct range. 256 by 84 unless
// "width" and "height" say otherwise.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_Histogram.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespHistogramAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespHistogramAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespHistogramAdapter() override;

    /// Shows the channels of the cell (brantel::bad_cast before here for another value).
    void display(const brantel::dictionary_t& histogram) { mHistogram->SetHistogram(histogram); }
    /// The "bind" cell is never written.
    void monitor(const std::function<void(const brantel::any_regular_t&)>&) {}
    void enable(bool) {}
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The range of the "selected_range" cell becomes the last range and the control's.
    void SetSelectedRange(const brantel::dictionary_t& range);
    /// A drag that moved the range off the last range writes the new range.
    void ChangeNotifier(qelui::ui::Message* message);

    const boost::intrusive_ptr<qelui::controls::UI_Histogram>& GetHistogram() const { return mHistogram; }

private:
    boost::intrusive_ptr<qelui::controls::UI_Histogram> mHistogram;
    std::function<void(const brantel::dictionary_t&)> mSetter;
    brantel::dictionary_t mLastRange;
};

/// The widget factory of "histogram".
QELMORRINVESP_API WidgetNode CreateHistogramAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                    const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
