/*
 * Checks how a layout theme finds its margins and spacings, first against tables of expected
 * defaults, then after rows are added, reset or assigned. An entry lookup prefers the row of the
 * exact theme and element and falls back to that theme's row with an empty element; a spacing
 * lookup falls back to the row of the empty theme. When neither row exists, the lookup raises a
 * runtime_error with a fixed message. Constructing with true gives the default rows, with false
 * none. Each test builds its own themes, so they can run in any order.
 */
#include <qelmorrinvesp/UI_LayoutTheme.h>

#include <gtest/gtest.h>

#include "messages.hpp"

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using brantel::name_t;
using qelmorrinvesp::SpacingOverride;
using qelmorrinvesp::ThemeEntry;
using qelmorrinvesp::UI_LayoutTheme;

// The numbers are filled by position as top, left, bottom, right, spacing, which is easy to get
// wrong: the dialog / dialog row 15, 10, 20, 10, 10 means 15 above and 20 below.
struct EntryCase {
    const char* theme;
    const char* element;
    int top, left, bottom, right, spacing;
};

// Element kinds without a row of their own take the theme's default row.
const EntryCase kDefaultEntries[] = {
    {"dialog", "button", 10, 10, 10, 10, 10},
    {"dialog", "group", 10, 10, 10, 10, 10},
    {"dialog", "dialog", 15, 10, 20, 10, 10},
    {"dialog", "", 10, 10, 10, 10, 10},
    {"panel", "group", 5, 5, 5, 5, 5},
    {"touch_panel", "slider", 5, 5, 5, 5, 5},
    {"touch_tooloptions", "", 5, 5, 5, 5, 5},
    {"touch_appbar", "button", 5, 5, 5, 5, 5},
    {"appbar", "button", 0, 0, 0, 0, 0},
    {"controlbar", "dialog", 5, 5, 5, 5, 5},
    {"toolbar", "group", 0, 0, 0, 0, 0},
    {"dialog_large", "button", 15, 15, 15, 15, 10},
    {"dialog_large", "radiogroup", 10, 10, 15, 10, 10},
    {"dialog_large", "dialog", 22, 15, 30, 15, 15},
    {"dialog_large", "subview", 22, 15, 30, 15, 15},
    {"dialog", "subview", 10, 10, 10, 10, 10},
    {"dialog", "radiogroup", 10, 10, 10, 10, 10},
    {"dialog_large", "group", 10, 10, 15, 10, 10},
};

// Label spacing has no column in the table because the same 3 is expected of every listed row.
TEST(LayoutTheme, DefaultEntries) {
    const UI_LayoutTheme theme(true);
    for (const EntryCase& c : kDefaultEntries) {
        SCOPED_TRACE(std::string(c.theme) + " / " + c.element);
        const ThemeEntry& row = theme.GetThemeEntry(name_t(c.theme), name_t(c.element));
        EXPECT_EQ(row.topMargin, c.top);
        EXPECT_EQ(row.leftMargin, c.left);
        EXPECT_EQ(row.bottomMargin, c.bottom);
        EXPECT_EQ(row.rightMargin, c.right);
        EXPECT_EQ(row.spacing, c.spacing);
        EXPECT_EQ(row.labelSpacing, 3u);
    }
}

// One expected spacing for a pair of names; the pair, not the spacing name alone, selects the
// value, as connected_spacing is 1 for panel and 2 for dialog.
struct OverrideCase {
    const char* spacing;
    const char* theme;
    int value;
};

// Themes without a row of their own take the row of the empty theme.
const OverrideCase kDefaultOverrides[] = {
    {"connected_spacing", "panel", 1},        {"connected_spacing", "dialog", 2},
    {"connected_spacing", "dialog_large", 2}, {"label_widget_spacing", "toolbar", 3},
    {"button_group_spacing", "dialog", 10},   {"button_group_spacing", "dialog_large", 15},
    {"related_spacing", "panel", 3},          {"related_spacing", "dialog", 5},
    {"inter_group_spacing", "dialog_large", 15}, {"unrelated_spacing", "panel", 10},
    {"unrelated_spacing", "dialog", 20},      {"unrelated_spacing", "dialog_large", 22},
    {"separated_spacing", "", 15},            {"separated_spacing", "dialog_large", 20},
    {"label_widget_spacing", "", 3},          {"label_widget_spacing", "dialog", 3},
    {"label_widget_spacing", "dialog_large", 3}, {"button_group_spacing", "", 10},
    {"related_spacing", "dialog_large", 5},   {"inter_group_spacing", "", 10},
    {"inter_group_spacing", "dialog", 10},    {"separated_spacing", "dialog", 15},
};

TEST(LayoutTheme, DefaultSpacingOverrides) {
    const UI_LayoutTheme theme(true);
    for (const OverrideCase& c : kDefaultOverrides) {
        SCOPED_TRACE(std::string(c.spacing) + " / " + c.theme);
        EXPECT_EQ(theme.GetSpacingOverride(name_t(c.spacing), name_t(c.theme)).value, c.value);
    }
}

// Takes the lookup as a callable so that it throws inside message_of, and compares the whole text
// rather than a part of it.
void ExpectMessage(const std::function<void()>& lookup, const std::string& message) {
    EXPECT_EQ(test::message_of<std::runtime_error>(lookup), message);
}

// The fallback stays within one theme: an unknown theme fails for a named element and for the
// empty one alike. A known theme does not help an unknown spacing name either.
TEST(LayoutTheme, UnknownRowsRaiseTheirMessages) {
    const UI_LayoutTheme theme(true);
    ExpectMessage([&] { theme.GetThemeEntry(name_t("palette"), name_t("button")); },
                  "Undefined Theme Entry");
    ExpectMessage([&] { theme.GetThemeEntry(name_t("palette"), name_t("")); },
                  "Undefined Theme Entry");
    ExpectMessage([&] { theme.GetSpacingOverride(name_t("wide_spacing"), name_t("dialog")); },
                  "Undefined Theme Override");

    // Without rows, even the keys that serve as fallbacks elsewhere, the empty element and the
    // empty theme, find nothing.
    const UI_LayoutTheme empty(false);
    ExpectMessage([&] { empty.GetThemeEntry(name_t("dialog"), name_t("")); },
                  "Undefined Theme Entry");
    ExpectMessage([&] { empty.GetSpacingOverride(name_t("related_spacing"), name_t("")); },
                  "Undefined Theme Override");
}

TEST(LayoutTheme, ThemeWithOnlyElementRowsHasNoFallback) {
    UI_LayoutTheme theme(false);
    // Distinct numbers show which position feeds which field: the second is the left margin here,
    // and the next test reads the first as top margin and the last as label spacing.
    theme.AddThemeEntry({name_t("sidebar"), name_t("group"), 1, 2, 3, 4, 5, 6}, false);
    EXPECT_EQ(theme.GetThemeEntry(name_t("sidebar"), name_t("group")).leftMargin, 2);
    ExpectMessage([&] { theme.GetThemeEntry(name_t("sidebar"), name_t("button")); },
                  "Undefined Theme Entry");
}

TEST(LayoutTheme, ReplacingAddLeavesOneRowAtTheEnd) {
    UI_LayoutTheme theme(true);
    // Passing false replaces the row that has the same theme and element, here the default dialog
    // / group row with its margins of 10.
    theme.AddThemeEntry({name_t("dialog"), name_t("group"), 1, 2, 3, 4, 5, 6}, false);
    const ThemeEntry& row = theme.GetThemeEntry(name_t("dialog"), name_t("group"));
    EXPECT_EQ(row.topMargin, 1);
    EXPECT_EQ(row.labelSpacing, 6u);

    // A later default row of the same theme replaces an earlier one as fallback; an
    // appended duplicate is found after the original.
    theme.AddThemeEntry({name_t("dialog"), name_t(""), 7, 7, 7, 7, 7, 7}, true);
    // The button has no row of its own, so it takes the appended fallback with 7, while the dialog
    // element below keeps its exact row with 15.
    EXPECT_EQ(theme.GetThemeEntry(name_t("dialog"), name_t("button")).topMargin, 7);
    EXPECT_EQ(theme.GetThemeEntry(name_t("dialog"), name_t("dialog")).topMargin, 15);

    theme.AddSpacingOverride({name_t("related_spacing"), name_t("panel"), 4}, false);
    theme.AddSpacingOverride({name_t("related_spacing"), name_t("dialog"), 6}, false);
    // Replacement matches both names: the second add must not remove the panel row just set to 4.
    // The toolbar still reaches the untouched row of the empty theme and gets 3.
    EXPECT_EQ(theme.GetSpacingOverride(name_t("related_spacing"), name_t("panel")).value, 4);
    EXPECT_EQ(theme.GetSpacingOverride(name_t("related_spacing"), name_t("dialog")).value, 6);
    EXPECT_EQ(theme.GetSpacingOverride(name_t("related_spacing"), name_t("toolbar")).value, 3);
}

TEST(LayoutTheme, ReplacingTheOnlyEntryKeepsJustTheNewOne) {
    UI_LayoutTheme theme(false);
    theme.AddThemeEntry({name_t("panel"), name_t(""), 1, 1, 1, 1, 1, 1}, false);
    theme.AddThemeEntry({name_t("panel"), name_t(""), 2, 2, 2, 2, 2, 2}, false);
    // The element x has no row, so the answer 2 comes through the fallback and shows that the
    // first row, with 1, is gone.
    EXPECT_EQ(theme.GetThemeEntry(name_t("panel"), name_t("x")).topMargin, 2);

    UI_LayoutTheme copy(false);
    // Assignment must copy the rows: after the source is reset, the copy still answers 2 while the
    // source raises.
    copy = theme;
    theme.ResetTheme();
    EXPECT_EQ(copy.GetThemeEntry(name_t("panel"), name_t("x")).spacing, 2);
    ExpectMessage([&] { theme.GetThemeEntry(name_t("panel"), name_t("x")); },
                  "Undefined Theme Entry");
}

TEST(LayoutTheme, AssigningTheDefaultsRestoresThem) {
    UI_LayoutTheme theme(true);
    theme.AddThemeEntry({name_t("dialog"), name_t("dialog"), 0, 0, 0, 0, 0, 0}, false);
    theme.ResetTheme();
    theme.AddSpacingOverride({name_t("mine"), name_t(""), 1}, false);

    // Assignment replaces the whole content instead of merging: the top margin of dialog / dialog
    // is 15 again, not 0, and the override named mine has disappeared.
    theme = UI_LayoutTheme(true);
    EXPECT_EQ(theme.GetThemeEntry(name_t("dialog"), name_t("dialog")).topMargin, 15);
    ExpectMessage([&] { theme.GetSpacingOverride(name_t("mine"), name_t("")); },
                  "Undefined Theme Override");
}

} // namespace
