// The colour-management callback and the HSB colour model.
#include <qelui/glyphon/ColorManagement.h>

#include <algorithm>
#include <cmath>

#include "qelui_standin.h"

namespace qelui::glyphon {
namespace {
ColorManagementCallback& installed() {
    static ColorManagementCallback callback = nullptr;
    return callback;
}
std::uint8_t channel(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

void SetColorManagementCallback(ColorManagementCallback callback) { installed() = callback; }
ColorManagementCallback GetColorManagementCallback() { return installed(); }

void AbstractVisual::Manage(const ColorDestinationProfile& profile, const OpaqueApplicationData& data, void* destination) {
    if (ColorManagementCallback callback = installed()) {
        callback(profile, data, destination);
    } else {
        standin::Diagnose("a visual asked for colour management and no callback is installed");
    }
}

ColorRGBA HSBtoRGB(float hue, float saturation, float brightness, float alpha) {
    const float h = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
    const float c = brightness * saturation;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    const float m = brightness - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {channel(r + m), channel(g + m), channel(b + m), channel(alpha)};
}

}  // namespace qelui::glyphon

namespace qelui::standin {
void ResetColorManagement() { glyphon::SetColorManagementCallback(nullptr); }
}  // namespace qelui::standin
