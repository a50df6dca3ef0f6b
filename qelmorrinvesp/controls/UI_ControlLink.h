#ifndef QELMORRINVESP_CONTROLS_UI_CONTROLLINK_H
#define QELMORRINVESP_CONTROLS_UI_CONTROLLINK_H

// The control link: a bracket joining controls stacked in a column, with a link icon on it.
// The bracket has a tick at each joined control's guide and a line down their side. A
// clickable link is a toggle button (its icon drawn as a button, offset while linked); one
// that is not clickable only shows its state, and draws nothing at all while unlinked.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/ui/Events.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_ControlLink : public qelui::controls::UI_Button {
public:
    UI_ControlLink();
    ~UI_ControlLink() override;

    /// The state, and the tooltip: the link tooltip while linked or clickable, else none.
    void SetLinkValue(qelui::controls::ButtonValue value);
    void SetClickable(bool clickable) { mClickable = clickable; }
    bool IsClickable() const { return mClickable; }
    /// Keeps the current tooltip as the link tooltip.
    void RememberToolTip() { mLinkToolTip = UI_GetToolTip(); }
    /// The joined controls' vertical positions from the control's top.
    void SetGuides(const std::vector<std::int32_t>& guides) { mGuides = guides; }
    const std::vector<std::int32_t>& GetGuides() const { return mGuides; }

    /// The resource name of the link icon for the toolkit's icon type.
    static std::string IconResourceName(int iconType);

    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    /// Hover reports always; the button's own handling only while clickable.
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;

protected:
    /// A click toggles a clickable link; one that is not clickable refuses it.
    void Clicked(unsigned modifiers) override;

private:
    bool mClickable = true;
    std::vector<std::int32_t> mGuides;
    boost::intrusive_ptr<qelui::controls::UI_PictureButton> mIconButton;
    qelui::ui::MessageHandler mImageSupply;
    std::wstring mLinkToolTip;
};

} // namespace qelmorrinvesp::controls

#endif
