#ifndef QELMORRINVESP_ADAPTORS_UI_VESPTRLSTDEDITNUMBERADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPTRLSTDEDITNUMBERADAPTER_H

// "edit_number": the numeric editor (label, optional slider, number field or popup of
// preset values, optional flyout, units) bound to one number cell.
//
// The cell holds a number or the empty value; the editor shows the empty value as an
// empty field (NaN). While the user types, each number is written when it differs from the
// value last shown or written, a text that reads as no number yet ("-", ".", an emptied
// field) writes nothing, and the cell's answers do not rewrite the text; the end of the edit
// writes what differs (a text that is no number writes nothing, or, with
// "empty_number_field" true, the empty value), and the field then shows the cell's value as
// it shows it anywhere else (its value again when the sheet refuses the entry). A text is a
// number only when the whole of it is one finite number. "min_max_filter" names a cell
// holding {min_value, max_value} that limits the editor (and sets the slider's range); a
// slider needs bounds from that cell or from "min_value" and "max_value".
//
// With "units", each unit is one entry of the editor's unit list and gets a small unit
// adapter that follows the unit's own value cell ("bind"), range cell ("min_max_filter")
// and enabled state. Units bound to one cell share one id. Picking a unit in the editor, or
// a new value of the "bind_unit" cell, shows the selected unit's range, value and enabled
// state; the switch alone writes no value. The field of a unit with a cell of its own shows
// that cell only; a unit without one shows the editor's value cell.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_TrlStdEditNumber.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelcore/utility/RefCounted.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace qelmorrinvesp {

/// The cells of one unit of an "edit_number": its value, range and enabled state. The
/// editor applies them only while the unit (by its id) is the selected one.
class QELMORRINVESP_API UI_VespMiniTrlStdEditNumberAdapter : public qelcore::utility::RefCountedObject {
public:
    using Editor = controls::UI_TrlStdEditNumber;

    /// `liveness` is the owning adapter's: the unit's cells reach it only while that lives.
    /// `edit` is the owner's rule for the field: the cell's answers to a keystroke are kept,
    /// not shown.
    UI_VespMiniTrlStdEditNumberAdapter(boost::intrusive_ptr<Editor> editor, const Editor::UnitInfo& unit,
                                       std::weak_ptr<const void> liveness, double min_value, double max_value,
                                       std::shared_ptr<skeleton::FieldEdit> edit);
    ~UI_VespMiniTrlStdEditNumberAdapter() override;

    /// The unit's value cell: a number, or the empty value (NaN); another type raises
    /// std::logic_error "edit number must be bound to either a number or an empty_t".
    void display(const brantel::any_regular_t& value);
    void monitor(const std::function<void(const brantel::any_regular_t&)>& setter) { mSetter = setter; }
    void enable(bool enabled);
    /// The unit's range cell, {min_value, max_value}: kept for the next time the unit is
    /// selected. brantel::bad_cast for another value; the editor's slider needs both bounds
    /// and a maximum below the minimum is refused (std::logic_error), each before any bound
    /// is kept.
    void SetMinMax(const brantel::any_regular_t& value);

    std::weak_ptr<const void> GetLivenessToken() const { return mLiveness; }
    /// The value the editor writes to the unit's cell: its answer is then no news.
    void Written(double value) { mValue = value; }

    const Editor::UnitInfo& GetUnit() const { return mUnit; }
    const std::function<void(const brantel::any_regular_t&)>& GetSetter() const { return mSetter; }
    bool IsEnabled() const { return mEnabled; }
    double GetValue() const { return mValue; }
    double GetMinValue() const { return mMinValue; }
    double GetMaxValue() const { return mMaxValue; }

private:
    boost::intrusive_ptr<Editor> mTrlStdEditNumber;
    Editor::UnitInfo mUnit;
    std::function<void(const brantel::any_regular_t&)> mSetter;
    bool mEnabled = true;
    double mValue = 0.0;
    double mMinValue;
    double mMaxValue;
    std::weak_ptr<const void> mLiveness;
    std::shared_ptr<skeleton::FieldEdit> mEdit;
};

class QELMORRINVESP_API UI_VespTrlStdEditNumberAdapter : public UI_VespNodeAdapterBase {
public:
    using Editor = controls::UI_TrlStdEditNumber;
    using Mini = UI_VespMiniTrlStdEditNumberAdapter;

    UI_VespTrlStdEditNumberAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                   const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespTrlStdEditNumberAdapter() override;

    /// The value cell: a number, or the empty value (NaN); another type raises
    /// std::logic_error "edit number must be bound to either a number or an empty_t".
    void display(const brantel::any_regular_t& value);
    void monitor(const std::function<void(const brantel::any_regular_t&)>& setter) { mSetter = setter; }
    void enable(bool enabled);
    /// The editor's edits go to the selected unit's cell, else to the value cell, by the
    /// number fields' rule (skeleton::FieldEdit).
    void ChangeNotifier(qelui::ui::Message* message);
    /// The "min_max_filter" cell, {min_value, max_value}: brantel::bad_cast for another
    /// value. A slider needs both bounds and a maximum below the minimum is refused
    /// (std::logic_error), each before any bound is applied.
    void SetMinMax(const brantel::any_regular_t& value);
    /// The editor picked another unit: its cells are shown (and the unit cell written).
    void UnitChangeNotifier(qelui::ui::Message* message);
    /// The "bind_unit" cell: the unit of that index is selected and shown.
    void DisplayUnit(int index);
    void MonitorUnit(const std::function<void(int)>& setter) { mUnitSetter = setter; }

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<Editor>& GetEditor() const { return mTrlStdEditNumber; }
    const std::vector<boost::intrusive_ptr<Mini>>& GetUnitAdapters() const { return mMiniAdapters; }

private:
    void BuildUnits();
    // The selected unit's adapter (null before any unit is built).
    const Mini* SelectedUnit() const;
    // A unit bound to a value cell of its own; the field of any other unit shows the
    // editor's value cell.
    static bool HasOwnCell(const Mini& unit);
    // What the field shows while the unit is selected: its own cell's value, else the
    // editor's.
    double ShownValue(const Mini& unit) const;
    // The tail of both unit switches; `write_unit` also writes the unit cell.
    void SelectUnit(bool write_unit);

    brantel::dictionary_t mParams;
    FactoryToken mToken;
    double mLastValue = 0.0;
    // The field's writes as the user types, shared with the unit adapters.
    std::shared_ptr<skeleton::FieldEdit> mEdit = std::make_shared<skeleton::FieldEdit>();
    int mUnitIndex = 0;
    std::function<void(const brantel::any_regular_t&)> mSetter;
    std::function<void(int)> mUnitSetter;
    std::vector<boost::intrusive_ptr<Mini>> mMiniAdapters;
    boost::intrusive_ptr<Editor> mTrlStdEditNumber;
    std::vector<Editor::UnitInfo> mUnits;
    std::uint32_t mCurrentMini = 0;
    bool mSliderNeedsBounds = false;
    std::wstring mAltDisabled;
    bool mHasUnitCell = false;
    // The element's own "min_value" and "max_value", where given: every unit starts with
    // them until its range cell says otherwise.
    double mGivenMin = std::numeric_limits<double>::lowest();
    double mGivenMax = std::numeric_limits<double>::max();
};

/// The widget factory of "edit_number".
QELMORRINVESP_API WidgetNode CreateTrlEditNumberAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
