#ifndef QELMORRINVESP_ADAPTORS_UI_VESPCURVEPLOTADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPCURVEPLOTADAPTER_H

// "curveplot": the tone-curve editor bound to a cell holding the curve as a dictionary
// {"curve_data", "selected_input", "selected_output"}. "curve_data" of exactly 256 numbers is
// a lookup table (discrete mode); any other array is a list of points [x, y or empty,
// corner], of at least two and fewer than 64 entries. Further cells, each named by its own
// key, carry the plot's settings and the state of the point selection.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_CurvePlot.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespCurvePlotAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespCurvePlotAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespCurvePlotAdapter() override;

    /// Shows a curve dictionary: a table or a list of points (brantel::bad_cast for a value
    /// of another shape, for fewer than two or 64 or more points, and for a point of fewer
    /// than two entries).
    void display(const brantel::dictionary_t& curve);
    void monitor(const std::function<void(const brantel::dictionary_t&)>& setter) { mCellSetter = setter; }
    void enable(bool) {}
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// "discrete" or "curve"; another name is a debug assertion and changes nothing.
    void SetCurveMode(const brantel::name_t& mode);
    /// Writes the plot's curve, then the selection cells.
    void ChangeNotifier(qelui::controls::UI_InteractiveControlChangedMessage* message);

    const boost::intrusive_ptr<qelui::controls::UI_CurvePlot>& GetCurvePlot() const { return mCurvePlot; }

private:
    boost::intrusive_ptr<qelui::controls::UI_CurvePlot> mCurvePlot;
    std::function<void(const brantel::dictionary_t&)> mCellSetter;
    std::function<void(bool)> mCornerPointSetter;
    std::function<void(int)> mSelectedPointCountSetter;
    std::function<void(int)> mSelectedPointIndexSetter;
    bool mLastCornerPoint = false;
};

/// The widget factory of "curveplot".
QELMORRINVESP_API WidgetNode CreateCurvePlotAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters,
                                                    const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
