/*
 * Builds button rows and nested layout scripts by writing layout text and having the manager parse
 * it under a parent node. For a button row, the parameters are turned into a placeholder table,
 * the table fills a fixed template, and the result is parsed with layout constants as its
 * variables. A layout script takes its text from the suite's callback and lets its own parameters
 * hide those constants. Both paths end in the same build step, which also lays the whole view out
 * again, and both return the parent they were given. Script builds keep a per-thread list of
 * active names and a pushed layout identifier, both undone in reverse order on exit.
 */
#include <qelmorrinvesp/UI_ControlFactoryGenerated.h>

#include <qelmorrinvesp/StreamErrorFormatter.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/layout_attributes.hpp>
#include <brantel/sheet.hpp>
#include <brantel/string.hpp>
#include <brantel/trl_cel.hpp>
#include <brantel/vesp_parser.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/vespcontracts/VespContracts.h>

#include <algorithm>
#include <any>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

// The row templates, line by line. Every "@" word that is not a placeholder is a name
// literal of the layout language.
const char ok_row_template[] =
    "layout ok_row\n"
    "{\n"
    "    view row(horizontal: @align_right, child_horizontal: @align_right)\n"
    "    {\n"
    "\t\tbutton(name: '$$$/qelmorrinvesp/OkRow/OKButton=OK', identifier: 'okButton', commit_appearance: true, "
    "default: true, setAsFocused: true, minWidth: @W, minHeight: @H, action: @ok @BO);\n"
    "    }\n"
    "}\n";

// Cancel is the only button here, so it carries default and setAsFocused; in the two-button
// templates those belong to OK.
const char cancel_row_template[] =
    "layout cancel_row\n"
    "{\n"
    "    view row(horizontal: @align_right, child_horizontal: @align_right)\n"
    "    {\n"
    "\t\tbutton(name: '@C', identifier: 'cancelButton', commit_appearance: true, default: true, "
    "setAsFocused: true, minWidth: @W, minHeight: @H, action: @cancel @BC);\n"
    "    }\n"
    "}\n";

// Starts at the view's opening brace and closes both the view and the layout, so a template that
// uses it must stop right after its view line.
#define QMV_OK_CANCEL_BUTTONS                                                                                    \
    "    {\n"                                                                                                     \
    "\t\tbutton(name: '@O', identifier: 'okButton', commit_appearance: true, default: true, setAsFocused: true, " \
    "minWidth: @W, minHeight: @H, action: @ok @BO);\n"                                                            \
    "\t\tbutton(name: '@C', identifier: 'cancelButton', commit_appearance: true, minWidth: @W, minHeight: @H, "   \
    "action: @cancel @BC);\n"                                                                                     \
    "    }\n"                                                                                                     \
    "}\n"

const char ok_cancel_row_template[] =
    "layout ok_cancel_row\n"
    "{\n"
    "    view row(horizontal: @align_right, child_horizontal: @align_right)\n" QMV_OK_CANCEL_BUTTONS;

// The column keeps the row's layout name.
const char ok_cancel_column_template[] =
    "layout ok_cancel_row\n"
    "{\n"
    "    view column(vertical: @align_top, child_vertical: @align_top)\n" QMV_OK_CANCEL_BUTTONS;

#undef QMV_OK_CANCEL_BUTTONS

// CreateLayoutScript reads identifier and layoutId; FillButtonRowTemplate reads the other keys.
const static_name_t key_width("width");
const static_name_t key_height("height");
const static_name_t key_ok_name("ok_name");
const static_name_t key_cancel_name("cancel_name");
const static_name_t key_bind("bind");
const static_name_t key_bind_ok("bind_ok");
const static_name_t key_bind_cancel("bind_cancel");
const static_name_t key_identifier("identifier");
const static_name_t key_layout_id("layoutId");

// These labels pass through QuotedLiteralContent like a caller's label; having no single quotes,
// they come out unchanged.
const char default_ok_label[] = "$$$/qelmorrinvesp/OkCancelRow/OKButton=OK";
const char default_cancel_label[] = "$$$/qelmorrinvesp/OkCancelRow/CancelButton=Cancel";

// A number parameter as a whole number (truncated, saturated, NaN 0); 0 when absent or no number.
int integer_parameter(const dictionary_t& parameters, name_t key) {
    double value = 0;
    brantel::get_value(parameters, key, value);
    // A width of 80.9 gives 80, so the button text reads "minWidth: 80".
    return TruncateToInt(value);
}

// ", bind: @cell", or nothing for the empty name. A name the layout language cannot write
// as a literal names no cell either: it is refused rather than spliced into the text.
std::string binding_text(name_t cell, name_t key) {
    if (cell.empty()) return std::string();
    // Without this test a name such as "a, default: false" would end the bind argument early and
    // add an argument of its own to the button.
    if (!brantel::is_identifier_text(cell.c_str()))
        throw std::runtime_error(std::string("button row: \"") + key.c_str() + "\" names no cell: '" + cell.c_str() +
                                 "'");
    // The leading comma continues the argument list after the action: "action: @ok @BO" with cell
    // a becomes "action: @ok , bind: @a". With no cell the placeholder vanishes and the list still
    // closes properly.
    return std::string(", bind: @") + cell.c_str();
}

// Parses a layout text under `parent` into the view that is being built, every element
// through the manager's widget factory, then lays the whole view out again. Lengths that
// layout refuses are left to the view's own layout at the end of its build, which refuses
// them again, as the error of the element they belong to, not of the one built here.
void build_under(const std::string& text, brantel::virtual_machine_t& machine, const WidgetNode& parent,
                 const FactoryToken& token) {
    std::istringstream stream(text);
    const brantel::line_position_t position = make_stream_error_formatter(stream, brantel::string_t(""), true);
    // Parsing comes first because the adjustment below has to take in the new elements. A parse
    // error leaves this function before any layout is tried.
    UI_VespManager::ParseElements(stream, position, parent, token, machine,
                                  UI_VespManager::Instance()->GetDefaultWidgetFactory());
    // Only layout_range_error is swallowed; any other exception from the adjustment reaches the
    // caller.
    try {
        token.mViewHolder.GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    } catch (const brantel::layout_range_error&) {
    }
}

// Pops the children-layout identifier however the build ends.
class layout_identifier_scope_t {
public:
    // If the append throws, the destructor does not run, so nothing is popped that was not pushed.
    layout_identifier_scope_t(UI_VespViewHolder& holder, const std::wstring& suffix) : holder_(holder) {
        holder_.AppendToChildrenLayoutIdentifier(suffix);
    }
    ~layout_identifier_scope_t() { holder_.RestorePreviousChildrenLayoutIdentifier(); }
    // A copy would restore the identifier a second time and drop one that belongs to an enclosing
    // scope.
    layout_identifier_scope_t(const layout_identifier_scope_t&) = delete;
    layout_identifier_scope_t& operator=(const layout_identifier_scope_t&) = delete;

private:
    UI_VespViewHolder& holder_;
};

} // namespace

// These four return the unfilled text with its placeholders still in place. The arrays have static
// storage, so the pointers stay valid and must not be freed.
const char* OkRowTemplate() { return ok_row_template; }
const char* CancelRowTemplate() { return cancel_row_template; }
const char* OkCancelRowTemplate() { return ok_cancel_row_template; }
const char* OkCancelColumnTemplate() { return ok_cancel_column_template; }

// Handles one placeholder in place. Calling it once per placeholder would also search text
// inserted by earlier calls; SubstitutePlaceholders avoids that.
void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& replacement) {
    // An empty placeholder is found at every position, so the loop below would never end.
    if (placeholder.empty()) return;
    // The search resumes behind the inserted text, so replacing "a" with "aa" terminates and does
    // not expand its own output.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + replacement.size())) {
        text.replace(at, placeholder.size(), replacement);
    }
}

// Makes a single pass over the input and never looks at what it has inserted, so a label that
// itself contains "@W" keeps those characters instead of receiving the width.
std::string SubstitutePlaceholders(const std::string& text,
                                   const std::vector<std::pair<std::string, std::string>>& table) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::pair<std::string, std::string>* match = nullptr;
        // The longest placeholder that fits at this position wins, whatever the table order: given
        // "@B" and "@BO", the text "@BO" takes the second. Between equal ones the first row stays,
        // since only a strictly longer match replaces it. Empty placeholders are skipped because
        // they would match without advancing.
        for (const auto& row : table)
            if (!row.first.empty() && text.compare(at, row.first.size(), row.first) == 0 &&
                (!match || row.first.size() > match->first.size()))
                match = &row;
        if (match) {
            result += match->second;
            at += match->first.size();
        } else {
            // Text that matches no row is copied one character at a time. The comparison is
            // case-sensitive, which is why "@ok" and "@cancel" survive next to "@O" and "@C".
            result += text[at++];
        }
    }
    return result;
}

// The result is meant to stand between the single quotes already in the template, so it has no
// outer quotes of its own.
std::string QuotedLiteralContent(const std::string& text) {
    // 'it''s' would be two literals "it" and "s"; adjacent literals join, so a run of single
    // quotes closes the literal, follows as a double-quoted one and the literal opens again.
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t quote = text.find('\'', at);
        if (quote == std::string::npos) {
            result.append(text, at, std::string::npos);
            break;
        }
        result.append(text, at, quote - at);
        // For "it's" the run is one quote long and the output is it' "'" 's, which the template's
        // quotes complete to 'it' "'" 's'. A run of two goes into one double-quoted literal.
        std::size_t end = quote;
        while (end < text.size() && text[end] == '\'') ++end;
        result += "' \"";
        result.append(end - quote, '\'');
        result += "\" '";
        at = end;
    }
    return result;
}

// The whole table is computed whether or not the template uses each entry, so a bind_cancel that
// is no identifier is refused even for a row without a cancel button.
std::string FillButtonRowTemplate(const std::string& templateText, const dictionary_t& parameters) {
    std::string okLabel = default_ok_label;
    std::string cancelLabel = default_cancel_label;
    brantel::get_value(parameters, key_ok_name, okLabel);
    brantel::get_value(parameters, key_cancel_name, cancelLabel);
    name_t okCell, cancelCell, cell;
    // The shared cell is read first so that the specific keys can override it: bind a with
    // bind_cancel b binds OK to a and Cancel to b.
    if (brantel::get_value(parameters, key_bind, cell)) okCell = cancelCell = cell;
    brantel::get_value(parameters, key_bind_ok, okCell);
    brantel::get_value(parameters, key_bind_cancel, cancelCell);
    return SubstitutePlaceholders(templateText,
                                  {
                                      {"@W", std::to_string(integer_parameter(parameters, key_width))},
                                      {"@H", std::to_string(integer_parameter(parameters, key_height))},
                                      {"@O", QuotedLiteralContent(okLabel)},
                                      {"@C", QuotedLiteralContent(cancelLabel)},
                                      {"@BO", binding_text(okCell, key_bind_ok)},
                                      {"@BC", binding_text(cancelCell, key_bind_cancel)},
                                  });
}

WidgetNode CreateButtonRowFromTemplate(const std::string& templateText, const dictionary_t& parameters,
                                       const WidgetNode& parent, const FactoryToken& token) {
    // The text is filled before anything is built, so a refused cell name leaves the view
    // untouched.
    const std::string text = FillButtonRowTemplate(templateText, parameters);
    brantel::virtual_machine_t machine;
    brantel::sheet_t* layoutSheet = token.mLayoutSheet.get();
    // Row text sees layout constants only; the row's parameters reach it through the placeholders
    // and not as variables.
    machine.set_variable_lookup([layoutSheet](name_t name) { return brantel::find_layout_constant(*layoutSheet, name); });
    build_under(text, machine, parent, token);
    return parent;
}

WidgetNode CreateOkRow(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                       const FactoryToken& token) {
    return CreateButtonRowFromTemplate(ok_row_template, parameters, parent, token);
}

WidgetNode CreateCancelRow(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                           const FactoryToken& token) {
    return CreateButtonRowFromTemplate(cancel_row_template, parameters, parent, token);
}

WidgetNode CreateOkCancelRow(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                             const FactoryToken& token) {
    return CreateButtonRowFromTemplate(ok_cancel_row_template, parameters, parent, token);
}

WidgetNode CreateOkCancelColumn(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    return CreateButtonRowFromTemplate(ok_cancel_column_template, parameters, parent, token);
}

brantel::any_regular_t LayoutScriptVariableLookup(brantel::sheet_t& layoutSheet, const dictionary_t& parameters,
                                                  name_t name) {
    auto found = parameters.find(name);
    // Parameters are searched first, so a script's argument hides a layout constant of the same
    // name.
    if (found != parameters.end()) return found->second;
    return brantel::find_layout_constant(layoutSheet, name);
}

namespace {

// The layout scripts being built, outermost first: a text that includes itself, directly or
// through others, or inclusions past the bound are refused instead of recursing until the
// stack runs out.
constexpr std::size_t kMaximumLayoutScriptDepth = 16;

class layout_script_inclusion_t {
public:
    explicit layout_script_inclusion_t(const std::string& name) {
        std::vector<std::string>& active = building();
        // Only scripts still being built count, so the same script may appear twice side by side
        // but not inside itself.
        if (std::find(active.begin(), active.end(), name) != active.end())
            throw std::runtime_error("layout_script \"" + name + "\" includes itself");
        // With 16 scripts active, a seventeenth is refused.
        if (active.size() >= kMaximumLayoutScriptDepth)
            throw std::runtime_error("layout_script \"" + name + "\" is nested deeper than " +
                                     std::to_string(kMaximumLayoutScriptDepth) + " layout scripts");
        // The name is added last: a constructor that throws leaves the list as it was, and no
        // destructor runs to pop it.
        active.push_back(name);
    }
    // Popping the last entry is right only while these objects are destroyed in reverse order of
    // creation, so keep them as local variables.
    ~layout_script_inclusion_t() { building().pop_back(); }
    layout_script_inclusion_t(const layout_script_inclusion_t&) = delete;
    layout_script_inclusion_t& operator=(const layout_script_inclusion_t&) = delete;

private:
    static std::vector<std::string>& building() {
        thread_local std::vector<std::string> active;
        return active;
    }
};

} // namespace

WidgetNode CreateLayoutScript(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                              const FactoryToken& token) {
    std::string identifier;
    brantel::get_value(parameters, key_identifier, identifier);
    // Must live until the build below has finished, since nested scripts are checked against it
    // while they are parsed.
    const layout_script_inclusion_t inclusion(identifier);
    const std::wstring name = qelcore::string::UTF8to16(identifier);
    std::wstring layoutId;
    double number = 0;
    // An identifier "panel" with layoutId 3.7 gives the suffix "panel3"; without a number the
    // suffix is just "panel".
    if (brantel::get_value(parameters, key_layout_id, number)) layoutId = std::to_wstring(TruncateToInt(number));

    const layout_identifier_scope_t scope(token.mViewHolder, name + layoutId);
    // Outside a facade's build there is no suite: that is a layout-stream operation without a callable.
    qelui::vespcontracts::UI_VespSignalCallbackSuite* suite = UI_VespManager::Instance()->GetSignalCallbackSuite();
    if (!suite) throw std::bad_function_call();
    // The callback receives the name without layoutId, so scripts that differ only in that number
    // share one text.
    const std::shared_ptr<char[]> text = suite->LayoutStreamCallback(name);
    // A null text is no error: nothing is built and the parent is returned.
    if (text) {
        brantel::virtual_machine_t machine;
        brantel::sheet_t* layoutSheet = token.mLayoutSheet.get();
        const dictionary_t variables = parameters;
        machine.set_variable_lookup([layoutSheet, variables](name_t variable) {
            return LayoutScriptVariableLookup(*layoutSheet, variables, variable);
        });
        // The text is read up to its first zero character, so the callback has to terminate it.
        build_under(std::string(text.get()), machine, parent, token);
    }
    return parent;
}

} // namespace qelmorrinvesp
