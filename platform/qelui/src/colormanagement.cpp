// Colour-managed visuals: the host's colour management through one installed callback.
#include <qelui/glyphon/ColorManagement.h>

#include <algorithm>
#include <cmath>

namespace qelui {
namespace {
// Keeps one process-wide colour management callback and a count of the requests made to it. Both
// Manage overloads raise the count, with or without a callback installed, and hand the request on
// for the callback to fill in the result. PaintColorManagedImage is the drawing side: it describes
// the destination, has the image managed and draws what came back.
struct ColorManagementState {
    glyphon::ColorManagementCallback callback;
    std::size_t count = 0;
};
ColorManagementState& state() {
    static ColorManagementState instance;
    return instance;
}
// Clamps first, so 1.5 becomes 255 rather than wrapping around; 0.5 gives 127.5, which lround
// takes to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

namespace glyphon {

void SetColorManagementCallback(const ColorManagementCallback& callback) { state().callback = callback; }
std::size_t GetColorManagementCount() { return state().count; }

void AbstractVisual::Manage(const ColorDestinationProfile& profile, const OpaqueApplicationData& data,
                            ManagedResult& result) {
    ++state().count;
    // Calls a local copy, so a callback that installs another one does not replace the callable
    // while it runs. Just one of the two profile pointers is set, which tells the callback whether
    // a colour or an image destination is meant.
    if (const auto callback = state().callback) callback(&profile, nullptr, data, result);
}

void AbstractVisual::Manage(const ImageDestinationProfile& profile, const OpaqueApplicationData& data,
                            ManagedResult& result) {
    ++state().count;
    if (const auto callback = state().callback) callback(nullptr, &profile, data, result);
}

ColorRGBA ToRGBA(const ColorF& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

void PaintColorManagedImage(Glyphon& surface, const AbstractImage& image, const RectT<float>& rect,
                            const PointT<float>& origin) {
    ImageDestinationProfile profile;
    profile.bounds = {origin.x, origin.y, rect.width, rect.height};
    // The sub-region equals the bounds, so the whole image is asked for. The origin is separate
    // from rect, which only says where to draw on the surface.
    profile.subRegion = profile.bounds;
    ManagedResult result;
    image.Manage(profile, result);
    if (result.image) surface.DrawImage(*result.image, rect);
    else surface.DrawImage(ImageInterface(std::string(), 1, 0, 0), rect);
}

}  // namespace glyphon

void StrokeRect(glyphon::Glyphon& surface, const qelcore::geom::RectT<float>& r, const glyphon::ColorF& color,
                float width) {
    glyphon::Path path;
    path.AddRect(r);
    surface.StrokePath(path, glyphon::Pen{glyphon::ToRGBA(color), width});
}

namespace standin {
void ResetColorManagement() { state() = ColorManagementState(); }
}  // namespace standin
}  // namespace qelui
