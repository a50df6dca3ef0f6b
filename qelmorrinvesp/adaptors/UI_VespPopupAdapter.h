#ifndef QELMORRINVESP_ADAPTORS_UI_VESPPOPUPADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPPOPUPADAPTER_H

// "popup": a drop-down choice bound to one cell.
//
// The items come from "items", a literal array or the name of a model cell holding one:
// each a dictionary with a "name" ("-" makes a separator) and a "value", optionally an
// "icon" or a "color". A chosen value item writes its value to the bound cell; a cell value
// selects the first item holding it. An item with "action", "bind" or "bind_output" is an
// action item: choosing it writes its value into its "bind_output" cell (that sheet is
// updated and the root behaviour runs), or else calls the view's action handler with the
// action and its value ({value, contributing, layout_state} when it follows a "bind" cell,
// whose invariant state also enables it). Unless "include_custom_item" is false, the list
// starts with the disabled custom item ("custom_item_name", "Custom") and a separator, and a
// cell value that no item holds selects it. "disabled_items" names a cell whose array
// disables the first value item of each value.
//
// The cells the items of one set follow are released when the items are applied again.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/assemblage.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Popup.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brantel {
class behavior_t;
class sheet_t;
} // namespace brantel

namespace qelmorrinvesp {

/// One item of a popup, in the control's item order.
struct PopupItemRecord {
    enum kind_t : std::int32_t { value_item = 0, action_item = 1, separator = 2, custom_item = 3 };
    std::int32_t kind = value_item;
    std::string text; // UTF-8, localized when it is added to the control
    std::string icon; // empty for none
    bool has_color = false;
    float red = 0, green = 0, blue = 0, alpha = 1;
    brantel::any_regular_t value;
    brantel::name_t action;
    brantel::name_t bind;
    brantel::name_t bind_output;
    /// Runs an action item with its bound value and contributing values; empty otherwise.
    std::function<void(const brantel::any_regular_t&, const brantel::dictionary_t&)> item_function;
    brantel::any_regular_t bound_value;
    brantel::dictionary_t contributing;
};

class QELMORRINVESP_API UI_VespPopupAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPopupAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                        const WidgetNode& parent, const FactoryToken& token);
    /// A plain popup of the names (UTF-8, localized), the first selected; no records, no
    /// parameters, no change handler: its owner listens to the control itself.
    UI_VespPopupAdapter(const std::vector<std::string>& names, const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPopupAdapter() override;

    float GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const override;

    /// Selects the first item holding the value, else the custom item (or shows its text).
    void display(const brantel::any_regular_t& value);
    void monitor(const std::function<void(const brantel::any_regular_t&)>& setter) { mSetter = setter; }
    void enable(bool enabled) {
        if (!mPopup) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespPopupAdapter::enable", __FILE__, __LINE__, "mPopup");
            return;
        }
        mPopup->SetDisabled(!enabled);
    }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// A choice of the user: writes a value item's value, runs an action item.
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);

    /// Replaces the items by the array's (SetItemSet) and follows the cells of the new set
    /// (BindItemCells); the cells of the set before are let go.
    void ApplyItems(const brantel::array_t& items);
    void SetItemSet(const brantel::array_t& items);
    void BindItemCells(const brantel::array_t& items);
    /// Enables every value item, then disables the first value item of each element.
    void SetDisabledItems(const brantel::any_regular_t& value);
    void SetItemBoundValue(std::size_t index, const brantel::any_regular_t& value);
    void SetItemContributing(std::size_t index, const brantel::dictionary_t& contributing);
    void SetItemEnabled(std::size_t index, bool enabled);

    const boost::intrusive_ptr<qelui::controls::UI_Popup>& GetPopup() const { return mPopup; }
    const std::vector<PopupItemRecord>& GetItemRecords() const { return mItems; }

private:
    void ReadParameters(const brantel::dictionary_t& parameters);
    void ChooseControl(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                       const WidgetNode& parent, const FactoryToken& token, int popupType);
    PopupItemRecord MakeRecord(const brantel::dictionary_t& entry) const;

    // The value last shown; none until something is shown and after every new item set,
    // so that the next value is never taken for a repeat.
    std::optional<brantel::any_regular_t> mLastValue;
    std::function<void(const brantel::any_regular_t&)> mSetter;
    ActionHandler mActionHandler;
    std::shared_ptr<brantel::sheet_t> mMorrinSheet;
    std::shared_ptr<brantel::sheet_t> mLayoutSheet;
    brantel::behavior_t* mRootBehavior = nullptr;
    std::vector<PopupItemRecord> mItems;
    boost::intrusive_ptr<qelui::controls::UI_Popup> mPopup;
    std::string mCustomItemName = "$$$/qelmorrinvesp/VespPopupAdapter/CustomString=Custom";
    bool mIncludeCustomItem = true;
    bool mButtonView = false;
    bool mDynamicLayout = false;
    unsigned mMaximumWidthChars = 0;
    // The connections of the current item set's cells.
    std::unique_ptr<brantel::assemblage_t> mItemCells;
};

/// The widget factory of "popup".
QELMORRINVESP_API WidgetNode CreatePopupAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                                const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
