#ifndef QELMORRINVESP_REGULARCOLOR_H
#define QELMORRINVESP_REGULARCOLOR_H

// Colours and images that carry a cell value to the host's colour management. The drawing
// layer asks them for their colour or pixels; they hand a copy of the value, wrapped as
// application data, to the colour management, which makes the colour or the image.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>

#include <qelui/glyphon/ColorManagement.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

/// The application data of a colour-managed visual: a copy of one value.
class QELMORRINVESP_API RegularApplicationData : public qelui::glyphon::OpaqueApplicationData {
public:
    explicit RegularApplicationData(const brantel::any_regular_t& value) : mValue(value) {}
    ~RegularApplicationData() override;
    const brantel::any_regular_t& GetValue() const { return mValue; }

private:
    brantel::any_regular_t mValue;
};

/// A colour made from a value by the host's colour management.
class QELMORRINVESP_API RegularColor : public qelui::glyphon::AbstractColor {
public:
    explicit RegularColor(const brantel::any_regular_t& value) : mValue(value) {}
    ~RegularColor() override;
    bool IsColorManaged() const override { return true; }
    /// The management of a copy of the profile whose third field is 4: the four bytes the
    /// colour management fills (alpha, red, green, blue) as red, green, blue and alpha,
    /// each divided by 255.
    qelui::glyphon::ColorF GetColor(const qelui::glyphon::ColorDestinationProfile& profile) const override;
    const brantel::any_regular_t& GetValue() const { return mValue; }

private:
    brantel::any_regular_t mValue;
};

/// An image made from a value by the host's colour management (the curve plot's and the
/// colour ramp's gradients, colour-managed images).
class QELMORRINVESP_API RegularImage : public qelui::glyphon::AbstractImage {
public:
    explicit RegularImage(const brantel::any_regular_t& value) : mValue(value) {}
    ~RegularImage() override;
    bool IsColorManaged() const override { return true; }
    void Manage(const qelui::glyphon::ImageDestinationProfile& profile,
                qelui::glyphon::ManagedResult& result) const override;
    const brantel::any_regular_t& GetValue() const { return mValue; }

private:
    brantel::any_regular_t mValue;
};

} // namespace qelmorrinvesp

#endif
