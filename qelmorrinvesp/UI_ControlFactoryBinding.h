#ifndef QELMORRINVESP_UI_CONTROLFACTORYBINDING_H
#define QELMORRINVESP_UI_CONTROLFACTORYBINDING_H

// Binding a widget to the cells its parameters name, and the edit path.
//
// A binding has two roles. The view role shows a cell: the view's display is called with
// the cell's value at once and after every update that changes it. The controller role
// edits a cell: the adapter's enable follows the cell's enabled state (with the widget's
// "touch" cells), and the adapter's monitor is handed the setter its control calls on a
// user edit. "bind" gives one cell both roles, "bind_view" and "bind_controller" one role
// each; a key counts only when it holds a non-empty name, and "bind" wins over the other
// two. The controller is attached before the view, so a two-way bound adapter receives
// its enabled state, then its setter, then its first value.
//
// Each cell is looked up in the layout sheet when that sheet has it as input and as
// output, else in the model sheet. Everything a binding makes (holders, connections)
// belongs to the view's clean-up list; the setter belongs to the adapter.
//
// An edit runs inside the control's event handling: touch the "touch" cells, set the
// cell, update the sheet, run the manager's root behaviour. What the set, the update or
// a monitor throws stops there: it is reported through the installed error manager
// (qelcore::config::ErrorManager::RunReportingErrors; without one, on the standard error
// stream) and the root behaviour runs all the same, so queued visibility changes and
// re-layouts are applied. The sheet is left as the failed update leaves it.
//
// An adapter's display and enable are called only while the adapter lives: an update
// that runs while a view is torn down (an adapter that commits its edit when it is
// deleted) reaches none of the adapters deleted before it.

#include <qelmorrinvesp/Behavior.h>
#include <qelmorrinvesp/CellSetter.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_VespControllerWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespViewWrappers.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/any_regular.hpp>
#include <brantel/assemblage.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/sheet.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace brantel {
class sequence_view_demultiplexer_t;
template <class T>
class sequence_model_multiplexer;
} // namespace brantel

namespace qelmorrinvesp {

/// True when the sheet has the cell as an input-side and as an output-side cell; the
/// output side is not asked when the input side says no.
QELMORRINVESP_API bool HasInputAndOutput(brantel::sheet_t& sheet, brantel::name_t cell);

/// The sheet a bound cell is looked up in: the token's layout sheet when it has the cell
/// on both sides, else the model sheet (also when neither has it; attaching then fails).
QELMORRINVESP_API brantel::sheet_t& BindingSheet(const FactoryToken& token, brantel::name_t cell);

/// Sets the input cell to the value and updates the sheet. A call made from inside an
/// update that this function runs on the same sheet (a monitor that answers with a write)
/// is queued: once the running update has returned, each queued write is set and updated
/// in its turn, in the order made, before the outer call returns. When an update fails,
/// the writes still queued are dropped and the failure leaves. An update of the sheet
/// started elsewhere refuses a nested write with the sheet's std::logic_error.
QELMORRINVESP_API void SetCellAndUpdate(brantel::sheet_t* sheet, brantel::name_t cell,
                                        const brantel::any_regular_t& value);

/// Runs one edit that a control started: the edit, then the root behaviour. What either
/// throws is reported and goes no further.
QELMORRINVESP_API void RunEdit(const std::function<void()>& edit, brantel::behavior_t& root);
/// The same with the manager's root behaviour, for setters made without a view holder.
QELMORRINVESP_API void RunEditWithManagerRoot(const std::function<void()>& edit);
/// Whether the edit of RunEdit or RunEditWithManagerRoot runs (the root behaviour that
/// follows it not yet).
QELMORRINVESP_API bool EditIsRunning();

/// What a setter made by attach_value_setter carries. The sheet and the root behaviour
/// are only referred to; the setter must not be called after the view is released.
struct bound_function_record_t {
    brantel::sheet_t& sheet_m;
    brantel::cell_setter_t cell_setter_m;
    std::vector<brantel::name_t> touch_m;
    brantel::behavior_t& root_m;
};

/// The edit of a control whose values are of type T: touches the touch cells (when there
/// are any), sets the cell through the cell setter to `value` as a regular value (a
/// double, a string_t, a dictionary, a pair of floats, a button value or a copy), which
/// updates the sheet, then runs the root behaviour.
template <class T>
void TouchAndSetCell(brantel::sheet_t& sheet, const brantel::cell_setter_t& cellSetter, const T& value,
                     std::vector<brantel::name_t> touch, brantel::behavior_t& root) {
    RunEdit(
        [&] {
            if (!touch.empty()) sheet.touch(touch.begin(), touch.end());
            const brantel::any_regular_t regular = brantel::controller_value<T>::to_regular(value);
            cellSetter(regular);
        },
        root);
}

namespace implementation {

// Whether what a holder refers to still lives: adapters carry a liveness token; other
// view objects are taken to live as long as their connection.
class liveness_watch_t {
public:
    liveness_watch_t() = default;
    explicit liveness_watch_t(std::weak_ptr<const void> token) : token_(std::move(token)), watched_(true) {}
    bool alive() const { return !watched_ || !token_.expired(); }

private:
    std::weak_ptr<const void> token_;
    bool watched_ = false;
};

template <class T>
liveness_watch_t liveness_of(const T& object) {
    if constexpr (requires { object.GetLivenessToken(); }) return liveness_watch_t(object.GetLivenessToken());
    else return liveness_watch_t();
}

// Connects the cell's value monitor to the holder's display and hands the disconnection
// to the clean-up list. A holder that `redisplays` is shown the cell's value again after
// an edit of the cell that the sheet undid (a view of values); a view of commands is not,
// as showing it a command again would carry the command out again.
QELMORRINVESP_API void connect_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                                    brantel::poly<brantel::view>& holder, const liveness_watch_t& watch,
                                    bool redisplays = true);

// The cell named by the key: empty when the key is missing or holds no name.
QELMORRINVESP_API brantel::name_t cell_of_key(const brantel::dictionary_t& parameters, brantel::name_t key);

// Runs the attachment of a view to the cell that the key names, which shows the cell's
// value at once: a brantel::bad_cast of that first showing (a value of another type than
// the view shows) leaves as a parameter_type_error that names the key and the cell, to
// which the widget factory adds the element's keyword. An empty key names nothing.
QELMORRINVESP_API void show_cell_of_key(brantel::name_t key, brantel::name_t cell, const std::function<void()>& attach);

} // namespace implementation

/// Shows the cell's value in the view: a holder over a reference to the view (deleted by
/// the clean-up list even when the rest fails), display called at once and after every
/// change. A cell that is not an output-side cell of the sheet fails with
/// std::logic_error "Attempt to monitor nonexistent cell: " and the name.
template <class T>
void attach_view(brantel::assemblage_t& cleanups, brantel::name_t cell, T& view, brantel::sheet_t& sheet) {
    auto* holder = NewHolder<brantel::poly<brantel::view>>(cleanups, std::ref(view));
    implementation::connect_view(cleanups, sheet, cell, *holder, implementation::liveness_of(view),
                                 !std::is_same_v<T, brantel::sequence_view_demultiplexer_t>);
}

/// The same over a view holder that the caller made and deletes through the same list.
QELMORRINVESP_API void attach_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                                   brantel::poly<brantel::view>& view);

/// A sequence list's view side: the cell's values are sequence-view commands.
QELMORRINVESP_API void attach_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                                   brantel::sequence_view_demultiplexer_t& demultiplexer);

/// A view whose cell's values are commands (carried out once each): as the view above, but
/// not shown the cell's value again after an edit that the sheet undid.
QELMORRINVESP_API void attach_command_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet,
                                           brantel::name_t cell, brantel::poly<brantel::view>& view);

/// Shows the cell that the parameter `key` names, in the sheet the binding rule picks;
/// nothing when the key is missing, holds no name or the empty name.
template <class T>
void attach_view_from_parameter(T& view, const brantel::dictionary_t& parameters, const FactoryToken& token,
                                brantel::name_t key) {
    const brantel::name_t cell = implementation::cell_of_key(parameters, key);
    if (cell.empty()) return;
    attach_view(token.mViewHolder.GetAssemblage(), cell, view, BindingSheet(token, cell));
}

/// Makes the adapter's enable follow the cell's enabled state together with the widget's
/// "touch" cells: a controller holder over the adapter (deleted by the clean-up list), its
/// enable called at once and on every change. The cell and every touch name must be
/// input-side cells of the sheet, else std::logic_error "Attempt to monitor nonexistent
/// cell: " and the first missing name; a touch element that is no name raises
/// brantel::bad_cast.
template <class T>
void attach_enabler(brantel::assemblage_t& cleanups, brantel::name_t cell, T* adapter, brantel::sheet_t& sheet,
                    const brantel::dictionary_t& parameters) {
    auto* holder = NewHolder<brantel::poly<brantel::controller>>(cleanups, adapter);
    const std::vector<brantel::name_t> touch = brantel::get_touch_set(parameters);
    auto enable = [holder, watch = implementation::liveness_of(*adapter)](bool enabled) {
        if (watch.alive()) holder->enable(enabled);
    };
    brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_enabled(cell, touch.begin(), touch.end(), enable));
}

/// Hands the adapter's monitor the setter of its value type that edits the cell
/// (TouchAndSetCell with the widget's touch cells and the view holder's root behaviour).
template <class T>
void attach_value_setter(T* adapter, brantel::name_t cell, brantel::sheet_t* sheet, const FactoryToken& token,
                         const brantel::dictionary_t& parameters) {
    using value_type = typename brantel::controller_value_type<T>::type;
    bound_function_record_t record{
        *sheet, [sheet, cell](const brantel::any_regular_t& value) { SetCellAndUpdate(sheet, cell, value); },
        brantel::get_touch_set(parameters), token.mViewHolder.GetRootBehavior()};
    adapter->monitor(std::function<void(const value_type&)>([record](const value_type& value) {
        TouchAndSetCell<value_type>(record.sheet_m, record.cell_setter_m, value, record.touch_m, record.root_m);
    }));
}

/// The controller role of one cell in the given sheet: the enabler, then the setter.
template <class T>
void attach_controller(T& adapter, brantel::name_t cell, brantel::sheet_t& sheet, const FactoryToken& token,
                       const brantel::dictionary_t& parameters) {
    attach_enabler(token.mViewHolder.GetAssemblage(), cell, &adapter, sheet, parameters);
    attach_value_setter(&adapter, cell, &sheet, token, parameters);
}

/// Binds the adapter to the cells given: a non-empty `bind` takes both roles (the other
/// two are then ignored); the controller is attached before the view. A view cell whose
/// value the adapter cannot show fails naming `viewKey`, the key that named the cell.
template <class T>
void attach_view_and_controller_direct(T& adapter, const brantel::dictionary_t& parameters, const FactoryToken& token,
                                       brantel::name_t bind, brantel::name_t view, brantel::name_t controller,
                                       brantel::name_t viewKey = brantel::name_t()) {
    if (!bind.empty()) view = controller = bind;
    if (!controller.empty()) attach_controller(adapter, controller, BindingSheet(token, controller), token, parameters);
    if (!view.empty())
        implementation::show_cell_of_key(viewKey, view, [&] {
            attach_view(token.mViewHolder.GetAssemblage(), view, adapter, BindingSheet(token, view));
        });
}

/// Binds the adapter to the cells that the three keys name ("bind", "bind_view",
/// "bind_controller" in every caller); a key that is missing or holds no name binds
/// nothing for its role and raises nothing.
template <class T>
void attach_view_and_controller(T& adapter, const brantel::dictionary_t& parameters, const FactoryToken& token,
                                brantel::name_t bindKey, brantel::name_t viewKey, brantel::name_t controllerKey) {
    const brantel::name_t bind = implementation::cell_of_key(parameters, bindKey);
    attach_view_and_controller_direct(adapter, parameters, token, bind, implementation::cell_of_key(parameters, viewKey),
                                      implementation::cell_of_key(parameters, controllerKey),
                                      bind.empty() ? viewKey : bindKey);
}

/// A controller holder that the caller made (and deletes itself): its monitor is handed a
/// setter that sets the cell and updates the sheet as an edit (reported, then the
/// manager's root behaviour); its enable follows the cell's enabled state, no touch cells.
QELMORRINVESP_API void attach_controller_wrapper(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet,
                                                 brantel::name_t cell, brantel::poly<brantel::controller>& controller);

/// A sequence list's model side: every model command of the multiplexer sets the cell and
/// updates the sheet as an edit; the cell's enabled state goes to the multiplexer's enable.
QELMORRINVESP_API void attach_sequence_model(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet,
                                             brantel::name_t cell,
                                             brantel::sequence_model_multiplexer<brantel::any_regular_t>& multiplexer);

} // namespace qelmorrinvesp

#endif
