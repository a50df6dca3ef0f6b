// Buttons in a view: the state chosen for the keys held, Enter and Escape, what a press
// sends or sets, enabling by the invariants of the bound cells.

#include "control_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/ui/Events.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <random>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_TextButton;
using standin::testing::Events;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
namespace ui = qelui::ui;

// Clicks go straight to a button's control and keys go through the keyboard dispatcher. Both leave
// their results in `actions`, one (name, value) pair for each call of the action handler, in
// order. `actions` gathers across presses, so a test that presses more than once clears it before
// reading `actions[0]` again.
class ButtonView : public ControlFixture {
protected:
    // Throws where the lookup gives null, so a wrong identifier or a control of another type ends
    // the test with a message and not with a null dereference.
    qelui::controls::UI_Button& Button(const std::wstring& identifier = L"b") {
        auto* button = Typed<qelui::controls::UI_Button>(identifier);
        if (!button) throw std::logic_error("no button");
        return *button;
    }
    std::wstring Text(const std::wstring& identifier = L"b") { return Typed<UI_TextButton>(identifier)->GetText(); }
    bool Click(unsigned flags = 0, const std::wstring& identifier = L"b") { return Events::Click(Button(identifier), flags); }
    // A key event offered to the handlers under the surface, as a dialog offers its keys.
    bool Key(int key, bool pressed, brantel::modifiers_t modifiers = brantel::modifiers_none) {
        // The control `top` is passed as the root of the dispatch. The result tells whether a
        // handler took the key, which the tests check apart from what the key did.
        return brantel::keyboard_t::get().dispatch(key, pressed, modifiers, any_regular_t(Control(L"top").get()));
    }
    std::vector<std::string> ActionNames() {
        std::vector<std::string> names;
        for (const auto& [name, value] : actions) names.push_back(name);
        return names;
    }
};

// Cancel by default; Reset while option is held; Grow while shift is.
const char* const kStates = R"(button(identifier: 'b', action: @cancel, items: [
    {name: 'Cancel'},
    {name: 'Reset', action: @reset, modifiers: @option},
    {name: 'Grow', action: @grow, modifiers: [@shift], value: 2}]);)";

// Modifier keys that no state names are dropped before matching: option with control leaves
// option, so Reset fires. Shift and option are each named by some state, so both stay; no state
// has the pair, and the default fires.
TEST_F(ButtonView, AClickFiresTheStateOfTheModifierKeysHeld) {
    BuildControls("sheet s { }", kStates);
    struct Case {
        unsigned flags;
        const char* action;
    };
    const Case cases[] = {
        {0, "cancel"},
        {ui::kModOption, "reset"},
        {ui::kModShift, "grow"},
        {ui::kModShift | ui::kModOption, "cancel"}, // no state names both
        {ui::kModControl, "cancel"},                // no state names control: dropped
        {ui::kModExtra, "cancel"},
        {ui::kModOption | ui::kModControl, "reset"},
    };
    for (const Case& c : cases) {
        // All rows click the same view, so the list is emptied before each one; a size of 1 then
        // means this click fired exactly one action.
        actions.clear();
        ASSERT_TRUE(Click(c.flags));
        ASSERT_EQ(actions.size(), 1u) << c.flags;
        EXPECT_EQ(actions[0].first, c.action) << c.flags;
    }
    // `actions` still holds the last row's click, option with control, which fired Reset. That
    // state has no `value`.
    EXPECT_EQ(actions[0].second, any_regular_t()) << "without a value a state sends the empty value";
    actions.clear();
    // Grow is the one state with a value; the 2 in the layout text arrives as the double 2.0.
    Click(ui::kModShift);
    EXPECT_EQ(actions[0].second, any_regular_t(2.0));
    EXPECT_EQ(Text(), L"Cancel") << "a click shows no state";
}

// Unlike a click's flags, the modifiers of a key event change the state the button shows. Press
// and release both do so, and the key itself may be an ordinary letter.
TEST_F(ButtonView, KeyEventsShowTheStateOfTheirModifiers) {
    BuildControls("sheet s { }", kStates);
    EXPECT_EQ(Text(), L"Cancel");
    // False means the event was not used up: the button changes its text and leaves the key to
    // others.
    EXPECT_FALSE(Key('a', true, brantel::modifiers_option));
    EXPECT_EQ(Text(), L"Reset");
    EXPECT_FALSE(Key('a', false, brantel::modifiers_shift));
    EXPECT_EQ(Text(), L"Grow");
    // No state names shift and option together, so the text goes back to the default state's.
    Key('a', true, brantel::modifiers_shift | brantel::modifiers_option);
    EXPECT_EQ(Text(), L"Cancel");
    EXPECT_TRUE(actions.empty());
}

// A key acts only when it is pressed, only with the flag that belongs to it, and is reported as
// handled exactly when the action fired. Key 13 with `default: true` gives true and one action;
// its release gives false and none.
TEST_F(ButtonView, EnterPressesADefaultButtonAndEscapeACancelButtonOncePerKey) {
    struct Case {
        const char* flags;
        int key;
        bool pressed;
        bool handled;
    };
    // The rows cover both keys with the right flag, the wrong flag and a release. -13 has to press
    // a default button just as 13 does, and 32 does nothing even with both flags set.
    const Case cases[] = {
        {"default: true", 13, true, true},   {"default: true", -13, true, true},
        {"default: true", 13, false, false}, {"default: true", 27, true, false},
        {"cancel: true", 27, true, true},    {"cancel: true", 27, false, false},
        {"cancel: true", 13, true, false},   {"default: false", 13, true, false},
        {"default: true, cancel: true", 32, true, false},
    };
    for (const Case& c : cases) {
        BuildControls("sheet s { }", std::string("button(identifier: 'b', name: 'Go', action: @go, ") + c.flags + ");");
        actions.clear();
        EXPECT_EQ(Key(c.key, c.pressed), c.handled) << c.flags << " " << c.key << " " << c.pressed;
        EXPECT_EQ(actions.size(), c.handled ? 1u : 0u) << c.flags << " " << c.key << " " << c.pressed;
        // Each row's view is released before the next is built. A default button left over from an
        // earlier row could otherwise answer 13 in the `cancel: true` row, which expects no
        // handler.
        Release(recorder.roots.back().get());
    }
    // A released view leaves no handler behind.
    EXPECT_FALSE(Key(13, true));
}

// `bind_output` names a cell of either sheet: `choice` lives in the model sheet, `mode` in the
// layout's own. The press writes the state's `value` there, and the cells that depend on it
// follow.
TEST_F(ButtonView, ABindOutputStateSetsItsCellInsteadOfCallingTheHandler) {
    BuildControls("sheet s { interface: choice: 0; output: twice <== choice * 2; }",
                  "button(identifier: 'b', name: 'Pick', action: @go, bind_output: @choice, value: 3);"
                  "button(identifier: 'l', name: 'Mode', bind_output: @mode, value: @wide);",
                  "interface: mode: @narrow;");
    std::vector<any_regular_t> twice, modes;
    // A monitor reports the current value as soon as it is connected, which is why both expected
    // lists begin with the value from before the press.
    auto watchTwice = model->monitor_value(name_t("twice"), [&](const any_regular_t& v) { twice.push_back(v); });
    auto watchMode = LayoutSheet().monitor_value(name_t("mode"), [&](const any_regular_t& v) { modes.push_back(v); });
    // Counting starts after the build, so `rootRuns` holds only what the presses cause: one run
    // for each.
    CountRootRuns();

    Click();
    EXPECT_EQ(Cell("choice"), any_regular_t(3.0));
    // 0 is the value on connecting; the press sets `choice` to 3, and 3 * 2 gives 6. No value in
    // between is reported.
    EXPECT_THAT(twice, ElementsAre(any_regular_t(0.0), any_regular_t(6.0)));
    EXPECT_EQ(rootRuns, 1);
    // A layout cell is set there, and its monitors see it as they see any edit.
    Click(0, L"l");
    EXPECT_THAT(modes, ElementsAre(any_regular_t(name_t("narrow")), any_regular_t(name_t("wide"))));
    EXPECT_EQ(rootRuns, 2);
    // Button `b` names the action `go` as well, yet with `bind_output` the handler is not called.
    EXPECT_TRUE(actions.empty());
    // The lambdas hold references to the local vectors, while the sheets live on in the fixture,
    // so the monitors are cut before the vectors go.
    watchTwice.disconnect();
    watchMode.disconnect();
}

// `twice` is an output cell. The view still builds with it as the target; the error comes only
// when the press tries to set it.
TEST_F(ButtonView, ABindOutputThatIsNoInputCellFailsAtThePress) {
    BuildControls("sheet s { output: twice <== 2; }",
                  "button(identifier: 'b', name: 'Pick', bind_output: @twice, value: 3);");
    EXPECT_THAT(test::message_of<std::logic_error>([&] { Click(); }), HasSubstr("input cell twice does not exist."));
}

// With `bind`, the handler gets a dictionary of the cell's value, the inputs contributing to it
// and the layout sheet's contributing values. Without it, the handler gets the bare `value`.
TEST_F(ButtonView, ABoundStateSendsTheCellsValueWithItsContributingValues) {
    BuildControls("sheet s { interface: x: 1; unrelated: 5; output: result <== x * 10; }",
                  "button(identifier: 'b', name: 'OK', action: @ok, bind: @result, value: 99);"
                  "button(identifier: 'u', name: 'Plain', action: @plain, value: 4);",
                  "interface: width: 3;");
    Click();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].first, "ok");
    const dictionary_t sent = actions[0].second.cast<dictionary_t>();
    std::vector<std::string> keys;
    for (const auto& entry : sent) keys.push_back(entry.first.c_str());
    EXPECT_THAT(keys, UnorderedElementsAre("value", "contributing", "layout_state"));
    // `result` is 1 * 10. The cell's value takes the place of the `value: 99` given in the layout.
    EXPECT_EQ(brantel::get_value(sent, name_t("value")), any_regular_t(10.0));
    EXPECT_TRUE(brantel::get_value(sent, name_t("contributing")).is<dictionary_t>());
    EXPECT_EQ(brantel::get_value(sent, name_t("layout_state")), any_regular_t(LayoutSheet().contributing()));

    Set("x", any_regular_t(2.0));
    actions.clear();
    Click();
    const dictionary_t later = actions[0].second.cast<dictionary_t>();
    EXPECT_EQ(brantel::get_value(later, name_t("value")), any_regular_t(20.0));
    // The inputs changed since the button was bound that contribute to its cell.
    const dictionary_t contributing = brantel::get_value(later, name_t("contributing")).cast<dictionary_t>();
    // Only `x` feeds `result`; `unrelated` is an input of the same sheet but must not appear.
    EXPECT_EQ(contributing.size(), 1u);
    EXPECT_EQ(brantel::get_value(contributing, name_t("x")), any_regular_t(2.0));
    EXPECT_EQ(Text(), L"OK");

    actions.clear();
    Click(0, L"u"); // without "bind": the action and the value itself
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], (std::pair<std::string, any_regular_t>("plain", any_regular_t(4.0))));
}

// a and b each feed an invariant; ra and rb follow them.
const char* const kGuarded =
    "sheet s { interface: a: -1; b: 1; output: ra <== a; rb <== b; invariant: a_ok <== a > 0; b_ok <== b > 0; }";

// The two states of `b` follow different cells, and the button needs the invariants behind both.
// With a = -1 and b = 1 it is disabled; it becomes enabled at a = 1 and disabled again at b = -1.
TEST_F(ButtonView, AButtonIsEnabledOnlyWhileEveryInvariantItFollowsHolds) {
    BuildControls(kGuarded, R"(button(identifier: 'b', name: 'OK', action: @ok, items: [
            {bind: @ra}, {bind: @rb, modifiers: @shift}]);
        button(identifier: 'immune', name: 'Go', bind: @ra, invariant_immune: true);
        button(identifier: 'free', name: 'Go');)");
    // ra's invariant fails and rb's holds: the later connection must not enable the button.
    EXPECT_FALSE(Button().UI_IsEnabled());
    Set("a", any_regular_t(1.0));
    EXPECT_TRUE(Button().UI_IsEnabled());
    Set("b", any_regular_t(-1.0));
    EXPECT_FALSE(Button().UI_IsEnabled());
    // After the first change both invariants fail, and the second mends only b's. The good news
    // from `rb` must not hide that `ra` still fails.
    Set("a", any_regular_t(-2.0));
    Set("b", any_regular_t(2.0));
    EXPECT_FALSE(Button().UI_IsEnabled());
    // a is still -2 here: `immune` follows `ra` but ignores its invariant, and `free` is bound to
    // no cell.
    EXPECT_TRUE(Button(L"immune").UI_IsEnabled());
    EXPECT_TRUE(Button(L"free").UI_IsEnabled());
}

TEST_F(ButtonView, EnablingAgreesWithAFreshViewAfterEverySequenceOfChanges) {
    // Every sequence of changes leaves the button as a view built on the final values.
    std::mt19937 random(22);
    // The range includes 0, the edge at which `> 0` still fails.
    std::uniform_int_distribution<int> pick(-2, 2);
    const std::string button = "button(identifier: 'b', name: 'OK', items: [{bind: @ra}, {bind: @rb, modifiers: @shift}]);";
    for (int round = 0; round < 20; ++round) {
        BuildControls(kGuarded, button);
        // These mirror the starting values in `kGuarded` and have to change with them, since a
        // round may leave one of the cells untouched.
        double a = -1, b = 1;
        for (int step = 0; step < 5; ++step) {
            // Two of the five draws, 1 and 2, choose `a`; a second draw gives the new value. The
            // assignment inside the call keeps the mirror in step with the sheet.
            if (pick(random) > 0) Set("a", any_regular_t(a = pick(random)));
            else Set("b", any_regular_t(b = pick(random)));
        }
        // Read before the release, because `Button()` below finds the button of the freshly built
        // view.
        const bool enabled = Button().UI_IsEnabled();
        Release(recorder.roots.back().get());
        BuildControls("sheet s { interface: a: " + std::to_string(a) + "; b: " + std::to_string(b) +
                          "; output: ra <== a; rb <== b; invariant: a_ok <== a > 0; b_ok <== b > 0; }",
                      button);
        EXPECT_EQ(enabled, Button().UI_IsEnabled()) << "a " << a << " b " << b;
        // Checked against the rule itself too, as two views that were wrong in the same way would
        // still agree.
        EXPECT_EQ(enabled, a > 0 && b > 0);
        Release(recorder.roots.back().get());
    }
}

// Each row is a button whose build must fail with a message containing `error`. In the second row
// a good first item must not hide the bad one after it; in the fifth the unknown name stands
// behind a known one in the array.
TEST_F(ButtonView, BadStatesAndBadCellsFailTheBuild) {
    struct Case {
        const char* button;
        const char* error;
    };
    const Case cases[] = {
        {"button(items: [12])", "bad_cast"},
        {"button(items: [{name: 'a'}, 12])", "bad_cast"},
        {"button(items: 'one')", "bad_cast"},
        {"button(modifiers: @hyper)", "unknown modifier: hyper"},
        {"button(items: [{name: 'a', modifiers: [@shift, @meta]}])", "unknown modifier: meta"},
        {"button(modifiers: 3)", "bad_cast"},
        {"button(bind: @missing)", "Attempt to monitor nonexistent cell: missing"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(BuildError("sheet s { }", std::string("layout l { view surface() { ") + c.button + "; } }"),
                    HasSubstr(c.error))
            << c.button;
    // A link button reads no items of another kind than an array.
    EXPECT_EQ(BuildError("sheet s { }", "layout l { view surface() { link_button(name: 'Go', items: 'one'); } }"), "");
}

} // namespace
} // namespace bridge_test
