// The built-in keyframe theme: for each colour id of the toolkit, a row that clears its key
// values followed by the rows that set them (key: the brightness position; values: hue,
// saturation, brightness, alpha; the key value's flag). A later group for an id replaces an
// earlier one, since it starts by clearing.
#include <HastelVespCanvas/HastelWidgetSet.h>

#include <iterator>

namespace qelmorrinvesp {

namespace {

// clang-format off
constexpr KeyframeThemeEntry kKeyframeTheme[] = {
    // Colour 0: a neutral grey ramp with a step in the middle of the range.
    {0, 0, 0.0f, 0, 0, 0, 0, false},
    {0, 1, 0.0f, 0, 0, 0.18f, 1, false},
    {0, 1, 0.5f, 0, 0, 0.35f, 1, true},
    {0, 1, 0.501f, 0, 0, 0.6f, 1, false},
    {0, 1, 1.0f, 0, 0, 1.0f, 1, false},
    // Colour 55, first group (replaced by the second).
    {55, 0, 0.0f, 0, 0, 0, 0, false},
    {55, 1, 0.0f, 0, 0, 0.25f, 1, false},
    {55, 1, 1.0f, 0, 0, 0.85f, 1, false},
    // Colour 55, second group: the one that stays.
    {55, 0, 0.0f, 0, 0, 0, 0, false},
    {55, 1, 0.0f, 0, 0, 0.3f, 1, false},
    {55, 1, 0.5f, 0, 0, 0.4f, 1, true},
    {55, 1, 0.501f, 0, 0, 0.7f, 0.3f, true},
    {55, 1, 1.0f, 0, 0, 0.9f, 1, false},
    // Colour 220: an accent that turns from amber to blue across the middle.
    {220, 0, 0.0f, 0, 0, 0, 0, false},
    {220, 1, 0.0f, 44, 1, 0.75f, 1, false},
    {220, 1, 0.5f, 44, 1, 0.8f, 1, true},
    {220, 1, 0.501f, 213, 1, 0.5f, 1, false},
    {220, 1, 1.0f, 204, 1, 1.0f, 1, false},
    // Colour 339: white at every brightness.
    {339, 0, 0.0f, 0, 0, 0, 0, false},
    {339, 1, 0.0f, 0, 0, 1.0f, 1, false},
    // The content background (1000): dark to light.
    {1000, 0, 0.0f, 0, 0, 0, 0, false},
    {1000, 1, 0.0f, 0, 0, 0.16f, 1, false},
    {1000, 1, 0.5f, 0, 0, 0.33f, 1, true},
    {1000, 1, 0.501f, 0, 0, 0.72f, 1, false},
    {1000, 1, 1.0f, 0, 0, 0.94f, 1, false},
    // The default text (1001) and the disabled text (1002): light on dark, dark on light.
    {1001, 0, 0.0f, 0, 0, 0, 0, false},
    {1001, 1, 0.0f, 0, 0, 0.9f, 1, false},
    {1001, 1, 0.5f, 0, 0, 0.85f, 1, true},
    {1001, 1, 0.501f, 0, 0, 0.1f, 1, false},
    {1001, 1, 1.0f, 0, 0, 0.0f, 1, false},
    {1002, 0, 0.0f, 0, 0, 0, 0, false},
    {1002, 1, 0.0f, 0, 0, 0.55f, 1, false},
    {1002, 1, 0.5f, 0, 0, 0.5f, 1, true},
    {1002, 1, 0.501f, 0, 0, 0.45f, 1, false},
    {1002, 1, 1.0f, 0, 0, 0.4f, 1, false},
};
// clang-format on

} // namespace

KeyframeThemeTable GetKeyframeThemeTable() { return {kKeyframeTheme, std::size(kKeyframeTheme)}; }

} // namespace qelmorrinvesp
