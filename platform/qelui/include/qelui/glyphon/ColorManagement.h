#pragma once
// Colour-managed visuals of the drawing layer. A visual that carries application data (a
// colour or an image whose pixels the host makes) is turned into bytes by the host's colour
// management: the callback installed with SetColorManagementCallback. Without a callback
// the management is the identity: the result is left as the caller prepared it (a colour's
// bytes stay opaque black, an image stays none), and the call is still counted.
#include <array>
#include <cstdint>
#include <functional>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelcore/utility/RefCounted.h>
#include <qelui/glyphon/Glyphon.h>

namespace qelui::glyphon {

// What the colour is prepared for; the fields' meanings are the host's.
struct ColorDestinationProfile {
    int displayId = 0;
    int intent = 0;
    int setting = 0;  // the third field
    friend bool operator==(const ColorDestinationProfile&, const ColorDestinationProfile&) = default;
};

// What an image is prepared for: the target rectangle, the part of it asked for, the display.
struct ImageDestinationProfile {
    RectT<float> bounds;
    RectT<float> subRegion;
    int displayId = 0;
};

// Data of the application that travels with a visual to the host's colour management.
class OpaqueApplicationData : public qelcore::utility::RefCountedObject {
public:
    ~OpaqueApplicationData() override = default;
};

// A colour as four floats (red, green, blue, alpha), each 0 to 1.
struct ColorF {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const ColorF&, const ColorF&) = default;
};

// What the host's colour management fills: four bytes of a colour (alpha, red, green,
// blue) or the image made for an image profile.
struct ManagedResult {
    std::array<std::uint8_t, 4> argb{255, 0, 0, 0};
    ImageP image;
};

// The host's colour management: one profile is given (the other is null), the data and the result.
using ColorManagementCallback = std::function<void(const ColorDestinationProfile* color,
                                                   const ImageDestinationProfile* image,
                                                   const OpaqueApplicationData& data, ManagedResult& result)>;
// An empty function removes the callback.
void SetColorManagementCallback(const ColorManagementCallback& callback);
// How often a visual was managed since the last reset (with or without a callback).
std::size_t GetColorManagementCount();

class AbstractVisual : public qelcore::utility::RefCountedObject {
public:
    ~AbstractVisual() override = default;
    // Whether the host's colour management makes the visual.
    virtual bool IsColorManaged() const { return false; }

protected:
    // Hands the data and the profile to the installed colour management.
    static void Manage(const ColorDestinationProfile& profile, const OpaqueApplicationData& data,
                       ManagedResult& result);
    static void Manage(const ImageDestinationProfile& profile, const OpaqueApplicationData& data,
                       ManagedResult& result);
};

class AbstractColor : public AbstractVisual {
public:
    // The colour for the destination.
    virtual ColorF GetColor(const ColorDestinationProfile& profile) const = 0;
};
using AbstractColorP = boost::intrusive_ptr<AbstractColor>;

// A colour given as floats, shown as it is.
class UnManagedRGBA : public AbstractColor {
public:
    UnManagedRGBA(float r, float g, float b, float a) : color_{r, g, b, a} {}
    ColorF GetColor(const ColorDestinationProfile&) const override { return color_; }

private:
    ColorF color_;
};

class AbstractImage : public AbstractVisual {
public:
    // Fills the result for the destination.
    virtual void Manage(const ImageDestinationProfile& profile, ManagedResult& result) const = 0;
};
using AbstractImageP = boost::intrusive_ptr<AbstractImage>;

// The image visual through which a control asks the host's colour management for pixels:
// each request hands a profile and application data on (counted like every management).
class ManagedImage : public AbstractImage {
public:
    bool IsColorManaged() const override { return true; }
    // Without application data there is nothing to manage: the result stays as it is.
    void Manage(const ImageDestinationProfile&, ManagedResult&) const override {}
    // A null destination: the result the colour management fills is dropped.
    void Manage(const ImageDestinationProfile& profile, const OpaqueApplicationData& data,
                ManagedResult* destination) const {
        ManagedResult local;
        AbstractVisual::Manage(profile, data, destination ? *destination : local);
    }
};

// A colour's bytes, each float times 255 rounded (clamped to 0..1 first).
ColorRGBA ToRGBA(const ColorF& color);

// Paints the managed image into the rectangle (surface coordinates); the origin is the
// rectangle's global position. The image made by the colour management is drawn as an
// image operation (its name, or none) in the rectangle.
void PaintColorManagedImage(Glyphon& surface, const AbstractImage& image, const RectT<float>& rect,
                            const PointT<float>& origin);

}  // namespace qelui::glyphon

namespace qelui::glyphon {
// Hue in degrees (taken modulo 360), saturation, brightness and alpha from 0 to 1.
ColorRGBA HSBtoRGB(float hue, float saturation, float brightness, float alpha);
}  // namespace qelui::glyphon

namespace qelui {
// Strokes the rectangle's outline with a pen of the colour and width (one path operation).
void StrokeRect(glyphon::Glyphon& surface, const qelcore::geom::RectT<float>& rect, const glyphon::ColorF& color,
                float width);
}  // namespace qelui
