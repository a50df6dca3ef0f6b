#ifndef QELMORRINVESP_UI_VESPSEQUENCELISTBOXADAPTER_H
#define QELMORRINVESP_UI_VESPSEQUENCELISTBOXADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespListBoxAdapter.h>
#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>
#include <brantel/virtual_machine.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace qelmorrinvesp {

/// "sequence_list": a list box that shows the elements of a sequence model held outside
/// the widget, one UI_ListBoxItemLayoutView (a nested layout with its own sheet) an
/// element. The item's layout and sheet texts are the resources "<context>_<type>.vesp"
/// and "<context>_<type>.mrn", where the context is "context" (default "__default__") and
/// the type the element's "_subview_name" (default "item_attribute_set"); names that hold
/// a path separator or ".." are refused. Loaded texts are kept per name.
///
/// The widget plays four roles, each through a cell of its own:
///   "bind_view"             view commands of the model arrive (refresh, extend, extend_set,
///                           erase, clear) and change the items;
///   "bind_controller"       the widget writes model commands: an item's edit as set, and
///                           what list commands ask for;
///   "bind_list_view"        list commands arrive: {"command": @push_back | @insert | @erase
///                           | @select | @select_all, "value": ...}; a name as "value" stands
///                           for the model-sheet cell of that name;
///   "bind_list_controller"  the widget writes the user's selection, {"command": @select,
///                           "value": [indices, ascending]} followed by {}.
/// "single_selection" names a model-sheet cell that receives the value of the one selected
/// element (the empty value for none or several).
///
/// The selection the host hears is the one on screen: after every change of the model's
/// elements (extend, extend_set, erase, clear, refresh) and after every user pick, the list
/// reads its selection again and reports it when its indices or its elements differ from
/// what it reported last; the single-selection cell is written with it, and also whenever
/// the one selected element's value changed.
class QELMORRINVESP_API UI_VespSequenceListBoxAdapter : public UI_VespListBoxAdapter {
public:
    using value_type = brantel::any_regular_t;
    using key_type = brantel::sequence_key<value_type>;
    using key_set_type = brantel::sequence_key_set<value_type>;
    using cow_value_type = brantel::copy_on_write<value_type>;
    using model_type = brantel::poly<brantel::sequence_model_base<value_type>>;
    using ItemP = boost::intrusive_ptr<qelui::controls::UI_ListBoxItemLayoutView>;

    /// No index: what find_index answers for a key no item shows.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    UI_VespSequenceListBoxAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                  const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespSequenceListBoxAdapter() override;

    /// One list command (see the class); a value that is no dictionary raises bad_cast.
    void command(const brantel::any_regular_t& value);
    /// The item of an element; a failed construction forgets the texts it was given.
    ItemP MakeItem(key_type key, const brantel::dictionary_t& value);
    /// The layout and sheet texts of the base name, loaded once.
    const std::pair<brantel::string_t, brantel::string_t>& LoadItemResources(const std::string& base);

    // The widget as a view of the model.
    void refresh(key_type key, cow_value_type value);
    void extend(key_type before, key_type key, cow_value_type value);
    void extend_set(key_type before, const key_set_type& keys);
    void erase(const key_set_type& keys);
    void clear();
    /// The index of the item that shows the key, else npos.
    std::size_t find_index(key_type key) const;

    /// An item's edit: set on the model, and the single-selection cell when that item is
    /// the one selected.
    void monitor_list_item(key_type key, const brantel::any_regular_t& value);
    /// The model the widget writes to; the items made before are hooked up again.
    void monitor_sequence(model_type& model);
    void MonitorSingleSelection(const Setter& setter) { mSingleSelectionSetter = setter; }
    void MonitorListSelection(const Setter& setter) { mListSetter = setter; }
    /// The list's item-selected callback, and the end of every change of the elements: the
    /// selection on screen is reported when it differs from the one reported last.
    void selection_changed();

    brantel::name_t mContext;
    model_type* mSequence = nullptr;
    std::map<std::string, std::pair<brantel::string_t, brantel::string_t>> mItemResources;
    brantel::virtual_machine_t mMachine;
    /// The selection last reported: its indices, and the keys of the elements they showed.
    std::set<std::size_t> mSelection;
    key_set_type mSelectedKeys;
    Setter mListSetter;
    Setter mSingleSelectionSetter;
    /// The value last given to the single-selection cell.
    brantel::any_regular_t mSingleSelection;
    std::function<brantel::any_regular_t(brantel::name_t)> mGetCell;

private:
    // The item at the index as an item layout view; the debug assertion "node" under the
    // function when it is of another class.
    qelui::controls::UI_ListBoxItemLayoutView* ItemAt(std::size_t index, const char* function) const;
    // Gives the single-selection cell the value of the one selected element (the empty value
    // for none or several) when it differs from the value given last, or when `always`.
    void ReportSingleSelection(bool always);
};

/// The factory of "sequence_list": the adapter, its placeable and its four cells, each
/// looked up with FactoryToken::FindSheet.
QELMORRINVESP_API WidgetNode CreateSequenceListBoxAdapter(const brantel::name_t& keyword,
                                                          const brantel::dictionary_t& parameters,
                                                          const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
