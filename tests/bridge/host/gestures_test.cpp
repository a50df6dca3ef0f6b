// The testing interface's gestures on the system's own controls, as a host's test drives a
// dialog: each gesture on each composite control reaches the cell the control is bound to,
// and a step that cannot run fails the modal run with the step and the identifier in its text.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <qelui/controls/UI_ComboSlider.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_SearchBox.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::name_t;
using ::testing::HasSubstr;
namespace testing_ = standin::testing;

// Every cell a control binds is in the result, so that every control is enabled; "unused"
// contributes to nothing, so that its control is disabled.
const char* const kSheet = R"(sheet gestures {
interface:
    a: 1; b: 2; level: 5; text: "old"; name: "a"; search: ""; on: false; resample: @bicubic; unused: 0;
output:
    result <== {a: a, b: b, level: level, text: text, name: name, search: search, on: on, resample: resample};
})";

// The default presets of the preset "sizes".
const char* const kPresets = "[{name: 'Sizes', items: [{name: 'Big', value: {a: 100, b: 200}}]}]";

class Gestures : public testing_::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        testing_::PlatformTest::TearDown();
    }

    // Runs a dialog of the element and an OK and Cancel row with the script (and the script of
    // a dialog the run opens); the result cell as it stood when OK closed the dialog.
    brantel::dictionary_t Run(const std::string& element, std::vector<testing_::Action> script,
                              std::vector<testing_::Action> nested = {}) {
        std::istringstream sheet(kSheet);
        std::istringstream layout("layout gestures { view dialog(name: 'Gestures') { " + element +
                                  " ok_cancel_row(); } }");
        testing_::Modal::Expect(std::move(script));
        if (!nested.empty()) testing_::Modal::Expect(std::move(nested));
        const auto fonts = qelui::glyphon::NewOSSupplier();
        const qelmorrinvesp::dialog_result_t result = qelmorrinvesp::handle_dialog(
            brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always,
            layout, sheet, [](name_t action, const any_regular_t&) { return action == "ok" || action == "cancel"; },
            L"", fonts.get(), nullptr, [](name_t name) {
                brantel::vector<unsigned char> bytes;
                if (name == name_t("sizes"))
                    for (const char* c = kPresets; *c; ++c) bytes.push_back(static_cast<unsigned char>(*c));
                return bytes;
            });
        return result.command_m;
    }

    // The message of the ScriptError the run throws ("" when it throws none).
    std::string Failure(const std::string& element, std::vector<testing_::Action> script,
                        std::vector<testing_::Action> nested = {}) {
        try {
            Run(element, std::move(script), std::move(nested));
        } catch (const testing_::ScriptError& error) {
            return error.what();
        }
        return "";
    }
};

std::string Text(const brantel::dictionary_t& result, const char* cell) {
    const auto it = result.find(name_t(cell));
    return it == result.end() ? "(none)" : std::string(qelmorrinvesp::serialize_regular(it->second));
}

TEST_F(Gestures, EachGestureOnEachControlReachesItsCell) {
    const struct {
        const char* title;
        std::string element;
        std::vector<testing_::Action> gestures;
        const char* cell;
        const char* value;
    } cases[] = {
        {"a number field", "edit_number(identifier: 'n', name: 'N:', bind: @a);", {testing_::TypeInto("n", L"800")},
         "a", "800"},
        {"a number field's second unit, with its own cell",
         "edit_number(identifier: 'n', units: [{name: 'first', bind: @a}, {name: 'second', bind: @b}]);",
         {testing_::Choose("n", L"second"), testing_::TypeInto("n", L"7")}, "b", "7"},
        {"a unit number field", "unit_edit_number(identifier: 'u', bind: @a);", {testing_::TypeInto("u", L"42")}, "a",
         "42"},
        {"a combo slider dragged", "combo_slider(identifier: 'c', bind: @level, min_value: 0, max_value: 100);",
         {testing_::DragTo("c", 30)}, "level", "30"},
        {"a combo slider stepped", "combo_slider(identifier: 'c', bind: @level, min_value: 0, max_value: 100);",
         {testing_::Step("c", 2)}, "level", "7"},
        {"a combo box", "combobox(identifier: 'cb', bind: @name, items: [{name: 'A', value: 'a'}, {name: 'B', value: 'b'}]);",
         {testing_::Choose("cb", L"B")}, "name", "b"},
        {"a text field", "edit_text(identifier: 't', name: 'T:', bind: @text);", {testing_::TypeInto("t", L"new")},
         "text", "new"},
        {"a text field emptied", "edit_text(identifier: 't', bind: @text);", {testing_::TypeInto("t", L"")}, "text",
         ""},
        {"a text field typed with a Backspace", "edit_text(identifier: 't', bind: @text);",
         {testing_::TypeInto("t", L"nex\bw")}, "text", "new"},
        {"a number edited in place", "inline_edit_number(identifier: 'in', bind: @level);",
         {testing_::TypeInto("in", L"12")}, "level", "12"},
        {"a text edited in place", "inline_edit_text(identifier: 'it', bind: @text, supports_inline_editing: true);",
         {testing_::TypeInto("it", L"fresh")}, "text", "fresh"},
        {"a text edited in place with a Backspace",
         "inline_edit_text(identifier: 'it', bind: @text, supports_inline_editing: true);",
         {testing_::TypeInto("it", L"frx\besh")}, "text", "fresh"},
        {"a popup", "popup(identifier: 'p', bind: @resample, items: [{name: '&Nearest Neighbor', value: @nearest}, "
                    "{name: 'Bicubic', value: @bicubic}]);",
         {testing_::Choose("p", L"Nearest Neighbor")}, "resample", "@nearest"},
        {"a check box", "checkbox(identifier: 'k', name: 'On', bind: @on);", {testing_::Check("k")}, "on", "true"},
        {"a check box already in the state", "checkbox(identifier: 'k', bind: @on);", {testing_::Check("k", false)},
         "on", "false"},
        {"a slider dragged", "slider(identifier: 'sl', bind: @level, min_value: 0, max_value: 100);",
         {testing_::DragTo("sl", 80)}, "level", "80"},
        {"a slider stepped back", "slider(identifier: 'sl', bind: @level, min_value: 0, max_value: 100);",
         {testing_::Step("sl", -2)}, "level", "3"},
        {"a list", "list(identifier: 'l', bind: @name, items: [{name: 'A', value: 'a'}, {name: 'B', value: 'b'}]);",
         {testing_::Choose("l", L"B")}, "name", "b"},
        {"a preset", "preset(identifier: 'pr', name: 'sizes', bind: [[@a, 'A'], [@b, 'B']]);",
         {testing_::Choose("pr", L"Big")}, "b", "200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<testing_::Action> script = c.gestures;
        script.push_back(testing_::Click("okButton"));
        try {
            EXPECT_EQ(Text(Run(c.element, script), c.cell), c.value);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// A search box binds no value: what the user types stays in the field.
TEST_F(Gestures, TypingIntoASearchBoxLeavesTheTextInTheField) {
    std::wstring typed = L"(not read)";
    Run("search_box(identifier: 's', bind: @search);",
        {testing_::TypeInto("s", L"cats"), testing_::Call([&typed](qelui::ui::UI_Dialog&) {
             typed = dynamic_cast<qelui::controls::UI_SearchBox&>(*testing_::FindNode("s")).GetValue();
         }),
         testing_::Click("okButton")});
    EXPECT_EQ(typed, L"cats");
}

// A press and a release at the middle of a combo slider's field, in a row before a labelled
// number field, focus that field and leave the slider where it was; what is typed over the
// field's text then goes to the combo slider's cell, not to the next control's.
TEST_F(Gestures, AClickOnAComboSlidersFieldLandsInThatField) {
    const auto pressed = std::make_shared<double>(-1); // the slider's value after the click
    const auto clickField = testing_::Call([pressed](qelui::ui::UI_Dialog&) {
        auto& combo = dynamic_cast<qelui::controls::UI_ComboSliderT<0>&>(*testing_::FindNode("quality"));
        qelui::ui::UI_Node& field = *combo.GetEditBox();
        const auto r = field.UI_GetLocalRectF();
        const auto middle = testing_::Pointer::At(field, {r.width / 2, r.height / 2});
        testing_::Pointer::Press(*field.UI_GetRootNode(), middle);
        testing_::Pointer::Release(*field.UI_GetRootNode(), middle);
        EXPECT_TRUE(field.UI_HasKeyboardFocus());
        *pressed = combo.GetValue();
        combo.GetEditBox()->SelectAll(); // as a double click does
    });
    const brantel::dictionary_t result =
        Run("row() { combo_slider(identifier: 'quality', name: 'Quality:', bind: @level, min_value: 0, max_value: 100); "
            "edit_number(identifier: 'resolution', name: 'Resolution:', bind: @a); }",
            {clickField, testing_::Type(L"90"), testing_::Key(qelui::ui::kKeyTab), testing_::Click("okButton")});
    EXPECT_EQ(*pressed, 5);
    EXPECT_EQ(Text(result, "level"), "90");
    EXPECT_EQ(Text(result, "a"), "1");
}

TEST_F(Gestures, AStepThatCannotRunFailsTheRunWithTheStepAndTheIdentifier) {
    const std::string prefix = "modal script of \"Gestures\", step 1 of 2: ";
    const struct {
        const char* title;
        std::string element;
        testing_::Action step;
        std::string says;
    } cases[] = {
        {"a click on no control", "", testing_::Click("nowhere"), prefix + "click nowhere: no control \"nowhere\""},
        {"a click on a disabled control", "checkbox(identifier: 'k', bind: @unused);", testing_::Click("k"),
         prefix + "click k: \"k\" is disabled"},
        {"typing into a check box", "checkbox(identifier: 'k', bind: @on);", testing_::TypeInto("k", L"1"),
         prefix + "type \"1\" into k: \"k\" has no text or number field"},
        {"typing into a disabled field", "edit_number(identifier: 'n', bind: @unused);", testing_::TypeInto("n", L"1"),
         prefix + "type \"1\" into n: \"n\" is disabled"},
        {"typing with nothing focused", "", testing_::Type(L"x"),
         prefix + "type \"x\": the character 'x' reached no control"},
        {"an entry the popup lacks", "popup(identifier: 'p', bind: @resample, items: [{name: 'Bicubic', value: @bicubic}]);",
         testing_::Choose("p", L"Lanczos"),
         prefix + "choose \"Lanczos\" in p: \"p\" has no entry \"Lanczos\" (its entries: \"Custom\", \"Bicubic\")"},
        {"a disabled entry", "popup(identifier: 'p', bind: @resample, items: [{name: 'Bicubic', value: @bicubic}]);",
         testing_::Choose("p", L"Custom"), prefix + "choose \"Custom\" in p: the entry \"Custom\" of \"p\" is disabled"},
        {"a value off the track", "slider(identifier: 'sl', bind: @level, min_value: 0, max_value: 100);",
         testing_::DragTo("sl", 101), prefix + "drag sl to 101: 101 lies outside the track of \"sl\" (0 to 100)"},
        {"a slider that is none", "edit_text(identifier: 't', bind: @text);", testing_::Step("t", 1),
         prefix + "step t by 1: \"t\" has no slider"},
        {"a close with steps left", "", testing_::Click("okButton"),
         "modal script of \"Gestures\", step 1 of 2 (click okButton) closed the dialog with 1 step(s) left, the "
         "first: click cancelButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Failure(c.element, {c.step, testing_::Click("cancelButton")}), c.says);
    }
}

// A dialog opened from a control, as the preset's "Save Preset..." opens its own: a step of
// its script that fails fails the host's run, naming the step that opened it, then its own,
// although the preset's command reports its errors itself.
TEST_F(Gestures, AFailedStepInADialogOpenedFromAControlFailsTheRun) {
    // The user picks the entry in the preset's open menu: no gesture runs around it.
    const auto chooseSavePreset = testing_::Call([](qelui::ui::UI_Dialog&) {
        auto* preset = dynamic_cast<qelui::ui::UI_Container*>(testing_::FindNode("pr"));
        ASSERT_NE(preset, nullptr);
        for (std::size_t child = 0; child != preset->ChildSize(); ++child)
            if (auto* popup = dynamic_cast<qelui::controls::UI_Popup*>(preset->ChildGet(child).get())) {
                const auto& items = popup->GetItems();
                for (std::size_t i = 0; i != items.size(); ++i)
                    if (items[i].text == L"Save Preset...") return void(popup->ChooseItem(static_cast<int>(i)));
            }
        ADD_FAILURE() << "no \"Save Preset...\" under \"pr\"";
    });
    const std::string failed =
        "modal script of \"Save Preset\", step 1 of 1: click no_such_control: no control \"no_such_control\"";
    const struct {
        const char* title;
        testing_::Action opens;
        std::string says;
    } cases[] = {
        {"chosen by the gesture", testing_::Choose("pr", L"Save Preset..."),
         "modal script of \"Gestures\", step 1 of 2: " + failed},
        {"chosen in the popup's menu", chooseSavePreset, "modal script of \"Gestures\", step 1 of 2: " + failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Failure("preset(identifier: 'pr', name: 'sizes', bind: [[@a, 'A'], [@b, 'B']]);",
                          {c.opens, testing_::Click("okButton")}, {testing_::Click("no_such_control")}),
                  c.says);
        EXPECT_NO_THROW(testing_::Modal::ExpectAllUsed());  // reported once
    }
}

TEST_F(Gestures, AnAnswerLeftUnusedFailsTheCheckAfterTheRun) {
    testing_::Answers::PopupItem(1);  // for a popup the script never opens
    EXPECT_EQ(Text(Run("", {testing_::Click("okButton")}), "a"), "1");
    try {
        testing_::Modal::ExpectAllUsed();
        ADD_FAILURE() << "nothing was reported";
    } catch (const testing_::ScriptError& error) {
        EXPECT_STREQ(error.what(), "left unused: 0 modal script(s) and 1 answer(s)");
    }
    AllowUnusedScripts();  // the answer the check reported
}

}  // namespace
