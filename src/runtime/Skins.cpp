/*
 * Supplies the skins of four controls: one shared instance of each skin class, and the colours
 * that each skin picks from the theme passed in. The skins keep no colours of their own; a method
 * maps its part, and for some parts the control's state, to a theme colour number and asks the
 * theme at each call. SkinSingleton hands out the instances, and GetSkinName gives the name under
 * which ModuleInfo registers a skin for its control.
 */
#include <qelmorrinvesp/Skins.h>

#include <qelmorrinvesp/DebugAssert.h>

#include <memory>
#include <new>

namespace qelmorrinvesp::skins::core {

template <class T>
T* SkinSingleton<T>::Get() {
    // The static is set up on the first call, and the language guarantees that concurrent first
    // calls make just one instance. A failed allocation is stored as null and not tried again, so
    // callers must check the result, as AddSkin does. The static keeps ownership, so the pointer
    // returned must not be deleted.
    static const std::unique_ptr<T> instance = []() -> std::unique_ptr<T> {
        try {
            return std::make_unique<T>();
        } catch (const std::bad_alloc&) {
            detail::ReportAssertion("qelmorrinvesp::skins::core::SkinSingleton::Get", __FILE__, __LINE__,
                                    "instance", "the skin could not be made");
            return nullptr;
        }
    }();
    return instance.get();
}

// The body of Get is defined in this source file, so other files can link only to the instances
// listed here. A new skin class needs its own line.
template class SkinSingleton<v4::V4AngleAltitudePickerSkin>;
template class SkinSingleton<v4::V4ClickViewSkin>;
template class SkinSingleton<v4::V4ModeSwitcherSkin>;
template class SkinSingleton<v4::V4ReferencePointSkin>;

} // namespace qelmorrinvesp::skins::core

namespace qelmorrinvesp::skins::v4 {
namespace {

using qelui::ui::Theme;

// Theme colours of the skins.
constexpr int kRimColor = 4000005;        // angle rim, mode-switcher gripper
// Some colour numbers serve several parts, so changing one of them recolours every part named
// beside it.
constexpr int kHighlightColor = 4000007;  // click-view highlight, mode-switcher drop indicator
constexpr int kDisabledFrameColor = 4000012;
constexpr int kSelectionColor = 4000013;
constexpr int kFrameColor = 4000020;      // angle top and bottom, reference-point square and outline
constexpr int kDisabledGripperColor = 4000022;

// This is a bit mask, not a whole state value: state 5 has the bit set and counts as disabled,
// state 3 does not.
constexpr unsigned kStateDisabled = 4;

glyphon::ColorRGBA ByState(const Theme& theme, unsigned state, int normal, int disabled) {
    return theme.GetColor((state & kStateDisabled) ? disabled : normal);
}

} // namespace

std::string V4AngleAltitudePickerSkin::GetSkinName() const { return "qelmorrinvesp::V4AngleAltitudePickerSkin"; }
glyphon::ColorRGBA V4AngleAltitudePickerSkin::GetRimColor(const Theme& theme) const {
    return theme.GetColor(kRimColor);
}
glyphon::ColorRGBA V4AngleAltitudePickerSkin::GetTopColor(const Theme& theme) const {
    return theme.GetColor(kFrameColor);
}
glyphon::ColorRGBA V4AngleAltitudePickerSkin::GetBottomColor(const Theme& theme) const {
    return theme.GetColor(kFrameColor);
}

std::string V4ClickViewSkin::GetSkinName() const { return "qelmorrinvesp::V4ClickViewSkin"; }
glyphon::ColorRGBA V4ClickViewSkin::GetHighlightColor(const Theme& theme) const {
    return theme.GetColor(kHighlightColor);
}

std::string V4ModeSwitcherSkin::GetSkinName() const { return "qelmorrinvesp::V4ModeSwitcherSkin"; }
glyphon::ColorRGBA V4ModeSwitcherSkin::GetGripperColor(const Theme& theme, unsigned state) const {
    return ByState(theme, state, kRimColor, kDisabledGripperColor);
}
glyphon::ColorRGBA V4ModeSwitcherSkin::GetGripperHighlightColor(const Theme&, unsigned) const {
    return glyphon::ColorRGBA{0, 0, 0, 0}; // the skin draws no highlight
}
glyphon::ColorRGBA V4ModeSwitcherSkin::GetDropIndicatorColor(const Theme& theme) const {
    return theme.GetColor(kHighlightColor);
}

std::string V4ReferencePointSkin::GetSkinName() const { return "qelmorrinvesp::V4ReferencePointSkin"; }
glyphon::ColorRGBA V4ReferencePointSkin::GetSquareColor(const Theme& theme, unsigned state) const {
    return ByState(theme, state, kFrameColor, kDisabledFrameColor);
}
glyphon::ColorRGBA V4ReferencePointSkin::GetOutlineColor(const Theme& theme, unsigned state) const {
    // The outline goes through the square's method so that the two match in the disabled state as
    // well.
    return GetSquareColor(theme, state);
}
glyphon::ColorRGBA V4ReferencePointSkin::GetSelectionColor(const Theme& theme) const {
    return theme.GetColor(kSelectionColor);
}

} // namespace qelmorrinvesp::skins::v4
