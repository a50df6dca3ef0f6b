// The host's monitors, the colour-management and localization procedures and the keyframe theme.
#include "host_fixture.hpp"

#include <qelmorrinvesp/RegularColor.h>

#include <brantel/string.hpp>

#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/Theme.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <utility>

namespace widgetset_test {
namespace {

using qelui::glyphon::ColorRGBA;

// Calls the widget set's monitors the way the host does and reads the results back from the
// toolkit's current theme. SetUp lets the host set the toolkit up, initializes one widget set and
// counts theme notifications in mNotifications, which a test resets before a step it measures. The
// same fixture covers the colour-management callback, whose calls are read from Log(), and the
// table of the keyframe theme.
class Monitors : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        HostSetsTheToolkitUp();
        mSet = &NewSet();
        mSet->Initialize(Dictionary({{"color_management_proc", Value(pilk::color_management_proc(&RecordColorManagement))}}));
        mCounter = std::make_shared<std::function<void()>>([this] { ++mNotifications; });
        qelui::ui::InstallThemeChangedFunction(mCounter);
    }
    // The monitor the widget set offers under the key, called as the host calls it.
    void Call(const char* key, const brantel::any_regular_t& value) {
        const auto& monitors = mSet->GetMonitors();
        auto it = monitors.find(brantel::name_t(key));
        // A fatal failure here returns from Call alone; the calling test goes on with its next
        // line.
        ASSERT_NE(it, monitors.end());
        it->second.cast<pilk::monitor_option_t>()(value);
    }
    static ColorRGBA Background() { return qelui::ui::GetColor(qelmorrinvesp::kCanvasBackgroundColorID); }
    static brantel::any_regular_t Color(double r, double g, double b, double a) {
        return Value(Dictionary({{"red", Value(r)}, {"green", Value(g)}, {"blue", Value(b)}, {"alpha", Value(a)}}));
    }

    pilk::ICanvasWidgetSet* mSet = nullptr;
    std::shared_ptr<std::function<void()>> mCounter;
    int mNotifications = 0;
};

TEST_F(Monitors, TheBackgroundColourTakesValidColoursOnlyAndNotifiesOnce) {
    struct Case {
        const char* name;
        brantel::any_regular_t color;
        bool applies;
        ColorRGBA expected;
    };
    const ColorRGBA before = Background();
    const Case cases[] = {
        {"red", Color(1, 0, 0, 1), true, {255, 0, 0, 255}},
        {"green", Color(0, 1, 0, 1), true, {0, 255, 0, 255}},
        {"a channel above 1", Color(1.01, 0, 0, 1), false, {}},
        {"a channel below 0", Color(0, -0.1, 0, 1), false, {}},
        {"no alpha", Value(Dictionary({{"red", Value(0.0)}, {"green", Value(0.0)}, {"blue", Value(1.0)}})), false, {}},
        {"a text channel", Value(Dictionary({{"red", Value(brantel::string_t("1"))}, {"green", Value(0.0)},
                                               {"blue", Value(0.0)}, {"alpha", Value(1.0)}})), false, {}},
        {"not a dictionary", Value(1.0), false, {}},
    };
    // Carries the last accepted colour through the refused rows: after green, the five bad values
    // must leave {0, 255, 0, 255} in place.
    ColorRGBA current = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mNotifications = 0;
        Call("brightness_monitor", Value(Dictionary({{"canvas_background_color", c.color}})));
        EXPECT_EQ(mNotifications, c.applies ? 1 : 0);
        if (c.applies) current = c.expected;
        EXPECT_EQ(Background(), current);
    }
    // The brightness moves the theme's keyed colours but not the independent background.
    Call("brightness_monitor", Value(Dictionary({{"canvas_brightness_value", Value(0.9)}})));
    EXPECT_EQ(Background(), current);
}

TEST_F(Monitors, TheBrightnessGivesTheContentBackgroundThatGreyAndNotifiesOnce) {
    for (const double grey : {0.2, 0.8, 0.94}) {
        SCOPED_TRACE(grey);
        mNotifications = 0;
        Call("brightness_monitor", Value(Dictionary({{"canvas_brightness_value", Value(grey)}})));
        EXPECT_EQ(mNotifications, 1);
        // 0.2 gives 51, 0.8 gives 204 and 0.94 gives 239.7, rounded to 240; the tolerance of 1
        // allows for rounding on the way through the theme.
        EXPECT_NEAR(qelui::ui::GetColor(1000).r, std::lround(grey * 255), 1);
    }
    mNotifications = 0;
    Call("brightness_monitor", Value(brantel::dictionary_t()));
    Call("brightness_monitor", Value(Dictionary({{"canvas_brightness_value", Value(brantel::string_t("0.5"))}})));
    // An empty dictionary and a number given as text both count as no brightness.
    EXPECT_EQ(mNotifications, 0);
}

// A brightness from the host beyond 0..1 is held to its nearest end; NaN is none.
TEST_F(Monitors, AnExtremeBrightnessIsHeldToItsRangeAndNaNIsIgnored) {
    // Applies a brightness and reads colour 1000 right after it, so the two ends can be measured
    // first and then serve as the expected values.
    const auto backgroundAt = [this](double brightness) {
        Call("brightness_monitor", Value(Dictionary({{"canvas_brightness_value", Value(brightness)}})));
        return qelui::ui::GetColor(1000);
    };
    const ColorRGBA white = backgroundAt(1.0), black = backgroundAt(0.0);
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, ColorRGBA> cases[] = {{1e300, white}, {inf, white}, {2, white},
                                                   {-1e300, black}, {-inf, black}, {-1, black}};
    for (const auto& [brightness, expected] : cases) {
        SCOPED_TRACE(brightness);
        mNotifications = 0;
        EXPECT_EQ(backgroundAt(brightness), expected);
        // The first three rows give the same white, yet each call notifies: the notification
        // follows an accepted value, not a change of colour.
        EXPECT_EQ(mNotifications, 1);
    }
    // The loop left the theme black, where a NaN taken for 0 would go unnoticed; from mid-grey a
    // NaN taken for either end would change the colour.
    backgroundAt(0.5);
    const ColorRGBA grey = qelui::ui::GetColor(1000);
    mNotifications = 0;
    EXPECT_EQ(backgroundAt(std::numeric_limits<double>::quiet_NaN()), grey);
    EXPECT_EQ(mNotifications, 0);
}

// The host calls a monitor through a plain function pointer: a theme the brightness monitor
// cannot work on is reported, not thrown into the host, and changes nothing.
TEST_F(Monitors, AMonitorReportsWhatItCannotDoAndLetsNothingOutIntoTheHost) {
    // A plain Theme is not a KeyframeThemeEditor, so the monitor's cast to that type fails.
    qelui::ui::Theme::Initialize(new qelui::ui::Theme);
    // Read after the swap, since the new theme has its own colours.
    const ColorRGBA before = Background();
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Call("brightness_monitor", Value(Dictionary({{"canvas_brightness_value", Value(0.3)},
                                                                  {"canvas_background_color", Color(1, 0, 0, 1)}}))));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("bad_cast"));
    // The red would be valid on its own, but the failure covers the whole call and neither entry
    // is applied.
    EXPECT_EQ(Background(), before);
    EXPECT_EQ(mNotifications, 0);
}

TEST_F(Monitors, TheFontMonitorTakesPositiveSizesAndNonEmptyNames) {
    qelui::ui::Theme& theme = qelui::ui::Theme::Get();
    const float size = theme.GetFontSize();
    Call("font_monitor", Value(Dictionary({{"canvas_theme_font_size", Value(0.0)}})));
    Call("font_monitor", Value(Dictionary({{"canvas_theme_font_size", Value(-3.0)}})));
    Call("font_monitor", Value(Dictionary({{"canvas_theme_font", Value(brantel::string_t(""))}})));
    // Sizes no float holds are none either.
    for (const double extreme : {1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        Call("font_monitor", Value(Dictionary({{"canvas_theme_font_size", Value(extreme)}})));
    // Six calls so far, none accepted: 0, -3, the empty name, 1e300 (beyond a float's range of
    // about 3.4e38), infinity and NaN.
    EXPECT_EQ(mNotifications, 0);
    EXPECT_EQ(theme.GetFontSize(), size);
    Call("font_monitor", Value(Dictionary({{"canvas_theme_font_size", Value(0.0)},
                                           {"canvas_theme_font", Value(brantel::string_t("Gr\xC3\xBCn Sans"))}})));
    // The two entries are judged separately: the size 0 is dropped, the name is taken, and the
    // call notifies once.
    EXPECT_EQ(mNotifications, 1);
    EXPECT_EQ(theme.GetFontName(), L"Gr\u00FCn Sans");
    Call("font_monitor", Value(Dictionary({{"canvas_theme_font_size", Value(15.5)}})));
    EXPECT_EQ(mNotifications, 2);
    EXPECT_EQ(theme.GetFontSize(), 15.5f);
    // The theme monitor reads its text and changes nothing.
    Call("theme_monitor", Value(brantel::string_t("dark")));
    EXPECT_EQ(mNotifications, 2);
}

// A visual that asks the toolkit's colour management, as the module's colours and images do.
struct ManagedVisual : qelui::glyphon::AbstractVisual {
    using AbstractVisual::Manage;
};

TEST_F(Monitors, ColourManagementDescribesTheDestinationAndPassesTheCarriedValue) {
    // What the widget set's own set-up installs (the host set this toolkit up).
    qelui::glyphon::SetColorManagementCallback(&qelmorrinvesp::QELColorManager);
    // SetUp passed this procedure to Initialize; without it the calls below would log nothing.
    ASSERT_EQ(qelmorrinvesp::GetColorManagementProc(), &RecordColorManagement);
    const boost::intrusive_ptr<qelmorrinvesp::RegularApplicationData> data(
        new qelmorrinvesp::RegularApplicationData(Value(brantel::string_t("swatch"))));
    // Two result objects, so the logged addresses tell which call a destination belongs to.
    qelui::glyphon::ManagedResult colorResult, imageResult;
    qelui::glyphon::ColorDestinationProfile colorProfile;
    colorProfile.displayId = 3;
    colorProfile.intent = 7;
    colorProfile.setting = 32;
    ManagedVisual::Manage(colorProfile, *data, colorResult);
    qelui::glyphon::ImageDestinationProfile imageProfile;
    imageProfile.bounds = {1, 2, 30, 40};
    imageProfile.subRegion = {3, 4, 5, 6};
    imageProfile.displayId = 3;
    ManagedVisual::Manage(imageProfile, *data, imageResult);
    ASSERT_EQ(Log().colorDescriptions.size(), 2u);
    const brantel::dictionary_t& plain = Log().colorDescriptions[0];
    // A colour has no area, so the two rectangle keys are left out rather than filled with zeros.
    EXPECT_EQ(plain.count(brantel::name_t("bounds_key")), 0u);
    EXPECT_EQ(plain.count(brantel::name_t("sub_region_key")), 0u);
    // The display id travels as a pointer value: 3 becomes the address 3, not a number as the next
    // two entries do.
    EXPECT_EQ(plain.find(brantel::name_t("display_id_key"))->second, Value(reinterpret_cast<const void*>(std::intptr_t{3})));
    // The profile's intent comes out under pixel_layout_key and its setting under bit_depth_key,
    // both as doubles.
    EXPECT_EQ(plain.find(brantel::name_t("pixel_layout_key"))->second, Value(7.0));
    EXPECT_EQ(plain.find(brantel::name_t("bit_depth_key"))->second, Value(32.0));
    EXPECT_EQ(Log().colorDestinations[0], &colorResult);
    const brantel::dictionary_t& image = Log().colorDescriptions[1];
    EXPECT_EQ(image.find(brantel::name_t("bounds_key"))->second,
              Value(Dictionary({{"left", Value(1.0)}, {"top", Value(2.0)}, {"width", Value(30.0)}, {"height", Value(40.0)}})));
    EXPECT_EQ(image.find(brantel::name_t("sub_region_key"))->second,
              Value(Dictionary({{"left", Value(3.0)}, {"top", Value(4.0)}, {"width", Value(5.0)}, {"height", Value(6.0)}})));
    EXPECT_EQ(Log().colorValues[1], Value(brantel::string_t("swatch")));
    EXPECT_EQ(Log().colorDestinations[1], &imageResult);

    // Data of another kind: an assertion, and the host gets an empty value.
    const boost::intrusive_ptr<qelui::glyphon::OpaqueApplicationData> other(new qelui::glyphon::OpaqueApplicationData);
    ManagedVisual::Manage(colorProfile, *other, colorResult);
    // The wrong kind of data does not stop the call: the host's procedure runs a third time and
    // finds the value empty.
    ASSERT_EQ(Log().colorValues.size(), 3u);
    EXPECT_EQ(Log().colorValues[2], brantel::any_regular_t());
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::QELColorManager");
    EXPECT_EQ(assertions[0].expression, "0 != regular_data");
}

// Gives an empty map when the theme is not a keyframe editor or the id has no keys, so a test
// stops at its size check instead of following a null pointer.
const std::map<float, qelui::ui::KeyframeThemeEditor::KeyValue>& KeysOf(int id) {
    auto* editor = dynamic_cast<qelui::ui::KeyframeThemeEditor*>(&qelui::ui::Theme::Get());
    static const std::map<float, qelui::ui::KeyframeThemeEditor::KeyValue> none;
    const auto* keys = editor ? editor->GetColorKeyValues(id) : nullptr;
    return keys ? *keys : none;
}

TEST_F(Monitors, TheKeyframeThemeKeepsItsTellingRowsAndTheLastGroupOfAnIdWins) {
    const auto& grey = KeysOf(0);
    ASSERT_EQ(grey.size(), 4u);
    // The map is keyed by float, so the lookup needs the very float the table holds; at throws on
    // a miss.
    EXPECT_FLOAT_EQ(grey.at(0.5f).brightness, 0.35f);
    EXPECT_TRUE(grey.at(0.5f).flag);
    const auto& accent = KeysOf(220);
    ASSERT_EQ(accent.size(), 4u);
    EXPECT_FLOAT_EQ(accent.at(0.501f).hue, 213);
    EXPECT_FLOAT_EQ(accent.at(1.0f).hue, 204);
    EXPECT_EQ(KeysOf(339).size(), 1u);
    const auto& replaced = KeysOf(55);
    // An earlier group of the same id was replaced, not merged: four keys are left, with the
    // values of the last one.
    ASSERT_EQ(replaced.size(), 4u);
    EXPECT_FLOAT_EQ(replaced.at(0.501f).alpha, 0.3f);
    EXPECT_TRUE(replaced.at(0.501f).flag);

    // Every row of the table is a clearing or a setting row of a known id.
    const auto table = qelmorrinvesp::GetKeyframeThemeTable();
    for (std::size_t i = 0; i < table.size; ++i) {
        EXPECT_LE(table.rows[i].kind, 1u);
        // A setting row belongs to the group above it and must carry the same id. Looking back at
        // i - 1 counts on the table opening with a clearing row.
        if (table.rows[i].kind == 1) {
            EXPECT_EQ(table.rows[i].color_id, table.rows[i - 1].color_id);
        }
    }
    // A separate editor takes the bad entry, so the current theme stays as it is.
    qelui::ui::KeyframeThemeEditor editor(385, 3);
    qelmorrinvesp::ApplyKeyframeThemeEntry({1, 2, 0, 0, 0, 0, 0, false}, editor);
    // Kind 2 is neither clearing nor setting: the entry raises an assertion and makes no keys for
    // id 1.
    EXPECT_EQ(editor.GetColorKeyValues(1), nullptr);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].function, "ApplyKeyframeThemeEntry");
    EXPECT_EQ(assertions[0].expression, "false");
}

} // namespace
} // namespace widgetset_test
