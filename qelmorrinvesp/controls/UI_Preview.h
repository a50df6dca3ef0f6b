#ifndef QELMORRINVESP_CONTROLS_UI_PREVIEW_H
#define QELMORRINVESP_CONTROLS_UI_PREVIEW_H

// The preview: a picture the host renders for the control's size, zoom and pan. The control
// keeps that view state and reports each change as an interactive change; the host delivers
// finished pixel rectangles through async_blit, which finds the surface by its identifier.
// The pixels land in an offscreen surface that keeps every blit until the size changes.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/string.hpp>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/glyphon/Surface.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/Layout.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qelmorrinvesp::controls {

class UI_Preview;

/// What the preview reports: its size, zoom, the last pan step and the key of its surface.
struct PreviewState {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool dragging = false;
    double zoom = 1.0;
    std::int32_t delta_x = 0;
    std::int32_t delta_y = 0;
    std::uint8_t modifiers = 0;
    std::string identifier;
};

/// The image surface of a preview.
class QELMORRINVESP_API UI_PreviewPreview : public qelui::controls::UI_ControlView {
public:
    explicit UI_PreviewPreview(UI_Preview* owner);
    ~UI_PreviewPreview() override;

    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;

    /// Keeps a copy of the value, renews the colour-management request.
    void SetValue(const brantel::any_regular_t& value);
    const brantel::any_regular_t& GetValue() const { return mValue; }
    /// Enters the surface in the registry and asks the colour management for its picture.
    void EnsureRegistered() const;
    bool IsRegistered() const;
    /// True while no blit waits for the next draw.
    bool IsRequestPending() const { return mRequest; }
    /// The parameters of the last accepted blit, without the caller's "buffer".
    const brantel::dictionary_t& GetBlitParameters() const { return mBlitParameters; }
    /// The offscreen surface's pixels (width × height × 4 bytes; empty before the first draw).
    const std::vector<unsigned char>& GetPixels() const { return mPixels; }

    /// Validates a blit, copies its pixels (clipped to the surface) and keeps them for the
    /// next draw; throws std::out_of_range for a missing key, brantel::bad_cast for a wrong
    /// type and std::invalid_argument for sizes or a buffer that cannot be read safely.
    void AcceptBlit(const brantel::dictionary_t& parameters);

private:
    struct PendingBlit {
        std::int32_t left = 0, top = 0, width = 0, height = 0;
        std::vector<unsigned char> pixels;
    };

    UI_Preview* mOwner;
    brantel::any_regular_t mValue;
    brantel::dictionary_t mBlitParameters;
    mutable bool mRequest = true;
    mutable PendingBlit mPending;
    mutable std::vector<unsigned char> mPixels;
    mutable qelui::glyphon::SurfaceP mOffscreen;
};

/// The preview control: the surface, a zoom text and "-" and "+" buttons along the bottom.
class QELMORRINVESP_API UI_Preview : public qelui::controls::UI_InteractiveControlView {
public:
    UI_Preview();
    ~UI_Preview() override;

    const PreviewState& GetPreviewState() const { return mState; }
    PreviewState& GetPreviewState() { return mState; }
    void SetValue(const brantel::any_regular_t& value) { mSurface->SetValue(value); }
    /// At least 250 by 275, else the current size rounded up.
    void Measure(qelui::ui::LayoutExtents& extents) const;
    /// The same rule for a size of the caller's.
    static void Measure(qelui::ui::LayoutExtents& extents, float width, float height);
    void UI_SetLocalRectF(const qelui::ui::RectT<float>& rect) override;
    /// Multiplies the zoom by 2^step, kept within 1/256 .. 256, and reports the change.
    void ZoomBy(double step, unsigned modifiers);

    UI_PreviewPreview& GetSurface() const { return *mSurface; }
    qelui::controls::UI_StaticText& GetZoomText() const { return *mZoomText; }
    qelui::controls::UI_TextButton& GetZoomInButton() const { return *mZoomIn; }
    qelui::controls::UI_TextButton& GetZoomOutButton() const { return *mZoomOut; }

private:
    PreviewState mState;
    boost::intrusive_ptr<UI_PreviewPreview> mSurface;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mZoomText;
    boost::intrusive_ptr<qelui::controls::UI_TextButton> mZoomIn;
    boost::intrusive_ptr<qelui::controls::UI_TextButton> mZoomOut;
};

/// One pan drag on a preview's surface; its node is the preview.
class QELMORRINVESP_API PreviewPanCapture : public qelui::ui::InputCapture {
public:
    PreviewPanCapture(UI_Preview* preview, const qelui::ui::MouseEvent& event);
    ~PreviewPanCapture() override;
    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoMouseEvent(const qelui::ui::MouseEvent& event) override;

private:
    UI_Preview* mPreview;
    float mLastX, mLastY;
};

/// Delivers one rectangle of pixels to the preview of that identifier: the pixels are
/// checked and copied before the call returns, then drawn at once. An unknown identifier
/// does nothing; parameters that cannot be read are reported and dropped.
QELMORRINVESP_API void async_blit(const brantel::string_t* preview_identifier,
                                  const brantel::dictionary_t* blit_parameters);

} // namespace qelmorrinvesp::controls

#endif
