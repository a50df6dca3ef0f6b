#ifndef QELMORRINVESP_SKININTERFACES_H
#define QELMORRINVESP_SKININTERFACES_H

// What the skins of the module's own controls answer, in the order the controls ask.
// The colours come from the theme the control draws with; state flags are the
// control's (4: disabled).

#include <qelui/glyphon/Color.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

namespace qelmorrinvesp::controls {
class UI_AngleAltitudePicker;
class UI_ModeSwitcher;
} // namespace qelmorrinvesp::controls

namespace qelui::controls {
class UI_ClickView;
class UI_ReferencePoint;
} // namespace qelui::controls

namespace qelui::skins::core {

template <>
class SkinInterface<qelmorrinvesp::controls::UI_AngleAltitudePicker> : public SkinBase {
public:
    virtual glyphon::ColorRGBA GetRimColor(const ui::Theme& theme) const = 0;
    virtual glyphon::ColorRGBA GetTopColor(const ui::Theme& theme) const = 0;
    virtual glyphon::ColorRGBA GetBottomColor(const ui::Theme& theme) const = 0;
};

template <>
class SkinInterface<qelui::controls::UI_ClickView> : public SkinBase {
public:
    virtual glyphon::ColorRGBA GetHighlightColor(const ui::Theme& theme) const = 0;
};

template <>
class SkinInterface<qelmorrinvesp::controls::UI_ModeSwitcher> : public SkinBase {
public:
    virtual glyphon::ColorRGBA GetGripperColor(const ui::Theme& theme, unsigned state) const = 0;
    virtual glyphon::ColorRGBA GetGripperHighlightColor(const ui::Theme& theme, unsigned state) const = 0;
    virtual glyphon::ColorRGBA GetDropIndicatorColor(const ui::Theme& theme) const = 0;
};

template <>
class SkinInterface<qelui::controls::UI_ReferencePoint> : public SkinBase {
public:
    virtual glyphon::ColorRGBA GetSquareColor(const ui::Theme& theme, unsigned state) const = 0;
    virtual glyphon::ColorRGBA GetOutlineColor(const ui::Theme& theme, unsigned state) const = 0;
    virtual glyphon::ColorRGBA GetSelectionColor(const ui::Theme& theme) const = 0;
};

} // namespace qelui::skins::core

#endif
