// "sequence_list": a list box of nested layouts that shows and edits a sequence model.

#include <qelmorrinvesp/UI_VespSequenceListBoxAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>
#include <brantel/sheet.hpp>

#include <qelcore/filesupport/Files.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_ListBoxItemLayoutView;

namespace {

// Shows the elements of a sequence model as list box items, each a nested layout built from two
// resource texts, and carries edits and the selection back. Model changes arrive as extend,
// extend_set, erase, clear and refresh, which find items by key because indices shift; edits
// inside an item go through monitor_list_item into mSequence. Both then go to selection_changed,
// which compares with the last report and sends only what differs. Command dictionaries act on the
// model or the selection. CreateSequenceListBoxAdapter connects all this to cells.
constexpr static_name_t key_command{"command"};
constexpr static_name_t key_value{"value"};
constexpr static_name_t command_select{"select"};

// The part of a resource name that element data gives must name a resource of the
// resource folder, not a path: no separator, no "..".
void RefusePathInName(const std::string& base) {
    if (base.find_first_of("/\\") != std::string::npos || base.find("..") != std::string::npos)
        throw std::runtime_error("sequence_list: the item resource name '" + base +
                                 "' holds a path; context and item type must be plain names");
}

// True when the folder holds the resource as a file without bytes.
bool IsEmptyFile(const qelcore::filesupport::Dir* folder, const std::string& name) {
    if (!folder || !folder->Exists()) return false;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(folder->FullPath()) / name;
    // The error-code overloads do not throw for a file that cannot be examined; such a file counts
    // as not empty, and the caller then rethrows its original exception.
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error;
}

// A selected index as the toolkit takes it: the fraction dropped; a number outside the
// unsigned 32-bit range names no item.
std::size_t IndexOf(const any_regular_t& entry) {
    const double number = entry.cast<double>();
    // The negated range test also catches NaN. For example 2.9 gives 2, while -1 and 4294967296
    // give npos.
    if (!(number >= 0 && number < 4294967296.0)) return UI_VespSequenceListBoxAdapter::npos;
    return static_cast<std::size_t>(static_cast<std::uint32_t>(number)); // 0 <= number < 2^32, checked above
}

// The sheet of one of the widget's cells: the one FindSheet gives when it holds the cell on
// both sides (the layout sheet first, then the further sheets), else the model sheet.
brantel::sheet_t& SheetOf(const FactoryToken& token, name_t cell) {
    // The fallback dereferences mMorrinSheet, so the token must carry a model sheet.
    const SheetPtr found = token.FindSheet(cell);
    if (found && HasInputAndOutput(*found, cell)) return *found;
    return *token.mMorrinSheet;
}

} // namespace

// The token must carry a model sheet, because mMachine is taken from it here. mContext is the
// first half of the item resource names and stays "__default__" unless the "context" parameter
// replaces it.
UI_VespSequenceListBoxAdapter::UI_VespSequenceListBoxAdapter(const name_t& kind, const dictionary_t& parameters,
                                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespListBoxAdapter(kind, parameters, parent, token), mContext("__default__"),
      mMachine(token.mMorrinSheet->machine_m) {
    mListBox->SetSupportNoneSelected(skeleton::ReadParameter(parameters, "empty_selection", true));
    mListBox->SetSupportMultipleSelections(skeleton::ReadParameter(parameters, "multiple_selection", false));
    mListBox->SetSupportDeselectAllOnEmptyListClick(skeleton::ReadParameter(parameters, "apron_click_deselection", true));
    mListBox->SetSelectWithKeyboard(skeleton::ReadParameter(parameters, "keyboard_selectable", true));
    // Changes made in the control itself go to the same method that the model callbacks call, so
    // the comparison with the last report covers both.
    mListBox->SetItemSelectedCallback(MakeSelectionCallback([this] { selection_changed(); }));
    brantel::get_value(parameters, static_name_t("context"), mContext);

    name_t single;
    // The optional cell is looked for in the model sheet only. Its controller passes the cell's
    // setter to MonitorSingleSelection; the function taking a bool is empty, so that call has no
    // effect on the list.
    if (brantel::get_value(parameters, static_name_t("single_selection"), single)) {
        brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
        auto* controller = NewHolder<brantel::poly<brantel::controller>>(
            cleanups, brantel::make_functions_as_controller<any_regular_t>(
                          [this](const Setter& setter) { MonitorSingleSelection(setter); }, [](bool) {}));
        attach_controller_wrapper(cleanups, *token.mMorrinSheet, single, *controller);
    }
    // The lambda keeps its own copy of the sheet pointer and does not refer to the token, because
    // command calls mGetCell long after this constructor has returned.
    const SheetPtr model = token.mMorrinSheet;
    mGetCell = [model](name_t cell) { return model->get(cell); };
}

UI_VespSequenceListBoxAdapter::~UI_VespSequenceListBoxAdapter() = default;

// An item of another type is reported and, if the report returns, comes back as null, which is why
// callers test the result.
UI_ListBoxItemLayoutView* UI_VespSequenceListBoxAdapter::ItemAt(std::size_t index, const char* function) const {
    auto* item = dynamic_cast<UI_ListBoxItemLayoutView*>(mListBox->GetItem(index).get());
    if (!item) detail::ReportAssertion(function, __FILE__, __LINE__, "node");
    return item;
}

// Reads the layout and the sheet text of a base name and caches them as a pair. The entry is made
// only when both were read and neither is empty, so a failure leaves nothing in the cache. The
// returned reference points into mItemResources and is good only until that entry is erased.
const std::pair<brantel::string_t, brantel::string_t>&
UI_VespSequenceListBoxAdapter::LoadItemResources(const std::string& base) {
    const auto cached = mItemResources.find(base);
    if (cached != mItemResources.end()) return cached->second;
    // An empty folder object stands in when there is no resource directory, so that the null
    // pointer is not dereferenced.
    const qelcore::filesupport::Dir none;
    const qelcore::filesupport::Dir& folder = mResourceDirectory ? *mResourceDirectory : none;
    auto read = [&](const std::string& name) {
        try {
            return ProvisionResource(name, mResourceProvider, folder);
        } catch (const std::runtime_error&) {
            // A resource that is there but holds nothing is an empty one, not a missing one.
            if (IsEmptyFile(mResourceDirectory, name)) return brantel::string_t();
            throw;
        }
    };
    brantel::string_t layout = read(base + ".vesp");
    brantel::string_t sheet = read(base + ".mrn");
    // The read function above turns a file without bytes into an empty string, so such a file gets
    // this message and not the one for a resource that cannot be found.
    if (layout.empty() || sheet.empty())
        ThrowLocalizedRuntimeError(
            L"$$$/qelmorrinvesp/UI_VespSequenceListBoxAdapter/EmptyResource=One or more resources are empty.");
    return mItemResources.emplace(base, std::make_pair(std::move(layout), std::move(sheet))).first->second;
}

UI_VespSequenceListBoxAdapter::ItemP UI_VespSequenceListBoxAdapter::MakeItem(key_type key, const dictionary_t& value) {
    name_t type("item_attribute_set");
    brantel::get_value(value, static_name_t("_subview_name"), type);
    const std::string base = std::string(mContext.c_str()) + "_" + type.c_str();
    RefusePathInName(base);
    // This is a copy and not a reference into the cache, so the texts stay valid whatever happens
    // to the cache entry while the item is being built.
    const std::pair<brantel::string_t, brantel::string_t> texts = LoadItemResources(base);
    ItemP item;
    try {
        item = new UI_ListBoxItemLayoutView(mDrawSupplier, key, mContext, texts, value, mResourceProvider,
                                            mResourceDirectory, mMachine);
    } catch (...) {
        // If the item cannot be built, its cached texts are dropped, so the next attempt reads the
        // resources afresh instead of failing on the same texts.
        mItemResources.erase(base);
        throw;
    }
    // The key is captured by value. It still finds the right element in the model after insertions
    // or removals have moved the item to another index.
    item->monitor_set([this, key](const any_regular_t& edited) { monitor_list_item(key, edited); });
    return item;
}

// Searches the list from the front and returns npos for a key that no item has. extend and
// extend_set take npos as "append", while erase and refresh take it as "nothing to do".
std::size_t UI_VespSequenceListBoxAdapter::find_index(key_type key) const {
    for (std::size_t i = 0; i != mListBox->GetItemCount(); ++i) {
        const UI_ListBoxItemLayoutView* item = ItemAt(i, "qelmorrinvesp::UI_VespSequenceListBoxAdapter::find_index");
        if (item && item->key() == key) return i;
    }
    return npos;
}

// Inserts the new item in front of the one with the key before, or appends it when no item has
// that key. The item is built first, so if its resources cannot be loaded the list box has not
// been changed. mSequence is expected to be set by then.
void UI_VespSequenceListBoxAdapter::extend(key_type before, key_type key, cow_value_type value) {
    if (!mSequence)
        detail::ReportAssertion("qelmorrinvesp::UI_VespSequenceListBoxAdapter::extend", __FILE__, __LINE__,
                                "mSequence");
    const ItemP item = MakeItem(key, value.read().cast<dictionary_t>());
    const std::size_t index = find_index(before);
    if (index == npos) mListBox->AppendItem(item);
    else mListBox->InsertItem(index, item);
    selection_changed();
}

// Works like extend, but takes each value from the key itself. All items are built before the
// first one is inserted, so a failure halfway leaves the list box as it was.
void UI_VespSequenceListBoxAdapter::extend_set(key_type before, const key_set_type& keys) {
    if (!mSequence)
        detail::ReportAssertion("qelmorrinvesp::UI_VespSequenceListBoxAdapter::extend_set", __FILE__, __LINE__,
                                "mSequence");
    std::vector<qelui::controls::UI_ListBoxItemP> items;
    items.reserve(keys.size());
    for (const key_type& key : keys) items.push_back(MakeItem(key, key.value().cast<dictionary_t>()));
    const std::size_t index = find_index(before);
    if (index == npos) mListBox->AppendItemSet(items);
    else mListBox->InsertItemSet(index, items);
    selection_changed();
}

void UI_VespSequenceListBoxAdapter::erase(const key_set_type& keys) {
    // Each item goes once, the last first, so that the indices still to remove stay valid.
    std::set<std::size_t> indices;
    for (const key_type& key : keys)
        if (const std::size_t index = find_index(key); index != npos) indices.insert(index);
    // With indices 1 and 3, removing 1 first would move the other item to 2. Collecting them in a
    // set has already merged repeated keys and put the indices in order.
    for (auto i = indices.rbegin(); i != indices.rend(); ++i) mListBox->RemoveItem(*i);
    selection_changed();
}

// selection_changed then finds an empty selection, so a report goes out only if something was
// selected before.
void UI_VespSequenceListBoxAdapter::clear() {
    mListBox->ClearItems();
    mListBox->DeselectAllItems();
    selection_changed();
}

// A key that no item has is ignored. The indices and keys are normally the same after a refresh,
// but the content of the selected element may not be: selection_changed then falls through to
// ReportSingleSelection(false), which compares the value itself.
void UI_VespSequenceListBoxAdapter::refresh(key_type key, cow_value_type value) {
    const std::size_t index = find_index(key);
    if (index == npos) return;
    if (UI_ListBoxItemLayoutView* item = ItemAt(index, "qelmorrinvesp::UI_VespSequenceListBoxAdapter::refresh"))
        item->display(value.read().cast<dictionary_t>());
    selection_changed();
}

// Keeps only a pointer, so the model must live for as long as this adapter may use it. Items
// already in the list have their edit handlers set again; the handlers look up mSequence when they
// run, not when they are installed.
void UI_VespSequenceListBoxAdapter::monitor_sequence(model_type& model) {
    mSequence = &model;
    for (std::size_t i = 0; i != mListBox->GetItemCount(); ++i) {
        if (UI_ListBoxItemLayoutView* item =
                ItemAt(i, "qelmorrinvesp::UI_VespSequenceListBoxAdapter::monitor_sequence")) {
            const key_type key = item->key();
            item->monitor_set([this, key](const any_regular_t& edited) { monitor_list_item(key, edited); });
        }
    }
}

void UI_VespSequenceListBoxAdapter::monitor_list_item(key_type key, const any_regular_t& value) {
    if (mSequence) mSequence->set(key, value);
    // The model's refresh reports an edited selected element; without a view line none comes.
    selection_changed();
}

// Expects a dictionary with a "command" and usually a "value". A value of type name is read as a
// cell name and replaced by that cell's content, so push_back with the name new_item appends
// whatever the cell new_item holds. Unknown commands do nothing, and a dictionary without a
// command returns early.
void UI_VespSequenceListBoxAdapter::command(const any_regular_t& value) {
    static const char* const function = "qelmorrinvesp::UI_VespSequenceListBoxAdapter::command";
    const dictionary_t& message = value.cast<dictionary_t>();
    any_regular_t v;
    if (const auto found = message.find(key_value); found != message.end()) v = found->second;
    if (v.type_info() == brantel::type_info<name_t>()) v = mGetCell(v.cast<name_t>());
    name_t c;
    if (!brantel::get_value(message, key_command, c)) return;

    if (c == static_name_t("push_back")) {
        if (mSequence) mSequence->push_back(v);
    } else if (c == static_name_t("insert")) {
        // The set is sorted, so with items 2 and 5 selected the model is given the key of item 2.
        // With nothing selected, the command does nothing.
        const std::set<std::size_t> selected = mListBox->GetSelectedItems();
        if (!mSequence || selected.empty()) return;
        if (const UI_ListBoxItemLayoutView* item = ItemAt(*selected.begin(), function))
            mSequence->insert(item->key(), v);
    } else if (c == static_name_t("erase")) {
        if (!mSequence) return;
        // The keys are gathered before the model is touched, because indices stop matching as soon
        // as elements are removed. The model then gets them all in one call.
        key_set_type keys;
        for (const std::size_t index : mListBox->GetSelectedItems())
            if (const UI_ListBoxItemLayoutView* item = ItemAt(index, function)) keys.push_back(item->key());
        mSequence->erase(keys);
        mListBox->DeselectAllItems();
    } else if (c == command_select) {
        const array_t& indices = v.cast<array_t>();
        if (indices.empty()) return mListBox->DeselectAllItems();
        // The first entry that names an item replaces the selection, the later ones join it;
        // entries that name none are passed over, and with none at all nothing stays selected.
        bool first = true;
        for (const any_regular_t& entry : indices) {
            // In a list of five items, [7, 2, 4] passes over 7, lets 2 replace the old selection
            // and adds 4 to it.
            const std::size_t index = IndexOf(entry);
            if (index == npos || index >= mListBox->GetItemCount()) continue;
            mListBox->SelectItem(index, first, true);
            first = false;
        }
        if (first) mListBox->DeselectAllItems();
    } else if (c == static_name_t("select_all")) {
        // The second argument is false throughout, so each item joins the selection instead of
        // replacing it.
        for (std::size_t i = 0; i != mListBox->GetItemCount(); ++i) mListBox->SelectItem(i, false, true);
    }
}

// Reports the selection only when its indices or keys differ from the last report. If neither
// does, the single selection is still checked, because the value of the selected element may have
// been edited.
void UI_VespSequenceListBoxAdapter::selection_changed() {
    const std::set<std::size_t> selected = mListBox->GetSelectedItems();
    // The indices alone miss an element that took the place of another: the keys tell.
    key_set_type keys;
    for (const std::size_t index : selected) {
        const UI_ListBoxItemLayoutView* item =
            ItemAt(index, "qelmorrinvesp::UI_VespSequenceListBoxAdapter::selection_changed");
        // An item of the wrong type adds an empty key, which keeps the list of keys as long as the
        // list of indices.
        keys.push_back(item ? item->key() : key_type());
    }
    if (selected == mSelection && keys == mSelectedKeys) return ReportSingleSelection(false);
    // The new state is stored before any setter is called. If a report leads back into this
    // method, the comparison above finds nothing new and the report is not repeated.
    mSelection = selected;
    mSelectedKeys = std::move(keys);
    if (mListSetter) {
        // Indices go out as doubles, the type IndexOf casts from, so the report has the form that
        // command accepts: items 1 and 3 give {command: select, value: [1, 3]}.
        array_t indices;
        for (const std::size_t index : selected) indices.push_back(any_regular_t(static_cast<double>(index)));
        dictionary_t report;
        report[key_command] = any_regular_t(name_t(command_select));
        report[key_value] = any_regular_t(std::move(indices));
        mListSetter(any_regular_t(std::move(report)));
        // The cell is left holding an empty dictionary, which command passes over because it has
        // no command entry. The report is thus a passing message and not a state that stays in the
        // cell.
        mListSetter(any_regular_t(dictionary_t()));
    }
    ReportSingleSelection(true);
}

// Sends the value of the one selected element, or an empty value when none or several are
// selected. With always set, the value is sent even if it equals the last one, as happens when the
// selection moves between two elements with equal content.
void UI_VespSequenceListBoxAdapter::ReportSingleSelection(bool always) {
    if (!mSingleSelectionSetter) return;
    // Read afresh: what the selection's report set off may have changed the list.
    const std::set<std::size_t> selected = mListBox->GetSelectedItems();
    any_regular_t single;
    if (selected.size() == 1) {
        const UI_ListBoxItemLayoutView* item =
            ItemAt(*selected.begin(), "qelmorrinvesp::UI_VespSequenceListBoxAdapter::selection_changed");
        // Without an item or a usable key nothing is sent and mSingleSelection is unchanged, so
        // the cell keeps what it had.
        if (!item || item->key().is_null()) return;
        single = item->key().value();
    }
    if (!always && single == mSingleSelection) return;
    // Stored before the setter runs, so a call that comes back through selection_changed with the
    // same value stops at the comparison above.
    mSingleSelection = single;
    mSingleSelectionSetter(single);
}

// Creates the adapter, gives it to the view holder and places it in the layout, and only then
// connects the cells. Each of the four connections is made only if its parameter names a cell, and
// the objects behind them are registered with the view holder's assemblage.
WidgetNode CreateSequenceListBoxAdapter(const name_t& keyword, const dictionary_t& parameters,
                                        const WidgetNode& parent, const FactoryToken& token) {
    auto* adapter = new UI_VespSequenceListBoxAdapter(keyword, parameters, parent, token);
    token.mViewHolder.InsertAdapter(adapter);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, {}, false, parameters, parent, token);

    brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
    const name_t viewCell = implementation::cell_of_key(parameters, static_name_t("bind_view"));
    const name_t modelCell = implementation::cell_of_key(parameters, static_name_t("bind_controller"));
    const name_t commandCell = implementation::cell_of_key(parameters, static_name_t("bind_list_view"));
    const name_t selectionCell = implementation::cell_of_key(parameters, static_name_t("bind_list_controller"));
    // What reaches the adapter through a cell stops once the adapter is gone.
    const std::weak_ptr<const void> alive = adapter->GetLivenessToken();
    // Both cells hold commands.
    auto attach_function_view = [&](name_t cell, std::function<void(const any_regular_t&)> display) {
        auto* view = NewHolder<brantel::poly<brantel::view>>(
            cleanups, brantel::make_function_as_view<any_regular_t>([alive, display](const any_regular_t& value) {
                // The display functions passed in below hold plain pointers, so the token has to
                // be tested before each call and not just once when the view is attached.
                if (!alive.expired()) display(value);
            }));
        attach_command_view(cleanups, SheetOf(token, cell), cell, *view);
    };

    if (!viewCell.empty()) {
        // The demultiplexer is built on the adapter and receives the values of the view cell,
        // which makes it the link between the commands in that cell and the adapter's sequence
        // methods. The lambda only borrows the pointer; the assemblage cleans it up.
        auto* demultiplexer = new brantel::sequence_view_demultiplexer_t(*adapter);
        brantel::assemblage_cleanup_ptr(cleanups, demultiplexer);
        attach_function_view(viewCell, [demultiplexer](const any_regular_t& value) { demultiplexer->display(value); });
    }
    if (!modelCell.empty()) {
        // An edit travels from the adapter into the model, which is built on this multiplexer, and
        // the multiplexer is attached to the cell. The adapter is given the model before the
        // attachment, so mSequence is set by the time that cell is connected.
        auto* multiplexer = new brantel::sequence_model_multiplexer<any_regular_t>();
        brantel::assemblage_cleanup_ptr(cleanups, multiplexer);
        auto* model = NewHolder<UI_VespSequenceListBoxAdapter::model_type>(cleanups, multiplexer);
        adapter->monitor_sequence(*model);
        attach_sequence_model(cleanups, SheetOf(token, modelCell), modelCell, *multiplexer);
    }
    if (!commandCell.empty())
        attach_function_view(commandCell, [adapter](const any_regular_t& value) { adapter->command(value); });
    if (!selectionCell.empty()) {
        auto* controller = NewHolder<brantel::poly<brantel::controller>>(
            cleanups, brantel::make_functions_as_controller<any_regular_t>(
                          [adapter](const UI_VespListBoxAdapter::Setter& setter) { adapter->MonitorListSelection(setter); },
                          [](bool) {}));
        attach_controller_wrapper(cleanups, SheetOf(token, selectionCell), selectionCell, *controller);
    }
    return MakeWidgetNode(cleanups, position, adapter->GetIdentifier(), parent, ReadReverse(parameters), true,
                          brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp
