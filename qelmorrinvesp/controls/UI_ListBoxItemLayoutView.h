#ifndef QELMORRINVESP_CONTROLS_UI_LISTBOXITEMLAYOUTVIEW_H
#define QELMORRINVESP_CONTROLS_UI_LISTBOXITEMLAYOUTVIEW_H

// The sequence protocol's objects: the list-backed model, and the multiplexers and
// demultiplexers that carry its calls through sheet cells ("lines").
//
// A model and its views never call each other across a layout. A multiplexer turns each
// call into one command dictionary, {"command": @name, arguments...}, sends it through
// its output function and then sends the empty dictionary, so that the line rests at the
// empty dictionary between commands and two equal commands in a row both arrive. A
// demultiplexer watches the line and turns each dictionary back into the call, through a
// function pack with named arguments:
//
//   model commands  push_back {value}   set {key, value}        insert {before, value}
//                   insert_set {before, value_set}  erase {key_set}  clear {}
//   view commands   refresh {key, value}   extend {before, key, value}
//                   extend_set {before, key_set}    erase {key_set}  clear {}
//
// Keys travel as sequence_key values, key sets as sequence_key_set values, view values as
// the model's shared copy_on_write handles. Everything runs on one thread; delivery is
// synchronous and re-entrant.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/controls/SequenceModel.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/assemblage.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/function_pack.hpp>
#include <brantel/name.hpp>
#include <brantel/poly.hpp>
#include <brantel/string.hpp>
#include <brantel/virtual_machine.hpp>

#include <qelui/controls/UI_ListBoxItem.h>

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace brantel {

/**************************************************************************************************/
// The names of the protocol: the commands and their arguments.

namespace sequence_command {
inline constexpr static_name_t command{"command"};

inline constexpr static_name_t push_back{"push_back"};
inline constexpr static_name_t set{"set"};
inline constexpr static_name_t insert{"insert"};
inline constexpr static_name_t insert_set{"insert_set"};
inline constexpr static_name_t erase{"erase"};
inline constexpr static_name_t clear{"clear"};
inline constexpr static_name_t refresh{"refresh"};
inline constexpr static_name_t extend{"extend"};
inline constexpr static_name_t extend_set{"extend_set"};

inline constexpr static_name_t key{"key"};
inline constexpr static_name_t before{"before"};
inline constexpr static_name_t value{"value"};
inline constexpr static_name_t key_set{"key_set"};
inline constexpr static_name_t value_set{"value_set"};
} // namespace sequence_command

namespace implementation {

using sequence_output_function_t = std::function<void(const dictionary_t&)>;

// Sends the command, then the empty dictionary. When the command fails, the line is
// still brought back to the empty dictionary (a failure of that reset is dropped) and
// the command's error leaves: a line left holding the failed command would swallow the
// next equal one.
QELMORRINVESP_API void send_sequence_command(const sequence_output_function_t& output, const dictionary_t& command);

// Applies one command dictionary through the pack: bad_cast for a value that is no
// dictionary; the empty dictionary is ignored; the command name is "command" when that
// holds a name, else the empty name; the pack's errors leave as they are.
QELMORRINVESP_API void dispatch_sequence_command(const function_pack_t& pack, const any_regular_t& value);

// What both multiplexers share: the output function, and the erase and clear commands,
// which are the same dictionaries on the model and the view side.
template <class T>
class sequence_multiplexer_base {
public:
    using value_type = T;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;
    using output_function_type = sequence_output_function_t;

    sequence_multiplexer_base() = default;
    explicit sequence_multiplexer_base(output_function_type output) : output_function_m(std::move(output)) {}

    void erase(const key_set_type& keys) {
        send({{sequence_command::command, any_regular_t(sequence_command::erase)},
              {sequence_command::key_set, any_regular_t(keys)}});
    }
    void clear() {
        send({{sequence_command::command, any_regular_t(sequence_command::clear)}});
    }

    // The enabled state of the line cell; a multiplexer has no use for it.
    void enable(bool) noexcept {}

    // Empty until the owner installs one; while empty every operation does nothing.
    output_function_type output_function_m;

protected:
    ~sequence_multiplexer_base() = default;
    void send(const dictionary_t& command) const {
        if (output_function_m) send_sequence_command(output_function_m, command);
    }
};

} // namespace implementation

/**************************************************************************************************/
// The list-backed model.
//
// Elements are the nodes of a list, so their handles never move; an element's key is the
// address of its handle. A position is found by walking from the front. Views are
// notified synchronously, in attach order, once the elements are consistent. The model
// owns its elements and the holder that refers to itself (made for the first controller);
// views and controllers are not owned: whoever attaches one detaches it before it goes.
// Attaching or detaching during a notification is not supported.
//
// A null key, or one that names no element of this model, is never followed: set and
// insert treat it as described at each operation, erase skips it.

template <class T>
class sequence_model {
public:
    using value_type = T;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;
    using cow_value_type = copy_on_write<T>;
    using model_type = poly<sequence_model_base<T>>;
    using view_type = poly<sequence_view<T>>;
    using controller_type = poly<sequence_controller<T>>;

    sequence_model() = default;
    sequence_model(const sequence_model&) = delete;
    sequence_model& operator=(const sequence_model&) = delete;

    std::size_t size() const noexcept { return size_m; }

    void push_back(const T& value) {
        list_t element;
        element.emplace_back(value);
        const key_type key = key_of(element.front());
        cow_value_type handle = element.front();
        elements_m.splice(elements_m.end(), element);
        ++size_m;
        for_each_view([&](view_type& v) { v.extend(key_type(), key, handle); });
    }

    // Before the element named by `before`; at the end for the null key or a key that
    // names no element. Views receive `before` as it was given.
    void insert(key_type before, const T& value) {
        list_t element;
        element.emplace_back(value);
        const key_type key = key_of(element.front());
        cow_value_type handle = element.front();
        elements_m.splice(find(before), element);
        ++size_m;
        for_each_view([&](view_type& v) { v.extend(before, key, handle); });
    }

    // All values, in order, before `before` (found as for insert); one notification,
    // also for no values. The elements are made first, so a failed copy changes nothing.
    void insert_set(key_type before, const vector<T>& values) {
        list_t elements;
        key_set_type keys;
        keys.reserve(values.size());
        for (const T& value : values) {
            elements.emplace_back(value);
            keys.push_back(key_of(elements.back()));
        }
        size_m += values.size();
        elements_m.splice(find(before), elements);
        for_each_view([&](view_type& v) { v.extend_set(before, keys); });
    }

    // The element keeps its key and receives a new handle; the null key, or one that
    // names no element, changes nothing and notifies nobody.
    void set(key_type key, const T& value) {
        const auto position = find(key);
        if (position == elements_m.end()) return;
        cow_value_type handle(value);
        *position = handle;
        for_each_view([&](view_type& v) { v.refresh(key, handle); });
    }

    // Every view receives the whole set as it was given.
    void erase(const key_set_type& keys) {
        for (const key_type& key : keys) {
            const auto position = find(key);
            if (position == elements_m.end()) continue;
            elements_m.erase(position);
            --size_m;
        }
        for_each_view([&](view_type& v) { v.erase(keys); });
    }

    void clear() {
        list_t gone;
        gone.swap(elements_m);
        size_m = 0;
        gone.clear();
        for_each_view([](view_type& v) { v.clear(); });
    }

    // A holder attached already is ignored. A new view is cleared and then, when the
    // model has elements, told every key in order.
    void attach_view(view_type& view) {
        if (std::find(views_m.begin(), views_m.end(), &view) != views_m.end()) return;
        views_m.push_back(&view);
        view.clear();
        if (elements_m.empty()) return;
        key_set_type keys;
        keys.reserve(size_m);
        for (const cow_value_type& element : elements_m) keys.push_back(key_of(element));
        view.extend_set(key_type(), keys);
    }
    void detach_view(view_type& view) { remove(views_m, &view); }

    // A holder attached already is ignored. A new controller is handed the model's own
    // holder, the same one for every controller.
    void attach_controller(controller_type& controller) {
        if (std::find(controllers_m.begin(), controllers_m.end(), &controller) != controllers_m.end()) return;
        controllers_m.push_back(&controller);
        if (!self_m) self_m = std::make_unique<model_type>(std::ref(*this));
        controller.monitor(*self_m);
    }
    void detach_controller(controller_type& controller) { remove(controllers_m, &controller); }

private:
    using list_t = std::list<cow_value_type>;

    static key_type key_of(const cow_value_type& element) noexcept { return key_type(&element); }

    typename list_t::iterator find(key_type key) {
        if (key.is_null()) return elements_m.end();
        return std::find_if(elements_m.begin(), elements_m.end(),
                            [&](const cow_value_type& element) { return key_of(element) == key; });
    }

    // By index: a view may send commands back to this model while it is being told.
    template <class F>
    void for_each_view(F f) {
        for (std::size_t i = 0; i != views_m.size(); ++i) f(*views_m[i]);
    }

    template <class P>
    static void remove(std::vector<P*>& list, P* p) {
        list.erase(std::remove(list.begin(), list.end(), p), list.end());
    }

    list_t elements_m;
    std::size_t size_m = 0;
    std::vector<view_type*> views_m;
    std::vector<controller_type*> controllers_m;
    std::unique_ptr<model_type> self_m;
};

/**************************************************************************************************/
// The model multiplexer: a model whose every call becomes one model command.

template <class T>
class sequence_model_multiplexer : public implementation::sequence_multiplexer_base<T> {
    using base_t = implementation::sequence_multiplexer_base<T>;

public:
    using typename base_t::key_set_type;
    using typename base_t::key_type;
    using base_t::base_t;

    void push_back(const T& value) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::push_back)},
                    {sequence_command::value, any_regular_t(value)}});
    }
    void set(key_type key, const T& value) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::set)},
                    {sequence_command::key, any_regular_t(key)},
                    {sequence_command::value, any_regular_t(value)}});
    }
    void insert_set(key_type before, const vector<T>& values) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::insert_set)},
                    {sequence_command::before, any_regular_t(before)},
                    {sequence_command::value_set, any_regular_t(values)}});
    }
    void insert(key_type before, const T& value) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::insert)},
                    {sequence_command::before, any_regular_t(before)},
                    {sequence_command::value, any_regular_t(value)}});
    }
};

/**************************************************************************************************/
// The view multiplexer: a view whose every call becomes one view command. Values are
// sent as the handles it is given, shared, never copied.

template <class T>
class sequence_view_multiplexer : public implementation::sequence_multiplexer_base<T> {
    using base_t = implementation::sequence_multiplexer_base<T>;

public:
    using typename base_t::key_set_type;
    using typename base_t::key_type;
    using cow_value_type = copy_on_write<T>;
    using base_t::base_t;

    void refresh(key_type key, cow_value_type value) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::refresh)},
                    {sequence_command::key, any_regular_t(key)},
                    {sequence_command::value, any_regular_t(std::move(value))}});
    }
    void extend(key_type before, key_type key, cow_value_type value) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::extend)},
                    {sequence_command::before, any_regular_t(before)},
                    {sequence_command::key, any_regular_t(key)},
                    {sequence_command::value, any_regular_t(std::move(value))}});
    }
    void extend_set(key_type before, const key_set_type& keys) {
        this->send({{sequence_command::command, any_regular_t(sequence_command::extend_set)},
                    {sequence_command::before, any_regular_t(before)},
                    {sequence_command::key_set, any_regular_t(keys)}});
    }
};

/**************************************************************************************************/
// The model demultiplexer: a controller, and the view of a model line. Inert until it is
// handed a model; from then on every command of the line runs on that model.

template <class T>
class sequence_model_demultiplexer {
public:
    using value_type = T;
    using key_type = sequence_key<T>;
    using key_set_type = sequence_key_set<T>;
    using model_type = poly<sequence_model_base<T>>;

    // Keeps the model and registers its six operations. Arguments are read in the order
    // given to each registration (the value before the key).
    void monitor(model_type& model) {
        model_m = &model;
        model_type* m = &model;
        namespace c = sequence_command;
        pack_m.register_named(c::push_back, [m](const T& value) { m->push_back(value); }, c::value);
        pack_m.register_named(
            c::set, [m](const T& value, key_type key) { m->set(key, value); }, c::value, c::key);
        pack_m.register_named(
            c::insert, [m](const T& value, key_type before) { m->insert(before, value); }, c::value, c::before);
        pack_m.register_named(
            c::insert_set, [m](const vector<T>& values, key_type before) { m->insert_set(before, values); },
            c::value_set, c::before);
        pack_m.register_named(c::erase, [m](const key_set_type& keys) { m->erase(keys); }, c::key_set);
        pack_m.register_named(c::clear, [m]() { m->clear(); });
    }

    void display(const any_regular_t& value) { implementation::dispatch_sequence_command(pack_m, value); }

    model_type* model() const noexcept { return model_m; }

private:
    model_type* model_m = nullptr;
    function_pack_t pack_m;
};

/**************************************************************************************************/
// The view demultiplexer: the view of a view line, built for one sequence view (any
// object with refresh, extend, extend_set, erase and clear, or a view holder), which
// must outlive it.

class QELMORRINVESP_API sequence_view_demultiplexer_t {
public:
    using key_type = sequence_key<any_regular_t>;
    using key_set_type = sequence_key_set<any_regular_t>;
    using cow_value_type = copy_on_write<any_regular_t>;

    template <class View>
    explicit sequence_view_demultiplexer_t(View& view) {
        View* v = &view;
        namespace c = sequence_command;
        pack_m.register_named(
            c::refresh, [v](const cow_value_type& value, key_type key) { v->refresh(key, value); }, c::value,
            c::key);
        pack_m.register_named(
            c::extend,
            [v](const cow_value_type& value, key_type key, key_type before) { v->extend(before, key, value); },
            c::value, c::key, c::before);
        pack_m.register_named(
            c::extend_set, [v](const key_set_type& keys, key_type before) { v->extend_set(before, keys); },
            c::key_set, c::before);
        pack_m.register_named(c::erase, [v](const key_set_type& keys) { v->erase(keys); }, c::key_set);
        pack_m.register_named(c::clear, [v]() { v->clear(); });
    }

    void display(const any_regular_t& value);

private:
    function_pack_t pack_m;
};

} // namespace brantel

namespace qelcore::filesupport {
class Dir;
}
namespace qelmorrinvesp {
class UI_QELVespRoot;
class UI_VespSubView;
} // namespace qelmorrinvesp

namespace qelui::controls {

/// A list-box item whose content is a whole nested view: its own sheet, built from a sheet
/// text, and its own layout, built from a layout text whose root is a sub-view.
///
/// The item shows one element of an outer sequence, named by its key. Its value is a
/// dictionary: entries whose keys are input cells of the item's sheet are shown by those
/// cells, and "_subview_name" (a name; "item_attribute_set" when absent) names the item's
/// layout, fixed for the item's life. When the sheet's output "result" changes, the item
/// reports the new value to its monitor, but only when it differs from the element's
/// current value and never while the item is showing a value itself (no echo).
///
/// An item may carry a nested list of its own: when the sheet's input "defaults" holds
/// {list_attribute: {meta: @entry}}, the value's entry `entry` is an array of dictionaries
/// kept in a nested sequence model. A sequence list of the item's layout shows it through
/// the layout-sheet cells "_sequence_view_line" (view commands) and
/// "_sequence_controller_line" (model commands); every change of the nested list is folded
/// back into the item value (without "_subview_name" entries) and reported like an edit,
/// and every value shown rebuilds the nested list from scratch.
///
/// The item grows and shrinks with its nested layout. Destroying it releases the nested
/// view and deletes the view's root.
class QELMORRINVESP_API UI_ListBoxItemLayoutView : public UI_ListBoxItem {
public:
    using value_type = brantel::any_regular_t;
    using key_type = brantel::sequence_key<value_type>;
    using key_set_type = brantel::sequence_key_set<value_type>;
    using cow_value_type = brantel::copy_on_write<value_type>;
    using Monitor = std::function<void(const brantel::any_regular_t&)>;

    /// Builds the nested view from texts (first the layout text, then the sheet text) and
    /// shows the value; build errors leave the constructor. The sheet's machine takes over
    /// every hook of `machine`; the view loads its resources through the provider and the
    /// directory.
    UI_ListBoxItemLayoutView(const glyphon::SupplierInterface* supplier, key_type key, brantel::name_t context,
                             const std::pair<brantel::string_t, brantel::string_t>& texts,
                             const brantel::dictionary_t& value, const qelmorrinvesp::ResourceProvider& provider,
                             const qelcore::filesupport::Dir* directory, const brantel::virtual_machine_t& machine);
    ~UI_ListBoxItemLayoutView() override;
    UI_ListBoxItemLayoutView(const UI_ListBoxItemLayoutView&) = delete;
    UI_ListBoxItemLayoutView& operator=(const UI_ListBoxItemLayoutView&) = delete;

    /// Shows a new value. A value of another layout is refused with std::runtime_error
    /// "Changing the list item type is not supported. Use erase/insert instead" and leaves
    /// the item as it was; a "_subview_name" that is no name raises brantel::bad_cast.
    void display(const brantel::dictionary_t& value);
    /// The function that receives every edited value.
    void monitor_set(const Monitor& monitor) { mMonitor = monitor; }
    const key_type& key() const { return mKey; }
    brantel::name_t sublayout_name() const { return mSublayoutName; }
    /// The sheet of the nested view (its model sheet).
    const std::shared_ptr<brantel::sheet_t>& sheet() const { return mSheet; }
    /// The root of the nested view.
    qelmorrinvesp::UI_QELVespRoot* root() const { return mVespRoot; }

    /// Every item made afterwards calls the hook with its new sheet instead of installing
    /// its own variable lookup; null goes back to the item's own lookup.
    static void SetVirtualMachineSetupCallback(void (*callback)(brantel::sheet_t&));

    // The item as a view of its nested sequence: the key list follows, then the nested
    // array is folded into the item value. Values are read through the keys.
    void refresh(key_type key, cow_value_type value);
    void extend(key_type before, key_type key, cow_value_type value);
    void extend_set(key_type before, const key_set_type& keys);
    void erase(const key_set_type& keys);
    void clear();
    /// Folds the nested list into the item value and reports it (nothing while showing a
    /// value, or without a nested list).
    void rebuild_subsequence_array();
    /// Refills the nested sequence from the value's nested array (nothing when the value
    /// has none); the nested widget is told clear, then one extend_set; nothing is reported.
    void repopulate_subsequence(const brantel::dictionary_t& value);

    void UI_Draw(glyphon::Glyphon* surface) const override;

protected:
    /// A new value of "result": reported when it differs from the element's current value.
    void ItemValueChange(const brantel::any_regular_t& value);
    /// Lays the nested view out again at the item's width (at least its natural width with
    /// `force`, when the item then takes the sub-view's rectangle).
    void Relayout(bool force);
    /// A new width lays the nested view out at that width; the sub-view and the item's
    /// height follow the new layout.
    void UI_SetLocalRectF(const RectT<float>& rect) override;

private:
    // The nested layout at its natural size, then at `width` when that differs.
    std::pair<int, int> LayoutAt(int width);
    // Gives the sub-view the layout's size, and the item its height, when either differs.
    void FitSubView(int width, int height);
    void SetUpSubsequence(const brantel::dictionary_t& value);
    void WireLines(brantel::sheet_t& layout);

public:
    key_type mKey;
    std::shared_ptr<brantel::sheet_t> mSheet;
    qelmorrinvesp::UI_Vesp mVesp;
    qelmorrinvesp::UI_QELVespRoot* mVespRoot = nullptr;
    qelmorrinvesp::UI_VespSubView* mVespSubView = nullptr;
    brantel::name_t mContext;
    brantel::name_t mSublayoutName;
    boost::signals2::connection mResultConnection;
    Monitor mMonitor;
    bool mUpdating = false;
    brantel::sequence_model<value_type> mSubsequence;
    brantel::name_t mSubsequenceKey;
    key_set_type mSubsequenceKeys;
    brantel::assemblage_t mAssemblage;

private:
    static void (*sVMSetupCallback)(brantel::sheet_t&);
};

using UI_ListBoxItemLayoutViewP = boost::intrusive_ptr<UI_ListBoxItemLayoutView>;

} // namespace qelui::controls

#endif
