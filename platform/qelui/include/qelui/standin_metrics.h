#pragma once
// Control sizes of the headless toolkit (recommended and default sizes), in one place so
// that tests derive their expectations from them.
namespace qelui::standin_metrics {

inline constexpr float kLabelMinimumWidth = 10;
inline constexpr float kLabelHeight = 14;
inline constexpr float kButtonHeight = 20;
inline constexpr float kButtonPadding = 16;  // added to a text button's text width
inline constexpr float kButtonMinimumWidth = 60;
inline constexpr float kTextEditWidth = 21;  // a text edit without a skin
inline constexpr float kTextEditHeight = 21;
inline constexpr float kPopupHeight = 20;
inline constexpr float kPopupArrowWidth = 20;  // added to the widest item
inline constexpr float kSearchBoxHeight = 20;
inline constexpr float kDividerThickness = 2;

}  // namespace qelui::standin_metrics
