#ifndef QELMORRINVESP_UI_LAYOUTTHEME_H
#define QELMORRINVESP_UI_LAYOUTTHEME_H

#include <qelmorrinvesp/Export.h>

#include <brantel/name.hpp>

#include <cstdint>
#include <vector>

namespace qelmorrinvesp {

/// Margins and spacing of one element kind on one kind of surface. The empty element
/// name makes the row the theme's default for every element kind.
struct ThemeEntry {
    brantel::name_t themeName;
    brantel::name_t elementName;
    std::int32_t topMargin;
    std::int32_t leftMargin;
    std::int32_t bottomMargin;
    std::int32_t rightMargin;
    std::int32_t spacing;
    std::uint32_t labelSpacing;
};

/// A named spacing for one theme. The empty theme name makes the row the default for
/// every theme.
struct SpacingOverride {
    brantel::name_t spacingName;
    brantel::name_t themeName;
    std::int32_t value;
};

/// The theme tables that adapters read their margins and spacing from. Both tables keep
/// insertion order and are searched first to last.
class QELMORRINVESP_API UI_LayoutTheme {
public:
    explicit UI_LayoutTheme(bool loadDefaults);
    UI_LayoutTheme(const UI_LayoutTheme&) = default;
    UI_LayoutTheme& operator=(const UI_LayoutTheme& other);

    /// Unless `append`, rows with the same theme and element names are removed first;
    /// the entry then goes to the end.
    void AddThemeEntry(const ThemeEntry& entry, bool append);
    /// The same for spacing overrides, keyed by spacing and theme names.
    void AddSpacingOverride(const SpacingOverride& row, bool append);

    /// The row of that theme and element, else the theme's default row; throws
    /// std::runtime_error "Undefined Theme Entry" when the theme has neither.
    const ThemeEntry& GetThemeEntry(const brantel::name_t& theme, const brantel::name_t& element) const;
    /// The row of that spacing and theme, else the spacing's default row; throws
    /// std::runtime_error "Undefined Theme Override" when the spacing has neither.
    const SpacingOverride& GetSpacingOverride(const brantel::name_t& spacing,
                                              const brantel::name_t& theme) const;

    void ResetTheme();

private:
    void LoadDefaultTheme();

    std::vector<ThemeEntry> mThemeEntries;
    std::vector<SpacingOverride> mSpacingOverrides;
};

} // namespace qelmorrinvesp

#endif
