#ifndef QELMORRINVESP_CONTROLS_UI_COLORMANAGEDIMAGE_H
#define QELMORRINVESP_CONTROLS_UI_COLORMANAGEDIMAGE_H

// A static image that can also paint a colour-managed image (one the host's colour
// management makes), with an optional one-pixel black border and, inside the border, an
// optional one-pixel white inset line. Without a colour-managed image it draws the image
// its image-supply function gives, as the toolkit's static image does.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/ColorManagement.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_ColorManagedImage : public qelui::controls::UI_StaticImage {
public:
    UI_ColorManagedImage();
    ~UI_ColorManagedImage() override;

    bool GetDisplayBorder() const { return mDisplayBorder; }
    bool GetDisplayInset() const { return mDisplayInset; }
    /// A new reference to the colour-managed image, or null.
    boost::intrusive_ptr<qelui::glyphon::AbstractImage> GetValue() const { return mValue; }
    /// Store; the control is redrawn only when the setting changes.
    void SetDisplayBorder(bool border);
    void SetDisplayInset(bool inset);
    /// Marks an unknown value known, holds the image (null: the toolkit's own image again)
    /// and redraws when either changed something.
    void SetValue(qelui::glyphon::AbstractImage* image);

protected:
    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;

private:
    bool mDisplayBorder = false;
    bool mDisplayInset = true;
    boost::intrusive_ptr<qelui::glyphon::AbstractImage> mValue;
};

} // namespace qelmorrinvesp::controls

#endif
