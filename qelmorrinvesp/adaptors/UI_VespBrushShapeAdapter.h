#ifndef QELMORRINVESP_ADAPTORS_UI_VESPBRUSHSHAPEADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPBRUSHSHAPEADAPTER_H

// "brush_shape": the toolkit's brush-tip editor bound to an angle cell ("bind_angle",
// "bind_view", "bind_controller") and a roundness cell of the model sheet
// ("bind_roundness"; without it the roundness is bound to nothing). A change writes only
// the cell whose value moved: the angle as an edit of the view ("touch" cells, root
// behaviour), the roundness by setting the cell and updating the sheet alone. The editor
// is disabled only while both cells are. Its size is "diameter" (11) widths of the digit
// zero in the UI font, or "width" and "height".

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_BrushShape.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespBrushShapeAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const double&)>;

    UI_VespBrushShapeAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespBrushShapeAdapter() override;

    /// The angle cell's value (brantel::bad_cast when it is no number).
    void display(const brantel::any_regular_t& value);
    void monitor(const Setter& setter) { mAngleSetter = setter; }
    void enable(bool enabled);
    void DisplayRoundness(const double& roundness);
    void MonitorRoundness(const Setter& setter) { mRoundnessSetter = setter; }
    void EnableRoundness(bool enabled);
    void ChangeNotifier(qelui::controls::UI_InteractiveControlChangedMessage* message);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    double mAngle = 0.0;
    double mRoundness = 100.0;
    /// The angle cell's enabled state first, the roundness cell's second.
    skeleton::EitherCellEnabled mEnabling;
    Setter mAngleSetter;
    Setter mRoundnessSetter;
    boost::intrusive_ptr<qelui::controls::UI_BrushShape> mBrushShape;
};

/// The widget factory of "brush_shape".
QELMORRINVESP_API WidgetNode CreateBrushShapeAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
