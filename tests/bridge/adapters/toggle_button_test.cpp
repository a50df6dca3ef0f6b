// The toggle button: its faces, what it shows for each cell value, what a press writes
// (spring-loaded or not) and how each face measures.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespToggleButtonAdapter.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ToolBoxItemT.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::name_t;
using qelui::controls::kButtonOff;
using qelui::controls::kButtonOn;
using qelui::controls::UI_Button;
using qelui::controls::UI_TextButton;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace metrics = qelui::standin_metrics;

// Fixture for one toggle with the identifier t and one watched cell. Tests set the cell to see
// what the button shows, or click the button to see what it writes.
class ToggleView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"toggle_button"});
    }
    // The control is looked up on each call, so after another build in the same test this yields
    // the current toggle, not the earlier one.
    UI_Button& Toggle() { return *Typed<UI_Button>(L"t"); }
    // Works for the text face. With an image the control is a UI_PictureButton, and the reference
    // cast throws if that is no UI_TextButton.
    std::wstring Text() { return dynamic_cast<UI_TextButton&>(Toggle()).GetText(); }
    // Every value the cell takes from now on.
    void Watch(const char* cell) {
        seenConnection = model->monitor_value(name_t(cell), [this](const any_regular_t& v) { seen.push_back(v); });
        // Drops the value the monitor reports while it is being attached. There is a single list
        // and a single connection, so watch one cell per test.
        seen.clear();
    }
    void TearDown() override {
        // The monitor writes to this fixture, and a plain signals2 connection does not disconnect
        // itself when destroyed. It has to be cut here, before the base class takes the view down.
        seenConnection.disconnect();
        ControlFixture::TearDown();
    }
    std::vector<any_regular_t> seen;
    boost::signals2::connection seenConnection;
};

// The cell starts at the off value, so the first press writes bold.
const char* const kModes = "sheet s { interface: mode: @plain; }";
// The element is left open on purpose: each user appends any further keys and then the closing
// bracket and semicolon.
const char* const kModeToggle =
    "toggle_button(identifier: 't', bind: @mode, value_on: @bold, value_off: @plain, on_text: 'Bold', "
    "off_text: 'Plain'";

TEST_F(ToggleView, ShowsPressedAndTheOnTextOnlyForTheOnValue) {
    BuildControls(kModes, std::string(kModeToggle) + ");");
    struct Case {
        const char* value;
        qelui::controls::ButtonValue shown;
        const wchar_t* text;
    };
    // The name italic is neither value_on nor value_off. The button shows on by comparing with the
    // on value alone, so everything else counts as off.
    const Case cases[] = {{"bold", kButtonOn, L"Bold"}, {"plain", kButtonOff, L"Plain"}, {"italic", kButtonOff, L"Plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Set("mode", any_regular_t(name_t(c.value)));
        EXPECT_EQ(Toggle().GetValue(), c.shown);
        EXPECT_EQ(Text(), c.text); // a third value shows the released face throughout
    }
}

TEST_F(ToggleView, APressWritesTheOnValueAndTheNextTheOffValue) {
    BuildControls(kModes, std::string(kModeToggle) + ");");
    Watch("mode");
    standin::testing::Events::Click(Toggle());
    standin::testing::Events::Click(Toggle());
    // The list must match exactly, so a press that wrote its value twice would fail as well.
    EXPECT_THAT(seen, ElementsAre(any_regular_t(name_t("bold")), any_regular_t(name_t("plain"))));
    EXPECT_EQ(Text(), L"Plain");
}

// An ordinary toggle needs two clicks to go to bold and back; a spring-loaded one makes both
// writes in a single click, one at the press and one at the release.
TEST_F(ToggleView, ASpringLoadedToggleFlipsItsCellAtThePressAndBackAtTheRelease) {
    BuildControls(kModes, "toggle_button(identifier: 't', bind: @mode, value_on: @bold, value_off: @plain, "
                          "on_text: '&Bold', off_text: 'Plain', spring_loaded: true);");
    Watch("mode");
    standin::testing::Events::Click(Toggle());
    EXPECT_THAT(seen, ElementsAre(any_regular_t(name_t("bold")), any_regular_t(name_t("plain"))));
    EXPECT_EQ(Toggle().GetValue(), kButtonOff); // the cell never presses a spring-loaded button
    // A third value: the press writes the off value, the release the on value.
    Set("mode", any_regular_t(name_t("italic")));
    // Setting the cell to italic was recorded too, so the list is emptied to leave just the two
    // writes of the click.
    seen.clear();
    standin::testing::Events::Click(Toggle());
    // The release does not bring back what was there before the press. From italic the press
    // writes plain and the release bold, so the cell ends at the on value.
    EXPECT_THAT(seen, ElementsAre(any_regular_t(name_t("plain")), any_regular_t(name_t("bold"))));
    EXPECT_EQ(Text(), L"Bold"); // the mnemonic marker is taken out of a spring-loaded toggle's text
    EXPECT_EQ(Toggle().GetMnemonic(), L'B');
}

TEST_F(ToggleView, TheTextFaceMeasuresItsWiderTextItsTallerTextAndTheCommitMinimum) {
    // The view stays empty; the toggles below are made directly from their parameters and asked
    // for their measure.
    BuildControls("sheet s {}", "");
    const int pad = static_cast<int>(metrics::kButtonPadding);
    const int line = static_cast<int>(metrics::kButtonHeight);
    struct Case {
        const char* parameters;
        int width;
        int height;
    };
    // Width takes the wider text at 7 a character plus the padding: Off is wider than On and gives
    // 21. The commit minimum of 92 by 26 applies to each side separately, so the text of 28
    // characters keeps its 196 plus padding but still gets the height of 26. An explicit width and
    // height are used as given.
    const Case cases[] = {
        {"{on_text: 'On', off_text: 'Off'}", 21 + pad, line},
        {"{on_text: 'On', off_text: 'Off', commit_button: true}", 92, 26},
        {"{on_text: 'A much longer text than that', off_text: 'Off', commit_button: true}", 7 * 28 + pad, 26},
        // The wider text is one line; the taller one has two lines of 12 and must not be clipped.
        {"{on_text: 'Wide single line', off_text: 'Two\nlines'}", 7 * 16 + pad, 2 * 12 + 4},
        {"{on_text: 'On', off_text: 'Off', width: 80, height: 30}", 80, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& toggle = Make<qelmorrinvesp::UI_VespToggleButtonAdapter>(c.parameters);
        brantel::extents_t extents;
        toggle.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        EXPECT_EQ(extents.vertical().length_m, c.height);
    }
}

// The image is 16 by 16, and four on each side makes 24 by 24. The width, height and commit keys,
// which do change a text face, have no effect here.
TEST_F(ToggleView, AnImageFaceMeasuresItsImageAndFourAroundWhateverTheSizeKeysSay) {
    // The image is registered under its name before the build, because the layout refers to it as
    // lamp.
    standin::testing::Resources::Add(L"lamp", L"png", standin::testing::PngOfSize(16, 16));
    BuildControls("sheet s { interface: on: false; }",
                  "toggle_button(identifier: 't', bind: @on, image: 'lamp', width: 80, height: 40, "
                  "commit_button: true); toggle_button(identifier: 'tool', image: 'lamp', toolbox_style: true);");
    EXPECT_EQ(Rect(L"t")[2], 24.0f);
    EXPECT_EQ(Rect(L"t")[3], 24.0f);
    // The image key selects the picture face, and toolbox_style turns it into a tool box item.
    // Both are checked by class, as their other keys are much the same.
    EXPECT_NE(dynamic_cast<qelui::controls::UI_PictureButton*>(&Toggle()), nullptr);
    EXPECT_NE(dynamic_cast<qelui::controls::UI_ToolBoxItemT<short>*>(Control(L"tool").get()), nullptr);
    // No value_on or value_off is given for this toggle, and a press then writes true to the cell.
    standin::testing::Events::Click(Toggle());
    EXPECT_EQ(Cell("on"), any_regular_t(true));
}

TEST_F(ToggleView, TheBorderAndBevelKeysApplyOnlyWhenGiven) {
    standin::testing::Resources::Add(L"lamp", L"png", standin::testing::PngOfSize(16, 16));
    struct Case {
        const char* element;
        bool never;
        bool always;
    };
    // Asking for no border works on both faces. Asking for one sets the always flag on an image
    // face but changes nothing on a text face. Without the key both flags stay off.
    const Case cases[] = {
        {"toggle_button(identifier: 't', name: 'A')", false, false},
        {"toggle_button(identifier: 't', name: 'A', show_border: false)", true, false},
        {"toggle_button(identifier: 't', name: 'A', show_border: true)", false, false},
        {"toggle_button(identifier: 't', image: 'lamp', show_border: true)", false, true},
        {"toggle_button(identifier: 't', image: 'lamp', show_border: false)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        BuildControls("sheet s {}", std::string(c.element) + ";");
        EXPECT_EQ(Toggle().ShouldDisplayBorderNever(), c.never);
        EXPECT_EQ(Toggle().ShouldDisplayBorderAlways(), c.always);
        // Each pass builds a toggle called t, so the view just built is released before the next
        // one appears.
        Release(recorder.roots.back().get());
    }
    BuildControls("sheet s {}", "toggle_button(identifier: 't', name: 'A', button_inner_bevel: true, "
                                "inset_undrawn_space: true, commit_button: true);");
    EXPECT_TRUE(Toggle().GetDrawInnerBevelOutline());
    // The outer bevel key was not given, so setting the inner one must not switch it on too.
    EXPECT_FALSE(Toggle().GetDrawOuterBevelOutline());
    EXPECT_TRUE(Toggle().GetInsetUndrawnSpace());
    EXPECT_TRUE(Toggle().GetCommitAppearance());
}

// The text is cast to a string when the adapter is built. A number does not convert, and the
// failed cast ends the whole build instead of leaving a button without text.
TEST_F(ToggleView, AnOnTextThatIsNoStringFailsTheBuild) {
    EXPECT_THAT(BuildError("sheet s {}", "layout l { view surface(identifier: 'top') { "
                                         "toggle_button(identifier: 't', on_text: 5); } }"),
                HasSubstr("bad_cast"));
}

} // namespace
} // namespace bridge_test
