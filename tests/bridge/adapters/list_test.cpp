// The list box adapter: rows from items or an items cell, its preferred size by texts,
// characters and lines, the selection as the bound cell's value and a rebuild that keeps it.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/UI_VespListBoxAdapter.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <qelui/controls/UI_ListBox.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::name_t;
using qelui::controls::UI_ListBox;
using ::testing::ElementsAre;

// A test builds its view first, then calls WatchChoice, acts on the list box or the model, and
// reads the outcome through Writes.
class List : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        recorder.builtIn.insert("list");
    }
    // A view of one list "l" with the parameters, bound to "choice".
    void BuildList(const std::string& sheet, const std::string& parameters) {
        // The parameters follow a comma, so a caller has to pass at least one.
        Build(sheet, "layout l { view surface(identifier: 'top') { list(identifier: 'l', bind: @choice, " + parameters +
                         "); } }");
    }
    UI_ListBox& ListBox() { return Get<UI_ListBox>(L"l"); }
    // The list's width and height as the last layout left them.
    std::vector<float> Size() {
        const std::vector<float> r = Rect(L"l");
        return {r[2], r[3]};
    }
    // The swap empties the member, so each call returns just the values that arrived since the
    // call before.
    std::vector<any_regular_t> Writes() {
        std::vector<any_regular_t> taken;
        taken.swap(writes);
        return taken;
    }
    // The model must exist, so this comes after BuildList. Clearing at the end drops whatever
    // arrived while subscribing, which leaves later changes for Writes.
    void WatchChoice() {
        brantel::assemblage_cleanup_connection(
            keep, model->monitor_value(name_t("choice"), [this](const any_regular_t& v) { writes.push_back(v); }));
        writes.clear();
    }
    std::vector<any_regular_t> writes;
    // Declared after writes and so destroyed before it, while the vector that the callback fills
    // still exists.
    brantel::assemblage_t keep;
};

// In the font model a character is 7 wide and a text row 14 high.
struct size_case {
    const char* title;
    std::string parameters;
    int width;
    int height;
};

TEST_F(List, ThePreferredSizeComesFromTheTextsCharactersAndLinesUnlessGiven) {
    const std::string two = "items: [{name: 'ab', value: 1}, {name: 'abcdef', value: 2}]";
    const std::string six = "items: [{name: 'a', value: 1}, {name: 'b', value: 2}, {name: 'c', value: 3}, "
                            "{name: 'd', value: 4}, {name: 'e', value: 5}, {name: 'f', value: 6}]";
    // Two rows of 14 give 28, and 'abcdef' is 6 * 7 = 42 wide, plus 8. Ten characters of 7 give 70
    // + 8 = 78, and three lines take 42 of the 84 that six rows need. A horizontal list adds up
    // its text widths, 14 + 42 = 56, and is as high as the widest text plus 8. A given width
    // overrides characters.
    const size_case cases[] = {
        {"the widest text plus 8, every row", two, 42 + 8, 28},
        {"characters of the average width", "characters: 10, items: [{name: 'abcd', value: 1}, {name: 'abcdef', value: 2}]",
         42 / 6 * 10 + 8, 28},
        {"three lines of six", six + ", lines: 3", 7 + 8, 84 / 6 * 3},
        {"a horizontal list swaps across and along", two + ", orientation: 'horizontal'", 14 + 42,
         42 + 8},
        {"width and height given", two + ", width: 120, height: 40, characters: 3", 120, 40},
        {"no items", "", 50, 20},
    };
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.title);
        auto& adapter = Make<UI_VespListBoxAdapter>("{" + c.parameters + "}");
        // The adapter's own fields, the control's frame and the measured extents must agree on the
        // size.
        EXPECT_EQ(std::make_pair(adapter.mWidth, adapter.mHeight), std::make_pair(c.width, c.height));
        const auto frame = adapter.mListBox->UI_GetLocalRectF();
        EXPECT_EQ(std::make_pair(frame.width, frame.height), std::make_pair(float(c.width), float(c.height)));
        brantel::extents_t extents;
        adapter.measure(extents);
        EXPECT_EQ(std::make_pair(extents.horizontal().length_m, extents.vertical().length_m),
                  std::make_pair(c.width, c.height));
    }
}

TEST_F(List, ADisplaySelectsTheRowOfTheValueAndAUserPickWritesItsValueOnce) {
    BuildList("sheet s { interface: choice: @b; }",
              "items: [{name: 'A', value: @a}, {name: 'B', value: @b}, {name: 'C', value: @c}]");
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{1}));
    WatchChoice();
    // This discards the calls logged while the view was built, so the check after the click sees
    // just what the click caused.
    ListBox().TakeCallLog();
    ListBox().ClickItem(2);
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(name_t("c"))));
    EXPECT_TRUE(ListBox().TakeCallLog().empty()) << "the value written comes back and is not shown again";
    // Picking the row that is already selected must not bring another value.
    ListBox().ClickItem(2);
    EXPECT_TRUE(Writes().empty());

    model->set(name_t("choice"), any_regular_t(name_t("a")));
    model->update();
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{0}));
    // No row has this value, so the adapter keeps row 0 and fails an assertion, which is collected
    // and checked below.
    model->set(name_t("choice"), any_regular_t(name_t("nothing")));
    model->update();
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{0})) << "no row has it: the selection stays";
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression,
              "mCurrentValue == inNewValue && \"Invalid Value, not a valid item value in the list\"");
}

TEST_F(List, RebuiltRowsSelectTheCellsValueAgainAndTheFrameTakesTheirSize) {
    BuildList("sheet s { interface: choice: 2; rows: [{name: 'one', value: 1}, {name: 'two', value: 2}]; }",
              "items: @rows");
    ASSERT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{1}));
    EXPECT_THAT(Size(), ElementsAre(21 + 8, 28));

    // The text is evaluated to an array before it goes into the cell; the update then makes the
    // list rebuild its rows.
    auto rows = [&](const std::string& text) {
        model->set(name_t("rows"), evaluate_serialization(brantel::string_t(text)));
        model->update();
    };
    // The new first row moves value 2 from index 1 to index 2, so the selection has to follow the
    // value and not the index. 'zero' is now the widest text, 4 * 7 = 28.
    rows("[{name: 'zero', value: 0}, {name: 'one', value: 1}, {name: 'two', value: 2}]");
    EXPECT_EQ(ListBox().GetItemCount(), 3u);
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{2}));
    EXPECT_THAT(Size(), ElementsAre(28 + 8, 42)) << "the frame, and the layout after it";

    // No row has value 2 now, so nothing is selected, but the cell is not changed. That is why the
    // next rebuild can select 'two' again, this time at index 0.
    rows("[{name: 'one', value: 1}]");
    EXPECT_TRUE(ListBox().GetSelectedItems().empty());
    rows("[{name: 'two', value: 2}, {name: 'one', value: 1}]");
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{0})) << "the cell still holds 2";
    WatchChoice();
    // Row 1 is 'one' after the last rebuild, so the value written must come from the new rows.
    ListBox().ClickItem(1);
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(1.0)));
}

TEST_F(List, EntriesWithoutValueOrOfAnotherTypeAreReportedAndABadEntryStopsTheBuild) {
    // The second entry has no value and the third has text where the cell holds a number. Each
    // fails one assertion, in the order of the entries, and the list ends up with two rows.
    BuildList("sheet s { interface: choice: 1; }",
              "items: [{name: 'one', value: 1}, {name: 'none'}, {name: 'text', value: 'x'}]");
    EXPECT_EQ(ListBox().GetItemCount(), 2u);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 2u);
    EXPECT_EQ(assertions[0].expression, "false && \"Every item must have a value\"");
    EXPECT_EQ(assertions[1].function, "qelmorrinvesp::UI_VespListBoxAdapter::SetItemList");

    // A missing name, an entry that is a plain number and a name that is not a string each end the
    // build with an exception instead of an assertion.
    for (const char* items : {"items: [{value: 1}]", "items: [1]", "items: [{name: @n, value: 1}]"}) {
        SCOPED_TRACE(items);
        EXPECT_THAT(BuildError("sheet s { interface: choice: 1; }",
                               std::string("layout l { view surface(identifier: 'top') { list(identifier: 'l', ") +
                                   items + "); } }"),
                    ::testing::HasSubstr("bad_cast"));
    }
}

TEST_F(List, WithoutItemsTheListWritesNothingAndTheCellsEnabledStateGreysIt) {
    BuildList("sheet s { interface: on: true; choice: 1; output: x <== on ? choice : 0; }", "alt: 'Pick one'");
    EXPECT_FALSE(ListBox().HasItemSelectedCallback());
    EXPECT_EQ(standin::testing::TakeAssertions().size(), 1u) << "the value 1 has no row";
    EXPECT_EQ(ListBox().UI_GetToolTip(), L"Pick one");
    EXPECT_EQ(ListBox().UI_GetToolTipWidth(), 400);
    // With on false, x no longer takes its value from choice, so that cell becomes disabled and
    // the list bound to it greys out.
    model->set(name_t("on"), any_regular_t(false));
    model->update();
    EXPECT_FALSE(ListBox().UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
