// The layout attributes the container keywords start from, and what the layout theme adds.

#include "view_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_LayoutTheme.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <any>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::layout_attributes_t;
using brantel::name_t;

class FactoryAttributes : public ViewFixture {
protected:
    // The view has to be built before its holder can be fetched. The theme rows are then given to
    // the manager, but no theme is selected for the view, so each test starts unthemed.
    void SetUp() override {
        ViewFixture::SetUp();
        Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
        holder = Manager().GetViewHolder(L"view");
        UI_LayoutTheme theme(false);
        // The second name is empty, so this row serves keywords without a row of their own, such
        // as dialog. The four margins are top, left, bottom, right, followed by the spacing; they
        // all differ so that a swapped side shows.
        theme.AddThemeEntry({name_t("t"), name_t(), 3, 4, 5, 6, 7, 8}, false);
        theme.AddThemeEntry({name_t("t"), name_t("surface"), 11, 11, 11, 11, 12, 0}, false);
        // An override is picked by the name given as an element's spacing, here 33 for "wide".
        theme.AddSpacingOverride({name_t("wide"), name_t(), 33}, false);
        Manager().SetLayoutTheme(theme);
    }
    // Belongs to the view made in SetUp; the tests that build another view do not use it.
    UI_VespViewHolder* holder = nullptr;
};

using Maker = layout_attributes_t (*)(UI_VespNodeAdapterBase&);

struct maker_case {
    const char* keyword;
    Maker maker;
    std::int32_t placement;
    std::int32_t margin;   // on all four sides
    std::int32_t spacing;  // between children
    bool fill;             // both alignments fill
    // Expected in the vertical suppress_m; the horizontal one is expected to be false for every
    // keyword.
    bool verticalGuideMask;
    // Expected in create_m. It also decides whether a theme applies: the row keyword, with false
    // here, ignores the theme unless a setting says otherwise.
    bool create;
};

constexpr std::int32_t leaf = brantel::place_leaf, row = brantel::place_row, column = brantel::place_column,
                       overlay = brantel::place_overlay;

// Rows are filled by position. The dialog row, for example, expects margins {10, 10} on both axes
// and a spacing of {0, 20}.
const maker_case maker_cases[] = {
    {"buttongroup", MakeButtonGroupLayoutAttributes, row, 0, 10, false, false, true},
    {"button_view", MakeButtonViewLayoutAttributes, row, 2, 10, false, false, true},
    {"column", MakeColumnLayoutAttributes, column, 0, 10, false, true, false},
    {"dialog", MakeDialogLayoutAttributes, row, 10, 20, false, false, true},
    {"group", MakeGroupLayoutAttributes, column, 10, 10, false, false, true},
    {"guide_consumer", MakeGuideConsumerLayoutAttributes, leaf, 0, 10, false, false, false},
    {"overlay", MakeOverlayLayoutAttributes, overlay, 0, 10, false, false, false},
    {"panel_container", MakePanelContainerLayoutAttributes, overlay, 10, 0, false, false, true},
    {"panel_view", MakePanelViewLayoutAttributes, column, 0, 10, true, false, true},
    {"radiogroup", MakeRadioGroupLayoutAttributes, column, 0, 10, false, false, true},
    {"row", MakeRowLayoutAttributes, row, 0, 10, false, false, false},
    {"subview", MakeSubViewLayoutAttributes, column, 5, 10, false, false, true},
    {"tab_group", MakeTabGroupLayoutAttributes, overlay, 10, 0, false, false, true},
    {"panel", MakePanelLayoutAttributes, column, 2, 10, true, false, true},
};

brantel::pair_int32_t both(std::int32_t m) { return {m, m}; }

TEST_F(FactoryAttributes, EachContainerKeywordStartsFromItsOwnAttributesWithoutATheme) {
    // One adapter without parameters serves all the makers, so the differences between the results
    // come from the makers alone.
    UI_VespRowAdapter adapter({}, Token());
    std::int32_t fill = 0;
    // Fatal on failure, because fill would otherwise stay 0 and the alignments below would be
    // compared with a meaningless number.
    ASSERT_TRUE(brantel::find_alignment(name_t("align_fill"), fill));
    for (const maker_case& c : maker_cases) {
        SCOPED_TRACE(c.keyword);
        const layout_attributes_t a = c.maker(adapter);
        EXPECT_EQ(a.placement_m, c.placement);
        EXPECT_EQ(a.horizontal_m.margin_m, both(c.margin));
        EXPECT_EQ(a.vertical_m.margin_m, both(c.margin));
        // The first entry is 0 and the gap between children comes second, which is why the other
        // tests read spacing_m[1].
        EXPECT_EQ(a.spacing_m, (std::vector<std::int32_t>{0, c.spacing}));
        const std::int32_t alignment = c.fill ? fill : brantel::align_default;
        EXPECT_EQ(a.horizontal_m.alignment_m, alignment);
        EXPECT_EQ(a.vertical_m.alignment_m, alignment);
        EXPECT_EQ(a.vertical_m.suppress_m, c.verticalGuideMask);
        EXPECT_FALSE(a.horizontal_m.suppress_m);
        EXPECT_EQ(a.create_m, c.create);
    }
}

TEST_F(FactoryAttributes, AThemeReplacesFixedMarginsAndSpacingButGroupsOfButtonsKeepNoMargins) {
    holder->SetLayoutTheme(name_t("t"));
    UI_VespRowAdapter adapter({}, Token());
    const layout_attributes_t dialog = MakeDialogLayoutAttributes(adapter);
    // The maker's own 10 on every side gives way to left 4 and right 6 here, top 3 and bottom 5
    // below, and its spacing of 20 to 7.
    EXPECT_EQ(dialog.horizontal_m.margin_m, (brantel::pair_int32_t{4, 6}));
    EXPECT_EQ(dialog.vertical_m.margin_m, (brantel::pair_int32_t{3, 5}));
    EXPECT_EQ(dialog.spacing_m[1], 7);
    // These two create controls, so they take the theme's spacing of 7 in place of 10, yet their
    // margins stay 0.
    for (Maker maker : {MakeButtonGroupLayoutAttributes, MakeRadioGroupLayoutAttributes}) {
        const layout_attributes_t group = maker(adapter);
        EXPECT_EQ(group.horizontal_m.margin_m, both(0));
        EXPECT_EQ(group.vertical_m.margin_m, both(0));
        EXPECT_EQ(group.spacing_m[1], 7);
    }
    // A container that creates no control takes nothing from the theme...
    EXPECT_EQ(MakeRowLayoutAttributes(adapter).spacing_m[1], 10);
    // ...unless the host's setting says so, and then only the spacing.
    standin::testing::Settings::Set(kApplyMarginAndSpacingToNonCreatingControls, std::any(true));
    // The same adapter now gives another result, so the setting is read when the maker is called
    // and not when the adapter is made.
    const layout_attributes_t row = MakeRowLayoutAttributes(adapter);
    EXPECT_EQ(row.spacing_m[1], 7);
    EXPECT_EQ(row.horizontal_m.margin_m, both(0));
    standin::testing::Settings::Set(kApplyMarginAndSpacingToNonCreatingControls, std::any(1));
    // The setting now holds an int. std::any_cast demands the exact type, so 1 is not accepted as
    // true and the maker throws.
    EXPECT_THROW(MakeRowLayoutAttributes(adapter), std::bad_any_cast);
}

TEST_F(FactoryAttributes, ANamedSpacingSelectsItsOverrideAndMissingThemeRowsFail) {
    brantel::dictionary_t parameters;
    parameters[name_t("spacing")] = brantel::any_regular_t(name_t("wide"));
    UI_VespRowAdapter wide(parameters, Token());
    EXPECT_EQ(MakeDialogLayoutAttributes(wide).spacing_m[1], 33);  // also without a theme
    holder->SetLayoutTheme(name_t("t"));
    // The named override wins over the spacing of 7 in the selected theme's row.
    EXPECT_EQ(MakeDialogLayoutAttributes(wide).spacing_m[1], 33);

    parameters[name_t("spacing")] = brantel::any_regular_t(name_t("narrow"));
    UI_VespRowAdapter narrow(parameters, Token());
    // A name without an override is an error; it does not fall back to the theme's 7 or the
    // maker's 20.
    EXPECT_EQ(test::message_of<std::runtime_error>([&] { MakeDialogLayoutAttributes(narrow); }),
              "Undefined Theme Override");
    holder->SetLayoutTheme(name_t("unknown"));
    UI_VespRowAdapter plain({}, Token());
    // Selecting an unknown theme raises nothing by itself; the maker throws when it looks for the
    // row. This adapter names no spacing, so the failure cannot come from an override.
    EXPECT_THROW(MakeDialogLayoutAttributes(plain), std::runtime_error);
}

TEST_F(FactoryAttributes, HostAdaptersAreThemedUnderTheirOwnKeyword) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top', layout_theme: @t) {"
                        " leaf(identifier: 'x', width: 10, height: 10, leaf: true); } }");
    // The theme's row for "surface": margins 11.
    EXPECT_EQ(Rect(L"x"), (std::vector<float>{11, 11, 10, 10}));
    // Each side is 11 + 10 + 11 = 32. With the theme's general row it would have been 4 + 10 + 6 =
    // 20 wide and 3 + 10 + 5 = 18 high.
    EXPECT_EQ(Rect(L"top"), (std::vector<float>{0, 0, 32, 32}));
}

TEST_F(FactoryAttributes, LayoutParametersOverrideTheMakerAndReverseAddsAtTheFarEnd) {
    // Zero margins on the surface make the rectangles below start at 0, and spacing: 0 replaces
    // the row maker's 10.
    Build("sheet s {}", R"(layout l { view surface(identifier: 'top', margin: [0, 0, 0, 0]) {
        row(reverse: true, spacing: 0) {
            leaf(identifier: 'a', width: 10, height: 5, leaf: true);
            leaf(identifier: 'b', width: 20, height: 5, leaf: true); } } })");
    // The second leaf comes first, at 0, and its width of 20 puts the first leaf at 20. With the
    // maker's spacing that would be 30; without reverse, a would stand at 0 and b at 10.
    EXPECT_EQ(Rect(L"b"), (std::vector<float>{0, 0, 20, 5}));
    EXPECT_EQ(Rect(L"a"), (std::vector<float>{20, 0, 10, 5}));
}

} // namespace
} // namespace bridge_test
