#ifndef QELMORRINVESP_UI_VESPNUMERICEDITADAPTER_H
#define QELMORRINVESP_UI_VESPNUMERICEDITADAPTER_H

// "qel_edit_number": a number field bound to one numeric cell, shown in a display unit
// (shown = value × factor + offset). With several units a popup of their names follows the
// field; choosing one converts the shown number and applies that unit's limits, step,
// places and trailing-zero style without writing the cell.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_NumberEdit.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace qelmorrinvesp {

class UI_VespPopupAdapter;

template <class NumberEdit>
class QELMORRINVESP_API UI_VespNumericEditAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespNumericEditAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespNumericEditAdapter() override;

    void display(const double& value);
    void enable(bool enabled);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);
    /// Applies the unit's limits (a "max_digits" limit kept), step, places and style.
    void SetupNumberEdit(const TrlStdEditNumberUnitInfo& unit);
    void OnUnitChanged(qelui::ui::Message* message);
    void FocusNumberEdit(qelui::ui::Message* message);

    const boost::intrusive_ptr<NumberEdit>& GetNumberEdit() const { return mNumberEdit; }

private:
    double Shown(double value) const;
    double Stored(double shown) const;

    double mValue = 0.0;
    skeleton::FieldEdit mEdit;
    std::function<void(const double&)> mSetter;
    boost::intrusive_ptr<NumberEdit> mNumberEdit;
    UnitList mUnits;
    std::int32_t mCurrentUnit = 0;
    UI_VespPopupAdapter* mUnitPopup = nullptr;
    std::int32_t mUnitPopupWidth = 0;
    // The limit "max_digits" gave; it lasts over every unit's own maximum.
    std::optional<double> mDigitsMaximum;
};

extern template class UI_VespNumericEditAdapter<qelui::controls::UI_NumberEdit>;

QELMORRINVESP_API WidgetNode CreateNumericEditAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
