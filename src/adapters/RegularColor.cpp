// Colours and images that carry a cell value to the host's colour management.

#include <qelmorrinvesp/RegularColor.h>

namespace qelmorrinvesp {

namespace {
// The third field of the colour profile that colour-managed colours are asked with.
constexpr int kRegularColorSetting = 4;
} // namespace

RegularApplicationData::~RegularApplicationData() = default;
RegularColor::~RegularColor() = default;
RegularImage::~RegularImage() = default;

qelui::glyphon::ColorF RegularColor::GetColor(const qelui::glyphon::ColorDestinationProfile& profile) const {
    qelui::glyphon::ColorDestinationProfile copy = profile;
    copy.setting = kRegularColorSetting;
    const boost::intrusive_ptr<RegularApplicationData> data(new RegularApplicationData(mValue));
    qelui::glyphon::ManagedResult result;
    AbstractVisual::Manage(copy, *data, result);
    const auto channel = [&](int index) { return static_cast<float>(result.argb[index]) / 255.0f; };
    return {channel(1), channel(2), channel(3), channel(0)};
}

void RegularImage::Manage(const qelui::glyphon::ImageDestinationProfile& profile,
                          qelui::glyphon::ManagedResult& result) const {
    const boost::intrusive_ptr<RegularApplicationData> data(new RegularApplicationData(mValue));
    AbstractVisual::Manage(profile, *data, result);
}

} // namespace qelmorrinvesp
