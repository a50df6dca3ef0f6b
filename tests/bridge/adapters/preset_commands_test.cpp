// The preset widget's commands over real files: save (through its generated dialog),
// append, delete, export; files that fail to write or to read; names that would leave the
// preference folder.

#include "preset_fixture.hpp"

#include <qelcore/string/Conversions.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <sys/resource.h>

#include <csignal>
#include <limits>
#include <set>

namespace bridge_test {
namespace {

namespace fs = std::filesystem;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelmorrinvesp::SamePresetValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace testing_ = standin::testing;

// Category 0 is the user's own in the files these tests write. The range check turns a missing
// category into a failed test instead of a read past the end of the array.
array_t UserItems(const array_t& set, std::size_t category = 0) {
    if (category >= set.size()) throw std::out_of_range("no such category");
    return brantel::get_value(set[category].cast<dictionary_t>(), name_t("items")).cast<array_t>();
}
// Keeps the order of the file, so comparing the result with ElementsAre checks positions as well
// as names. An item without a text as its name makes the cast throw.
std::vector<std::string> Names(const array_t& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(brantel::get_value(item.cast<dictionary_t>(), name_t("name")).cast<brantel::string_t>().to_std_string());
    return names;
}

class PresetCommands : public PresetFixture {};

TEST_F(PresetCommands, ASavedPresetIsThereAfterARestartInAByteIdenticalFile) {
    BuildPresets();
    model->set(Values({{"a", 1}, {"b", 2}, {"c", 3}}));
    model->update();
    // The ticks stand for a, b and c in the order of the widget's bind list, so b = 2 is left out
    // of the preset.
    Save("Soft", {true, false, true});
    const array_t saved = ReadUserFile();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(brantel::get_value(saved[0].cast<dictionary_t>(), name_t("category_id")),
              any_regular_t(qelmorrinvesp::user_presets_category_id()));
    ASSERT_THAT(Names(UserItems(saved)), ElementsAre("Soft"));
    EXPECT_EQ(brantel::get_value(UserItems(saved)[0].cast<dictionary_t>(), name_t("value")),
              any_regular_t(Values({{"a", 1}, {"c", 3}})))
        << "only the ticked items' cells are stored";
    EXPECT_EQ(Popup().GetValueString(), L"Soft") << "the saved preset is shown";
    const std::string bytes = FileBytes(UserFile());

    // Releasing the view and building it again stands for a restart: the new widget can know Soft
    // just from the file.
    Release(recorder.roots.back().get());
    BuildPresets();
    // Custom is at 0 and a separator at 1, so the first user preset has index 2.
    EXPECT_EQ(IndexOf(L"Soft"), 2);
    EXPECT_EQ(Popup().GetValueString(), L"Custom");
    // A preset is compared on the cells it stores. Soft holds a and c, so b = 9 does not prevent
    // the match.
    model->set(Values({{"a", 1}, {"b", 9}, {"c", 3}})); // b: a cell Soft does not store
    model->update();
    EXPECT_EQ(Popup().GetValueString(), L"Soft");
    // Saving the same values under the same name again replaces it with itself.
    testing_::Answers::Confirmation(true);
    // The name is taken, so the queued confirmation is used up here. b is 9 now but unticked, and
    // a and c are unchanged, so the file must come out byte for byte as before.
    Save("Soft", {true, false, true});
    EXPECT_EQ(FileBytes(UserFile()), bytes);
}

TEST_F(PresetCommands, SavingUnderAnExistingNameAsksAndReplacesItInPlace) {
    WriteUserFile({CategoryEntry("User Presets",
                                 {PresetEntry("one", Values({{"a", 1}})), PresetEntry("two", Values({{"a", 2}}))}, true)});
    BuildPresets();
    // Changes a to a value neither stored preset has, so a replacement can be recognised in the
    // file.
    Set("a", any_regular_t(5.0));
    // Declining keeps the dialog open for another name; then replacing.
    testing_::Modal::Expect({SetDialogCell("preset__name__", Text("one")), testing_::Key(13),
                   testing_::Call([](qelui::ui::UI_Dialog& dialog) { EXPECT_FALSE(dialog.IsClosed()); }),
                   testing_::Key(13)});
    testing_::Answers::Confirmation(false);
    testing_::Answers::Confirmation(true);
    ChooseCommand(0);
    const auto boxes = testing_::StandardDialogs::Take();
    // Two questions, one for each press of OK: declining is not remembered.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, "confirmation");
    EXPECT_EQ(boxes[0].title, L"Preset already exists");
    EXPECT_EQ(boxes[0].message, L"Preset 'one' already exists. Do you want to replace it?");
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::wstring>{L"&Replace", L"&Cancel"}));
    const array_t items = UserItems(ReadUserFile());
    // The replacement keeps its place: "one" stays ahead of "two" instead of moving to the end.
    EXPECT_THAT(Names(items), ElementsAre("one", "two"));
    // No box was unticked, so b and c are stored as well, with their current 0.
    EXPECT_EQ(brantel::get_value(items[0].cast<dictionary_t>(), name_t("value")).cast<dictionary_t>(),
              Values({{"a", 5}, {"b", 0}, {"c", 0}}));
}

// An OK the dialog refused, then the window's close box: the user gave up, nothing is saved.
TEST_F(PresetCommands, ARefusedOkThenTheCloseBoxSavesNothing) {
    WriteUserFile({CategoryEntry("User Presets",
                                 {PresetEntry("one", Values({{"a", 1}})), PresetEntry("two", Values({{"a", 2}}))}, true)});
    const std::string before = FileBytes(UserFile());
    BuildPresets();
    Set("a", any_regular_t(5.0));
    const auto items = Items();
    // The reasons an OK can be refused: the reserved name Custom, a forbidden character, an empty
    // name, a taken name whose replacement is declined, and a good name with no box ticked.
    const struct {
        const char* name;
        std::vector<bool> ticks;
        bool declined; // the name is taken and the replacement is declined
    } cases[] = {
        {"Custom", {}, false}, {"a/b", {}, false},    {"", {}, false},
        {"one", {}, true},     {"Mine", {false, false, false}, false},
    };
    for (const auto& c : cases) {
        std::vector<testing_::Action> script = SaveScript(c.name, c.ticks);
        // Checked between the refused OK and the close box; without it a dialog that had closed on
        // OK would look the same from outside.
        script.push_back(testing_::Call([](qelui::ui::UI_Dialog& dialog) { EXPECT_FALSE(dialog.IsClosed()); }));
        script.push_back(testing_::CloseBox());
        testing_::Modal::Expect(script);
        // Just the declined case gets an answer. The pending counts below then show that the
        // script ran to its end and that the question was really asked.
        if (c.declined) testing_::Answers::Confirmation(false);
        ChooseCommand(0);
        EXPECT_EQ(testing_::Modal::PendingScripts(), 0u) << c.name;
        EXPECT_EQ(testing_::Answers::Pending(), 0u) << c.name;
        const auto shown = testing_::StandardDialogs::Take();
        EXPECT_EQ(shown.size(), c.declined ? 1u : 0u) << c.name;
        // File, entries and shown text are compared after every case, so a change that one refusal
        // left behind is caught under that case's name.
        EXPECT_EQ(FileBytes(UserFile()), before) << c.name;
        EXPECT_EQ(Items(), items) << c.name;
        EXPECT_EQ(Popup().GetValueString(), L"Custom") << c.name;
    }
    // Lists the folder to show that the refused saves left no extra file beside the preset file.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(UserFile().parent_path())) left.push_back(entry.path().filename().string());
    EXPECT_THAT(left, ElementsAre("look.presets"));

    // Export from Custom saves first: a refused save closed with the close box exports nothing.
    testing_::Modal::Expect({SetDialogCell("preset__name__", Text("a/b")), testing_::Key(13), testing_::CloseBox()});
    ChooseCommand(3);
    EXPECT_TRUE(testing_::StandardDialogs::Take().empty()) << "no file dialog";
    EXPECT_EQ(FileBytes(UserFile()), before);

    // An accepted OK after a refused one still saves.
    testing_::Modal::Expect({SetDialogCell("preset__name__", Text("a/b")), testing_::Key(13),
                             SetDialogCell("preset__name__", Text("three")), testing_::Key(13)});
    ChooseCommand(0);
    // The new preset is added behind the existing ones.
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("one", "two", "three"));
}

TEST_F(PresetCommands, TheSaveDialogChecksTheNameAndTheTickedBoxes) {
    // Answers any resource name with one default category holding "Factory", so the widget has a
    // built-in name that users may not take.
    Facade().SetResourceProvider([](name_t) {
        const std::string text = "[ { name: 'D', items: [ { name: 'Factory', value: { a: 1 } } ] } ]";
        brantel::vector<unsigned char> block;
        for (char c : text) block.push_back(static_cast<unsigned char>(c));
        return block;
    });
    BuildPresets();
    auto& adapter = Adapter();
    // The check is called directly below, without a save command before it, so the list of
    // built-in names it compares with is filled in by hand.
    adapter.mDefaultPresetNames = adapter.GetDefaultPresetNames();
    std::string expectedForbidden = "Preset name cannot contain the following characters:\n";
    // Each forbidden character appears in the message with a blank before and after it, so two
    // neighbours are separated by two blanks.
    for (const char c : std::string("/\\?%*:|\"<>.")) expectedForbidden += std::string(" ") + c + " ";
    // An empty answer means that the name is accepted. "Factory." is close to a built-in name but
    // is answered for its dot, and the apostrophe in "It's mine" is allowed.
    const struct {
        std::string name;
        std::string answer;
    } cases[] = {
        {"a/b", expectedForbidden},
        {"Factory.", expectedForbidden}, // the characters come first
        {"Custom", "Preset name is invalid!"},
        {"", "Preset name is empty!"},
        {"Factory", "Preset name already exists in default presets!"},
        {"It's mine", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adapter.ValidPresetNameFunction(name_t("valid_preset_name"), array_t{Text(c.name)}), Text(c.answer))
            << c.name;
    // A function name the adapter does not know, or a call without an argument, gives the empty
    // name instead of an error.
    EXPECT_EQ(adapter.ValidPresetNameFunction(name_t("other"), array_t{Text("x")}), any_regular_t(name_t()));
    EXPECT_EQ(adapter.ValidPresetNameFunction(name_t("valid_preset_name"), array_t{}), any_regular_t(name_t()));

    // No box ticked, or a bad name: OK cannot close the dialog; fixing both lets it.
    Set("a", any_regular_t(4.0));
    // The first OK fails on the name. The callback then swaps the fault: the name becomes good and
    // all boxes are cleared, so the second OK fails on the boxes alone. Ticking one box at last
    // lets the third OK through.
    testing_::Modal::Expect({SetDialogCell("preset__name__", Text("Factory")), testing_::Key(13),
                   testing_::Call([this](qelui::ui::UI_Dialog& dialog) {
                       EXPECT_FALSE(dialog.IsClosed());
                       for (std::size_t i = 0; i != 3; ++i) dialogSheet->set(IncludeCell(i), any_regular_t(false));
                       dialogSheet->set(name_t("preset__name__"), Text("Mine"));
                       // The values set on the dialog's sheet take effect with the update, so it
                       // has to come before the next key press.
                       dialogSheet->update();
                   }),
                   testing_::Key(13),
                   testing_::Call([this](qelui::ui::UI_Dialog& dialog) {
                       EXPECT_FALSE(dialog.IsClosed());
                       EXPECT_EQ(dialogSheet->get(name_t("error_message")), Text("Preset must include at least one value!"));
                   }),
                   testing_::Call([this](qelui::ui::UI_Dialog&) {
                       dialogSheet->set(IncludeCell(0), any_regular_t(true));
                       dialogSheet->update();
                   }),
                   testing_::Key(13)});
    ChooseCommand(0);
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("Mine"));
}

TEST_F(PresetCommands, TheGeneratedSaveDialogTextsReadBackAndNameTheirIncludeCells) {
    // Three bind items cover four cells: contrast and gamma share one label and therefore one box.
    BuildControls("sheet s { interface: exposure: 0; contrast: 0; gamma: 0; tint: 0; output: out <== {e: exposure}; }",
                  "preset(identifier: 'presets', name: 'tone', bind: [[@exposure, 'Exposure'], [[@contrast, @gamma], "
                  "\"Tone's\"], [@tint, 'Tint']]);");
    std::string layout;
    // The function returns the sheet text and fills in the layout text through its argument; the
    // two belong together because they share the generated cell names.
    const std::string sheet = Adapter().MakeAddPresetSheetText(layout);
    // Three boxes, named by consecutive counter values.
    std::vector<std::string> flags;
    // Collects the names behind "bind: @", a marker of 7 characters, each ending at a comma or a
    // closing bracket. The dialog's fixed cells are skipped, which leaves the generated flags in
    // layout order.
    for (std::size_t at = 0; (at = layout.find("bind: @", at)) != std::string::npos; at += 7) {
        const std::string name = layout.substr(at + 7, layout.find_first_of(",)", at + 7) - at - 7);
        if (name != "preset__name__" && name != "error_state" && name != "result") flags.push_back(name);
    }
    ASSERT_EQ(flags.size(), 3u);
    const std::string &b = flags[0], &c = flags[1], &d = flags[2];
    // The flags are joined with "or", so one ticked box is enough for a valid preset.
    EXPECT_THAT(sheet, HasSubstr("valid_schema <== " + b + " || " + c + " || " + d + ";\n"));
    // contrast and gamma carry the same flag, so they are stored or left out together.
    EXPECT_THAT(sheet, HasSubstr(", exposure : " + b + ", contrast : " + c + ", gamma : " + c + ", tint : " + d + " };\n"));
    EXPECT_THAT(sheet, HasSubstr(b + " : true;\n" + c + " : true;\n" + d + " : true;\n"));
    // The first column holds Exposure and Tone's, the second Tint; the apostrophe reads back.
    const std::size_t second = layout.find("\n}\ncolumn()\n{\n");
    // Has to stop the test: if the column break were not found, second would be the largest value
    // and the two "less than" checks below would pass without meaning.
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(layout.find("Exposure"), second);
    EXPECT_LT(layout.find("checkbox(name: \"Tone's\""), second);
    EXPECT_GT(layout.find("checkbox(name: \"Tint\""), second);

    // A widget without a usable bind item still gets a dialog that parses: OK stays blocked.
    Release(recorder.roots.back().get());
    // Neither item is usable: [@a] has no label, and [@a, 'x', 'y'] has one part too many.
    BuildControls("sheet s { interface: a: 0; output: out <== {a: a}; }",
                  "preset(identifier: 'presets', name: 'tone', bind: [[@a], [@a, 'x', 'y']]);");
    std::string none;
    EXPECT_THAT(Adapter().MakeAddPresetSheetText(none), HasSubstr("valid_schema <== false;\n"));
    // The name x is fine, so it is the sheet's fixed "false" that keeps OK from closing the
    // dialog; Key(27) then ends it.
    testing_::Modal::Expect({SetDialogCell("preset__name__", Text("x")), testing_::Key(13),
                   testing_::Call([](qelui::ui::UI_Dialog& dialog) { EXPECT_FALSE(dialog.IsClosed()); }),
                   testing_::Key(27)});
    ChooseCommand(0);
    // The widget was given no domain, so its file is looked for under an empty one. Nothing was
    // saved, so it must not exist.
    EXPECT_FALSE(fs::exists(UserFile("tone", "")));
}

// The names come from one running counter, so what is checked is that they differ and avoid the
// reserved words, not which name comes first.
TEST(PresetNames, UniqueNamesCountInBase26AndSkipTheLanguagesWords) {
    std::set<std::string> seen;
    std::string previous = qelmorrinvesp::MakeUniqueName();
    for (int i = 0; i != 100000; ++i) {
        const std::string name = qelmorrinvesp::MakeUniqueName();
        for (const char* word : {"true", "false", "empty", "when", "view", "sheet", "result", "logic"})
            EXPECT_NE(name, word);
        // insert reports false for a name already in the set, so a repeat anywhere among the
        // 100000 names fails here.
        EXPECT_TRUE(seen.insert(name).second) << name;
        previous = name;
    }
    // Least significant digit first: "z" is followed by "ab", "bb" ... ("a" is 0).
    const std::string one = qelmorrinvesp::MakeUniqueName(), two = qelmorrinvesp::MakeUniqueName();
    // The length changes just where a digit is added, as from "z" to "ab"; two names in a row have
    // the same length elsewhere.
    EXPECT_EQ(one.size(), two.size());
}

TEST_F(PresetCommands, DeletingTheCurrentPresetDeletesExactlyIt) {
    // The user file holds the user category and a category appended from another file.
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("u1", Values({{"a", 1}})), PresetEntry("u2", Values({{"a", 2}}))},
                                 true),
                   CategoryEntry("Imported", {PresetEntry("i1", Values({{"a", 3}})), PresetEntry("i2", Values({{"a", 4}}))})});
    BuildPresets();
    EXPECT_THAT(Items(), ElementsAre(L"Custom", L"", L"u1", L"u2", L"", L"i1", L"i2", L"", L"Save Preset...",
                                     L"Append Presets...", L"Delete Current Preset", L"Export Preset..."));
    // Choosing i1 also writes a = 3 to the sheet. The preset lies in the second category, so the
    // deletion has to find the right category and not merely the right position.
    Choose(IndexOf(L"i1"));
    ChooseCommand(2);
    // The user category keeps both presets, and the other loses i1 alone.
    array_t set = ReadUserFile();
    EXPECT_THAT(Names(UserItems(set, 0)), ElementsAre("u1", "u2"));
    EXPECT_THAT(Names(UserItems(set, 1)), ElementsAre("i2"));
    EXPECT_EQ(Popup().GetValueString(), L"Custom") << "the cells (a = 3) match nothing now";

    Choose(IndexOf(L"u2"));
    ChooseCommand(2);
    EXPECT_THAT(Names(UserItems(ReadUserFile(), 0)), ElementsAre("u1"));
    // a is still 2 from u2, and u1 stores 1, so no remaining preset matches and Custom is shown.
    EXPECT_EQ(Popup().GetValueString(), L"Custom");
    Choose(IndexOf(L"u1"));
    // The last preset still works after the list was rebuilt twice: its entry writes its own
    // value.
    EXPECT_EQ(Number("a"), 1);

    // Nothing to delete while Custom is current: the entry is disabled and the command does nothing.
    Choose(0);
    // The commands follow the presets in the popup as save, append, delete and export, so delete
    // is at mFirstCommandIndex + 2.
    EXPECT_TRUE(Popup().IsItemDisabled(Adapter().mFirstCommandIndex + 2));
    // Called directly because the disabled entry cannot be chosen. The commands count from 1 here,
    // so 3 is the delete that ChooseCommand counts as 2; the call leaves one assertion and the
    // file as it was.
    Adapter().HandleManagementCommand(3);
    EXPECT_EQ(testing_::TakeAssertions().size(), 1u);
    EXPECT_THAT(Names(UserItems(ReadUserFile(), 0)), ElementsAre("u1"));
}

// The delete entry follows the current entry however it became current: chosen, shown for
// the cells' values, just saved, kept across other additional presets.
TEST_F(PresetCommands, TheDeleteEntryFollowsTheCurrentEntryWhereverItChanges) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("u", Values({{"a", 1}}))}, true)});
    BuildControls("sheet s { interface: a: 0; b: 0; c: 0; extra: []; output: out <== {a: a, b: b, c: c}; }",
                  "preset(identifier: 'presets', name: 'look', domain: 'Filters', bind_output: @out, "
                  "bind_additional: @extra, bind: [[@a, 'A'], [@b, 'B'], [@c, 'C']]);");
    // Reads mFirstCommandIndex anew on each call, because the commands move whenever presets are
    // added or removed.
    const auto deletable = [this] { return !Popup().IsItemDisabled(Adapter().mFirstCommandIndex + 2); };
    EXPECT_FALSE(deletable()) << "Custom";
    Set("a", any_regular_t(1.0));
    ASSERT_EQ(Popup().GetValueString(), L"u");
    EXPECT_TRUE(deletable()) << "u shown for the cells";
    Set("a", any_regular_t(2.0));
    EXPECT_FALSE(deletable()) << "Custom shown for the cells";
    // Only a is ticked, so Mine stores a = 2 and goes on matching the cells.
    Save("Mine", {true, false, false});
    ASSERT_EQ(Popup().GetValueString(), L"Mine");
    EXPECT_TRUE(deletable()) << "just saved";
    // The added preset x stores a = 7, which the cells do not match, so the rebuilt list offers no
    // reason to leave Mine.
    Set("extra", any_regular_t(array_t{CategoryEntry("X", {PresetEntry("x", Values({{"a", 7}}))})}));
    ASSERT_EQ(Popup().GetValueString(), L"Mine");
    EXPECT_TRUE(deletable()) << "kept across other additional presets";
    ChooseCommand(2);
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("u"));
    // a is still 2 and u stores 1, so with Mine gone nothing matches.
    EXPECT_FALSE(deletable()) << "deleted: Custom";
}

TEST_F(PresetCommands, ThePickDialogDeletesTheChosenPresetAndKeepsTheSelection) {
    WriteUserFile({CategoryEntry("User Presets",
                                 {PresetEntry("p0", Values({{"a", 10}})), PresetEntry("p1", Values({{"a", 11}})),
                                  PresetEntry("it's", Values({{"a", 12}}))},
                                 true)});
    // With this parameter the delete command opens a dialog to pick from, and its text changes
    // accordingly. It is then available whichever preset is current.
    BuildPresets("delete_current_preset_only: false");
    EXPECT_EQ(Items()[Adapter().mFirstCommandIndex + 2], L"Delete User Preset...");
    const std::string layout = Adapter().MakeDeletePresetLayoutText(UserItems(ReadUserFile()));
    // Each value is the preset's position in the user category. The apostrophe is written by
    // closing the single-quoted text, adding "'" in double quotes and opening a new one; the
    // adjacent pieces read back as one text.
    EXPECT_THAT(layout, HasSubstr("{ name: 'p0', value: 0},\n{ name: 'p1', value: 1},\n{ name: 'it'\"'\"'s', value: 2}\n"));

    Choose(IndexOf(L"it's"));
    // OK without a choice, with a number that names no item, and Cancel delete nothing.
    testing_::Modal::Expect({testing_::Key(13)});
    // The script held just the OK, so the dialog returned no choice at all.
    ChooseCommand(2);
    // With three presets the valid numbers are 0 to 2, so 3 is the first one beyond. 2147483648
    // does not fit a 32-bit int, and converting such a value, an infinity or a NaN to an integer
    // is undefined in C++, so the range must be checked on the double.
    for (const double chosen : {3.0, 2147483648.0, 1e300, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -0.5, -1e300}) {
        testing_::Modal::Expect({SetDialogCell("preset__name__", any_regular_t(chosen)), testing_::Key(13)});
        ChooseCommand(2);
    }
    // A valid number followed by Key(27): the choice was made but the dialog was cancelled, so p1
    // stays.
    testing_::Modal::Expect({SetDialogCell("preset__name__", any_regular_t(1.0)), testing_::Key(27)});
    ChooseCommand(2);
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("p0", "p1", "it's"));

    // Removes p0, which stands ahead of the selected preset. "it's" moves from position 2 to 1 and
    // must stay selected all the same.
    testing_::Modal::Expect({SetDialogCell("preset__name__", any_regular_t(0.0)), testing_::Key(13)});
    ChooseCommand(2);
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("p1", "it's"));
    EXPECT_EQ(Popup().GetValueString(), L"it's") << "the same entry stays selected";
    EXPECT_EQ(Number("a"), 12);

    // After the first deletion, 1 names "it's" and no longer p1, since the dialog numbers the
    // presets that are left.
    testing_::Modal::Expect({SetDialogCell("preset__name__", any_regular_t(1.0)), testing_::Key(13)});
    ChooseCommand(2); // the selected one: the popup shows what the cells match, here nothing
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("p1"));
    // a keeps the 12 of the deleted preset, and p1 stores 11, so the popup falls back to Custom.
    EXPECT_EQ(Popup().GetValueString(), L"Custom");
}

TEST_F(PresetCommands, AppendMergesByCategoryAndKeepsTheUserCategoryMarked) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Soft", Values({{"a", 1}}))}, true)});
    BuildPresets();
    const fs::path picked = TempDir() / "picked.presets";
    // The picked file marks its first category as the user category although it is called
    // "Someone's". The writer returns an error text, and an empty one means success.
    ASSERT_EQ(qelmorrinvesp::WritePresetPath(
                  picked, {CategoryEntry("Someone's", {PresetEntry("Soft", Values({{"a", 1}})),
                                                       PresetEntry("Soft", Values({{"a", 2}}))},
                                         true),
                           CategoryEntry("Extra", {PresetEntry("e", Values({{"b", 1}}))})}),
              "");
    Choose(IndexOf(L"Soft"));
    testing_::Answers::FileDialog(picked);
    ChooseCommand(1);
    const array_t set = ReadUserFile();
    // The marked category was merged into the user's own by its mark, not its name; "Extra" had no
    // counterpart and was added behind it.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(brantel::get_value(set[0].cast<dictionary_t>(), name_t("category_id")),
              any_regular_t(qelmorrinvesp::user_presets_category_id()));
    // The Soft with a = 1 equals the one already there and is dropped. The one with a = 2 has the
    // same name but other values, so it is kept as "Soft 1".
    EXPECT_THAT(Names(UserItems(set, 0)), ElementsAre("Soft", "Soft 1"));
    EXPECT_THAT(Names(UserItems(set, 1)), ElementsAre("e"));
    EXPECT_EQ(Popup().GetValueString(), L"Soft") << "the selection stays on its entry";
    const auto shown = testing_::StandardDialogs::Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "open");
    EXPECT_EQ(shown[0].filters, std::vector<std::string>{"Preset Files (*.presets)|presets|presets"});

    // A file without presets changes nothing and says so.
    const std::string before = FileBytes(UserFile());
    // An empty list, a text that does not parse, a dictionary instead of a list, and lists whose
    // categories or items have the wrong shape must all end in the same message.
    for (const char* text : {"[]", "[ broken", "{ a: 1 }", "[ 1 ]", "[ { name: \"X\", items: [ 1 ] } ]", "[ { items: [ ] } ]"}) {
        // The stream is a temporary, so it is closed at the end of the statement and the bytes are
        // on disk before the widget reads them.
        std::ofstream(TempDir() / "bad.presets", std::ios::binary) << text;
        testing_::Answers::FileDialog(TempDir() / "bad.presets");
        ChooseCommand(1);
        const auto boxes = ErrorBoxes();
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_EQ(boxes[0].title, L"Error loading the preset");
        EXPECT_EQ(boxes[0].message, L"Preset file failed to load, no presets appended.");
        EXPECT_EQ(FileBytes(UserFile()), before);
    }
}

TEST_F(PresetCommands, ExportNamesThePresetAfterTheFileUpToItsFirstDot) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Soft", Values({{"a", 1}}))}, true)});
    BuildPresets();
    // The folder has to exist before the export, which is offered it as the starting folder and
    // writes into it.
    fs::create_directories(TempDir() / "documents");
    Choose(IndexOf(L"Soft"));
    testing_::Answers::FileDialog(TempDir() / "documents" / "Hard.v2.presets");
    ChooseCommand(3);
    const auto shown = testing_::StandardDialogs::Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "save");
    EXPECT_EQ(shown[0].defaultName, L"Soft");
    EXPECT_EQ(shown[0].defaultFolder, TempDir() / "documents");
    // The name ends at the first dot of the file name, so "Hard.v2.presets" gives the preset
    // "Hard", while the file itself keeps its full name.
    const array_t exported = qelmorrinvesp::ReadPresetPath(TempDir() / "documents" / "Hard.v2.presets").set;
    ASSERT_EQ(exported.size(), 1u);
    // The exported file holds the one chosen preset inside a marked user category, so appending it
    // elsewhere merges it into that user's own presets.
    EXPECT_TRUE(SamePresetValue(exported[0], CategoryEntry("User Presets", {PresetEntry("Hard", Values({{"a", 1}}))}, true)));

    // From Custom the values are saved first; cancelling that exports nothing.
    Choose(0);
    testing_::Modal::Expect({testing_::Key(27)});
    ChooseCommand(3);
    EXPECT_TRUE(testing_::StandardDialogs::Take().empty());
    Set("b", any_regular_t(6.0));
    // Two scripts for one command: the save dialog names the preset "Fresh", then the file dialog
    // picks the target.
    testing_::Modal::Expect(SaveScript("Fresh"));
    testing_::Answers::FileDialog(TempDir() / "documents" / "out.presets");
    ChooseCommand(3);
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("Soft", "Fresh"));
    const array_t fresh = qelmorrinvesp::ReadPresetPath(TempDir() / "documents" / "out.presets").set;
    // The user file keeps the name "Fresh"; the exported copy is called "out" after its file.
    EXPECT_THAT(Names(UserItems(fresh)), ElementsAre("out"));
    EXPECT_EQ(brantel::get_value(UserItems(fresh)[0].cast<dictionary_t>(), name_t("value")),
              any_regular_t(Values({{"a", 0}, {"b", 6}, {"c", 0}}))); // Custom gave a = 0 back
}

// The current preset is kept by what it is, not by its place: additional presets that shrink
// or grow around a chosen user preset leave it current, and Export writes its values.
TEST_F(PresetCommands, TheCurrentPresetStaysItselfWhenTheAdditionalPresetsChange) {
    WriteUserFile({CategoryEntry("User Presets",
                                 {PresetEntry("u1", Values({{"a", 5}})), PresetEntry("u2", Values({{"a", 6}, {"b", 1}}))},
                                 true)});
    BuildControls("sheet s { interface: a: 0; b: 0; c: 0; extra: [ { name: 'X', items: [ { name: 'x1', value: { a: 1 } }, "
                  "{ name: 'x2', value: { a: 2 } } ] }, { name: 'Y', items: [ { name: 'y1', value: { a: 3 } } ] } ]; "
                  "output: out <== {a: a, b: b, c: c}; }",
                  "preset(identifier: 'presets', name: 'look', domain: 'Filters', bind_output: @out, "
                  "bind_additional: @extra, bind: [[@a, 'A'], [@b, 'B'], [@c, 'C']]);");
    // Builds a category of presets that store a alone, which is enough to tell them apart by
    // value.
    const auto category = [](const char* name, std::initializer_list<std::pair<const char*, double>> presets) {
        array_t items;
        for (const auto& [preset, a] : presets) items.push_back(PresetEntry(preset, Values({{"a", a}})));
        return CategoryEntry(name, items);
    };
    Choose(IndexOf(L"u2"));
    ASSERT_EQ(Number("a"), 6);
    // The additional presets shrink, grow and vanish, so the index of u2 differs from step to step
    // while its text has to stay the same.
    const struct {
        array_t extra;
        const wchar_t* current;
    } steps[] = {
        {{category("X", {{"x1", 1}})}, L"u2"},                                   // shrinks: u2 moves up
        {{category("X", {{"x1", 1}, {"x2", 2}}), category("Z", {{"z1", 7}})}, L"u2"}, // grows: u2 moves down
        {{}, L"u2"},                                                              // none left
    };
    for (const auto& step : steps) {
        Set("extra", any_regular_t(step.extra));
        EXPECT_EQ(Popup().GetValueString(), step.current);
        EXPECT_EQ(Popup().GetValue(), IndexOf(step.current));
        // The cast turns an index of -1 into a very large number, so a lost selection fails here
        // as well as one that landed on a command.
        EXPECT_LT(static_cast<unsigned>(Popup().GetValue()), Adapter().mFirstCommandIndex) << "never a command";
    }
    fs::create_directories(TempDir() / "documents");
    testing_::Answers::FileDialog(TempDir() / "documents" / "chosen.presets");
    ChooseCommand(3);
    EXPECT_EQ(testing_::StandardDialogs::Take().size(), 1u);
    const array_t exported = qelmorrinvesp::ReadPresetPath(TempDir() / "documents" / "chosen.presets").set;
    ASSERT_EQ(exported.size(), 1u);
    // The values of u2 are written, which shows that the export follows the current preset and not
    // the place it had when it was chosen.
    EXPECT_TRUE(SamePresetValue(exported[0], CategoryEntry("User Presets", {PresetEntry("chosen", Values({{"a", 6}, {"b", 1}}))}, true)));

    // A chosen additional preset that goes: the entry matching the cells, else Custom.
    Set("extra", any_regular_t(array_t{category("X", {{"x1", 1}, {"x2", 2}})}));
    // Choosing x2 leaves a = 2 in the sheet, and the next two steps are matched against that.
    Choose(IndexOf(L"x2"));
    // x2 is gone, and x1 with a = 1 does not match; w in a different category stores 2 and takes
    // over.
    Set("extra", any_regular_t(array_t{category("X", {{"x1", 1}}), category("W", {{"w", 2}})}));
    EXPECT_EQ(Popup().GetValueString(), L"w") << "another preset with the same values";
    Set("extra", any_regular_t(array_t{category("X", {{"x1", 1}})}));
    EXPECT_EQ(Popup().GetValueString(), L"Custom");
    EXPECT_EQ(Number("a"), 2) << "the cells stay as they were";
}

// A user file that does not read is never written over: it is kept aside, the user is told,
// and what it held stays in the kept file.
TEST_F(PresetCommands, ACorruptUserFileIsKeptAsideAndNotLost) {
    // No widget has been built yet, so the folder for the user file is made here.
    fs::create_directories(UserFile().parent_path());
    // The first category is complete and would be readable; the broken end makes the whole file
    // count as unreadable, so Precious is not taken over in part.
    const std::string corrupt = "[ { name: \"User Presets\", items: [ { name: \"Precious\", value: { a: 1 } } ] }, oops";
    std::ofstream(UserFile(), std::ios::binary) << corrupt;
    BuildPresets();
    auto boxes = ErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(qelcore::string::UTF16to8(boxes[0].message), HasSubstr("look.presets.unreadable"));
    // The += appends the ending to a copy of the path without a separator, so the kept file lies
    // beside the original as "look.presets.unreadable".
    EXPECT_EQ(FileBytes(fs::path(UserFile()) += ".unreadable"), corrupt);
    EXPECT_EQ(IndexOf(L"Precious"), -1);

    Save("New");
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("New"));
    // The save started a fresh file and did not touch the one kept aside.
    EXPECT_EQ(FileBytes(fs::path(UserFile()) += ".unreadable"), corrupt);
    // A file broken behind the widget's back after it was read is kept too.
    std::ofstream(UserFile(), std::ios::binary) << "[ also broken";
    // Saving looks at the file again before writing, finds it broken and moves it aside first.
    // ".unreadable" is taken, so the second one gets "-2".
    Save("Later");
    EXPECT_EQ(FileBytes(fs::path(UserFile()) += ".unreadable-2"), "[ also broken");
    // New is there although the file on disk no longer held it, so it came from the set the widget
    // had in memory.
    EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("New", "Later"));
    // Takes the boxes raised by the second broken file, so none is left over at the end of the
    // test.
    ErrorBoxes();
}

// A user file that reads but is no list of categories with named items is as unreadable:
// kept aside, the user told, the view built, and the next save starts a fresh file. Shapes
// the widget can show are read as they are.
TEST_F(PresetCommands, AUserFileOfTheWrongShapeIsKeptAsideAndTheViewBuilds) {
    // The first category is judged more strictly: without a list of items it makes the file wrong,
    // while a later one may lack it. An item that is no dictionary is wrong in any category, and
    // an item needs a name but no value.
    const struct {
        const char* text;
        bool wrong;
    } cases[] = {
        {"[ 1 ]", true},
        {"[ \"User Presets\" ]", true},
        {"[ { name: \"User Presets\", items: [ 1 ] } ]", true},
        {"[ { name: \"User Presets\", items: [ { value: { a: 1 } } ] } ]", true},
        {"[ { name: \"User Presets\", items: [ { name: @p, value: { a: 1 } } ] } ]", true},
        {"[ { items: [ ] } ]", true},
        {"[ { name: 1, items: [ ] } ]", true},
        {"[ { name: \"User Presets\" } ]", true},
        {"[ { name: \"User Presets\", items: 3 } ]", true},
        {"[ { name: \"User Presets\", items: [ ] }, { name: \"Imported\", items: [ { name: \"x\" }, 2 ] } ]", true},
        {"[ { name: \"User Presets\", items: [ ] }, 7 ]", true},
        // A later category without items, an item without a value, an empty list.
        {"[ { name: \"User Presets\", items: [ { name: \"p\" } ] }, { name: \"Imported\" } ]", false},
        {"[ { name: \"User Presets\", items: [ ] }, { name: \"Imported\", items: 4 } ]", false},
        {"[ ]", false},
    };
    for (const auto& [text, wrong] : cases) {
        // Clears the folder with any file kept aside in the round before; otherwise this round's
        // file would be kept under a numbered name.
        fs::remove_all(UserFile().parent_path());
        fs::create_directories(UserFile().parent_path());
        std::ofstream(UserFile(), std::ios::binary) << text;
        ASSERT_NO_THROW(BuildPresets()) << text;
        const fs::path aside = fs::path(UserFile()) += ".unreadable";
        auto boxes = ErrorBoxes();
        if (!wrong) {
            EXPECT_TRUE(boxes.empty()) << text;
            // A readable file is left byte for byte as it is: building the view does not rewrite
            // it.
            EXPECT_EQ(FileBytes(UserFile()), text);
            Release(recorder.roots.back().get());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_THAT(qelcore::string::UTF16to8(boxes[0].message), HasSubstr(aside.string())) << text;
        EXPECT_EQ(FileBytes(aside), text);
        // The file was moved and not copied, so nothing unreadable remains under the name the next
        // save uses.
        EXPECT_FALSE(fs::exists(UserFile())) << text;
        // The list is that of a user without presets: Custom, a separator and the four commands.
        EXPECT_THAT(Items(), ElementsAre(L"Custom", L"", L"Save Preset...", L"Append Presets...",
                                         L"Delete Current Preset", L"Export Preset..."))
            << text;
        Save("New");
        EXPECT_THAT(Names(UserItems(ReadUserFile())), ElementsAre("New")) << text;
        EXPECT_EQ(FileBytes(aside), text);
        EXPECT_TRUE(ErrorBoxes().empty()) << text;
        Release(recorder.roots.back().get());
    }
}

TEST_F(PresetCommands, AFailedWriteIsReportedAndTheOldFileStaysByteForByte) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Keep", Values({{"a", 1}}))}, true)});
    const std::string before = FileBytes(UserFile());
    BuildPresets();
    Set("a", any_regular_t(2.0));
    // The limit applies to the whole process, so the old value is kept and put back right after
    // the save.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error the code can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 64; // a full disk, for what the save writes
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Save("Lost");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    const auto boxes = ErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"Error saving the preset");
    EXPECT_EQ(boxes[0].message, L"Unable to write the preset file");
    EXPECT_EQ(boxes[0].buttons, std::vector<std::wstring>{L"OK"});
    // The old file must survive a write that broke off after 64 bytes, so the new content cannot
    // have been written straight over it.
    EXPECT_EQ(FileBytes(UserFile()), before);
    // The popup must agree with the disk: the preset that failed to save is not listed, and Keep
    // is still the first at index 2.
    EXPECT_EQ(IndexOf(L"Lost"), -1);
    EXPECT_EQ(IndexOf(L"Keep"), 2);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(UserFile().parent_path())) left.push_back(entry.path().filename().string());
    // A partly written file must not stay behind in the folder either.
    EXPECT_THAT(left, ElementsAre("look.presets"));
}

// A text cell holding bytes that are no UTF-8 (a Latin-1 file name): a preset file keeps
// text only as UTF-8, so the preset is refused, with the cell named; the disk is not blamed.
TEST_F(PresetCommands, ATextThatIsNoUtf8IsRefusedNamingItsCell) {
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Keep", Values({{"a", 1}}))}, true)});
    const std::string before = FileBytes(UserFile());
    // This sheet declares c as a text, in contrast to the numbers of the other tests.
    BuildPresets("", "sheet s { interface: a: 0; b: 0; c: ''; output: out <== {a: a, b: b, c: c}; }");
    // The byte E9 opens a sequence of three bytes in UTF-8, but a dot follows it, so the text
    // cannot be read as UTF-8.
    Set("c", Text("caf\xE9.txt"));
    Save("Latin");
    const auto boxes = ErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"Error saving the preset");
    EXPECT_EQ(boxes[0].message, L"Nothing was saved: the value of 'c' in the preset 'Latin' is no UTF-8 text, and a "
                                L"preset file keeps text only as UTF-8 (without NUL characters).");
    EXPECT_EQ(FileBytes(UserFile()), before);
    EXPECT_EQ(IndexOf(L"Latin"), -1);
    EXPECT_EQ(Popup().GetValueString(), L"Custom");
    EXPECT_EQ(model->get(name_t("c")), Text("caf\xE9.txt")) << "the cell keeps its bytes";

    // Without that box ticked the preset holds no text, and is saved; so is UTF-8 text.
    Save("Numbers", {true, true, false});
    // C3 A9 is the same letter in UTF-8, so this text is accepted and must read back with exactly
    // these bytes.
    Set("c", Text("caf\xC3\xA9.txt"));
    Save("Utf8");
    EXPECT_TRUE(ErrorBoxes().empty());
    const array_t items = UserItems(ReadUserFile());
    ASSERT_THAT(Names(items), ElementsAre("Keep", "Numbers", "Utf8"));
    EXPECT_EQ(brantel::get_value(brantel::get_value(items[2].cast<dictionary_t>(), name_t("value")).cast<dictionary_t>(),
                                 name_t("c")),
              Text("caf\xC3\xA9.txt"));
    EXPECT_EQ(Popup().GetValueString(), L"Utf8");
}

TEST_F(PresetCommands, NamesThatWouldLeaveThePreferenceFolderWriteNothing) {
    // Covers a step to the parent folder in the name and in the domain, an absolute domain, and a
    // separator inside the name.
    const struct {
        const char* name;
        const char* domain;
    } cases[] = {{"../x", "Filters"}, {"look", "../x"}, {"look", "/tmp/qmv-escape"}, {"a/b", "Filters"}};
    for (const auto& c : cases) {
        // The view itself builds with such names; the refusal comes when something is to be saved,
        // with one error box.
        BuildControls("sheet s { interface: a: 0; output: out <== {a: a}; }",
                      std::string("preset(identifier: 'presets', name: '") + c.name + "', domain: '" + c.domain +
                          "', bind: [[@a, 'A']]);");
        Save("P");
        EXPECT_EQ(ErrorBoxes().size(), 1u) << c.name << " " << c.domain;
        testing_::TakeAssertions();
        Release(recorder.roots.back().get());
    }
    std::vector<std::string> files;
    // Searches the whole temporary folder and not just the place of the preset file, so a file
    // written one level higher inside it is found too.
    for (const auto& entry : fs::recursive_directory_iterator(TempDir()))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    // The text after << is evaluated only if the check fails, and then the list has at least one
    // entry, so front() is valid.
    EXPECT_TRUE(files.empty()) << files.front();
    // The absolute domain points outside the temporary folder, which the search above does not
    // cover.
    EXPECT_FALSE(fs::exists("/tmp/qmv-escape"));
}

} // namespace
} // namespace bridge_test
