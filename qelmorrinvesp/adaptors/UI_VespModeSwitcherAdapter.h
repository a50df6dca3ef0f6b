#ifndef QELMORRINVESP_ADAPTORS_UI_VESPMODESWITCHERADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPMODESWITCHERADAPTER_H

// "mode_switcher": a row of modes bound to one value cell (the value of the selected item).
//
// The items ("items"), the overflow actions ("actions") and the contextual actions
// ("contextual_actions") are literal arrays or model-sheet cells; a reorder by the user is
// written back to the "items" cell. "user_preferred_width", "collapsed" and "use_uppercase"
// are literals or layout-sheet cells (bound only when the layout sheet has the cell as
// input and as output), and "bind_user_preferred_width_shortage" names a layout cell that
// receives every width the control lacks, so the layout can give it more room. The adapter
// measures its minimum width (the collapsed width, or room for "characters" digit pairs);
// the control shows as much of its preferred width as it is given.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_ModeSwitcher.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespModeSwitcherAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespModeSwitcherAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                               const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespModeSwitcherAdapter() override;

    /// Selects the item of that value; "__ignore_this_value__" and the value last shown or
    /// written change nothing.
    void display(const brantel::any_regular_t& value);
    void monitor(const std::function<void(const brantel::any_regular_t&)>& setter) { mValueSetter = setter; }
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The user chose an item: the value cell gets its value.
    void ValueChanged(qelui::ui::Message* message);
    /// The user reordered the items: the "items" cell gets the new order.
    void ItemsChanged(qelui::ui::Message* message);
    /// A gripper drag step: the "user_preferred_width" cell gets the width.
    void PreferredWidthChanged(qelui::controls::UI_InteractiveControlChangedMessage* message);
    void CollapsedChanged(qelui::ui::Message* message);
    void WidthShortageChanged(controls::UI_ModeSwitcher::WidthShortageChangedMessage* message);

    const boost::intrusive_ptr<controls::UI_ModeSwitcher>& GetModeSwitcher() const { return mSwitcher; }
    std::int32_t GetCharacters() const { return mCharacters; }

private:
    brantel::any_regular_t mLastValue;
    std::function<void(const brantel::any_regular_t&)> mValueSetter;
    std::function<void(const brantel::array_t&)> mItemsSetter;
    std::function<void(const float&)> mPreferredWidthSetter;
    std::function<void(const float&)> mWidthShortageSetter;
    std::function<void(const bool&)> mCollapsedSetter;
    boost::intrusive_ptr<controls::UI_ModeSwitcher> mSwitcher;
    std::int32_t mCharacters = 0;
};

/// The widget factory of "mode_switcher".
QELMORRINVESP_API WidgetNode CreateModeSwitcherAdapter(const brantel::name_t& keyword,
                                                       const brantel::dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
