// dialog_demo: runs a command dialog from a sheet text and a layout text and prints what
// happens.
//
//     dialog_demo [sheet-file layout-file [step...]]
//
// Without files it runs the sample dialog below (options.mrn and options.vesp beside this
// file, with the default presets of options.presets) with a short script of steps. A step
// names the identifier of a control of the dialog and what the user does with it:
//     okButton, reset+option      a click, with the modifier keys held after it
//     width=800                   typing the text into the field (the text may be empty)
//     resample:Bicubic            choosing the entry of the popup, list or unit popup
// The headless toolkit has no user: its scripted modal loop performs the steps.
//
// It prints the laid-out controls of the dialog as an indented tree with their rectangles
// (relative to their container), then each step with what it changed on screen and the
// actions the dialog's widgets send, then what the dialog returned: the record, the command
// and the closing action.
//
// Exit status: 0 when the dialog ran, 1 for an error in a text or a failure while it ran,
// 2 when a step named no control of the dialog or one that cannot take it (the other steps
// still run), 3 when a file cannot be read.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/stream_error.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Gestures.h>
#include <standin/testing/Toolkit.h>

#include <control_tree.hpp>
#include <text_file.hpp>

#include <iomanip>
#include <map>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The sample: options.mrn, options.vesp and options.presets beside this file, built into
// the program.
extern const char sample_dialog_sheet[];
extern const char sample_dialog_layout[];
extern const char sample_dialog_presets[];

namespace {

using qelui::ui::UI_Node;
using example::print_tree;
using example::shown;

// A preset, the width in percent (0 disables OK, 25 enables it again), a resampling, OK.
const char* const sample_steps[] = {"preset:Web",      "width:percent",
                                    "width=0",         "width=25",
                                    "resample:Nearest Neighbor", "okButton"};

// The preset popup of the sample asks the resources for its default presets by its name.
const brantel::name_t sample_presets_name("resize_presets");

constexpr int step_error_status = 2;

struct click_t {
    enum kind_t { click, type, choose };
    kind_t kind = click;
    std::string identifier;
    unsigned modifiers = 0;
    std::string value; // what is typed or chosen
    std::string text;  // as given
};

// The modifier names of a click, one a line.
struct modifier_name_t {
    const char* name;
    unsigned flag;
};
const modifier_name_t modifier_names[] = {
    {"shift", qelui::ui::kModShift},
    {"option", qelui::ui::kModOption},
    {"control", qelui::ui::kModControl},
    {"command", qelui::ui::kModCommand},
};

bool parse_click(const std::string& text, click_t& click) {
    click.text = text;
    // The first '=' or ':' ends the identifier of a typing or a choice.
    if (const std::size_t at = text.find_first_of("=:"); at != std::string::npos) {
        click.kind = text[at] == '=' ? click_t::type : click_t::choose;
        click.identifier = text.substr(0, at);
        click.value = text.substr(at + 1);
        return !click.identifier.empty();
    }
    std::istringstream parts(text);
    std::getline(parts, click.identifier, '+');
    for (std::string part; std::getline(parts, part, '+');) {
        bool known = false;
        for (const modifier_name_t& m : modifier_names)
            if (part == m.name) {
                click.modifiers |= m.flag;
                known = true;
            }
        if (!known) return false;
    }
    return !click.identifier.empty();
}

// The first node of the class at or under the node: a composite control's part.
template <class Part>
Part* first_part(UI_Node& node) {
    if (auto* part = dynamic_cast<Part*>(&node)) return part;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i)
            if (Part* part = first_part<Part>(*container->ChildGet(i))) return part;
    return nullptr;
}

bool has_named_descendant(UI_Node& node) {
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i) {
            UI_Node& child = *container->ChildGet(i);
            if (!child.UI_GetNodeID().empty() || has_named_descendant(child)) return true;
        }
    return false;
}

// What a control shows, with the text of its field and the entry of its popup; the parts
// of a control are the nodes without an identifier under it (a group or the dialog, which
// hold named controls, show only their own text).
std::string shown_with_parts(UI_Node& node) {
    std::string text = shown(node);
    if (has_named_descendant(node)) return text;
    if (auto* field = first_part<qelui::controls::UI_TextEdit>(node))
        text += " [" + qelcore::string::UTF16to8(field->GetValue()) + "]";
    if (auto* popup = first_part<qelui::controls::UI_Popup>(node))
        text += " <" + qelcore::string::UTF16to8(popup->GetValueString()) + ">";
    return text;
}

// What every control with an identifier shows, to tell what a step changed.
void snapshot(UI_Node& node, std::map<std::string, std::string>& shownById) {
    if (!node.UI_GetNodeID().empty()) shownById[node.UI_GetNodeID()] = shown_with_parts(node);
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i) snapshot(*container->ChildGet(i), shownById);
}

UI_Node* find_node(UI_Node& node, const std::string& identifier) {
    if (node.UI_GetNodeID() == identifier) return &node;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i)
            if (UI_Node* found = find_node(*container->ChildGet(i), identifier)) return found;
    return nullptr;
}

// A value as the text of the expression language.
std::string text_of(const brantel::any_regular_t& value) {
    return std::string(qelmorrinvesp::serialize_regular(value));
}

void print_dictionary(const char* title, const brantel::dictionary_t& dictionary) {
    std::string text = text_of(brantel::any_regular_t(dictionary));
    std::string indented;
    for (char c : text) {
        if (c == '\t') indented += "    ";
        else indented += c;
        if (c == '\n') indented += "  ";
    }
    std::cout << title << ": " << indented << "\n";
}

int run(const std::string& sheetText, const std::string& layoutText, const std::vector<click_t>& clicks) {
    standin::testing::HeadlessNodeManager nodeManager;
    const std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();
    bool missedClick = false;
    std::map<std::string, std::string> before;

    std::vector<standin::testing::Action> script;
    script.push_back({"print the dialog", [&before](UI_Node& dialog) {
                          std::cout << "The dialog:\n";
                          print_tree(dialog, 1);
                          std::cout << "Steps:\n";
                          snapshot(dialog, before);
                      }});
    for (const click_t& click : clicks) {
        script.push_back({click.text, [click, &missedClick, &before](UI_Node& dialog) {
                              const std::wstring value = qelcore::string::UTF8to16(click.value);
                              if (click.kind == click_t::click) {
                                  std::cout << "  click " << click.text << "\n";
                                  UI_Node* node = find_node(dialog, click.identifier);
                                  if (!node || !standin::testing::Events::Click(*node, click.modifiers)) {
                                      std::cerr << "dialog_demo: no control \"" << click.identifier << "\" to click\n";
                                      missedClick = true;
                                  }
                              } else {
                                  std::cout << "  " << (click.kind == click_t::type ? "type " : "choose ")
                                            << click.identifier << " " << click.value << "\n";
                                  try {
                                      if (click.kind == click_t::type)
                                          standin::testing::Gestures::TypeInto(dialog, click.identifier, value);
                                      else
                                          standin::testing::Gestures::Choose(dialog, click.identifier, value);
                                  } catch (const standin::testing::ScriptError& error) {
                                      std::cerr << "dialog_demo: " << error.what() << "\n";
                                      missedClick = true;
                                  }
                              }
                              // The controls that show something else now; a closed dialog shows nothing more.
                              if (auto* window = dynamic_cast<qelui::ui::OS_Dialog*>(&dialog); window && window->IsClosed())
                                  return;
                              std::map<std::string, std::string> after;
                              snapshot(dialog, after);
                              for (const auto& [identifier, text] : after)
                                  if (before[identifier] != text) std::cout << "    " << identifier << text << "\n";
                              before = std::move(after);
                          }});
    }
    standin::testing::Modal::Expect(std::move(script));

    std::istringstream layoutStream(layoutText), sheetStream(sheetText);
    const qelmorrinvesp::dialog_result_t result = qelmorrinvesp::handle_dialog(
        brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always,
        layoutStream, sheetStream,
        [](brantel::name_t action, const brantel::any_regular_t& value) {
            std::cout << "    action " << action.c_str() << " " << text_of(value) << "\n";
            // OK and Cancel end the dialog; every other action leaves it open.
            return action == brantel::name_t("ok") || action == brantel::name_t("cancel");
        },
        std::wstring(), supplier.get(), nullptr, [](brantel::name_t name) {
            brantel::vector<unsigned char> bytes;
            if (name == sample_presets_name)
                for (const char* c = sample_dialog_presets; *c; ++c) bytes.push_back(static_cast<unsigned char>(*c));
            return bytes;
        });
    if (standin::testing::Modal::PendingScripts() != 0) {
        std::cout << "The dialog was not shown.\n";
    }

    std::cout << "Returned:\n";
    print_dictionary("  record", result.record_m);
    print_dictionary("  command", result.command_m);
    std::cout << "  action: " << (result.terminating_action_m.empty() ? "(none)" : result.terminating_action_m.c_str())
              << "\n";
    qelmorrinvesp::UI_VespManager::TerminateInstance();
    return missedClick ? step_error_status : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string sheetText = sample_dialog_sheet, layoutText = sample_dialog_layout;
    std::vector<click_t> clicks;
    std::vector<std::string> clickTexts(std::begin(sample_steps), std::end(sample_steps));
    if (argc == 2) {
        std::cerr << "usage: dialog_demo [sheet-file layout-file [step...]]\n";
        return 1;
    }
    if (argc >= 3) {
        for (int i = 1; i <= 2; ++i) {
            std::string reason;
            const std::optional<std::string> text = examples::read_text_file(argv[i], reason);
            if (!text) {
                std::cerr << "dialog_demo: cannot read " << argv[i] << ": " << reason << "\n";
                return examples::unreadable_file_status;
            }
            (i == 1 ? sheetText : layoutText) = *text;
        }
        clickTexts.assign(argv + 3, argv + argc);
    }
    for (const std::string& text : clickTexts) {
        click_t click;
        if (!parse_click(text, click)) {
            std::cerr << "dialog_demo: not a step: \"" << text << "\" (an identifier, then +shift, +option, "
                      << "+control or +command; =text to type; :entry to choose)\n";
            return step_error_status;
        }
        clicks.push_back(click);
    }
    try {
        return run(sheetText, layoutText, clicks);
    } catch (const brantel::stream_error_t& error) {
        std::cerr << brantel::format_stream_error(error);
    } catch (const std::exception& error) {
        std::cerr << "dialog_demo: " << error.what() << "\n";
    }
    qelmorrinvesp::UI_VespManager::TerminateInstance();
    return 1;
}
