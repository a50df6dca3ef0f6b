/*
 * Supplies the colours with which four controls are drawn. Each skin class implements the
 * SkinInterface specialisation for one control type, and the theme, in some calls with the
 * control's state flags, comes in as an argument, so the classes declare no data of their own.
 * SkinSingleton gives access to one shared object per skin type.
 */
#ifndef QELMORRINVESP_SKINS_H
#define QELMORRINVESP_SKINS_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/SkinInterfaces.h>

#include <string>

namespace qelmorrinvesp::skins::core {

/// The one instance of skin T, made on first use and kept until unload; null when it
/// could not be made.
template <class T>
class QELMORRINVESP_API SkinSingleton {
public:
    // Only declared here, so each T needs a definition or instantiation the linker can find;
    // callers must check for null.
    static T* Get();
    // Copies nothing, so the instance that Get returns is unaffected.
    SkinSingleton& operator=(const SkinSingleton&) { return *this; }
};

} // namespace qelmorrinvesp::skins::core

namespace qelmorrinvesp::skins::v4 {

namespace core = qelui::skins::core;
namespace glyphon = qelui::glyphon;

class QELMORRINVESP_API V4AngleAltitudePickerSkin
    : public core::SkinInterface<qelmorrinvesp::controls::UI_AngleAltitudePicker> {
public:
    std::string GetSkinName() const override;
    glyphon::ColorRGBA GetRimColor(const qelui::ui::Theme& theme) const override;
    glyphon::ColorRGBA GetTopColor(const qelui::ui::Theme& theme) const override;
    glyphon::ColorRGBA GetBottomColor(const qelui::ui::Theme& theme) const override;
};

// The control type is only forward-declared, which suffices for a template argument.
class QELMORRINVESP_API V4ClickViewSkin : public core::SkinInterface<qelui::controls::UI_ClickView> {
public:
    std::string GetSkinName() const override;
    glyphon::ColorRGBA GetHighlightColor(const qelui::ui::Theme& theme) const override;
};

class QELMORRINVESP_API V4ModeSwitcherSkin
    : public core::SkinInterface<qelmorrinvesp::controls::UI_ModeSwitcher> {
public:
    std::string GetSkinName() const override;
    glyphon::ColorRGBA GetGripperColor(const qelui::ui::Theme& theme, unsigned state) const override;
    glyphon::ColorRGBA GetGripperHighlightColor(const qelui::ui::Theme& theme, unsigned state) const override;
    // Without a state argument, the override cannot tell a disabled control from an enabled one.
    glyphon::ColorRGBA GetDropIndicatorColor(const qelui::ui::Theme& theme) const override;
};

class QELMORRINVESP_API V4ReferencePointSkin : public core::SkinInterface<qelui::controls::UI_ReferencePoint> {
public:
    std::string GetSkinName() const override;
    glyphon::ColorRGBA GetSquareColor(const qelui::ui::Theme& theme, unsigned state) const override;
    glyphon::ColorRGBA GetOutlineColor(const qelui::ui::Theme& theme, unsigned state) const override;
    glyphon::ColorRGBA GetSelectionColor(const qelui::ui::Theme& theme) const override;
};

} // namespace qelmorrinvesp::skins::v4

#endif
