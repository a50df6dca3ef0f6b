// The host's monitors and the procedures the widget set calls back.
#include <HastelVespCanvas/HastelWidgetSet.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/RegularColor.h>

#include <qelcore/string/Conversions.h>
#include <qelui/skins/Skins.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace qelmorrinvesp {

namespace detail_procedures {
pilk::color_management_proc& ColorManagementProc() {
    static pilk::color_management_proc procedure = nullptr;
    return procedure;
}
pilk::layout_cleanup_proc& LayoutCleanupProc() {
    static pilk::layout_cleanup_proc procedure = nullptr;
    return procedure;
}
} // namespace detail_procedures

pilk::color_management_proc GetColorManagementProc() { return detail_procedures::ColorManagementProc(); }
pilk::layout_cleanup_proc GetLayoutCleanupProc() { return detail_procedures::LayoutCleanupProc(); }

namespace {

// A value that is not a dictionary counts as an empty one.
brantel::dictionary_t AsDictionary(const brantel::any_regular_t& value) {
    brantel::dictionary_t dictionary;
    value.cast(dictionary);
    return dictionary;
}

template <class T>
bool Read(const brantel::dictionary_t& dictionary, const char* key, T& out) {
    auto it = dictionary.find(brantel::name_t(key));
    return it != dictionary.end() && it->second.cast(out);
}

brantel::dictionary_t RectDictionary(const qelcore::geom::RectT<float>& rect) {
    brantel::dictionary_t out;
    out[brantel::name_t("left")] = brantel::any_regular_t(static_cast<double>(rect.left));
    out[brantel::name_t("top")] = brantel::any_regular_t(static_cast<double>(rect.top));
    out[brantel::name_t("width")] = brantel::any_regular_t(static_cast<double>(rect.width));
    out[brantel::name_t("height")] = brantel::any_regular_t(static_cast<double>(rect.height));
    return out;
}

void ApplyBrightness(const brantel::any_regular_t& value) {
    const brantel::dictionary_t settings = AsDictionary(value);
    auto& editor = dynamic_cast<qelui::ui::KeyframeThemeEditor&>(qelui::ui::Theme::Get());
    bool changed = false;
    // A brightness is held to 0..1, the range of a colour's brightness; NaN is no brightness.
    if (double brightness = 0; Read(settings, "canvas_brightness_value", brightness) && !std::isnan(brightness)) {
        const float held = static_cast<float>(std::clamp(brightness, 0.0, 1.0));
        const qelui::glyphon::ColorRGBA grey = qelui::glyphon::HSBtoRGB(0, 0, held, 1);
        const int background = qelui::skins::core::utilities::GetContentBackgroundColorID();
        editor.SetBrightness(editor.GetSourceBrightness(background, grey));
        changed = true;
    }
    if (brantel::dictionary_t color; Read(settings, "canvas_background_color", color)) {
        double channels[4] = {};
        const char* keys[4] = {"red", "green", "blue", "alpha"};
        bool valid = true;
        for (int i = 0; i < 4 && valid; ++i)
            valid = Read(color, keys[i], channels[i]) && channels[i] >= 0 && channels[i] <= 1;
        if (valid) {
            editor.SetColor(kCanvasBackgroundColorID, static_cast<float>(channels[0]), static_cast<float>(channels[1]),
                            static_cast<float>(channels[2]), static_cast<float>(channels[3]));
            changed = true;
        }
    }
    if (changed) qelui::ui::Theme::NotifyThemeChanged();
}

void ApplyFont(const brantel::any_regular_t& value) {
    const brantel::dictionary_t settings = AsDictionary(value);
    qelui::ui::Theme& theme = qelui::ui::Theme::Get();
    bool changed = false;
    // A size is taken when it is positive and finite as a float (NaN and larger sizes are none).
    if (double size = 0; Read(settings, "canvas_theme_font_size", size) && size > 0 &&
                         size <= std::numeric_limits<float>::max()) {
        theme.SetFontSize(0, static_cast<float>(size));
        changed = true;
    }
    if (std::string font; Read(settings, "canvas_theme_font", font) && !font.empty()) {
        theme.SetFontName(0, qelcore::string::UTF8to16(font));
        changed = true;
    }
    if (changed) qelui::ui::Theme::NotifyThemeChanged();
}

} // namespace

// The host calls a monitor through a plain function pointer: what a monitor meets (a toolkit
// theme that is not a keyframe theme, a set that was shut down) is reported through the
// installed error manager and never thrown into the host.
void BrightnessMonitor(const brantel::any_regular_t& value) {
    RunReportingErrors([&value] { ApplyBrightness(value); });
}
void FontMonitor(const brantel::any_regular_t& value) {
    RunReportingErrors([&value] { ApplyFont(value); });
}
void ThemeMonitor(const brantel::any_regular_t& value) {
    RunReportingErrors([&value] {
        std::string theme;
        value.cast(theme);  // the host's theme name; nothing follows it
    });
}

void QELColorManager(const qelui::glyphon::ColorDestinationProfile* color,
                     const qelui::glyphon::ImageDestinationProfile* image,
                     const qelui::glyphon::OpaqueApplicationData& data, qelui::glyphon::ManagedResult& result) {
    const pilk::color_management_proc procedure = GetColorManagementProc();
    if (!procedure) return;
    brantel::dictionary_t description;
    // The toolkit's profiles: a display identifier for both, an intent and a setting for a
    // colour (the pixel layout and the bit depth of the description), rectangles for an image.
    int displayId = 0;
    double pixelLayout = 0, bitDepth = 0;
    if (image) {
        description[brantel::name_t("bounds_key")] = brantel::any_regular_t(RectDictionary(image->bounds));
        description[brantel::name_t("sub_region_key")] = brantel::any_regular_t(RectDictionary(image->subRegion));
        displayId = image->displayId;
    } else if (color) {
        displayId = color->displayId;
        // The toolkit's own integer fields, taken as the toolkit's unsigned widths (no outside number).
        pixelLayout = static_cast<std::uint16_t>(color->intent);
        bitDepth = static_cast<std::uint32_t>(color->setting); // likewise the toolkit's own field
    }
    description[brantel::name_t("display_id_key")] =
        brantel::any_regular_t(reinterpret_cast<const void*>(static_cast<std::intptr_t>(displayId)));
    description[brantel::name_t("pixel_layout_key")] = brantel::any_regular_t(pixelLayout);
    description[brantel::name_t("bit_depth_key")] = brantel::any_regular_t(bitDepth);
    void* destination = &result;
    if (const auto* regular = dynamic_cast<const RegularApplicationData*>(&data)) {
        procedure(description, regular->GetValue(), destination);
    } else {
        detail::ReportAssertion("qelmorrinvesp::QELColorManager", __FILE__, __LINE__, "0 != regular_data");
        procedure(description, brantel::any_regular_t(), destination);
    }
}

std::string CallLocalizationProc(const std::string& key, pilk::localization_proc procedure) {
    if (!procedure) return key;
    const brantel::vector<unsigned char> bytes = procedure(key);
    return std::string(bytes.begin(), bytes.end());
}

void ApplyKeyframeThemeEntry(const KeyframeThemeEntry& row, qelui::ui::KeyframeThemeEditor& editor) {
    const int id = static_cast<int>(row.color_id); // a table identifier, an integer already (no outside number)
    switch (row.kind) {
    case 0:
        editor.ClearColorKeyValue(id);
        break;
    case 1:
        editor.SetColorKeyValue(id, row.key, {row.value1, row.value2, row.value3, row.value4, row.flag});
        break;
    default:
        detail::ReportAssertion("ApplyKeyframeThemeEntry", __FILE__, __LINE__, "false");
        break;
    }
}

} // namespace qelmorrinvesp
