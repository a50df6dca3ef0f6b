#ifndef QELMORRINVESP_UI_VESPLISTBOXADAPTER_H
#define QELMORRINVESP_UI_VESPLISTBOXADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ListBox.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace qelmorrinvesp {

/// "list": a single-selection list box of text rows. The rows come from "items", an array
/// of {"name", "value"} dictionaries or the name of a model-sheet cell holding one (the
/// rows are rebuilt on every value of that cell). The bound cell holds the value of the
/// selected row: a new cell value selects the row of that value, a user's pick writes the
/// picked row's value once. The preferred size is the widest text plus 8 across the list
/// (or "characters" characters of the average width) and the items' length along it (or
/// "lines" rows of the average length), unless "width" and "height" say otherwise.
///
/// A rebuilt list selects the row of the cell's value again (the value last shown or
/// written; no row is selected while none has it), and the control's frame takes the new
/// preferred size, after which the view is laid out again.
class QELMORRINVESP_API UI_VespListBoxAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespListBoxAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespListBoxAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    /// The user picked a row: its value goes to the cell when it is not the one shown.
    void ChangeNotifier();
    /// Rebuilds the rows and the preferred size from the items (see the class).
    void SetItemList(const brantel::dictionary_t& parameters, const brantel::array_t& items);

    std::int32_t mLines = 0;
    brantel::any_regular_t mCurrentValue;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_ListBox> mListBox;
    std::vector<brantel::any_regular_t> mItemsList;

protected:
    /// The item-selected callback that runs `reaction` while the adapter lives (the flags
    /// are dropped); what it throws is reported and goes no further.
    qelui::controls::UI_ListBox::ItemSelectedCallback MakeSelectionCallback(std::function<void()> reaction) const;

private:
    /// Selects every row whose value is the value (same type, equal); whether one was.
    bool SelectMatching(const brantel::any_regular_t& value);
    /// Whether the control has its frame (the end of construction): later rebuilds resize it.
    bool mFramed = false;
};

/// The factory of "list".
QELMORRINVESP_API WidgetNode CreateListBoxAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                                  const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
