#ifndef QELMORRINVESP_ADAPTORS_UI_VESPSLIDERADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPSLIDERADAPTER_H

// "slider": a linear slider bound to one numeric cell.
//
// The slider shows every new value of the cell. Every interactive change of the user is
// snapped to the nearest multiple of "interval" (halves away from zero) inside the range,
// shown by the slider and written when it differs from the value last shown or written, so
// a drag writes the cell at each new multiple and never past an end. The first value of
// the cell is always shown. "orientation" (@vertical) and "slider_point" (@up, @down,
// @left, @right) give the direction; "min_max_filter" (a
// {min_value, max_value} dictionary or the name of a cell holding one) or "min_value" and
// "max_value" the range; "show_ticks", "center_tick", "ticks_pos", "snap_on_ticks",
// "snap_to_int" and "segments" ([[percent, value], ...]) the track; "minLength" its length.
//
// The class is also the base of sliders with more parts: the base-part constructor makes no
// control; a derived adapter stores its slider in mSlider and calls InitializeSlider.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelui/controls/UI_Slider.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <limits>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespSliderAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespSliderAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespSliderAdapter() override;

    /// Shows the cell's value (brantel::bad_cast before here when it is not a number).
    void display(double value);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void enable(bool enabled) {
        if (!mSlider) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespSliderAdapter::enable", __FILE__, __LINE__, "mSlider");
            return;
        }
        mSlider->SetDisabled(!enabled);
    }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The slider's interactive changes: the value snapped to the interval inside the
    /// range, shown by the slider and written when new.
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);
    /// What a change to the value commits: the nearest multiple of the interval (halves
    /// away from zero) that lies inside the slider's range; without one, the value kept to
    /// the range; with a reversed range, the nearest multiple.
    double CommittedValue(double value) const;
    /// Applies a {min_value, max_value} dictionary as the range and the page size
    /// (brantel::bad_cast for another value); missing or non-numeric bounds change nothing;
    /// a reversed range is reported as an assertion and applied as it is.
    void SetMinMax(const brantel::any_regular_t& range);

    const boost::intrusive_ptr<qelui::controls::UI_Slider>& GetSlider() const { return mSlider; }

protected:
    /// The base part: no control, no parameter read.
    UI_VespSliderAdapter(const brantel::dictionary_t& parameters, const FactoryToken& token);

    /// The direction of "orientation" and "slider_point".
    static qelui::controls::SliderDirection ParseOrientation(const brantel::dictionary_t& parameters);
    /// The initial frame: "minLength" (else mMinLength) along the direction of
    /// "orientation", the slider's default thickness across it.
    qelcore::geom::RectT<float> ApplyMinLength(const brantel::dictionary_t& parameters) const;
    /// Applies the slider's parameters to mSlider, frames it with mBounds and gives it the
    /// common settings (focus, tooltip, hover, identifier, scale). An "interval" that is not
    /// greater than 0, a malformed "ticks_pos" or "segments" is refused (std::logic_error;
    /// brantel::bad_cast for a non-number).
    void InitializeSlider(const brantel::dictionary_t& parameters, const FactoryToken& token);

    // The value last shown or written; NaN, which equals nothing, until then.
    double mLastValue = std::numeric_limits<double>::quiet_NaN();
    std::function<void(const double&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_Slider> mSlider;
    double mInterval = 0.0;
    bool mEnabled = true;
    qelcore::geom::RectT<float> mBounds{0, 0, 0, 0};
    float mMinLength = 100.0f;
};

/// The widget factory of "slider".
QELMORRINVESP_API WidgetNode CreateSliderAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
