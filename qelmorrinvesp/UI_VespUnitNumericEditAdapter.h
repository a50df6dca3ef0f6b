#ifndef QELMORRINVESP_UI_VESPUNITNUMERICEDITADAPTER_H
#define QELMORRINVESP_UI_VESPUNITNUMERICEDITADAPTER_H

// "unit_edit_number": a number field that shows its measurement unit, bound to one numeric
// cell. The unit lives in the field; the cell's number goes in and comes back unchanged.
// "stepper", "slider" and "popuplist" (or "items") add the field's parts; "items" fills its
// popup list, anew each time a cell it names changes.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_UnitNumberEdit.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespUnitNumericEditAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespUnitNumericEditAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                  const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespUnitNumericEditAdapter() override;

    void display(const double& value);
    void enable(bool enabled);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);
    /// The field's popup list becomes the localized "name" texts of the item dictionaries.
    /// An item that is no dictionary, or has no string "name", throws brantel::bad_cast and
    /// leaves the list as it was.
    void SetUnitList(const brantel::array_t& items);

    const boost::intrusive_ptr<qelui::controls::UI_UnitNumberEdit>& GetUnitNumberEdit() const {
        return mUnitNumberEdit;
    }

private:
    double mValue = 0.0;
    skeleton::FieldEdit mEdit;
    std::function<void(const double&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_UnitNumberEdit> mUnitNumberEdit;
};

QELMORRINVESP_API WidgetNode CreateUnitNumericEditAdapter(const brantel::name_t& keyword,
                                                          const brantel::dictionary_t& parameters,
                                                          const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
