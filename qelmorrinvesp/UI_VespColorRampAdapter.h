#ifndef QELMORRINVESP_UI_VESPCOLORRAMPADAPTER_H
#define QELMORRINVESP_UI_VESPCOLORRAMPADAPTER_H

// "color_ramp": a numeric cell on the toolkit's colour ramp, a slider whose track shows a
// gradient. The range comes from "format" and from a "min_max_filter" cell ({min_value,
// max_value}); the gradient from the "ramp" cell of the model sheet, handed unchanged to
// the drawing layer in a RegularImage. The cell follows the thumb while it is dragged:
// every new position is written.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ColorRamp.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespColorRampAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespColorRampAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespColorRampAdapter() override;

    void display(double value);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void enable(bool enabled) { mColorRamp->UI_SetEnabled(enabled); }
    void ChangeNotifier(qelui::ui::Message* message);
    /// Applies a {min_value, max_value} dictionary (brantel::bad_cast for another value);
    /// missing or non-numeric bounds change nothing; a reversed range is reported as the
    /// assertion "min_value <= max_value" and changes nothing either.
    void SetMinMax(const brantel::any_regular_t& value);
    void UpdateGradient(const brantel::any_regular_t& value);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_ColorRamp> mColorRamp;
    double mLastValue = 0.0;
    std::function<void(const double&)> mSetter;
    ValueRange mValueRange{0, 0, 0, 1.0};
    double mThickness = 5.0;
    double mMinLength = 100.0;
};

/// The widget factory of "color_ramp".
QELMORRINVESP_API WidgetNode CreateColorRampAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters,
                                                    const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
