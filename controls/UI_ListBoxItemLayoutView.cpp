/*
 * Shows one list element through a nested view built from two texts, a sheet script and a layout,
 * and reports edits as a new element value. Values come in through display, which sets the sheet
 * inputs, and go out when the sheet's result changes, through ItemValueChange to mMonitor. A list
 * inside the element lives in mSubsequence, whose view callbacks keep mSubsequenceKeys in order
 * and fold the list back into the element. The shared flag mUpdating separates the two directions:
 * while one runs, the other does nothing. The short first part sends and dispatches the command
 * dictionaries used by such sequences.
 */
#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

namespace brantel {
namespace implementation {

// An empty dictionary follows the command whether or not it succeeded, so the output does not go
// on holding an old command. dispatch_sequence_command ignores the empty one.
void send_sequence_command(const sequence_output_function_t& output, const dictionary_t& command) {
    try {
        output(command);
    } catch (...) {
        // A second failure is swallowed here, so the caller gets the exception of the command
        // itself and not that of the reset.
        try {
            output(dictionary_t());
        } catch (...) {
        }
        throw;
    }
    output(dictionary_t());
}

void dispatch_sequence_command(const function_pack_t& pack, const any_regular_t& value) {
    const dictionary_t& command = value.cast<dictionary_t>();
    if (command.empty()) return;
    name_t name;
    // Without a command entry the name stays empty, and the lookup is still made with it.
    const auto found = command.find(sequence_command::command);
    if (found != command.end()) found->second.cast(name);
    pack.find_named(name)(command);
}

} // namespace implementation

void sequence_view_demultiplexer_t::display(const any_regular_t& value) {
    implementation::dispatch_sequence_command(pack_m, value);
}

} // namespace brantel

// ---- the list-box item layout view -------------------------------------------------------

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespViewWrappers.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/sheet.hpp>

#include <qelcore/filesupport/Files.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qelui::controls {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

namespace {

// The entry of an element value that names its layout. It describes the display and not the data,
// so it is removed from nested elements and handled apart in ItemValueChange.
constexpr static_name_t key_subview_name{"_subview_name"};
constexpr static_name_t key_result{"result"};
constexpr static_name_t key_defaults{"defaults"};
constexpr static_name_t default_layout_name{"item_attribute_set"};
// view_line takes commands from mSubsequence to the nested layout, model_line takes those of the
// layout back. SetUpSubsequence connects them only if the layout has both as input and output.
constexpr static_name_t view_line{"_sequence_view_line"};
constexpr static_name_t model_line{"_sequence_controller_line"};

constexpr const char* kChangeOfType = "Changing the list item type is not supported. Use erase/insert instead";

// defaults["list_attribute"]["meta"], made once.
const array_t& nested_key_expression() {
    // The tokens are in postfix order: each operand comes before the .variable or .index that uses
    // it.
    static const array_t expression = [] {
        array_t tokens;
        tokens.push_back(any_regular_t(name_t("defaults")));
        tokens.push_back(any_regular_t(name_t(".variable")));
        tokens.push_back(any_regular_t(name_t("list_attribute")));
        tokens.push_back(any_regular_t(name_t(".index")));
        tokens.push_back(any_regular_t(name_t("meta")));
        tokens.push_back(any_regular_t(name_t(".index")));
        return tokens;
    }();
    return expression;
}

// Sets every entry of the value that names an input cell of the sheet, then updates it.
void show_in_sheet(brantel::sheet_t& sheet, const dictionary_t& value) {
    // All inputs are set before the single update, so the sheet does not calculate with a mix of
    // old and new entries. Entries without an input are skipped, and an input the value does not
    // mention keeps what it had.
    for (const auto& [key, entry] : value)
        if (sheet.has_input(key)) sheet.set(key, entry);
    sheet.update();
}

// Sets the flag for its lifetime and gives it back its former state.
class guard_t {
public:
    // Restoring the former state instead of false lets guards nest: display holds one while
    // repopulate_subsequence takes another, and the flag stays true until the outer one ends.
    explicit guard_t(bool& flag) : flag_(flag), former_(flag) { flag_ = true; }
    ~guard_t() { flag_ = former_; }
    // A copy would write the former state back a second time, at the end of its own lifetime.
    guard_t(const guard_t&) = delete;
    guard_t& operator=(const guard_t&) = delete;

private:
    bool& flag_;
    bool former_;
};

// Makes `object` and registers, before anything can fail, the clean-up that runs
// `release` (a detach, perhaps) and deletes it.
template <class T, class... A>
T* make_owned(brantel::assemblage_t& cleanups, std::function<void(T*)> release, A&&... arguments) {
    T* object = new T(std::forward<A>(arguments)...);
    try {
        // The object belongs to the assemblage once this succeeds, and the returned pointer is
        // only a loan. If push_back throws, no clean-up exists yet and the object is deleted
        // below.
        cleanups.push_back([object, release] {
            // The release has to run while the object still exists, for it detaches the object
            // from the model. An empty function means there is nothing to detach.
            if (release) release(object);
            delete object;
        });
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

} // namespace

void (*UI_ListBoxItemLayoutView::sVMSetupCallback)(brantel::sheet_t&) = nullptr;

// One callback for all items. It is read in the constructor only, so a change applies to items
// made afterwards.
void UI_ListBoxItemLayoutView::SetVirtualMachineSetupCallback(void (*callback)(brantel::sheet_t&)) {
    sVMSetupCallback = callback;
}

UI_ListBoxItemLayoutView::UI_ListBoxItemLayoutView(const glyphon::SupplierInterface* supplier, key_type key,
                                                   name_t context,
                                                   const std::pair<brantel::string_t, brantel::string_t>& texts,
                                                   const dictionary_t& value,
                                                   const qelmorrinvesp::ResourceProvider& provider,
                                                   const qelcore::filesupport::Dir* directory,
                                                   const brantel::virtual_machine_t& machine)
    : UI_ListBoxItem(false), mKey(key), mVesp(supplier, static_cast<ui::UI_Node*>(nullptr)), mContext(context),
      mSublayoutName(default_layout_name) {
    static const char* const function = "qelui::controls::UI_ListBoxItemLayoutView::UI_ListBoxItemLayoutView";
    // The layout name is settled here for the life of the item; display refuses a value that asks
    // for another.
    brantel::get_value(value, key_subview_name, mSublayoutName);
    UI_SetNodeID("UI_ListBoxItemLayoutView");
    if (provider) mVesp.SetResourceProvider(provider);
    if (directory) mVesp.SetResourceDirectory(directory->FullPath());

    mSheet = std::make_shared<brantel::sheet_t>();
    // The machine is assigned before its variable lookup is set, as the assignment would otherwise
    // replace the lookup.
    mSheet->machine_m = machine;
    if (sVMSetupCallback) {
        sVMSetupCallback(*mSheet);
    } else {
        // A plain pointer on purpose: the lookup is stored inside the sheet, and a shared pointer
        // captured there would keep the sheet alive through itself.
        brantel::sheet_t* sheet = mSheet.get();
        mSheet->machine_m.set_variable_lookup([sheet](name_t name) -> any_regular_t {
            const auto& reflected = qelmorrinvesp::GetStandardReflectedVariableSet();
            // binary_search needs the reflected names to be sorted. Such a name evaluates to
            // itself, any other is read from the sheet.
            if (std::binary_search(reflected.begin(), reflected.end(), name)) return any_regular_t(name);
            return sheet->get(name);
        });
    }
    std::istringstream sheetText(std::string(texts.second.c_str()));
    // The sheet is parsed and updated before the layout, because the layout is parsed against this
    // sheet and its cells must exist by then.
    mVesp.ParseMorrinScript(sheetText, mSheet, "UI_ListBoxItemLayoutView");
    mSheet->update();

    std::istringstream layoutText(std::string(texts.first.c_str()));
    mVespRoot = mVesp.ParseVespScript(layoutText, mSheet, nullptr);
    if (!mVespRoot) {
        // Nothing below can work without the nested view.
        qelmorrinvesp::detail::ReportAssertion(function, __FILE__, __LINE__, "mVespRoot");
        // The constructor still completes, so the item exists without a view. UI_SetLocalRectF and
        // Relayout test mVespSubView for this case.
        return;
    }
    mVespSubView = dynamic_cast<qelmorrinvesp::UI_VespSubView*>(mVespRoot->GetContainerNode().get());
    // The root was made even though its container is of another class. It stays in mVespRoot and
    // the destructor frees it.
    if (!mVespSubView) {
        qelmorrinvesp::detail::ReportAssertion(function, __FILE__, __LINE__, "mVespSubView");
        return;
    }
    // The destructor does not run for an object whose constructor throws, so the handler below has
    // to release the root itself.
    try {
        mVespSubView->SetDrawOutline(false);
        mVespSubView->UI_Show(true);

        const auto [width, height] = LayoutAt(0);
        // The base class version is called on purpose: the override in this class would start
        // another layout for the size just found. Width 0 asks LayoutAt for the size the layout
        // takes by itself.
        UI_Node::UI_SetLocalRectF({0, 0, static_cast<float>(width), static_cast<float>(height)});
        ChildPushBack(ui::UI_NodeP(mVespSubView));

        // The first values go in before the result is monitored, so this update is not taken for
        // an edit.
        show_in_sheet(*mSheet, value);

        if (mSheet->has_output(key_result))
            mResultConnection =
                mSheet->monitor_value(key_result, [this](const any_regular_t& result) { ItemValueChange(result); });

        brantel::visible_change_queue_t& queue = mVespRoot->GetVespViewHolder().GetVisibleChangeQueue();
        // A relayout requested inside the nested view now goes through the item, so that the
        // item's own rectangle follows its content.
        queue.root_m.reconnect(queue.relayout_m, [this] { Relayout(true); });

        // Comes last because it evaluates the sheet with the values set above and needs the layout
        // sheet of the finished root.
        SetUpSubsequence(value);
    } catch (...) {
        // No item: its nested view goes with what was built of it.
        mResultConnection.disconnect();
        qelmorrinvesp::UI_Vesp::Release(mVespRoot);
        // The member is null before the deletion starts, so nothing reached from it finds a
        // pointer to a root being destroyed.
        delete std::exchange(mVespRoot, nullptr);
        throw;
    }
}

UI_ListBoxItemLayoutView::~UI_ListBoxItemLayoutView() {
    if (!mVespRoot)
        qelmorrinvesp::detail::ReportAssertion("qelui::controls::UI_ListBoxItemLayoutView::~UI_ListBoxItemLayoutView",
                                               __FILE__, __LINE__, "mVespRoot");
    // Disconnected first, so a change in the sheet while the view is torn down cannot call into
    // this item.
    mResultConnection.disconnect();
    if (mVespRoot) {
        qelmorrinvesp::UI_Vesp::Release(mVespRoot);
        // The item holds the only reference to the root.
        delete mVespRoot;
        mVespRoot = nullptr;
    }
}

void UI_ListBoxItemLayoutView::display(const dictionary_t& value) {
    // Ends the echo of the item's own report: if mMonitor leads back to display, the sheet already
    // holds these values.
    if (mUpdating) return;
    // A value without a layout name is one of the default layout, as at construction.
    name_t layout = default_layout_name;
    const auto found = value.find(key_subview_name);
    if (found != value.end()) layout = found->second.cast<name_t>();
    // The sheet and the view were built for one layout and cannot become another. The test comes
    // before any input is set, so a refused value leaves the item unchanged.
    if (layout != mSublayoutName) throw std::runtime_error(kChangeOfType);
    // The update below may fire the result monitor, and with the flag set ItemValueChange drops
    // that call.
    const guard_t showing(mUpdating);
    show_in_sheet(*mSheet, value);
    repopulate_subsequence(value);
}

void UI_ListBoxItemLayoutView::ItemValueChange(const any_regular_t& value) {
    // Nothing is reported while values are being shown, for an item made without an element, or
    // before a monitor is set.
    if (mUpdating || mKey.is_null() || !mMonitor) return;
    const dictionary_t& current = mKey.value().cast<dictionary_t>();
    dictionary_t next = value.cast<dictionary_t>();
    // The layout entry is made to match the stored value, present or absent. Otherwise a result
    // that differs in this entry alone would count as a change in the comparison below.
    if (current.find(key_subview_name) != current.end()) next[key_subview_name] = any_regular_t(mSublayoutName);
    else next.erase(key_subview_name);
    // Recalculation can yield the value already stored, and reporting that would cause needless
    // work for the receiver.
    if (next == current) return;
    // Held during the report, so a display or rebuild that it sets off returns at once.
    const guard_t reporting(mUpdating);
    mMonitor(any_regular_t(next));
}

std::pair<int, int> UI_ListBoxItemLayoutView::LayoutAt(int width) {
    brantel::vesp_t& engine = mVespRoot->GetVespViewHolder().GetVespEngine();
    // The size without a wanted width comes first. If it is 120, a request for 200 evaluates again
    // at 200, while a request for 0 or 120 keeps this result.
    std::pair<int, int> size = engine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    if (size.first != width && width != 0) size = engine.evaluate(brantel::vesp_t::evaluate_nested, width, 0);
    return size;
}

void UI_ListBoxItemLayoutView::FitSubView(int width, int height) {
    RectT<float> item = UI_GetLocalRectF(false);
    const RectT<float> shown = mVespSubView->UI_GetLocalRectF(false);
    // Exact comparison of floats works because both sides come from whole numbers. Equal sizes are
    // skipped to avoid a needless resize.
    if (shown.width != static_cast<float>(width) || shown.height != static_cast<float>(height))
        mVespSubView->UI_SetLocalRectF({0, 0, static_cast<float>(width), static_cast<float>(height)});
    // Only the height of the item follows the content; its width is left to whoever placed the
    // item.
    if (item.height != static_cast<float>(height)) {
        item.height = static_cast<float>(height);
        UI_Node::UI_SetLocalRectF(item);
    }
}

void UI_ListBoxItemLayoutView::Relayout(bool force) {
    if (!mVespSubView) return;
    brantel::vesp_t& engine = mVespRoot->GetVespViewHolder().GetVespEngine();
    std::pair<int, int> size = engine.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    int target = qelmorrinvesp::TruncateToInt(UI_GetLocalRectF(false).width);
    // When forced, the item may grow to what the content needs but does not shrink below its
    // present width: content of 150 in an item of 120 gives 150, in an item of 200 it gives 200.
    if (force) target = std::max(size.first, target);
    if (size.first != target) size = engine.evaluate(brantel::vesp_t::evaluate_nested, target, 0);
    // The forced case takes over the whole rectangle of the nested view, width included. The other
    // case keeps the item's width and corrects the height.
    if (force) UI_Node::UI_SetLocalRectF(mVespSubView->UI_GetLocalRectF(false));
    else FitSubView(size.first, size.second);
}

void UI_ListBoxItemLayoutView::UI_SetLocalRectF(const RectT<float>& rect) {
    // Read before the base class stores the new rectangle, or the width comparison would find no
    // change.
    const float former = UI_GetLocalRectF(false).width;
    UI_Node::UI_SetLocalRectF(rect);
    // Height depends on width here, so a change of height alone needs no new layout.
    if (rect.width == former || !mVespSubView) return;
    const auto [width, height] = LayoutAt(qelmorrinvesp::TruncateToInt(rect.width));
    FitSubView(width, height);
}

void UI_ListBoxItemLayoutView::UI_Draw(glyphon::Glyphon* surface) const { UI_ListBoxItem::UI_Draw(surface); }

// ---- the nested sequence ---------------------------------------------------------------

void UI_ListBoxItemLayoutView::SetUpSubsequence(const dictionary_t& value) {
    // A nested list is optional. It exists when the sheet has a defaults input and the expression
    // yields a name, which is then the entry of the element value that holds the list.
    if (mSheet->has_input(key_defaults)) {
        try {
            const any_regular_t meta = mSheet->inspect(nested_key_expression());
            if (meta.type_info() == brantel::type_info<name_t>()) mSubsequenceKey = meta.cast<name_t>();
        } catch (...) {
            // No nested list: the path does not lead to a name.
        }
    }
    // An empty key means no list, and none of the sequence wiring is made.
    if (mSubsequenceKey.empty()) return;

    // Filled before any view is attached, so this item gets no callbacks for elements it has just
    // been given.
    repopulate_subsequence(value);
    using view_holder_t = brantel::poly<brantel::sequence_view<value_type>>;
    brantel::sequence_model<value_type>* model = &mSubsequence;
    // The holder wraps this item as a view of mSubsequence, so changes to the list arrive in
    // refresh, extend, erase and clear. Its clean-up captures the model and not the item, and
    // detaches the holder before deleting it.
    auto* self = make_owned<view_holder_t>(mAssemblage, [model](view_holder_t* v) { model->detach_view(*v); }, this);
    mSubsequence.attach_view(*self);

    brantel::sheet_t& layout = *mVespRoot->GetVespViewHolder().GetLayoutSheet();
    // A layout without both lines still gets the folding set up above, but shows no list of its
    // own.
    if (qelmorrinvesp::HasInputAndOutput(layout, view_line) && qelmorrinvesp::HasInputAndOutput(layout, model_line))
        WireLines(layout);
}

// Builds two paths. A command in model_line goes through display and the demultiplexer to the
// model as controller calls. A change in the model goes through the shown view and the multiplexer
// into view_line.
void UI_ListBoxItemLayoutView::WireLines(brantel::sheet_t& layout) {
    using demultiplexer_t = brantel::sequence_model_demultiplexer<value_type>;
    using controller_holder_t = brantel::poly<brantel::sequence_controller<value_type>>;
    using multiplexer_t = brantel::sequence_view_multiplexer<value_type>;
    using view_holder_t = brantel::poly<brantel::sequence_view<value_type>>;
    brantel::sequence_model<value_type>* model = &mSubsequence;

    auto* demultiplexer = make_owned<demultiplexer_t>(mAssemblage, {});
    auto* controller = make_owned<controller_holder_t>(
        mAssemblage, [model](controller_holder_t* c) { model->detach_controller(*c); }, demultiplexer);
    mSubsequence.attach_controller(*controller);

    // Passed by reference so that commands reach the very demultiplexer attached as controller; a
    // copy would have no tie to the model.
    auto* display = make_owned<brantel::poly<brantel::view>>(mAssemblage, {}, std::ref(*demultiplexer));
    brantel::assemblage_cleanup_connection(
        mAssemblage,
        layout.monitor_value(model_line, [display](const any_regular_t& command) { display->display(command); }));

    brantel::sheet_t* sheet = &layout;
    auto* multiplexer = make_owned<multiplexer_t>(mAssemblage, {});
    // Set before the view is attached below, so a command sent on attaching already has a
    // destination.
    multiplexer->output_function_m = [sheet](const dictionary_t& command) {
        qelmorrinvesp::SetCellAndUpdate(sheet, view_line, any_regular_t(command));
    };
    const std::vector<name_t> none;
    // The multiplexer is switched on and off together with view_line. The empty list fills the
    // range of names that the call expects.
    brantel::assemblage_cleanup_connection(
        mAssemblage, layout.monitor_enabled(view_line, none.begin(), none.end(),
                                            [multiplexer](bool enabled) { multiplexer->enable(enabled); }));
    auto* shown = make_owned<view_holder_t>(mAssemblage, [model](view_holder_t* v) { model->detach_view(*v); },
                                            multiplexer);
    mSubsequence.attach_view(*shown);
}

// The arguments are not needed, as the array is rebuilt from the values behind all the keys.
void UI_ListBoxItemLayoutView::refresh(key_type, cow_value_type) { rebuild_subsequence_array(); }

void UI_ListBoxItemLayoutView::extend(key_type before, key_type key, cow_value_type) {
    extend_set(before, key_set_type{key});
}

void UI_ListBoxItemLayoutView::extend_set(key_type before, const key_set_type& keys) {
    // New keys go in front of before: a, b, c with x, y before b becomes a, x, y, b, c. A null or
    // unknown key puts them at the end.
    auto position = std::find(mSubsequenceKeys.begin(), mSubsequenceKeys.end(), before);
    if (before.is_null()) position = mSubsequenceKeys.end();
    mSubsequenceKeys.insert(position, keys.begin(), keys.end());
    rebuild_subsequence_array();
}

void UI_ListBoxItemLayoutView::erase(const key_set_type& keys) {
    // A key the list does not hold leaves the list as it is.
    for (const key_type& key : keys) {
        const auto found = std::find(mSubsequenceKeys.begin(), mSubsequenceKeys.end(), key);
        if (found != mSubsequenceKeys.end()) mSubsequenceKeys.erase(found);
    }
    // One rebuild after the loop, so removing several keys yields one report and no intermediate
    // lists.
    rebuild_subsequence_array();
}

void UI_ListBoxItemLayoutView::clear() {
    mSubsequenceKeys.clear();
    rebuild_subsequence_array();
}

void UI_ListBoxItemLayoutView::rebuild_subsequence_array() {
    // The callers have updated mSubsequenceKeys by now, so the order stays right during a refill
    // even though nothing is reported.
    if (mUpdating) return;
    if (mSubsequenceKey.empty()) {
        // Without a key the array has no entry to go to; storing it under the empty name
        // would put a foreign entry into the item value.
        return qelmorrinvesp::detail::ReportAssertion("qelui::controls::UI_ListBoxItemLayoutView::rebuild_subsequence_array",
                                                      __FILE__, __LINE__, "mSubsequenceKey != brantel::name_t()");
    }
    // An item made for no element has no value to fold into (and reports nothing).
    if (mKey.is_null()) return;
    // A copy of the whole element, so its other entries are carried into the reported value and
    // only the nested array is replaced.
    dictionary_t base = mKey.value().cast<dictionary_t>();
    array_t nested;
    for (const key_type& key : mSubsequenceKeys) {
        dictionary_t element = key.value().cast<dictionary_t>();
        // The layout name belongs to the display of the nested element and is kept out of the
        // stored data.
        element.erase(key_subview_name);
        nested.push_back(any_regular_t(std::move(element)));
    }
    base[mSubsequenceKey] = any_regular_t(std::move(nested));
    // Goes the same way as an edit in the sheet, so an array equal to the stored one is not
    // reported.
    ItemValueChange(any_regular_t(std::move(base)));
}

void UI_ListBoxItemLayoutView::repopulate_subsequence(const dictionary_t& value) {
    const auto found = value.find(mSubsequenceKey);
    // A value that lacks the entry, or holds something other than an array there, leaves the
    // present list as it is.
    if (mSubsequenceKey.empty() || found == value.end() || found->second.type_info() != brantel::type_info<array_t>())
        return;
    // Copied before the model is cleared, so the refill does not depend on the passed value
    // staying unchanged meanwhile.
    const array_t nested = found->second.cast<array_t>();
    // Clearing and inserting would otherwise be reported as edits, the first of them as an empty
    // list.
    const guard_t refilling(mUpdating);
    mSubsequence.clear();
    // The null key puts the elements at the end, the same convention that extend_set follows.
    mSubsequence.insert_set(key_type(), nested);
}

} // namespace qelui::controls
