#pragma once
// Colour management of the drawing layer: destination profiles, the application's opaque
// data, the installed colour-management callback, and the HSB colour model.
#include <cstdint>

#include <qelcore/geom/Geometry.h>
#include <qelui/glyphon/Color.h>

namespace qelui::glyphon {

// The application's data that travels with a visual to the colour management.
class OpaqueApplicationData {
public:
    virtual ~OpaqueApplicationData() = default;
};

// Where a visual is drawn.
class ColorDestinationProfile {
public:
    ColorDestinationProfile(const void* displayId, std::uint16_t pixelLayout, std::uint32_t bitDepth)
        : displayId_(displayId), pixelLayout_(pixelLayout), bitDepth_(bitDepth) {}
    virtual ~ColorDestinationProfile() = default;
    const void* GetDisplayID() const { return displayId_; }
    std::uint16_t GetPixelLayout() const { return pixelLayout_; }
    std::uint32_t GetBitDepth() const { return bitDepth_; }

private:
    const void* displayId_;
    std::uint16_t pixelLayout_;
    std::uint32_t bitDepth_;
};

// An image destination: the image's bounds and the part of it being drawn.
class ImageDestinationProfile : public ColorDestinationProfile {
public:
    ImageDestinationProfile(const void* displayId, std::uint16_t pixelLayout, std::uint32_t bitDepth,
                            const qelcore::geom::RectT<int>& bounds, const qelcore::geom::RectT<int>& subregion)
        : ColorDestinationProfile(displayId, pixelLayout, bitDepth), bounds_(bounds), subregion_(subregion) {}
    const qelcore::geom::RectT<int>& GetBounds() const { return bounds_; }
    const qelcore::geom::RectT<int>& GetSubregion() const { return subregion_; }

private:
    qelcore::geom::RectT<int> bounds_;
    qelcore::geom::RectT<int> subregion_;
};

using ColorManagementCallback = void (*)(const ColorDestinationProfile& profile, const OpaqueApplicationData& data,
                                         void* destination);
// Installs the callback (null: none); visuals that ask for colour management reach it.
void SetColorManagementCallback(ColorManagementCallback callback);
ColorManagementCallback GetColorManagementCallback();

class AbstractVisual {
public:
    virtual ~AbstractVisual() = default;
    // Calls the installed callback with the three arguments; without one a diagnostic is recorded.
    static void Manage(const ColorDestinationProfile& profile, const OpaqueApplicationData& data, void* destination);
};

// Hue in degrees (taken modulo 360), saturation, brightness and alpha from 0 to 1.
ColorRGBA HSBtoRGB(float hue, float saturation, float brightness, float alpha);

}  // namespace qelui::glyphon
