// Flyouts and popup windows in a dialog a host runs, as its user meets them: a click, Space
// and Return open a flyout sub-view, a popup window and a flyout menu; while a flyout or a
// popup window is open the keys are its own (Escape closes it alone, Tab moves round its
// fields, typing reaches them) and the dialog behind stays open; closing it, however it
// closes, ends the edit in progress in its field; a gesture meant to open something that
// opens nothing fails its step.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/controls/UI_FlyoutMenu.h>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>

#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include "dialog_outcome.hpp"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::name_t;
namespace testing_ = standin::testing;

// Every cell is in the result, so that every control is enabled.
const char* const kSheet = R"(sheet flyouts {
interface:
    outer: ''; a: ''; b: ''; c: ''; d: ''; count: 0;
output:
    result <== {outer: outer, a: a, b: b, c: c, d: d, count: count};
})";

// The nested layouts: the flyout's fields bind a and b, the popup window's c and d. The
// second field of each writes its cell only when its edit ends.
const std::map<std::string, std::string> kNested = {
    {"fly.vesp", "layout f { view subview_root(identifier: 'fly_view') { "
                 "edit_text(identifier: 'fa', name: 'A:', bind: @a); "
                 "edit_text(identifier: 'fb', name: 'B:', bind: @b, bind_final: true); } }"},
    {"pw.vesp", "layout p { view subview_root(identifier: 'pw_view') { "
                "edit_text(identifier: 'pc', name: 'C:', bind: @c); "
                "edit_text(identifier: 'pd', name: 'D:', bind: @d, bind_final: true); } }"},
};

// A field first, then a flyout sub-view and a popup window: Tab goes from the field to the
// flyout's button, and on to the popup window's.
const std::string kElements = "edit_text(identifier: 'outer', name: 'O:', bind: @outer); "
                              "flyout_subview(identifier: 'fly', vesp_source: 'fly.vesp'); "
                              "popup_window(identifier: 'pw', vesp_source: 'pw.vesp');";

constexpr short kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32;

struct Case {
    const char* title;
    std::string elements;
    std::vector<testing_::Action> script;
    const char* outcome;
};

class Flyouts : public testing_::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        testing_::PlatformTest::TearDown();
    }

    // The run's closing action and the cells a, b, c, d and count, as "ok: [a] [b] [c] [d] [0]";
    // the error of a run that throws.
    std::string Outcome(const std::string& elements, std::vector<testing_::Action> script) {
        std::istringstream sheet(kSheet);
        std::istringstream layout("layout flyouts { view dialog(name: 'Flyouts') { " + elements +
                                  " ok_cancel_row(); } }");
        testing_::Modal::Expect(std::move(script));
        const auto fonts = qelui::glyphon::NewOSSupplier();
        try {
            const auto result = qelmorrinvesp::handle_dialog(
                brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(),
                qelmorrinvesp::display_always, layout, sheet,
                [](name_t action, const any_regular_t&) { return action == "ok" || action == "cancel"; }, L"",
                fonts.get(), nullptr, [](name_t name) {
                    brantel::vector<unsigned char> bytes;
                    if (const auto it = kNested.find(name.c_str()); it != kNested.end())
                        bytes = brantel::vector<unsigned char>(it->second.begin(), it->second.end());
                    return bytes;
                });
            return host_test::OutcomeText(result, {"a", "b", "c", "d", "count"});
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            EXPECT_EQ(Outcome(c.elements, c.script), c.outcome);
        }
        testing_::Focus::Take();
    }
};

// The steps, then a click on OK.
std::vector<testing_::Action> ThenOk(std::vector<testing_::Action> steps) {
    steps.push_back(testing_::Click("okButton"));
    return steps;
}

// Each way of opening the flyout or the popup window lets the user type into it at once.
TEST_F(Flyouts, AClickSpaceOrReturnOpensAFlyoutSubViewOrAPopupWindow) {
    using testing_::Click;
    using testing_::Key;
    using testing_::TypeInto;
    Check({
        {"a click on the flyout", kElements, ThenOk({Click("fly"), TypeInto("fa", L"x")}), "ok: [x] [] [] [] [0]"},
        {"opening the flyout", kElements, ThenOk({testing_::Open("fly"), TypeInto("fb", L"y")}),
         "ok: [] [y] [] [] [0]"},
        {"Space on the flyout", kElements, ThenOk({Key(kTab), Key(kSpace), TypeInto("fa", L"x")}),
         "ok: [x] [] [] [] [0]"},
        {"Return on the flyout", kElements, ThenOk({Key(kTab), Key(kReturn), TypeInto("fa", L"x")}),
         "ok: [x] [] [] [] [0]"},
        {"a click on the popup window", kElements, ThenOk({Click("pw"), TypeInto("pc", L"z")}),
         "ok: [] [] [z] [] [0]"},
        {"opening the popup window", kElements, ThenOk({testing_::Open("pw"), TypeInto("pd", L"w")}),
         "ok: [] [] [] [w] [0]"},
        {"Space on the popup window", kElements, ThenOk({Key(kTab), Key(kTab), Key(kSpace), TypeInto("pc", L"z")}),
         "ok: [] [] [z] [] [0]"},
    });
}

// While it is open the keys are the flyout's or the popup window's: characters reach the
// field that Tab moved to from the one typed into, Escape closes it alone, and then the
// dialog has the keys again (a second Escape presses its cancel button).
TEST_F(Flyouts, KeysReachTheOpenFlyoutOrPopupWindowAndLeaveTheDialogOpen) {
    using testing_::Click;
    using testing_::Key;
    using testing_::Type;
    using testing_::TypeInto;
    Check({
        {"the flyout", kElements,
         ThenOk({Click("fly"), TypeInto("fa", L"x"), Type(L"y"), Key(kTab), Key(kEscape)}), "ok: [x] [y] [] [] [0]"},
        {"the popup window", kElements,
         ThenOk({Click("pw"), TypeInto("pc", L"z"), Type(L"w"), Key(kTab), Key(kEscape)}), "ok: [] [] [z] [w] [0]"},
        {"Escape once the flyout is closed", kElements + " button(name: 'Stop', action: @cancel, cancel: true);",
         {Click("fly"), TypeInto("fa", L"x"), Key(kEscape), Key(kEscape)}, "cancel: [x] [] [] [] [0]"},
    });
}

// A press of the pointer on the dialog, outside any flyout or popup window.
const testing_::Action kPressOutside = testing_::Call([](qelui::ui::UI_Dialog& dialog) {
    testing_::Pointer::Press(dialog, {1, 1});
    testing_::Pointer::Release(dialog, {1, 1});
});

// Tab from the content it opened with, or from none, goes round the fields alone (the focus
// Tab gives selects a field's text, so that typing replaces it): the nested view that holds
// them is no stop.
TEST_F(Flyouts, TabInAnOpenFlyoutOrPopupWindowGoesRoundItsFields) {
    using testing_::Click;
    using testing_::Key;
    using testing_::Type;
    Check({
        {"the flyout, from none", kElements, ThenOk({Click("fly"), Key(kTab), Type(L"x"), Key(kTab), Type(L"y"),
                                                     Key(kTab), Type(L"z"), Key(kEscape)}),
         "ok: [z] [y] [] [] [0]"},
        {"the popup window, from none", kElements, ThenOk({Click("pw"), Key(kTab), Type(L"x"), Key(kTab), Type(L"y"),
                                                           Key(kTab), Type(L"z"), Key(kEscape)}),
         "ok: [] [] [z] [y] [0]"},
        {"the flyout, backward", kElements, ThenOk({Click("fly"), Key(kTab, qelui::ui::kModShift), Type(L"x"),
                                                    Key(kTab, qelui::ui::kModShift), Type(L"y"), Key(kEscape)}),
         "ok: [y] [x] [] [] [0]"},
    });
}

// The field typed into loses the focus when its flyout or popup window closes, by Escape or
// a press outside it, and its edit ends as at any loss of the focus: the cell gets what the
// field shows. The dialog behind then has the keys (the next Escape presses its cancel button).
TEST_F(Flyouts, ClosingAFlyoutOrPopupWindowEndsTheEditInItsField) {
    using testing_::Click;
    using testing_::Key;
    using testing_::Type;
    using testing_::TypeInto;
    const std::string cancel = kElements + " button(name: 'Stop', action: @cancel, cancel: true);";
    Check({
        {"the flyout, by Escape", kElements, ThenOk({Click("fly"), TypeInto("fa", L"x"), Type(L"y"), Key(kEscape)}),
         "ok: [x] [y] [] [] [0]"},
        {"the flyout, by a press outside", kElements,
         ThenOk({Click("fly"), TypeInto("fa", L"x"), Type(L"y"), kPressOutside}), "ok: [x] [y] [] [] [0]"},
        {"the popup window, by Escape", kElements,
         ThenOk({Click("pw"), TypeInto("pc", L"z"), Type(L"w"), Key(kEscape)}), "ok: [] [] [z] [w] [0]"},
        {"the popup window, by a press outside", kElements,
         ThenOk({Click("pw"), TypeInto("pc", L"z"), Type(L"w"), kPressOutside}), "ok: [] [] [z] [w] [0]"},
        {"then Escape reaches the dialog", cancel, {Click("fly"), TypeInto("fa", L"x"), Type(L"y"), kPressOutside,
                                                    Key(kEscape)},
         "cancel: [x] [y] [] [] [0]"},
    });
}

// A flyout menu has no identifier and takes no focus: a host's test clicks its button as
// the user does, and the menu takes the answer the host queued.
TEST_F(Flyouts, AClickOnAFlyoutMenusButtonTakesTheHostsAnswer) {
    const auto clickTheMenu = testing_::Call([](qelui::ui::UI_Dialog&) {
        for (qelui::ui::UI_Node* node : testing_::LiveNodes())
            if (auto* menu = dynamic_cast<qelmorrinvesp::controls::UI_FlyoutMenu*>(node))
                return static_cast<void>(testing_::Events::Click(*menu));
        throw testing_::ScriptError("no flyout menu");
    });
    testing_::Answers::ContextMenu(2);
    EXPECT_EQ(Outcome("flyout_menu(items: [{name: 'One', value: 1, bind: @count}, {name: 'Two', value: 2, bind: @count}]);",
                      ThenOk({clickTheMenu})),
              "ok: [] [] [] [] [2]");
    EXPECT_NO_THROW(testing_::Modal::ExpectAllUsed());
}

// A gesture meant to open something fails its step when nothing opened: a flyout without
// content, a text field; a field inside a flyout that was never opened is hidden.
TEST_F(Flyouts, AGestureThatOpensNothingFailsItsStep) {
    Check({
        {"a flyout without content", "flyout_subview(identifier: 'empty');",
         ThenOk({testing_::Open("empty")}),
         "modal script of \"Flyouts\", step 1 of 2: open empty: \"empty\" opened nothing"},
        {"a text field", kElements, ThenOk({testing_::Open("outer")}),
         "modal script of \"Flyouts\", step 1 of 2: open outer: \"outer\" opened nothing"},
        {"a field of a closed flyout", kElements, ThenOk({testing_::TypeInto("fa", L"x")}),
         "modal script of \"Flyouts\", step 1 of 2: type \"x\" into fa: \"fa\" is hidden"},
    });
}

} // namespace
