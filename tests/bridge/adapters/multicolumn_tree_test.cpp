// The multicolumn tree in a view: row texts from bound cells, precision, hiding rows, the
// column width and the four keywords.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespMultiColumnTreeAdapter.h>

#include <qelui/controls/UI_MultiColumnTree.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_MultiColumnTree;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds multicolumn trees from view text and compares their row texts while the bound cells
// change. A test writes a cell with Set and reads the outcome through Texts(), which looks at the
// tree identified as 'm', as Tree() does by default. Column widths, levels and drawn strings are
// read from the tree itself. Where a test counts assertions it first takes those already
// collected, so the next take holds only what the following step raised.
class MultiColumnTreeView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert({"multicolumn_tree", "list_box", "list_control", "sft_tree"});
    }
    UI_MultiColumnTree& Tree(const std::wstring& identifier = L"m") {
        auto* tree = Typed<UI_MultiColumnTree>(identifier);
        // A missing control, or one of another class, ends the test with an exception instead of a
        // null dereference.
        if (!tree) throw std::logic_error("no tree");
        return *tree;
    }
    std::vector<std::wstring> Texts() { return Tree().GetRowTexts(); }
};

// Each part that is present is followed by one space, which is why the texts end in a space.
// Numbers get two digits unless a precision is set, so 12.5 with 'px' reads "Size 12.50 px ".
// Booleans read On or Off, and an empty unit adds nothing, not even its space.
TEST_F(MultiColumnTreeView, RowTextsJoinNameValueAndUnit) {
    const struct {
        const char* item;
        const char* cells;
        std::wstring text;
    } cases[] = {
        {"{name: 'Size', value: @v, unit: @u}", "v: 12.5; u: 'px';", L"Size 12.50 px "},
        {"{name: 'Size', value: @v, unit: @u}", "v: true; u: 'px';", L"Size On px "},
        {"{name: 'Size', value: @v, unit: @u}", "v: false; u: 'px';", L"Size Off px "},
        {"{name: 'Size', value: @v, unit: @u}", "v: 'gro\xC3\x9F'; u: '';", L"Size gro\u00df "},
        {"{name: 'Size', unit: @u}", "u: 'px';", L"Size px "},
        {"{name: '$$$/m/Only=Nur'}", "", L"Nur "},
        {"{value: @v}", "v: 3;", L"3.00 "},
        {"{name: 'Size', value: @v, precision: @p}", "v: 1.23456; p: 4;", L"Size 1.23 "}, // the value was shown before the precision came
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        BuildControls(std::string("sheet s { interface: ") + c.cells + " }",
                      std::string("multicolumn_tree(identifier: 'm', items: [") + c.item + "]);");
        EXPECT_THAT(Texts(), ElementsAre(c.text));
        // The next case builds another tree with the same identifier, so this one is released
        // first.
        Release(recorder.roots.back().get());
    }
    // A given true_string takes the place of the default "On".
    BuildControls("sheet s { interface: v: true; }",
                  "multicolumn_tree(identifier: 'm', true_string: 'Yes', items: [{name: 'A', value: @v}]);");
    EXPECT_THAT(Texts(), ElementsAre(L"A Yes "));
}

TEST_F(MultiColumnTreeView, PrecisionIsKeptToEightDigitsAndAppliesFromTheNextValue) {
    BuildControls("sheet s { interface: v: 1.5; p: 2; }",
                  "multicolumn_tree(identifier: 'm', items: [{name: 'A', value: @v, precision: @p}]);");
    // Takes what the build may have raised, so that the count below belongs to the precision
    // alone.
    standin::testing::TakeAssertions();
    // 12 is above the limit of 8. It raises one assertion and is held to 8, but the row keeps its
    // old text until the value changes: 0.25 then shows as 0.25000000.
    Set("p", any_regular_t(12.0));
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "inDigit >=0 && inDigit <= 8");
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::UI_VespMultiColumnTreeAdapter::MonitorPrecision");
    EXPECT_THAT(Texts(), ElementsAre(L"A 1.50 ")) << "not redrawn";
    Set("v", any_regular_t(0.25));
    EXPECT_THAT(Texts(), ElementsAre(L"A 0.25000000 "));
    // Below the range the precision is held to 0, so 2.75 is rounded to "3".
    Set("p", any_regular_t(-1.0));
    EXPECT_EQ(standin::testing::TakeAssertions().size(), 1u);
    Set("v", any_regular_t(2.75));
    EXPECT_THAT(Texts(), ElementsAre(L"A 3 "));
}

TEST_F(MultiColumnTreeView, HiddenRowsLeaveWithTheirDescendantsAndComeBackInOrder) {
    // S starts hidden because hs is true while the tree is built, so it is missing from the first
    // list although it was never taken out by an edit.
    BuildControls("sheet s { interface: hp: false; hc: false; hs: true; }",
                  "multicolumn_tree(identifier: 'm', items: [{name: 'P', hide: @hp, children: [{name: 'C1', hide: "
                  "@hc}, {name: 'C2'}]}, {name: 'S', hide: @hs}, {name: 'T'}]);");
    EXPECT_THAT(Texts(), ElementsAre(L"P ", L"C1 ", L"C2 ", L"T ")) << "hidden while built";
    Set("hs", any_regular_t(false));
    EXPECT_THAT(Texts(), ElementsAre(L"P ", L"C1 ", L"C2 ", L"S ", L"T "));
    Set("hp", any_regular_t(true));
    EXPECT_THAT(Texts(), ElementsAre(L"S ", L"T "));
    // C1 is already out of sight with its parent, so nothing changes on screen yet. The request is
    // still kept: when P comes back it brings C2 but not C1.
    Set("hc", any_regular_t(true)); // hidden under a hidden parent
    Set("hp", any_regular_t(false));
    EXPECT_THAT(Texts(), ElementsAre(L"P ", L"C2 ", L"S ", L"T "));
    Set("hc", any_regular_t(false));
    EXPECT_THAT(Texts(), ElementsAre(L"P ", L"C1 ", L"C2 ", L"S ", L"T "));
    // Row 1 is C1 after its return, and it must again be a child row at level 1, not a row
    // appended at the top level.
    EXPECT_EQ(Tree().GetRows()[1]->GetLevel(), 1);
}

TEST_F(MultiColumnTreeView, TheColumnFollowsTheWidestVisibleRow) {
    BuildControls("sheet s { interface: h: false; v: 'a'; }",
                  "multicolumn_tree(identifier: 'm', items: [{name: 'A much much wider row', hide: @h}, "
                  "{name: 'B', value: @v}]);");
    // The first row sets this width. Hiding it leaves only the short row B, so the column must
    // shrink.
    const int wide = Tree().GetColumnWidth(0);
    Set("h", any_regular_t(true));
    const int narrow = Tree().GetColumnWidth(0);
    EXPECT_LT(narrow, wide);
    // This text is meant to be wider than the hidden first row, so the column has to pass its
    // original width and not merely grow again.
    Set("v", any_regular_t(brantel::string_t("a value longer than any row before it")));
    EXPECT_GT(Tree().GetColumnWidth(0), wide) << "a longer value widens at once";
}

TEST_F(MultiColumnTreeView, TheFourKeywordsMakeATreeAndABoundCellShowsNothing) {
    BuildControls("sheet s { interface: n: 4; }",
                  "column() { multicolumn_tree(identifier: 'm', bind: @n, items: [{name: 'A'}]); list_box(identifier: "
                  "'l'); list_control(identifier: 'c', width: 100, height: 50); sft_tree(identifier: 't'); }");
    EXPECT_TRUE(standin::testing::TakeAssertions().empty());
    // The tree is bound to n but has nothing to show for it, so a new number must neither raise an
    // assertion nor alter the row.
    Set("n", any_regular_t(5.0));
    EXPECT_TRUE(standin::testing::TakeAssertions().empty()) << "no display assertion";
    EXPECT_THAT(Texts(), ElementsAre(L"A "));
    EXPECT_TRUE(Tree().HasDrawCallback());
    EXPECT_THAT(Tree(L"l").GetRowTexts(), IsEmpty());
    EXPECT_FALSE(Tree(L"l").HasDrawCallback()) << "no items, no callbacks";
    // Entries 2 and 3 of the rectangle are width and height. The list box names no size and gets
    // 420 by 640, whereas the list control below takes the width it was given.
    EXPECT_EQ(Rect(L"l")[2], 420);
    EXPECT_EQ(Rect(L"l")[3], 640);
    EXPECT_EQ(Rect(L"c")[2], 100);
    EXPECT_NE(Typed<UI_MultiColumnTree>(L"t"), nullptr);

    // No drawing context is passed; the strings that the draw callback put out are read back from
    // the tree.
    Tree().UI_Draw(nullptr);
    EXPECT_THAT(Tree().GetDrawnStrings(), ElementsAre(L"A "));
}

TEST_F(MultiColumnTreeView, MalformedItemsFailTheBuild) {
    // One wrong shape each: an item that is no dictionary, a name that is a number, a value given
    // as text, a child that is no dictionary, and a hide cell that does not exist.
    for (const char* items : {"[3]", "[{name: 4}]", "[{value: 'v'}]", "[{children: [1]}]", "[{hide: @nowhere}]"}) {
        SCOPED_TRACE(items);
        EXPECT_FALSE(BuildError("sheet s { }", std::string("layout l { view surface() { multicolumn_tree(items: ") +
                                                   items + "); } }",
                                L"other")
                         .empty());
    }
    // The tree accepts a bound number, as with n above, but a bound text ends the build with a bad
    // cast.
    EXPECT_THAT(BuildError("sheet s { interface: t: 'x'; }",
                           "layout l { view surface() { multicolumn_tree(bind: @t); } }", L"third"),
                HasSubstr("bad_cast"));
}

} // namespace
} // namespace bridge_test
