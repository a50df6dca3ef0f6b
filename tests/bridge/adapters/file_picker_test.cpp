// The file picker in a view: its defaults, its dialog's filters and pick type, what a pick writes.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespFilePickerAdapter.h>

#include <qelui/controls/UI_FilePicker.h>

#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_FilePicker;
using qelui::dialogs::FileDialogFilterInfo;
using standin::testing::Answers;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds file pickers from layout text and checks what they show, which filters they hold and what
// a pick writes to the bound cell. The fixture turns a sheet and a layout into a live view,
// Picker() finds the control in it, and Answers queues the path that the next Browse() call
// returns. The tests then read the control for what it shows and the cell or a write counter for
// what went back. Counting is switched on after the build, so the counts cover the picks alone. A
// test that builds views in a loop releases the current root before the next one.
const char* const kFilters = "[{file_filter_description: '$$$/f/Images=Bilder', file_filter_name: '*.png'}, "
                             "{file_filter_description: 'Gr\xC3\xBC\xC3\x9F" "e', file_filter_name: '*.\xC3\xA4'}]";

class FilePickerView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("file_picker");
    }
    // Looks the control up anew at each call, so the reference belongs to the view standing now
    // and must not be kept past its release. A failed lookup throws, which ends the test with a
    // message instead of a null dereference.
    UI_FilePicker& Picker(const std::wstring& identifier = L"f") {
        auto* picker = Typed<UI_FilePicker>(identifier);
        if (!picker) throw std::logic_error("no file picker");
        return *picker;
    }
    std::string Path(const char* cell) { return Cell(cell).cast<std::string>(); }
};

TEST_F(FilePickerView, ItsDefaultsAndTexts) {
    // The fractional count 12.8 given to 'g' checks that the fraction is dropped: 12 is expected,
    // not 13.
    BuildControls("sheet s { }", "file_picker(identifier: 'f'); file_picker(identifier: 'g', characters: 12.8, "
                                 "pick_name: '$$$/f/Choose=W\xC3\xA4hlen', pick_title: 'Open', wants_focus: false);");
    EXPECT_EQ(Picker().GetCharacters(), 30);
    // No width is given, so it follows from the default count: 30 characters' worth plus the
    // button.
    EXPECT_EQ(Rect(L"f")[2], 30 * UI_FilePicker::kCharacterWidth + UI_FilePicker::kButtonWidth);
    EXPECT_EQ(Rect(L"f")[3], UI_FilePicker::kHeight);
    EXPECT_EQ(Picker().GetPickType(), 0);
    EXPECT_TRUE(Picker().GetWantsFocus());
    EXPECT_EQ(Picker().GetSetFilterCount(), 0);

    EXPECT_EQ(Picker(L"g").GetCharacters(), 12);
    // The '$$$/f/Choose=' part is stripped and the text after the equals sign is kept. Its two
    // UTF-8 bytes C3 A4 become the one character U+00E4.
    EXPECT_EQ(Picker(L"g").GetPickName(), L"W\u00e4hlen");
    EXPECT_EQ(Picker(L"g").GetPickTitle(), L"Open");
    EXPECT_FALSE(Picker(L"g").GetWantsFocus());
}

TEST_F(FilePickerView, FiltersApplyToPickTypesZeroAndTwoDecodedAsUtf8) {
    // The third field repeats the pattern, so '*.png' stands in both the second and the third
    // place.
    const std::vector<FileDialogFilterInfo> expected = {{L"Bilder", L"*.png", L"*.png"},
                                                        {L"Gr\u00fc\u00dfe", L"*.\u00e4", L"*.\u00e4"}};
    // The pick types 7 and -1 lie outside 0 to 2 and fall back to 0, so they take the filters as 0
    // does.
    const struct {
        const char* type;
        int pickType;
        bool filtered;
    } cases[] = {{"0", 0, true}, {"1", 1, false}, {"2", 2, true}, {"7", 0, true}, {"-1", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BuildControls("sheet s { }", std::string("file_picker(identifier: 'f', pick_type: ") + c.type +
                                         ", filters: " + kFilters + ");");
        EXPECT_EQ(Picker().GetPickType(), c.pickType);
        EXPECT_EQ(Picker().GetFilters(), c.filtered ? expected : std::vector<FileDialogFilterInfo>());
        // Each pass uses the identifier 'f' again, so the old view goes before the next is built.
        Release(recorder.roots.back().get());
    }
    // Pick type 1 does not read the filters at all, malformed or not.
    BuildControls("sheet s { }", "file_picker(identifier: 'f', pick_type: 1, filters: [3]);");
    // The same [3] fails the build in the next test, where the pick type is left at its default of
    // 0.
    EXPECT_EQ(Picker().GetSetFilterCount(), 0);
}

TEST_F(FilePickerView, AFilterCellIsFollowedAndMalformedFiltersAreRefused) {
    BuildControls(std::string("sheet s { interface: k: ") + kFilters + "; }", "file_picker(identifier: 'f', filters: @k);");
    EXPECT_EQ(Picker().GetFilters().size(), 2u);
    // An empty array is a valid value: it clears the two filters on the standing control without a
    // new build.
    Set("k", any_regular_t(brantel::array_t()));
    EXPECT_TRUE(Picker().GetFilters().empty());

    // In turn: an entry that is no dictionary, one without a description, one whose name is a
    // number, and a cell holding 5 where an array is needed. The missing description is reported
    // as a bad cast too.
    for (const char* filters : {"[3]", "[{file_filter_name: '*.png'}]",
                                "[{file_filter_description: 'x', file_filter_name: 4}]", "@k"}) {
        SCOPED_TRACE(filters);
        EXPECT_THAT(BuildError("sheet s { interface: k: 5; }",
                               std::string("layout l { view surface() { file_picker(filters: ") + filters + "); } }",
                               L"other"),
                    HasSubstr("bad_cast"));
    }
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { file_picker(filters: @nowhere); } }", L"third"),
                HasSubstr("nonexistent cell"));
}

TEST_F(FilePickerView, APickWritesThePathOnceWhenItDiffersFromTheCell) {
    BuildControls("sheet s { interface: p: '/tmp/a.png'; }", "file_picker(identifier: 'f', bind: @p);");
    EXPECT_EQ(Picker().GetValue(), L"/tmp/a.png");
    CountWrites("p");
    Answers::FilePicker("/tmp/a.png"); // the path the cell holds
    EXPECT_TRUE(Picker().Browse());
    // Browse() returned true because a path was picked, but it equals the cell's value, so nothing
    // is written.
    EXPECT_EQ(writes, 0);
    Answers::FilePicker("/tmp/b\xC3\xA4.png");
    EXPECT_TRUE(Picker().Browse());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Path("p"), "/tmp/b\xC3\xA4.png");
    EXPECT_EQ(Picker().GetValue(), L"/tmp/b\u00e4.png");
    // Both queued answers are used up, so this call finds none and returns false.
    EXPECT_FALSE(Picker().Browse()); // dismissed
    EXPECT_EQ(writes, 1);
}

TEST_F(FilePickerView, WithAControllerAloneEveryPickIsWritten) {
    BuildControls("sheet s { interface: p: '/tmp/a.png'; }", "file_picker(identifier: 'f', bind_controller: @p);");
    // bind_controller connects the writing direction alone, so the picker stays empty although the
    // cell holds a path.
    EXPECT_EQ(Picker().GetValue(), L"");
    CountRootRuns();
    Answers::FilePicker("/tmp/a.png"); // what the cell holds, but the picker never showed it
    Picker().Browse();
    Answers::FilePicker("/tmp/a.png");
    Picker().Browse();
    EXPECT_EQ(rootRuns, 2) << "nothing is shown, so nothing stops a write";
    EXPECT_EQ(Path("p"), "/tmp/a.png");
}

TEST_F(FilePickerView, TheLabelStandsLeftAndTheCellsEnabledStateGreysThePicker) {
    // The output r reads p while on is true. Once on is false, p no longer contributes to it, and
    // that is what disables the picker bound to p.
    BuildControls("sheet s { interface: on: true; p: ''; output: r <== on ? p : 0; }",
                  "row(spacing: 0) { file_picker(identifier: 'f', name: 'File:', bind: @p); file_picker(identifier: 'g'); }");
    const std::vector<float> picker = Rect(L"f"), label = Rect(L"f_label"), next = Rect(L"g");
    EXPECT_GE(picker[0], label[0] + label[2]);
    // With a spacing of 0 the right edge of 'f' meets the left edge of 'g', so the label takes its
    // room on the left and adds none between the two.
    EXPECT_EQ(picker[0] + picker[2], next[0]);
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Picker().UI_IsEnabled());
    EXPECT_THAT(BuildError("sheet s { interface: p: 3; }", "layout l { view surface() { file_picker(bind: @p); } }",
                           L"other"),
                HasSubstr("bad_cast"));
}

} // namespace
} // namespace bridge_test
