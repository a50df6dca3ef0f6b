/*
 * Runs a sheet of values and, when asked or needed, a modal dialog over it, and returns what the
 * two produced. The sheet is parsed, given the caller's values and watched by monitors that copy
 * its result, validity and contributing values into the working object. The display option and the
 * validity then decide whether the view is built and shown. While it is open, its actions go
 * through one handler, which resets the sheet or remembers the action and lets the caller's
 * callback decide about closing. The returned record is collected from the working object, so the
 * monitors must have run before it is read.
 */
#include <qelmorrinvesp/UI_ModalDialogInterface.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/StreamErrorFormatter.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/assemblage.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>

#include <qelui/ui/UI_Dialog.h>

#include <memory>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

constexpr const char* kFunction = "qelmorrinvesp::mdi_implementation_t::handle_dialog";
// The cell whose value becomes the command, and whose validity decides whether the input is
// acceptable.
const brantel::static_name_t cell_result("result");
// The one action handled here itself: it restores the opening values and is not recorded as the
// terminating action.
const brantel::static_name_t action_reset("reset");

// Releases a shown view and deletes its root however the dialog ends: closed, or left by an
// exception of the modal loop or of a callback.
class shown_view_t {
public:
    // Takes over the root, which the destructor deletes; a null root is allowed.
    shown_view_t(std::wstring identifier, UI_QELVespRoot* root) : identifier_(std::move(identifier)), root_(root) {}
    ~shown_view_t() {
        // The view's resources are released by identifier while the root still exists, and the
        // root is deleted afterwards. The manager may already be gone, in which case only the root
        // is deleted.
        if (UI_VespManager* manager = UI_VespManager::Instance()) manager->ReleaseVespResources(identifier_);
        delete root_;
    }
    // A copy would release the same identifier and delete the same root a second time.
    shown_view_t(const shown_view_t&) = delete;
    shown_view_t& operator=(const shown_view_t&) = delete;

private:
    std::wstring identifier_;
    UI_QELVespRoot* root_;
};

// The working object of one run.
class mdi_implementation_t {
public:
    dialog_result_t handle_dialog(const brantel::dictionary_t& input, const brantel::dictionary_t& record,
                                  display_options_t display_options, const dialog_text_t& layout_definition,
                                  const dialog_text_t& sheet_definition, DialogCallback callback,
                                  const std::wstring& resource_directory,
                                  const qelui::glyphon::SupplierInterface* supplier, qelui::ui::UI_Node* parent,
                                  const ResourceProvider& resource_provider,
                                  const DictionaryFunctionLookup& dictionary_function_lookup,
                                  const ArrayFunctionLookup& array_function_lookup,
                                  const SheetVariableLookup& variable_lookup,
                                  const UI_Vesp::VariablesCallback& custom_variables);

private:
    void latch_callback(brantel::name_t action, const brantel::any_regular_t& value);
    brantel::any_regular_t lookup_variable(brantel::name_t name);
    // The result cell has to hold a dictionary; the cast throws for another type.
    void display(const brantel::any_regular_t& value) { command_m = value.cast<brantel::dictionary_t>(); }
    void monitor_invariant(bool valid) { invalid_m = !valid; }
    void monitor_contributing(const brantel::dictionary_t& values) { record_m = values; }
    void show(UI_Vesp& facade, const dialog_text_t& layout_definition);

    std::shared_ptr<brantel::sheet_t> sheet_m;
    bool invalid_m = false;
    brantel::dictionary_t record_m;
    // Filled by show() only, so it stays empty when no dialog was shown.
    brantel::dictionary_t display_state_m;
    brantel::dictionary_t command_m;
    brantel::name_t terminating_action_m;
    DialogCallback callback_m;
    SheetVariableLookup variable_lookup_m;
    // The contributing values after input and record were applied, kept for the reset action.
    brantel::dictionary_t reset_values_m;
    std::wstring identifier_m;
    // Declared last, so that the monitors go before anything they write to.
    brantel::assemblage_t cleanups_m;
};

dialog_result_t mdi_implementation_t::handle_dialog(
    const brantel::dictionary_t& input, const brantel::dictionary_t& record, display_options_t display_options,
    const dialog_text_t& layout_definition, const dialog_text_t& sheet_definition, DialogCallback callback,
    const std::wstring& resource_directory, const qelui::glyphon::SupplierInterface* supplier,
    qelui::ui::UI_Node* parent, const ResourceProvider& resource_provider,
    const DictionaryFunctionLookup& dictionary_function_lookup, const ArrayFunctionLookup& array_function_lookup,
    const SheetVariableLookup& variable_lookup, const UI_Vesp::VariablesCallback& custom_variables) {
    callback_m = std::move(callback);
    // Left empty when the caller gives none, and lookup_variable() then asks the sheet itself.
    if (variable_lookup) variable_lookup_m = variable_lookup;
    record_m = brantel::dictionary_t();
    display_state_m = brantel::dictionary_t();
    command_m = brantel::dictionary_t();
    terminating_action_m = brantel::name_t();

    UI_Vesp facade(supplier, parent);
    facade.SetResourceDirectory(resource_directory);
    facade.SetResourceProvider(resource_provider);

    // The sheet is created here and not by the parser, so that the function and variable lookups
    // are in place before the definition is parsed.
    sheet_m = std::make_shared<brantel::sheet_t>();
    brantel::virtual_machine_t& machine = sheet_m->machine_m;
    if (dictionary_function_lookup) machine.set_dictionary_function_lookup(dictionary_function_lookup);
    if (array_function_lookup) machine.set_array_function_lookup(array_function_lookup);
    machine.set_variable_lookup([this](brantel::name_t name) { return lookup_variable(name); });
    if (custom_variables) facade.SetCustomVariablesCallback(custom_variables);

    // The name is used to identify the text being parsed, so a definition without one gets a fixed
    // substitute.
    sheet_m = facade.ParseMorrinScript(
        sheet_definition.stream_m, sheet_m,
        sheet_definition.name_m.empty() ? "mdi_implementation_t::handle_dialog" : sheet_definition.name_m);
    identifier_m = facade.GetIdentifier();

    // The sheet is first brought up to date from its own definition, before the caller's values go
    // in.
    sheet_m->update();
    sheet_m->set(input);
    // Set after input, so for a cell named in both the record decides: 1 in input and 2 in record
    // leave 2.
    sheet_m->set(record);
    invalid_m = false;
    sheet_m->update();
    // Taken before the dialog opens, so a reset goes back to the values the user first saw and not
    // to the bare defaults of the sheet.
    reset_values_m = sheet_m->contributing();

    // Each connection is handed to cleanups_m, which ends the monitoring when the working object
    // goes; the lambdas write to its members through this.
    brantel::assemblage_cleanup_connection(
        cleanups_m, sheet_m->monitor_value(cell_result, [this](const brantel::any_regular_t& value) { display(value); }));
    brantel::assemblage_cleanup_connection(
        cleanups_m, sheet_m->monitor_invariant_state(cell_result, [this](bool valid) { monitor_invariant(valid); }));
    brantel::assemblage_cleanup_connection(
        cleanups_m, sheet_m->monitor_contributing(cell_result, sheet_m->contributing(),
                                                  [this](const brantel::dictionary_t& values) {
                                                      monitor_contributing(values);
                                                  }));
    // Brings the monitored values up to date before invalid_m is tested below and the results are
    // copied.
    sheet_m->update();

    bool showDialog = false;
    switch (display_options) {
    case display_always:
        showDialog = true;
        break;
    case display_when_invalid:
        // Valid input skips the dialog and returns the computed command at once; invalid input
        // gives the user a chance to correct it.
        showDialog = invalid_m;
        break;
    case display_never:
        // With no dialog permitted nobody could correct the values, so invalid ones end the run
        // with an exception. Valid ones go on to the result.
        if (invalid_m) throw std::runtime_error("handle_dialog: Invalid command parameters and UI not permitted.");
        break;
    default:
        break;
    }
    if (showDialog) show(facade, layout_definition);

    // Without a dialog, the display state and the terminating action are still empty here, while
    // the record and the command come from the monitors.
    dialog_result_t result;
    result.record_m = record_m;
    result.display_state_m = display_state_m;
    result.command_m = command_m;
    result.terminating_action_m = terminating_action_m;
    return result;
}

void mdi_implementation_t::show(UI_Vesp& facade, const dialog_text_t& layout_definition) {
    // Installed before the layout is parsed, so that the view has its handler from the start.
    facade.SetActionHandler(
        [this](brantel::name_t action, const brantel::any_regular_t& value) { latch_callback(action, value); });
    UI_Vesp::ParserParams params(sheet_m, nullptr);
    params.mStreamName = layout_definition.name_m;
    UI_QELVespRoot* root = facade.ParseVespScript(layout_definition.stream_m, params);
    // Created before Show(), so an exception thrown there still releases the view. Being destroyed
    // at the end of this method, it also keeps the view alive for the reading of its layout sheet
    // below.
    const shown_view_t shown(identifier_m, root);
    if (root) root->Show();
    // Looked up after the dialog has closed. Without a holder the display state stays empty, but
    // the caller still gets the record and the command.
    UI_VespViewHolder* holder = UI_VespManager::Instance()->GetViewHolder(identifier_m);
    if (!holder) {
        detail::ReportAssertion(kFunction, __FILE__, __LINE__, "viewholder");
        return;
    }
    // These values come from the sheet of the layout, which is separate from sheet_m.
    display_state_m = holder->GetLayoutSheet()->contributing();
}

brantel::any_regular_t mdi_implementation_t::lookup_variable(brantel::name_t name) {
    // The caller's lookup takes precedence and receives the sheet, so it can fall back on a cell
    // by itself.
    if (variable_lookup_m) return variable_lookup_m(name, sheet_m.get());
    return sheet_m->get(name);
}

// Receives the actions of the view. The sheet or the remembered action is updated first, so the
// callback runs with the new state already in place, and its return value decides whether the
// dialog closes.
void mdi_implementation_t::latch_callback(brantel::name_t action, const brantel::any_regular_t& value) {
    if (!callback_m) detail::ReportAssertion("qelmorrinvesp::mdi_implementation_t::latch_callback", __FILE__, __LINE__,
                                             "callback_m");
    if (action == action_reset) {
        // The update makes the monitors and the view follow the restored values before the
        // callback is asked.
        sheet_m->set(reset_values_m);
        sheet_m->update();
    } else {
        // Stored whether or not the dialog then closes, and replaced by the next action: if
        // "apply" is refused and "ok" accepted, the result names "ok".
        terminating_action_m = action;
    }
    // A callback that returns false keeps the dialog open, and without a callback this method does
    // not close it either.
    if (!callback_m || !callback_m(action, value)) return;
    // Each step of the way to the dialog may come back null, and then nothing is closed. The smart
    // pointer holds the dialog during the closing call.
    if (UI_VespViewHolder* holder = UI_VespManager::Instance()->GetViewHolder(identifier_m))
        if (UI_QELVespRoot* root = holder->GetQELVespRoot())
            if (boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog = root->GetParentDialog()) dialog->DefaultCloseOk();
}

} // namespace

dialog_result_t handle_dialog(const brantel::dictionary_t& input, const brantel::dictionary_t& record,
                              const brantel::dictionary_t&, display_options_t display_options,
                              dialog_text_t layout_definition, dialog_text_t sheet_definition, DialogCallback callback,
                              const std::wstring& resource_directory,
                              const qelui::glyphon::SupplierInterface* supplier, qelui::ui::UI_Node* parent,
                              const ResourceProvider& resource_provider,
                              const DictionaryFunctionLookup& dictionary_function_lookup,
                              const ArrayFunctionLookup& array_function_lookup,
                              const SheetVariableLookup& variable_lookup,
                              const UI_Vesp::VariablesCallback& custom_variables) {
    if (layout_definition.stream_m.fail())
        detail::ReportAssertion("qelmorrinvesp::handle_dialog", __FILE__, __LINE__, "!layout_definition.fail()");
    if (sheet_definition.stream_m.fail())
        detail::ReportAssertion("qelmorrinvesp::handle_dialog", __FILE__, __LINE__, "!sheet_definition.fail()");
    // A new working object for each call, so no values, monitors or actions carry over from an
    // earlier dialog.
    mdi_implementation_t implementation;
    try {
        // Only stream errors are translated below. Other exceptions, such as the one for invalid
        // values with display_never, reach the caller unchanged.
        return implementation.handle_dialog(input, record, display_options, layout_definition, sheet_definition,
                                            std::move(callback), resource_directory, supplier, parent,
                                            resource_provider, dictionary_function_lookup, array_function_lookup,
                                            variable_lookup, custom_variables);
    } catch (const brantel::stream_error_t& error) {
        // An update of the sheet that fails (a cycle, a cell or function it lacks) names the
        // places of the cells, as an error of its text does.
        throw to_runtime_error(error);
    }
}

} // namespace qelmorrinvesp
