#pragma once
// Control sizes of the headless toolkit (recommended and default sizes), in one place so
// that tests derive their expectations from them.
namespace qelui::standin_metrics {

inline constexpr float kLabelMinimumWidth = 10;
inline constexpr float kLabelHeight = 14;
inline constexpr float kButtonHeight = 20;        // size variation small
inline constexpr float kButtonHeightMedium = 24;  // size variation medium
inline constexpr float kButtonPadding = 16;       // added to a button's text width
inline constexpr float kPictureTextSpacing = 4;   // between a picture-text button's image and text
inline constexpr float kPictureButtonInset = 2;   // around the image of a picture button, each side
inline constexpr float kCheckSizeSmall = 13;      // the box of a check box
inline constexpr float kCheckSizeMedium = 16;
inline constexpr float kSwitchWidthSmall = 26;    // the track of an on/off switch
inline constexpr float kSwitchWidthMedium = 32;
inline constexpr float kCheckTextGap = 4;         // between the box and the text
inline constexpr float kImageCheckboxInset = 3;   // around the image of a check box drawn like a button
inline constexpr float kAnglePickerSide = 36;    // a fresh angle dial
inline constexpr int kAngleEditBoxWidth = 40;     // the edit box beside a dial, with its gap
inline constexpr float kScreenWidth = 1920;       // the monitor dialogs are positioned on
inline constexpr float kScreenHeight = 1080;
inline constexpr float kTextEditWidth = 21;  // a text edit without a skin
inline constexpr float kTextEditHeight = 21;
inline constexpr float kPopupHeight = 20;
inline constexpr float kPopupArrowWidth = 20;  // added to the widest item
inline constexpr float kPopupIconColumnWidth = 20;  // the menu's icon column, while an entry has an icon
inline constexpr float kTabPadding = 16;  // added to the name of a tab in a tab well
inline constexpr float kSearchBoxHeight = 20;
inline constexpr float kDividerThickness = 2;
inline constexpr float kRadioMarkSmall = 14;      // the round mark of a radio button
inline constexpr float kRadioMarkMedium = 16;
inline constexpr float kRadioTextGap = 4;         // between the mark and the text
inline constexpr int kLockImageWidth = 10;        // the lock button's own images
inline constexpr int kLockImageHeight = 14;
inline constexpr int kLinkImageWidth = 9;         // the link button's own images
inline constexpr int kLinkImageHeight = 17;
inline constexpr int kTriangleImageSide = 11;     // the disclosure triangle's own images
inline constexpr float kHotTextURLPadding = 4;  // around the text of a hot-text URL, each direction
inline constexpr float kSliderThickness = 16;       // a slider whose thumb points to one side
inline constexpr float kSliderThicknessPlain = 12;  // a slider whose thumb points nowhere
inline constexpr float kSliderThicknessSmall = 10;  // either, in the small form
inline constexpr float kSliderTickLength = 5;       // added across the track while ticks are shown
inline constexpr float kComboEditBoxWidth = 40;     // a combo slider's edit box without a sample text
inline constexpr float kComboEditBoxGap = 4;        // between a combo slider's track and its edit box
inline constexpr float kNumberStepperWidth = 13;       // the parts beside a unit number field
inline constexpr float kNumberSliderButtonWidth = 17;
inline constexpr float kNumberListButtonWidth = 15;

}  // namespace qelui::standin_metrics
