// The preset widget in a view: what its popup lists, what choosing an entry writes, which
// entry the cells' values select, and its binding.

#include "preset_fixture.hpp"

#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Menus.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The widget built here is named 'look', and the default presets are asked for under that name. A
// test that wants them has to call ProvideDefaults before it builds the view.
class PresetView : public PresetFixture {
protected:
    // Default presets: category "A" with a1 {a: 1} and a2 {a: 2, b: 2}.
    void ProvideDefaults(const std::string& text =
                             "[ { name: 'A', items: [ { name: 'a1', value: { a: 1 } }, "
                             "{ name: 'a2', value: { a: 2, b: 2 } } ] } ]") {
        // The text is captured by value because the provider is called later, when the argument is
        // gone. Every name but 'look' gets an empty block.
        Facade().SetResourceProvider([text](name_t name) {
            brantel::vector<unsigned char> block;
            if (name == name_t("look"))
                for (char c : text) block.push_back(static_cast<unsigned char>(c));
            return block;
        });
    }
};

TEST_F(PresetView, ThePopupListsCustomThenEachSourceWithSeparatorsAndTheCommands) {
    BuildPresets();
    EXPECT_THAT(Items(), ElementsAre(L"Custom", L"", L"Save Preset...", L"Append Presets...", L"Delete Current Preset",
                                     L"Export Preset..."));
    EXPECT_EQ(Adapter().mFirstCommandIndex, 2u);
    // Position 4 is the third command, counted from mFirstCommandIndex 2.
    EXPECT_TRUE(Popup().IsItemDisabled(4)) << "nothing to delete";
    Release(recorder.roots.back().get());

    ProvideDefaults();
    // The file is written before the build because the widget reads it while it fills its popup.
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("u1", Values({{"c", 3}}))}, true)});
    BuildPresets();
    EXPECT_THAT(Items(), ElementsAre(L"Custom", L"", L"a1", L"a2", L"", L"u1", L"", L"Save Preset...",
                                     L"Append Presets...", L"Delete Current Preset", L"Export Preset..."));
    // Custom and a separator take 0 and 1, a1 and a2 take 2 and 3, and another separator takes 4,
    // so u1 is at 5. After its separator the commands start at 7, which puts the delete command at
    // 9.
    EXPECT_EQ(Adapter().mFirstUserPresetIndex, 5u);
    EXPECT_EQ(Adapter().mFirstCommandIndex, 7u);
    // Only the current user preset can be deleted; the item follows every selection.
    const struct {
        int choose;
        bool deleteDisabled;
    } selections[] = {{2, true}, {5, false}, {0, true}};
    for (const auto& s : selections) {
        Choose(s.choose);
        EXPECT_EQ(Popup().IsItemDisabled(9), s.deleteDisabled) << s.choose;
    }
}

TEST_F(PresetView, ChoosingAPresetWritesItsCellsInOneUpdateAndCustomGivesThemBack) {
    ProvideDefaults();
    BuildPresets();
    // A value no preset touches and which differs from the starting 0, so that the saved Custom
    // state can be told from a mere reset.
    Set("c", any_regular_t(7.0));
    int updates = 0;
    auto counting = model->monitor_value(name_t("out"), [&](const any_regular_t&) { ++updates; });
    // Starts the count again, so that a call made while connecting is not counted.
    updates = 0;

    Choose(3); // a2
    EXPECT_EQ(Number("a"), 2);
    EXPECT_EQ(Number("b"), 2);
    // a2 writes two cells that both feed out. Updating the sheet after each of them would be
    // counted twice.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Popup().GetValue(), 3);

    Choose(2); // a1: a only; b keeps 2, and the popup stays on a1 although a2 matches more
    EXPECT_EQ(Number("a"), 1);
    EXPECT_EQ(Number("b"), 2);
    EXPECT_EQ(Popup().GetValue(), 2) << "applying a preset must not move the selection";

    Choose(0); // Custom: the values from before the first preset, in one update
    updates = 0;
    // Custom was saved when a2 was chosen, not again for a1. Had the second choice saved it too, a
    // and b would both come back as 2.
    EXPECT_EQ(Number("a"), 0);
    EXPECT_EQ(Number("b"), 0);
    EXPECT_EQ(Number("c"), 7);
    EXPECT_EQ(Popup().GetValue(), 0);
    // The callback refers to the local counter, while the model belongs to the fixture and
    // outlives this body.
    counting.disconnect();
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(PresetView, TheCellsValuesSelectTheLargestMatchNearestTheEndElseCustom) {
    ProvideDefaults("[ { name: 'A', items: [ { name: 'one', value: { a: 1 } }, { name: 'twin1', value: { a: 2 } }, "
                    "{ name: 'twin2', value: { a: 2 } }, { name: 'wide', value: { a: 3, b: 3 } }, "
                    "{ name: 'narrow', value: { a: 3 } } ] } ]");
    BuildPresets();
    Choose(2); // one: Custom's values are kept
    // With a 2 both twins match one cell, and the later wins. With 3 and 3, wide matches two cells
    // and beats narrow, though narrow is nearer the end. With 3 and 0, wide fails on b and narrow
    // is left. Nothing matches 9 and 9, so Custom is shown.
    const struct {
        double a, b;
        const wchar_t* shown;
    } cases[] = {{2, 0, L"twin2"}, {3, 3, L"wide"}, {3, 0, L"narrow"}, {1, 0, L"one"}, {9, 9, L"Custom"}};
    for (const auto& c : cases) {
        // The values go straight into the sheet, not through the popup, so the selection has to
        // follow from the cells alone.
        dictionary_t values = Values({{"a", c.a}, {"b", c.b}});
        model->set(values);
        model->update();
        EXPECT_EQ(Popup().GetValueString(), c.shown) << c.a << "," << c.b;
    }
    // Matching Custom kept the state saved when "one" was chosen.
    EXPECT_EQ(Adapter().mCustomState, Values({{"a", 0}, {"b", 0}, {"c", 0}}));
}

TEST_F(PresetView, WithoutCustomTrackingTheCustomEntryIsDisabledAndNothingIsSaved) {
    ProvideDefaults();
    BuildPresets("track_custom_state: false");
    EXPECT_TRUE(Popup().IsItemDisabled(0));
    // The disabled Custom entry still takes position 0, so a1 is at 2 as usual.
    Choose(2);
    EXPECT_EQ(Number("a"), 1);
    Choose(0);
    // With no saved state there is nothing to give back, and the cell keeps the preset's 1.
    EXPECT_EQ(Number("a"), 1);
    EXPECT_TRUE(Adapter().mCustomState.empty());
}

// A preset from a file may name cells the view does not have (any more): the others are
// applied, in one update, and the stale ones reported.
TEST_F(PresetView, StaleCellsOfAPresetAreSkippedAndReported) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("old", Values({{"a", 4}, {"gone", 1}, {"b", 5}}))}, true)});
    BuildPresets();
    int updates = 0;
    auto counting = model->monitor_value(name_t("out"), [&](const any_regular_t&) { ++updates; });
    updates = 0;
    Choose(2);
    EXPECT_EQ(Number("a"), 4);
    EXPECT_EQ(Number("b"), 5);
    EXPECT_EQ(updates, 1);
    // Asserted, not just expected, because the next line reads the first report.
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_THAT(errors.reports[0], HasSubstr("gone"));
    // The preset becomes current even though one of its cells could not be written.
    EXPECT_EQ(Popup().GetValue(), 2);
    counting.disconnect();
}

TEST_F(PresetView, PresetsOfLayoutCellsAreAppliedInTheLayoutSheet) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("l", Values({{"zoom", 4}, {"a", 1}}))}, true)});
    // zoom is declared only in the layout's interface and a only in the sheet, so one preset has
    // to write to both.
    BuildControls("sheet s { interface: a: 0; output: out <== {a: a}; }",
                  "preset(identifier: 'presets', name: 'look', domain: 'Filters', bind: [[@zoom, 'Zoom'], [@a, 'A']]);",
                  "interface: zoom: 1;");
    Choose(2);
    EXPECT_EQ(Number("a"), 1);
    EXPECT_EQ(LayoutSheet().get(name_t("zoom")), any_regular_t(4.0));
    EXPECT_TRUE(errors.reports.empty());
    // The snapshot is the reverse way: it collects the bound cells of both sheets into one
    // dictionary under "value".
    const dictionary_t snapshot = Adapter().mSnapshotFunction();
    EXPECT_EQ(brantel::get_value(snapshot, name_t("value")).cast<dictionary_t>(), Values({{"a", 1}, {"zoom", 4}}));
}

TEST_F(PresetView, AdditionalPresetsComeFirstAndAnEqualSetRebuildsNothing) {
    ProvideDefaults();
    BuildControls("sheet s { interface: a: 0; b: 0; extra: [ { name: 'X', items: [ { name: 'x1', value: { a: 9 } } ] } ]; "
                  "output: out <== {a: a, b: b}; }",
                  "preset(identifier: 'presets', name: 'look', domain: 'Filters', bind_output: @out, "
                  "bind_additional: @extra, bind: [[@a, 'A']]);");
    EXPECT_THAT(Items(), ElementsAre(L"Custom", L"", L"x1", L"", L"a1", L"a2", L"", L"Save Preset...",
                                     L"Append Presets...", L"Delete Current Preset", L"Export Preset..."));
    // A rebuild rereads the user file: a file written behind the widget's back shows only then.
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("u", Values({{"a", 5}}))}, true)});
    // Writes back the value the cell already has. That the file's preset is still missing from the
    // popup shows that no rebuild took place.
    Set("extra", model->get(name_t("extra")));
    EXPECT_EQ(IndexOf(L"u"), -1);
    Set("extra", any_regular_t(array_t()));
    // Without x1 the defaults move up to 2 and 3 and a separator takes 4, so the reread user
    // preset is at 5.
    EXPECT_EQ(IndexOf(L"u"), 5);
}

TEST_F(PresetView, AnOutputCellOfTheModelEnablesTheWidgetWhileItsInvariantHolds) {
    BuildPresets("", "sheet s { interface: a: 0; b: 0; c: 0; output: out <== {a: a, b: b, c: c}; "
                     "invariant: small <== a < 10; }");
    EXPECT_TRUE(Adapter().mMainView->UI_IsEnabled());
    // 20 breaks the invariant a < 10, and out is computed from a. Putting a back to 1 must enable
    // the widget again without a new build.
    Set("a", any_regular_t(20.0));
    EXPECT_FALSE(Adapter().mMainView->UI_IsEnabled());
    Set("a", any_regular_t(1.0));
    EXPECT_TRUE(Adapter().mMainView->UI_IsEnabled());
}

// Both keys want a cell name, written @a. The quoted 'a' is a string, and the failed cast has to
// end the build with an error instead of leaving the widget unbound.
TEST_F(PresetView, ANonNameForTheCellKeysFailsTheBuild) {
    for (const char* key : {"bind_additional", "bind_output"}) {
        const std::string error = BuildError("sheet s { input: a: 0; }",
                                             std::string("layout l { view surface(identifier: 'top') { preset(name: 'look', ") +
                                                 key + ": 'a'); } }");
        EXPECT_THAT(error, HasSubstr("bad_cast")) << key;
    }
}

TEST_F(PresetView, ThePopupWidthFollowsItsCharacterCount) {
    // Twelve characters: the width of 24 zeros at the popup's size (7 each at 12) and 30 more;
    // a count past the most characters a count asks room for (100) stops there.
    const struct {
        const char* parameter;
        int width;
    } cases[] = {{"", 100},
                 {"popup_maximum_width_chars: 0", 100},
                 {"popup_maximum_width_chars: 'x'", 100},
                 {"popup_maximum_width_chars: 12.7", 24 * 7 + 30},
                 {"popup_maximum_width_chars: -1", 100},
                 {"popup_maximum_width_chars: -2147483648", 100},
                 {"popup_maximum_width_chars: (0 / 0)", 100},
                 {"popup_maximum_width_chars: 2147483647", 200 * 7 + 30},
                 {"popup_maximum_width_chars: 100000000000000000000", 200 * 7 + 30},
                 {"popup_maximum_width_chars: (1 / 0)", 200 * 7 + 30}};
    for (const auto& c : cases) {
        BuildPresets(c.parameter);
        EXPECT_EQ(Adapter().mPopupWidth, c.width) << c.parameter;
        // Each view is released before the next is built, so that every width is read from a fresh
        // adapter.
        Release(recorder.roots.back().get());
    }
}

TEST_F(PresetView, LoadOldPresetAsksTheHostWithTheWidgetName) {
    BuildPresets("include_load_old_style_preset_function: true");
    // The extra command takes the fourth place, where the export command is otherwise, so the
    // index 3 passed to ChooseCommand means something else in this test.
    EXPECT_EQ(Items()[Adapter().mFirstCommandIndex + 3], L"Load Old Preset...");
    ChooseCommand(3);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].first, "load_old_preset");
    EXPECT_EQ(brantel::get_value(actions[0].second.cast<dictionary_t>(), name_t("name")), Text("look"));
    EXPECT_EQ(Popup().GetValue(), 0) << "a command entry never becomes current";
}

TEST_F(PresetView, TheManagementButtonOffersTheCommandsAndComesBackAfterEveryCommand) {
    BuildPresets("management_menu_button: true");
    ASSERT_TRUE(Adapter().mManagementButton);
    // With the button the commands leave the popup altogether, and only Custom and its separator
    // remain.
    EXPECT_THAT(Items(), ElementsAre(L"Custom", L""));
    // The answer is an item id, not a position. Ids start at 1, so 0 closes the menu without a
    // choice.
    standin::testing::Answers::ContextMenu(0);
    Adapter().mManagementButton->SendValueChangedMessage();
    auto menus = standin::testing::Menus::Take();
    ASSERT_EQ(menus.size(), 1u);
    std::vector<int> ids;
    for (const auto& item : menus[0].items) ids.push_back(item.id);
    // The ids are fixed per command and do not count positions: the fourth item has id 5.
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 5));
    EXPECT_EQ(menus[0].items[0].text, L"Save Preset...");
    // Custom is current, so there is no user preset to delete.
    EXPECT_FALSE(menus[0].items[2].enabled);
    EXPECT_EQ(menus[0].chosen, 0);

    // A command that fails still gives the button back.
    standin::testing::Answers::ContextMenu(2);
    standin::testing::Answers::FileDialog(TempDir() / "missing.presets");
    Adapter().mManagementButton->SendValueChangedMessage();
    EXPECT_TRUE(Adapter().mManagementButton->UI_IsEnabled());
    EXPECT_EQ(ErrorBoxes().size(), 1u);
    standin::testing::Menus::Take();
}

TEST_F(PresetView, ACommandThatThrowsIsReportedAndTheButtonComesBack) {
    // The 5 in bind is not the array an item should be. This shows only when the save command
    // walks the list, so the view itself still builds.
    BuildControls("sheet s { interface: a: 0; output: out <== {a: a}; }",
                  "preset(identifier: 'presets', name: 'look', management_menu_button: true, bind: [5]);");
    bool disabledDuringCommand = false;
    // The state after the command cannot show that the button was ever disabled, so the change is
    // caught while it happens. The callback asks for the state because it may also run when the
    // button is enabled again.
    Adapter().mManagementButton->UI_InstallDisabledStateChangedNotifyFunction(
        std::make_shared<std::function<void()>>([&] {
            if (!Adapter().mManagementButton->UI_IsEnabled()) disabledDuringCommand = true;
        }));
    standin::testing::Answers::ContextMenu(1);
    Adapter().mManagementButton->SendValueChangedMessage();
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_THAT(errors.reports[0], HasSubstr("Preset: expected an array_t for the item in the preset"));
    errors.reports.clear();
    EXPECT_TRUE(disabledDuringCommand);
    EXPECT_TRUE(Adapter().mManagementButton->UI_IsEnabled());
    standin::testing::Menus::Take();
}

} // namespace
} // namespace bridge_test
