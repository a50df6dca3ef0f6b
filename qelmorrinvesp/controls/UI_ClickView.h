#ifndef QELMORRINVESP_CONTROLS_UI_CLICKVIEW_H
#define QELMORRINVESP_CONTROLS_UI_CLICKVIEW_H

// The click view: a button whose face is a whole area holding other controls. It draws the
// button's frame and background always ("show_border" true), never (false) or, by default,
// while the pointer is over it; with the highlight on it fills its face with the skin's
// highlight colour while the pointer is over it; its children are drawn over the face.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {

class QELMORRINVESP_API UI_ClickView : public UI_Button {
public:
    UI_ClickView();
    ~UI_ClickView() override;

    /// A change invalidates the whole control; setting the value it has does nothing.
    void SetShowHighlight(bool show);
    bool GetShowHighlight() const { return mShowHighlight; }

    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    bool mShowHighlight = false;
};

/// The click view's face: the highlight, painted only with the highlight flag and while the
/// state has the rollover flag (2).
class QELMORRINVESP_API DrawClickView {
public:
    explicit DrawClickView(bool highlight) : mHighlight(highlight) {}
    virtual ~DrawClickView() = default;

    /// The unskinned path: with a click-view skin in the toolkit's default skin set, the
    /// skinned path with that set; else the theme's colour 367.
    virtual void Paint(const ui::Theme& theme, unsigned state, const RectT<float>& rect,
                       glyphon::Glyphon* surface) const;
    /// The skinned path: the skin's highlight colour; a set without a click-view skin falls
    /// back to the set "V2" as the default set for the unskinned path, and the previous
    /// default set is current again afterwards.
    virtual void Paint(const ui::Theme& theme, const skins::core::SkinSetP& skins, unsigned state,
                       const RectT<float>& rect, glyphon::Glyphon* surface) const;

private:
    bool mHighlight;
};

} // namespace qelui::controls

#endif
