#ifndef QELMORRINVESP_UI_VESPANGLEALTITUDEPICKERADAPTER_H
#define QELMORRINVESP_UI_VESPANGLEALTITUDEPICKERADAPTER_H

// "angle_altitude_picker": the module's angle-altitude dial bound to an angle cell
// ("bind", "bind_view", "bind_controller") and, with "bind_altitude", to an altitude cell
// of the model sheet. Every change message of the dial writes both cells; the dial shows
// what the cells hold (unnormalised). The dial is disabled only while both cells are.
// Its side is "diameter" (8) widths of the digit zero in the UI font.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_AngleAltitudePicker.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespAngleAltitudePickerAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const double&)>;

    UI_VespAngleAltitudePickerAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                      const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespAngleAltitudePickerAdapter() override;

    void display(const double& angle);
    void monitor(const Setter& setter) { mSetter = setter; }
    void enable(bool enabled);
    void DisplayAltitude(const double& altitude);
    void MonitorAltitude(const Setter& setter) { mAltitudeSetter = setter; }
    void EnableAltitude(bool enabled);
    void ChangeNotifier(qelui::ui::Message* message);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<controls::UI_AngleAltitudePicker> mPicker;
    double mAngle = 0;
    Setter mSetter;
    double mAltitude = 0;
    Setter mAltitudeSetter;
    /// The angle cell's enabled state first, the altitude cell's second.
    skeleton::EitherCellEnabled mEnabling;
};

/// The widget factory of "angle_altitude_picker".
QELMORRINVESP_API WidgetNode CreateAngleAltitudePickerAdapter(const brantel::name_t& keyword,
                                                              const brantel::dictionary_t& parameters,
                                                              const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
