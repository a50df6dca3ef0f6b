#ifndef QELMORRINVESP_UI_MODALDIALOGINTERFACE_H
#define QELMORRINVESP_UI_MODALDIALOGINTERFACE_H

// Runs one command dialog from two texts: a sheet text whose output cell "result" computes
// the command (a dictionary) from the command's parameters, and a layout text of the dialog
// that edits them. The caller's known values go into a fresh sheet; the sheet's invariants
// decide whether the user must be asked.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_Vesp.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <functional>
#include <istream>
#include <string>

namespace qelmorrinvesp {

enum display_options_t : int {
    display_always = 0,       // always show the dialog
    display_when_invalid = 1, // show it only when "result" depends on a violated invariant
    display_never = 2,        // never show it; fail when "result" depends on a violated invariant
};

struct QELMORRINVESP_API dialog_result_t {
    /// The values "result" depends on that differ from those when the dialog started.
    brantel::dictionary_t record_m;
    /// The contributing values of the dialog's layout sheet when it closed; empty when none was shown.
    brantel::dictionary_t display_state_m;
    /// The last value of "result".
    brantel::dictionary_t command_m;
    /// The last action other than "reset" a widget of the dialog sent; empty when none.
    brantel::name_t terminating_action_m;
};

/// A text handed to handle_dialog: the stream and the name its errors print (the file's
/// name, say). A stream alone converts: its errors print "layout description" for the
/// layout and "mdi_implementation_t::handle_dialog" for the sheet.
struct QELMORRINVESP_API dialog_text_t {
    dialog_text_t(std::istream& stream, std::string name = std::string()) : stream_m(stream), name_m(std::move(name)) {}
    std::istream& stream_m;
    std::string name_m;
};

/// Called with every action of the dialog; true closes it.
using DialogCallback = std::function<bool(brantel::name_t action, const brantel::any_regular_t& value)>;
using DictionaryFunctionLookup = std::function<brantel::any_regular_t(brantel::name_t, const brantel::dictionary_t&)>;
using ArrayFunctionLookup = std::function<brantel::any_regular_t(brantel::name_t, const brantel::array_t&)>;
/// The variable lookup of the sheet's expressions; empty: the sheet's own cells answer.
using SheetVariableLookup = std::function<brantel::any_regular_t(brantel::name_t, brantel::sheet_t*)>;

/// Applies `input`, then `record`, to a new sheet parsed from `sheet_definition` and shows the
/// dialog of `layout_definition` modally when `display_options` says so. `display_state` is
/// not read. Throws the errors of the texts as std::runtime_error naming their places (the
/// text's name, the line): the parsers' errors, an update of the sheet that fails (a cycle,
/// a cell or a function it lacks: the line of the cell whose expression failed) and lengths
/// no layout can hold (the line of the element); bad_cast when "result" holds no dictionary
/// and std::runtime_error "handle_dialog: Invalid command parameters and UI not permitted."
/// for `display_never` with a violated invariant. However it ends, nothing of the dialog
/// stays registered or alive.
QELMORRINVESP_API dialog_result_t handle_dialog(
    const brantel::dictionary_t& input, const brantel::dictionary_t& record, const brantel::dictionary_t& display_state,
    display_options_t display_options, dialog_text_t layout_definition, dialog_text_t sheet_definition,
    DialogCallback callback, const std::wstring& resource_directory = std::wstring(),
    const qelui::glyphon::SupplierInterface* supplier = nullptr, qelui::ui::UI_Node* parent = nullptr,
    const ResourceProvider& resource_provider = ResourceProvider(),
    const DictionaryFunctionLookup& dictionary_function_lookup = DictionaryFunctionLookup(),
    const ArrayFunctionLookup& array_function_lookup = ArrayFunctionLookup(),
    const SheetVariableLookup& variable_lookup = SheetVariableLookup(),
    const UI_Vesp::VariablesCallback& custom_variables = UI_Vesp::VariablesCallback());

} // namespace qelmorrinvesp

#endif
