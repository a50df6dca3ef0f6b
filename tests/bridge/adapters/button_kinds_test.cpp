// The four button kinds: which one a layout element makes, their sizes, their appearance
// keys, a bound name, tooltips and pictures of states.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>

#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/skins/Skins.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <cmath>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using namespace qelui::controls;
namespace metrics = qelui::standin_metrics;

// Builds one button element at a time and inspects the control it became: its class, its measured
// rectangle, its appearance values, and its text, tooltip or picture for a given set of keys. Most
// tests run a table of layout snippets through Rebuild(), which replaces the previous view, and
// then read the control with Button(), so the element under test carries the identifier 'b'. Skin
// version, held modifier keys and the host's control factory outlive a single build, so the tests
// that change them put them back.
class ButtonKinds : public ControlFixture {
protected:
    UI_Button& Button(const std::wstring& identifier = L"b") {
        auto* button = Typed<UI_Button>(identifier);
        if (!button) throw std::logic_error("no button");
        return *button;
    }
    // The recommended width of a text button for the text, with the fixture's supplier.
    float TextWidth(const std::wstring& text, const UI_TextButton& button) {
        return UI_TextButton::UI_GetRecommendedSize(supplier.get(), text, button.GetFontSize(),
                                                    button.GetFontStyleName(), button.GetButtonComponents())
            .x;
    }
    void Rebuild(const std::string& element) {
        // Releases the last view if it still exists. A test may already have released it, and
        // before the first build there is no root to take from the list.
        if (!recorder.roots.empty() && Manager().GetViewHolder(L"view")) Release(recorder.roots.back().get());
        // The sheet always has the cell "title" with the text OK, so an element can bind its name
        // to it without a sheet of its own.
        BuildControls("sheet s { interface: title: 'OK'; }", element);
    }
};

TEST_F(ButtonKinds, TheElementChoosesTheKind) {
    struct Case {
        const char* element;
        const char* kind;
    };
    // The first item decides between text and picture: an image there makes a picture button,
    // while an image on the second item alone leaves a text button. picture_text_both overrides
    // that choice, and link_button gives a hot-text button whatever other keys are present.
    const Case cases[] = {
        {"button(identifier: 'b', name: 'Go')", "text"},
        {"button(identifier: 'b', image: 'go')", "picture"},
        {"button(identifier: 'b', items: [{name: 'a', image: 'go'}, {name: 'b'}])", "picture"},
        {"button(identifier: 'b', items: [{name: 'a'}, {name: 'b', image: 'go'}])", "text"},
        {"button(identifier: 'b', name: 'Go', picture_text_both: true)", "picture-text"},
        {"button(identifier: 'b', image: 'go', picture_text_both: true)", "picture-text"},
        {"link_button(identifier: 'b', name: 'Go', image: 'go', picture_text_both: true)", "hot-text"},
    };
    for (const Case& c : cases) {
        Rebuild(std::string(c.element) + ";");
        UI_Button& button = Button();
        // The first cast that succeeds names the kind, so the hot-text and picture-text classes
        // are tried before the plain text class, which could otherwise claim them too.
        const char* kind = dynamic_cast<UI_HotTextButton*>(&button)       ? "hot-text"
                           : dynamic_cast<UI_PictureTextButton*>(&button) ? "picture-text"
                           : dynamic_cast<UI_TextButton*>(&button)        ? "text"
                           : dynamic_cast<UI_PictureButton*>(&button)     ? "picture"
                                                                          : "none";
        EXPECT_STREQ(kind, c.kind) << c.element;
    }
}

TEST_F(ButtonKinds, TextButtonsAreAsWideAsTheirWidestStateAndTheirMinimums) {
    // Without min_characters, a short caption such as OK still gets the room of eight zeros. With
    // min_characters set to 0, the caption's own width counts.
    const std::wstring eight(8, L'0');
    const std::wstring longer = L"A much longer caption";
    struct Case {
        const char* element;
        std::wstring widthOf; // the text whose recommended width is expected
        // minWidth is a lower bound on the measured text, not a fixed width. A commit button has
        // at least 92 and a height of 26; auto_fit removes both. Turning the border off takes 4
        // from the usual height.
        float minWidth, height;
    };
    const Case cases[] = {
        {"button(identifier: 'b', name: 'OK')", eight, 0, metrics::kButtonHeight},
        {"button(identifier: 'b', name: 'OK', min_characters: 0)", L"OK", 0, metrics::kButtonHeight},
        {"button(identifier: 'b', items: [{name: 'OK'}, {name: 'A much longer caption', modifiers: @option}])",
         longer, 0, metrics::kButtonHeight},
        {"button(identifier: 'b', name: 'OK', commit_button: true)", eight, 92, 26},
        {"button(identifier: 'b', name: 'OK', commit_button: true, auto_fit: true)", eight, 0, metrics::kButtonHeight},
        {"button(identifier: 'b', name: 'OK', show_border: false)", eight, 0, metrics::kButtonHeight - 4},
        {"button(identifier: 'b', name: 'OK', width: 150, height: 30)", eight, 150, 30},
    };
    for (const Case& c : cases) {
        Rebuild(std::string(c.element) + ";");
        auto& button = dynamic_cast<UI_TextButton&>(Button());
        // The text shown is OK even in the row with the longer option state, so the width there
        // reserves room for a caption not yet visible.
        EXPECT_EQ(button.GetText(), L"OK") << c.element;
        const std::vector<float> rect = Rect(L"b");
        EXPECT_EQ(rect[2], std::max(std::ceil(TextWidth(c.widthOf, button)), c.minWidth)) << c.element;
        EXPECT_EQ(rect[3], std::max(c.height, c.minWidth > 100 ? 30.0f : 0.0f)) << c.element;
    }
}

TEST_F(ButtonKinds, OtherKindsMeasureByTheirOwnRules) {
    // A picture-text commit button keeps the commit minimum whatever "auto_fit" says.
    Rebuild("button(identifier: 'b', name: 'OK', picture_text_both: true, commit_button: true, auto_fit: true);");
    EXPECT_EQ(Rect(L"b")[2], 92);
    EXPECT_EQ(Rect(L"b")[3], 26);
    // A hot-text button measures its own name and every state's, not the state shown.
    Rebuild("link_button(identifier: 'b', name: 'Go', items: [{name: 'Go'}, {name: 'Go much further', modifiers: @option}]);");
    auto& link = dynamic_cast<UI_HotTextButton&>(Button());
    // The hot-text class measures with the theme and the font size, so TextWidth(), which is meant
    // for text buttons, cannot give the expected value here.
    const float further = UI_HotTextButton::UI_GetRecommendedSize(supplier.get(), link.UI_GetCurrentTheme(),
                                                                  L"Go much further", link.GetFontSize())
                              .x;
    EXPECT_EQ(Rect(L"b")[2], std::ceil(further));
    // The longer option caption set the width, although the button still shows its first one.
    EXPECT_EQ(link.GetText(), L"Go");
    // A picture button follows its "width" and "height", not its states' texts.
    Rebuild("button(identifier: 'b', image: 'go', width: 40, height: 30, items: [{image: 'go', name: 'A long text'}]);");
    EXPECT_EQ(Rect(L"b")[2], 40);
    EXPECT_EQ(Rect(L"b")[3], 30);
}

TEST_F(ButtonKinds, ABoundNameRenamesATextButtonAndWidensTheLayoutOnlyWhenWider) {
    // min_characters is 0 so that the width comes from the caption alone. With the eight-character
    // minimum, the starting width would not be that of OK.
    Rebuild("button(identifier: 'b', name: @title, min_characters: 0); button(identifier: 'after', name: 'Next', min_characters: 0);");
    auto& button = dynamic_cast<UI_TextButton&>(Button());
    EXPECT_EQ(button.GetText(), L"OK");
    const float narrow = Rect(L"b")[2];
    Set("title", any_regular_t(brantel::string_t("A much longer caption")));
    EXPECT_EQ(button.GetText(), L"A much longer caption");
    const float wide = Rect(L"b")[2];
    // The layout has grown to exactly what the new caption needs, so the change of the cell led to
    // a new measurement.
    EXPECT_EQ(wide, std::ceil(TextWidth(L"A much longer caption", button)));
    EXPECT_GT(wide, narrow);
    Set("title", any_regular_t(brantel::string_t("Hi")));
    EXPECT_EQ(button.GetText(), L"Hi");
    EXPECT_EQ(Rect(L"b")[2], wide) << "a shorter name keeps the layout";

    // The other kinds keep their text.
    Rebuild("link_button(identifier: 'b', name: @title);");
    Set("title", any_regular_t(brantel::string_t("Elsewhere")));
    EXPECT_EQ(dynamic_cast<UI_HotTextButton&>(Button()).GetText(), L"OK");
}

TEST_F(ButtonKinds, AppearanceKeysSetChromeLooksAndComponents) {
    struct Case {
        int skinVersion;
        const char* keys;
        int chrome;
        // The expected values stand in the order chrome, quiet, default, emphasized, selected,
        // variant, style, static color, size. The first row, with no keys, gives the values that
        // the others depart from.
        bool quiet, isDefault, emphasized, selected;
        int variant, style, staticColor, size;
    };
    const Case cases[] = {
        {6, "", 1, false, false, false, false, 1, 0, 0, 0},
        {7, "", 4, false, false, false, false, 1, 0, 0, 0},
        {7, "default: true", 0, false, true, false, false, 1, 0, 0, 0},
        {6, "chrome_type: 'primary', is_quiet: true", 2, true, false, false, false, 1, 0, 0, 0},
        {6, "chrome_type: 'call to action', is_quiet: true", 0, true, false, false, false, 1, 0, 0, 0},
        {6, "chrome_type: 'action', is_emphasized: true, is_selected: true", 9, false, false, true, true, 1, 0, 0, 0},
        {6, "chrome_type: 'bogus', variant: 'bogus', style: 'bogus'", 1, false, false, false, false, 1, 0, 0, 0},
        {6, "variant: 'accent', style: 'outline', static_color: 'white', component_size: 'medium'", 1, false, false,
         false, false, 3, 1, 2, 1},
        {6, "chrome_type: 'negative', is_emphasized: true", 5, false, false, true, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        standin::testing::Skins::SetVersion(c.skinVersion);
        // The comma is added only when there are keys, so the rows without any still give a
        // well-formed element.
        Rebuild(std::string("button(identifier: 'b', name: 'Go'") + (*c.keys ? ", " : "") + c.keys + ");");
        const UI_Button& b = Button();
        EXPECT_EQ(b.GetButtonChromeType(), c.chrome) << c.keys;
        EXPECT_EQ(b.GetIsQuiet(), c.quiet) << c.keys;
        EXPECT_EQ(b.GetDefaultAppearance(), c.isDefault) << c.keys;
        EXPECT_EQ(b.GetIsEmphasized(), c.emphasized) << c.keys;
        EXPECT_EQ(b.GetIsSelected(), c.selected) << c.keys;
        EXPECT_EQ(b.GetButtonComponents().GetVariant(), c.variant) << c.keys;
        EXPECT_EQ(b.GetButtonComponents().GetStyle(), c.style) << c.keys;
        EXPECT_EQ(b.GetButtonComponents().GetStaticColor(), c.staticColor) << c.keys;
        EXPECT_EQ(b.GetDesiredSizeVariation(), c.size) << c.keys;
    }
    // Leaves version 6 for the builds below and for later tests, whatever version the last row of
    // the table used.
    standin::testing::Skins::SetVersion(6);
    // A picture button is quiet unasked, a picture-text button is not; only the picture
    // kind takes the bevel options.
    Rebuild("button(identifier: 'b', image: 'go', button_inner_bevel: true, inset_undrawn_space: true);");
    EXPECT_TRUE(Button().GetIsQuiet());
    EXPECT_TRUE(Button().GetDrawInnerBevelOutline());
    EXPECT_FALSE(Button().GetDrawOuterBevelOutline());
    EXPECT_TRUE(Button().GetInsetUndrawnSpace());
    Rebuild("button(identifier: 'b', name: 'Go', picture_text_both: true, button_inner_bevel: true);");
    EXPECT_FALSE(Button().GetIsQuiet());
    EXPECT_FALSE(Button().GetDrawInnerBevelOutline());
}

TEST_F(ButtonKinds, AStateWithoutTooltipKeepsThePreviousOne) {
    Rebuild(R"(button(identifier: 'b', action: @cancel, items: [
        {name: 'Cancel', alt: 'Close it'}, {name: 'Reset', alt: 'Restore the values', modifiers: @option},
        {name: 'Quiet', modifiers: @shift}]);)");
    const std::wstring target = L"top";
    // Sends a key press with the given modifiers to the control "top". The button changes its
    // state from the modifiers, so the letter itself does not matter.
    auto key = [&](brantel::modifiers_t modifiers) {
        brantel::keyboard_t::get().dispatch('a', true, modifiers, any_regular_t(Control(target).get()));
    };
    EXPECT_EQ(Button().UI_GetToolTip(), L"Close it");
    key(brantel::modifiers_option);
    EXPECT_EQ(dynamic_cast<UI_TextButton&>(Button()).GetText(), L"Reset");
    EXPECT_EQ(Button().UI_GetToolTip(), L"Restore the values");
    key(brantel::modifiers_shift);
    // The shift item has no alt, so the tooltip stays that of the option state shown just before,
    // not that of the first item. The caption does change, to Quiet.
    EXPECT_EQ(Button().UI_GetToolTip(), L"Restore the values");
    EXPECT_EQ(dynamic_cast<UI_TextButton&>(Button()).GetText(), L"Quiet");
    // The control itself knows the modified names and tooltips of the items.
    standin::testing::Events::SetModKeys(qelui::ui::kModOption);
    EXPECT_EQ(dynamic_cast<UI_TextButton&>(Button()).GetDisplayedText(), L"Reset");
    // The held keys are shared state, so they are cleared before another test reads them.
    standin::testing::Events::SetModKeys(0);
}

TEST_F(ButtonKinds, APictureButtonShowsTheImagesOfTheStateForTheKeysHeld) {
    // The two pictures differ in size, so the side of the picture supplied tells which one was
    // chosen.
    standin::testing::Resources::Add(L"plain", L"png", standin::testing::PngOfSize(16, 16));
    standin::testing::Resources::Add(L"shifted", L"png", standin::testing::PngOfSize(24, 24));
    Rebuild(R"(button(identifier: 'b', action: @go, items: [
        {image: 'plain'}, {image: 'shifted', modifiers: @shift, action: @other}, {image: 'plain', modifiers: @option}]);)");
    auto& picture = dynamic_cast<UI_PictureButton&>(Button());
    struct Case {
        unsigned held;
        int side; // the picture supplied
    };
    // Shift alone gives the 24 picture. Shift together with option does not, so a state is not
    // chosen while a further modifier is held, and a modifier that no item names leaves the plain
    // picture.
    for (const Case c : {Case{0, 16}, Case{qelui::ui::kModShift, 24}, Case{qelui::ui::kModShift | qelui::ui::kModOption, 16},
                         Case{qelui::ui::kModExtra, 16}}) {
        standin::testing::Events::SetModKeys(c.held);
        const qelui::glyphon::ImageP image = picture.GetImage();
        ASSERT_NE(image, nullptr) << c.held;
        EXPECT_EQ(picture.GetImageRect().width, c.side) << c.held;
    }
    standin::testing::Events::SetModKeys(0);
}

} // namespace
} // namespace bridge_test

namespace bridge_test {
namespace {

// The host may supply the control of a keyword; one of another class is reported and
// replaced by a control of the right class.
TEST_F(ButtonKinds, AHostSuppliedControlIsTakenWhenItIsOfTheKindsClass) {
    struct Case {
        const char* element;
        bool rightClass;
        // When the supplied control has the wrong class, the report consists of the name of the
        // member that was to hold it, which differs for each kind.
        const char* member; // the assertion when it is not
    };
    const Case cases[] = {
        {"button(identifier: 'b', name: 'Go')", true, ""},
        {"button(identifier: 'b', name: 'Go')", false, "mTextButton"},
        {"button(identifier: 'b', image: 'go')", false, "mPictButton"},
        {"button(identifier: 'b', name: 'Go', picture_text_both: true)", false, "mPictureTextButtonP"},
        {"link_button(identifier: 'b', name: 'Go')", false, "mHotTextButton"},
        {"angle_picker(identifier: 'b')", false, "mAnglePicker"},
        {"angle_picker(identifier: 'b')", true, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // The test keeps its own reference, so the supplied control stays alive even when it is
        // refused. Its address then cannot be reused by the replacement, and the comparison below
        // stays meaningful.
        boost::intrusive_ptr<qelui::ui::UI_Node> supplied;
        Facade().SetClientWidgetNodeFactory([&](const brantel::name_t& kind, const brantel::dictionary_t&,
                                                const qelmorrinvesp::WidgetNode&, const qelmorrinvesp::FactoryToken&) {
            asked.push_back(kind.c_str());
            // A checkbox belongs to none of the classes tested, so it serves as the wrong control
            // for every kind.
            if (!c.rightClass) supplied = new qelui::controls::UI_Checkbox;
            else if (kind == brantel::name_t("angle_picker")) supplied = new qelui::controls::UI_AnglePicker;
            else supplied = new UI_TextButton;
            return supplied.get();
        });
        Rebuild(std::string(c.element) + ";");
        const auto assertions = standin::testing::TakeAssertions();
        // The host is asked once for each element. A refused control does not lead to a second
        // request.
        ASSERT_EQ(asked.size(), 1u) << c.element;
        if (c.rightClass) {
            EXPECT_EQ(Control(L"b"), supplied) << c.element;
            EXPECT_TRUE(assertions.empty()) << c.element;
        } else {
            EXPECT_NE(Control(L"b"), supplied) << c.element;
            EXPECT_NE(Control(L"b"), nullptr) << c.element;
            ASSERT_EQ(assertions.size(), 1u) << c.element;
            EXPECT_EQ(assertions[0].expression, c.member) << c.element;
        }
        // The view goes first and the test's own reference after it. Rebuild() then finds no view
        // and does not release it again.
        Release(recorder.roots.back().get());
        supplied.reset();
    }
    // The factory holds references to variables of this test, so it must not stay installed after
    // they are gone.
    Facade().SetClientWidgetNodeFactory(nullptr);
}

} // namespace
} // namespace bridge_test

namespace bridge_test {
namespace {

TEST_F(ButtonKinds, PictureKindKeysPlaceImageTextBorderAndIcons) {
    struct Case {
        const char* keys;
        int alignment;
        float offsetX;
        bool reported;
    };
    // The alignment is read as a name. Left gives 0 and also shifts the image by -4, while right
    // gives 2 without a shift. An unknown name such as @middle is reported and falls back to 1,
    // but the string 'left' is ignored without a report.
    const Case cases[] = {
        {"", 1, 0, false},
        {"text_alignment: @left", 0, -4, false},
        {"text_alignment: @right", 2, 0, false},
        {"text_alignment: @default", 1, 0, false},
        {"text_alignment: @center", 1, 0, false},
        {"text_alignment: @middle", 1, 0, true},
        {"text_alignment: 'left'", 1, 0, false}, // not a name: not read
    };
    for (const Case& c : cases) {
        Rebuild(std::string("button(identifier: 'b', name: 'Go', picture_text_both: true") + (*c.keys ? ", " : "") +
                c.keys + ");");
        auto& button = dynamic_cast<UI_PictureTextButton&>(Button());
        EXPECT_EQ(button.GetImageAndTextAlignment(), c.alignment) << c.keys;
        EXPECT_EQ(button.GetImageOffsetAdjustment().x, c.offsetX) << c.keys;
        const auto assertions = standin::testing::TakeAssertions();
        EXPECT_EQ(assertions.size(), c.reported ? 1u : 0u) << c.keys;
    }
    Rebuild("button(identifier: 'b', name: 'Go', picture_text_both: true, is_icon_coloring_from_skin: true, menu_item: true);");
    EXPECT_TRUE(dynamic_cast<UI_PictureTextButton&>(Button()).GetIsIconColoringFromSkin());
    // The menu_item key makes the button notify when the mouse button is released.
    EXPECT_TRUE(Button().GetNotificationOnMouseUp());
    // A picture button draws its border always or never as asked, and shows a hold icon.
    Rebuild("button(identifier: 'b', image: 'go', show_border: true, show_hold_icon: true);");
    // The two values of show_border are separate settings, "always" and "never", so both are built
    // and checked.
    EXPECT_TRUE(Button().ShouldDisplayBorderAlways());
    EXPECT_TRUE(Button().GetHasHoldIcon());
    Rebuild("button(identifier: 'b', image: 'go', show_border: false);");
    EXPECT_TRUE(Button().ShouldDisplayBorderNever());
    EXPECT_FALSE(Button().GetHasHoldIcon());
}

TEST_F(ButtonKinds, ALabelStandsLeftOfTheButtonAndTheButtonKeepsItsWidth) {
    // The button without a label is the reference: same name, same minimum, so any difference in
    // size would come from the label.
    Rebuild("button(identifier: 'plain', name: 'Go', min_characters: 0);"
            "button(identifier: 'b', name: 'Go', label: 'Action:', min_characters: 0);");
    // The label is a control of its own, found under the button's identifier followed by "_label".
    const auto label = Control(L"b_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(dynamic_cast<UI_StaticText&>(*label).GetValue(), L"Action:");
    const std::vector<float> button = Rect(L"b"), box = Rect(L"b_label"), plain = Rect(L"plain");
    // The button's left edge lies at or beyond the label's right edge, which is its left edge plus
    // its width, so the two do not overlap.
    EXPECT_GE(button[0], box[0] + box[2]);
    EXPECT_EQ(button[2], plain[2]);
    EXPECT_EQ(button[3], plain[3]);
}

} // namespace
} // namespace bridge_test
