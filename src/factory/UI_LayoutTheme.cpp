/*
 * Holds the margins and spacings of a layout theme as two tables of rows and answers lookups by a
 * pair of names. Both tables go through the same templates: add_row changes them, and find_row
 * prefers a row matching both names, then one whose second name is empty, and throws if neither
 * exists. The built-in rows live in shared constant tables; LoadDefaultTheme copies them into the
 * object, so later changes affect that object alone.
 */
#include <qelmorrinvesp/UI_LayoutTheme.h>

#include <algorithm>
#include <stdexcept>

namespace qelmorrinvesp {
namespace {

using brantel::name_t;
using brantel::static_name_t;

// Marks a row as the default for its first name. It is defined above defaults_built because
// objects at namespace scope in one source file are initialised top down, and building the tables
// copies this name.
const name_t no_name;

// theme, element, top, left, bottom, right, spacing, label spacing
const std::vector<ThemeEntry>& default_theme_entries() {
    static const std::vector<ThemeEntry> rows{
        {static_name_t("dialog"), no_name, 10, 10, 10, 10, 10, 3},
        {static_name_t("dialog"), static_name_t("group"), 10, 10, 10, 10, 10, 3},
        {static_name_t("dialog"), static_name_t("radiogroup"), 10, 10, 10, 10, 10, 3},
        {static_name_t("dialog"), static_name_t("dialog"), 15, 10, 20, 10, 10, 3},
        {static_name_t("panel"), no_name, 5, 5, 5, 5, 5, 3},
        {static_name_t("touch_panel"), no_name, 5, 5, 5, 5, 5, 3},
        {static_name_t("touch_tooloptions"), no_name, 5, 5, 5, 5, 5, 3},
        {static_name_t("touch_appbar"), no_name, 5, 5, 5, 5, 5, 3},
        {static_name_t("appbar"), no_name, 0, 0, 0, 0, 0, 3},
        {static_name_t("controlbar"), no_name, 5, 5, 5, 5, 5, 3},
        {static_name_t("toolbar"), no_name, 0, 0, 0, 0, 0, 3},
        {static_name_t("dialog_large"), no_name, 15, 15, 15, 15, 10, 3},
        {static_name_t("dialog_large"), static_name_t("group"), 10, 10, 15, 10, 10, 3},
        {static_name_t("dialog_large"), static_name_t("radiogroup"), 10, 10, 15, 10, 10, 3},
        {static_name_t("dialog_large"), static_name_t("dialog"), 22, 15, 30, 15, 15, 3},
        {static_name_t("dialog_large"), static_name_t("subview"), 22, 15, 30, 15, 15, 3},
    };
    return rows;
}

// spacing, theme, value: for each spacing the rows of every theme, then "dialog" and
// "dialog_large"
const std::vector<SpacingOverride>& default_spacing_overrides() {
    static const std::vector<SpacingOverride> rows{
        {static_name_t("connected_spacing"), no_name, 1},
        {static_name_t("connected_spacing"), static_name_t("dialog"), 2},
        {static_name_t("connected_spacing"), static_name_t("dialog_large"), 2},
        {static_name_t("label_widget_spacing"), no_name, 3},
        {static_name_t("label_widget_spacing"), static_name_t("dialog"), 3},
        {static_name_t("label_widget_spacing"), static_name_t("dialog_large"), 3},
        {static_name_t("button_group_spacing"), no_name, 10},
        {static_name_t("button_group_spacing"), static_name_t("dialog"), 10},
        {static_name_t("button_group_spacing"), static_name_t("dialog_large"), 15},
        {static_name_t("related_spacing"), no_name, 3},
        {static_name_t("related_spacing"), static_name_t("dialog"), 5},
        {static_name_t("related_spacing"), static_name_t("dialog_large"), 5},
        {static_name_t("inter_group_spacing"), no_name, 10},
        {static_name_t("inter_group_spacing"), static_name_t("dialog"), 10},
        {static_name_t("inter_group_spacing"), static_name_t("dialog_large"), 15},
        {static_name_t("unrelated_spacing"), no_name, 10},
        {static_name_t("unrelated_spacing"), static_name_t("dialog"), 20},
        {static_name_t("unrelated_spacing"), static_name_t("dialog_large"), 22},
        {static_name_t("separated_spacing"), no_name, 15},
        {static_name_t("separated_spacing"), static_name_t("dialog"), 15},
        {static_name_t("separated_spacing"), static_name_t("dialog_large"), 20},
    };
    return rows;
}

// Built when the library is loaded.
[[maybe_unused]] const bool defaults_built =
    (default_theme_entries(), default_spacing_overrides(), true);

// Both tables are keyed by a pair of names, the second of which may be empty to make a
// row the default of the first.
template <typename Row>
struct table_key {
    name_t Row::*first;
    name_t Row::*second;
};
// A ThemeEntry is found by theme and then element, a SpacingOverride by spacing and then theme, so
// an empty theme name in a spacing row covers the themes without a row of their own.
constexpr table_key<ThemeEntry> theme_key{&ThemeEntry::themeName, &ThemeEntry::elementName};
constexpr table_key<SpacingOverride> spacing_key{&SpacingOverride::spacingName,
                                                 &SpacingOverride::themeName};

// With the default rows, ("dialog", "dialog") gives the row with top 15, while ("dialog",
// "button") matches no second name and gives the "dialog" default with top 10. The reference
// points into rows and must not be used once the vector has been changed or destroyed.
template <typename Row>
const Row& find_row(const std::vector<Row>& rows, table_key<Row> key, const name_t& first,
                    const name_t& second, const char* failure) {
    const Row* fallback = nullptr;
    for (const Row& row : rows) {
        if (!(row.*key.first == first)) continue;
        // The search goes on after a default row because an exact match may still follow. Among
        // duplicates the last default row wins, but the first exact one.
        if (row.*key.second == no_name) fallback = &row;
        else if (row.*key.second == second) return row;
    }
    if (!fallback) throw std::runtime_error(failure);
    return *fallback;
}

// Without append, rows with the same pair of names are removed first, so the new row is the only
// one for its pair; rows that share just the first name stay. Replacing the "dialog" default
// leaves ("dialog", "group") in force.
template <typename Row>
void add_row(std::vector<Row>& rows, table_key<Row> key, const Row& row, bool append) {
    if (!append) {
        std::erase_if(rows, [&](const Row& r) {
            return r.*key.first == row.*key.first && r.*key.second == row.*key.second;
        });
    }
    rows.push_back(row);
}

} // namespace

// Without the defaults both tables start empty, and the getters throw until rows are added.
UI_LayoutTheme::UI_LayoutTheme(bool loadDefaults) {
    if (loadDefaults) LoadDefaultTheme();
}

UI_LayoutTheme& UI_LayoutTheme::operator=(const UI_LayoutTheme& other) {
    mThemeEntries = other.mThemeEntries;
    mSpacingOverrides = other.mSpacingOverrides;
    return *this;
}

void UI_LayoutTheme::AddThemeEntry(const ThemeEntry& entry, bool append) {
    add_row(mThemeEntries, theme_key, entry, append);
}

void UI_LayoutTheme::AddSpacingOverride(const SpacingOverride& row, bool append) {
    add_row(mSpacingOverrides, spacing_key, row, append);
}

const ThemeEntry& UI_LayoutTheme::GetThemeEntry(const name_t& theme, const name_t& element) const {
    return find_row(mThemeEntries, theme_key, theme, element, "Undefined Theme Entry");
}

const SpacingOverride& UI_LayoutTheme::GetSpacingOverride(const name_t& spacing,
                                                          const name_t& theme) const {
    return find_row(mSpacingOverrides, spacing_key, spacing, theme, "Undefined Theme Override");
}

// Replaces both tables, so rows added earlier are lost; load the defaults before adding custom
// rows.
void UI_LayoutTheme::LoadDefaultTheme() {
    mThemeEntries = default_theme_entries();
    mSpacingOverrides = default_spacing_overrides();
}

void UI_LayoutTheme::ResetTheme() {
    mThemeEntries.clear();
    mSpacingOverrides.clear();
}

} // namespace qelmorrinvesp
