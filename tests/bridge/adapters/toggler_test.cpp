// The two-state toggle in a view: its starting mode, its texts, its size and its enabled state.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespToggleAdapter.h>

#include <qelui/controls/UI_Toggle.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_StaticText;
using qelui::controls::UI_Toggle;
using ::testing::HasSubstr;

// Fixture for toggles built in a view. Mode 0 is the on side and mode 1 the off side, and each has
// its own view holding its text.
class TogglerView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("toggler");
    }
    UI_Toggle& Toggle(const std::wstring& identifier = L"t") {
        auto* toggle = Typed<UI_Toggle>(identifier);
        // A wrong identifier or control class then fails the test with a message instead of a null
        // dereference.
        if (!toggle) throw std::logic_error("no toggle");
        return *toggle;
    }
    // The mode must have a view: a toggle built without one of its texts has none for that mode.
    const std::wstring& Text(int mode) { return dynamic_cast<UI_StaticText&>(*Toggle().GetView(mode)).GetValue(); }
};

// The toggle starts in mode 1 when value_off is true and value_on is missing or false; in the
// other cases it starts in mode 0. Only a bool counts, so the string 'yes' is treated like a
// missing key.
TEST_F(TogglerView, ItStartsOffOnlyWhenOnlyValueOffIsSet) {
    const struct {
        const char* flags;
        int mode;
    } cases[] = {
        {"", 0},
        {", value_on: true", 0},
        {", value_off: true", 1},
        {", value_on: true, value_off: true", 0},
        {", value_on: false, value_off: true", 1},
        {", value_off: 'yes'", 0}, // not a bool: false
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        BuildControls("sheet s { }", std::string("toggler(identifier: 't', on_text: 'On', off_text: 'Off'") +
                                         c.flags + ");");
        EXPECT_EQ(Toggle().GetMode(), c.mode);
        // The starting mode is set exactly once, including when it is 0, the mode for which no
        // flag is needed.
        EXPECT_EQ(Toggle().GetSetValueCount(), 1);
        EXPECT_FALSE(Toggle().GetCommitAppearance());
        Release(recorder.roots.back().get());
    }
}

TEST_F(TogglerView, EachTextIsTheViewOfItsModeLocalized) {
    // In a $$$ string the part before the equals sign is the key and the part after it the default
    // text, so Ein is shown. The two escaped bytes are the UTF-8 form of a single character.
    BuildControls("sheet s { }",
                  "toggler(identifier: 't', on_text: '$$$/t/On=Ein', off_text: 'Aus \xC3\xA4');");
    EXPECT_EQ(Text(0), L"Ein");
    EXPECT_EQ(Text(1), L"Aus \u00e4"); // read as UTF-8

    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { toggler(on_text: 3); } }", L"other"),
                HasSubstr("bad_cast"));
}

// The width comes from the texts and the padding, but the height is fixed at 28, whatever texts
// the toggle has.
TEST_F(TogglerView, ItMeasuresItsTextsAndIsAlways28High) {
    BuildControls("sheet s { }", "row(spacing: 0) { toggler(identifier: 't', on_text: 'On', off_text: 'A much longer "
                                 "text'); toggler(identifier: 'u', on_text: 'On'); toggler(identifier: 'v'); }");
    const auto* shortView = Toggle().GetView(0);
    const auto* longView = Toggle().GetView(1);
    EXPECT_GT(longView->UI_GetLocalRectF().width, shortView->UI_GetLocalRectF().width);
    // One line of text is as high as its font size, so the 28 of the whole toggle is not taken
    // from its texts.
    EXPECT_EQ(longView->UI_GetLocalRectF().height, dynamic_cast<const UI_StaticText*>(longView)->GetFontSize());
    EXPECT_EQ(Rect(L"t")[2], static_cast<int>(Toggle().UI_GetMinRecommendedSize().x));
    EXPECT_EQ(Rect(L"t")[3], 28);
    // A toggle with one text or none measures what it has.
    EXPECT_EQ(Toggle(L"u").GetView(1), nullptr);
    EXPECT_EQ(Rect(L"u")[3], 28);
    // With no text at all there is nothing left but the padding on both sides.
    EXPECT_EQ(Rect(L"v")[2], 2 * UI_Toggle::kPadding);
}

TEST_F(TogglerView, ALabelledToggleStaysInsideItsFrame) {
    // The spacing is zero so that the second toggle starts exactly where the first one's frame
    // ends. Its left edge then serves as the limit for the first.
    BuildControls("sheet s { }", "row(spacing: 0) { toggler(identifier: 't', name: 'Mode:', on_text: 'On', "
                                 "off_text: 'Off'); toggler(identifier: 'u', on_text: 'On', off_text: 'Off'); }");
    // The label is a control of its own inside the same frame, so its width has to come off what
    // the toggle may use.
    const std::vector<float> toggle = Rect(L"t"), label = Rect(L"t_label"), next = Rect(L"u");
    EXPECT_GT(label[2], 0);
    EXPECT_GT(toggle[2], 0);
    // The frame ends where the next element begins: the toggle does not reach into it.
    EXPECT_LE(toggle[0] + toggle[2], next[0]);
}

TEST_F(TogglerView, ItsCellDrivesOnlyTheEnabledState) {
    // The output reads v only while on is true. Once on is false, v no longer matters to the
    // result, and the toggle bound to it is disabled.
    BuildControls("sheet s { interface: on: true; v: 1; output: r <== on ? v : 0; }",
                  "toggler(identifier: 't', bind: @v, on_text: 'On', off_text: 'Off', reverse: true);");
    EXPECT_TRUE(Toggle().UI_IsEnabled());
    Set("v", any_regular_t(0.0));
    // The new value of v reaches neither the mode nor the control: the set count is still the one
    // from the build.
    EXPECT_EQ(Toggle().GetMode(), 0);
    EXPECT_EQ(Toggle().GetSetValueCount(), 1);
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Toggle().UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
