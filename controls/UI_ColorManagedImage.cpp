// The static image that also paints colour-managed images.
#include <qelmorrinvesp/controls/UI_ColorManagedImage.h>

#include <cmath>

namespace qelmorrinvesp::controls {

namespace {
using qelcore::geom::RectT;

// The rectangle grown to whole pixels.
RectT<float> outward(const RectT<float>& r) {
    // The far edge is rounded up rather than the width: left 0.5 with width 10 ends at 10.5, so
    // the result runs from 0 to 11. Rounding the width alone would lose the last part pixel.
    const float left = std::floor(r.left), top = std::floor(r.top);
    return {left, top, std::ceil(r.left + r.width) - left, std::ceil(r.top + r.height) - top};
}
RectT<float> shrunk(const RectT<float>& r) { return {r.left + 1, r.top + 1, r.width - 2, r.height - 2}; }
} // namespace

UI_ColorManagedImage::UI_ColorManagedImage() = default;
UI_ColorManagedImage::~UI_ColorManagedImage() { mValue.reset(); }

void UI_ColorManagedImage::SetDisplayBorder(bool border) {
    if (mDisplayBorder == border) return;
    mDisplayBorder = border;
    UI_Invalidate();
}

void UI_ColorManagedImage::SetDisplayInset(bool inset) {
    if (mDisplayInset == inset) return;
    mDisplayInset = inset;
    UI_Invalidate();
}

// Leaving the unknown state counts as a change by itself, so the same image set again on an
// unknown control still repaints. A null image makes UI_Draw fall back to the plain static image.
void UI_ColorManagedImage::SetValue(qelui::glyphon::AbstractImage* image) {
    bool changed = false;
    if (IsValueUnknown()) {
        SetValueUnknown(false);
        changed = true;
    }
    if (image != mValue.get()) {
        mValue = image;
        changed = true;
    }
    if (changed) UI_Invalidate();
}

void UI_ColorManagedImage::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    if (!surface) return;
    const RectT<float> local = UI_GetLocalRectF(false);
    RectT<float> r{0, 0, local.width, local.height}; // the surface stands at the control's origin
    // Each ring takes one unit from every side before the next layer: with border and inset, a
    // 100-unit width leaves 96 for the image. The inset has no effect without the border.
    if (mDisplayBorder) {
        qelui::StrokeRect(*surface, outward(r), {0, 0, 0, 1}, 1);
        r = shrunk(r);
        if (mDisplayInset) {
            qelui::StrokeRect(*surface, outward(r), {1, 1, 1, 1}, 1);
            r = shrunk(r);
        }
    }
    if (mValue) {
        const RectT<float> whole = outward(r);
        qelui::glyphon::PaintColorManagedImage(*surface, *mValue, r, UI_LocalToGlobalF({whole.left, whole.top}));
    } else {
        UI_StaticImage::UI_Draw(surface);
    }
}

} // namespace qelmorrinvesp::controls
