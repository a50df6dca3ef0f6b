// The unit number field in a view: its unit, its parts and width, the number passing
// unchanged both ways, its number keys, its label and the names of its popup list.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespUnitNumericEditAdapter.h>

#include <qelui/controls/UI_UnitNumberEdit.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_UnitNumberEdit;
using ::testing::HasSubstr;

// The table tests build one view a row and release it at the end of the row, since their views all
// name the field 'n' and Field() looks it up by that name.
class UnitNumericEditView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("unit_edit_number");
    }
    // Looks the field up anew on each call, so a test must not keep the reference past a Release.
    // A missing field throws, which ends the test with a message instead of a null dereference.
    UI_UnitNumberEdit& Field() {
        auto* field = Typed<UI_UnitNumberEdit>(L"n");
        if (!field) throw std::logic_error("no unit number field");
        return *field;
    }
    // Binds the field to cell v, so a sheet text passed in has to declare v. Keys follow after a
    // comma that is left out when there are none: "digits: 5" gives "unit_edit_number(identifier:
    // 'n', bind: @v, digits: 5);".
    qelmorrinvesp::UI_QELVespRoot* BuildField(const std::string& keys, const std::string& sheet = "v: 1;") {
        return BuildControls("sheet s { interface: " + sheet + " }",
                             "unit_edit_number(identifier: 'n', bind: @v" + (keys.empty() ? "" : ", " + keys) + ");");
    }
    // The width of a field sized for that many zeros: their width plus 6, at least the
    // default 21; the default alone for none.
    float WidthFor(int zeros) {
        // No zeros means the bare default: the 6 of padding is not added.
        if (zeros == 0) return 21;
        // Measured in the font of the field under test, so the expectation does not depend on one
        // font's metrics. The field must therefore exist when this is called.
        const double width = Field().GetFont().GetTextWidth(std::wstring(static_cast<std::size_t>(zeros), L'0'));
        // Rounds up to a whole width: a text of 30.5 gives 36.5 and then 37, while one of 10 gives
        // 16 and is raised to 21.
        return std::ceil(std::max(static_cast<float>(width + 6), 21.0f));
    }
    // Parses the text as the value of a one-key dictionary and takes it out again. The key x is
    // there by construction, so the result of find is not checked; the text itself must be an
    // array.
    brantel::array_t Items(const std::string& text) {
        return Parameters("{x: " + text + "}").find(brantel::name_t("x"))->second.cast<brantel::array_t>();
    }
};

// The match is exact, and a text or type that names no unit gives 0. That is also the result of no
// key and of NoUnit, so a 0 alone does not tell these apart.
TEST_F(UnitNumericEditView, TheUnitTextNamesItsUnitExactly) {
    struct Case {
        const char* keys;
        int unit;
    };
    const Case cases[] = {
        {"", 0},
        {"unit: 'NumberEditUnit_M'", 16}, // meter is not 6
        {"unit: 'NumberEditUnit_Pica'", 6},
        {"unit: 'NumberEditUnit_Time'", 13},
        {"unit: 'NumberEditUnit_NoUnit'", 0},
        {"unit: 'NumberEditUnit_m'", 0},  // the case of a letter differs
        {"unit: 'NumberEditUnit_M '", 0}, // the whole text counts
        {"unit: 16", 0},                  // not a text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto* root = BuildField(c.keys);
        EXPECT_EQ(static_cast<int>(Field().GetUnits()), c.unit);
        Release(root);
    }
}

// "digits" is a count of characters: a negative one sizes nothing, a huge one 100 of them.
TEST_F(UnitNumericEditView, PartsAndWidthFollowTheKeysWithDigitsHeldToACount) {
    // The widths of the parts come from the control itself, so the expected sums follow it if they
    // change.
    const float stepper = UI_UnitNumberEdit::StepperWidth();
    const float sliderButton = UI_UnitNumberEdit::SliderButtonWidth();
    const float listButton = UI_UnitNumberEdit::ListButtonWidth();
    struct Case {
        const char* keys;
        // A mask: 1 for the stepper, 2 for the slider, 4 for the popup list, so stepper and slider
        // together give 3. The list's bit is dropped beside a slider. An items key sets it even
        // when it is empty or not an array.
        unsigned parts;
        // Without "digits" this is 12. A count loses its fraction and is held to 0..100, and the
        // centimeter, millimeter and inch rows add 2: 5.9 with millimeters is 5 + 2 = 7, and the
        // huge count with inches is 100 + 2 = 102.
        int zeros;          // the zeros the width is made of
        // A count of 0 or below adds nothing for the parts either, and the list's button is not
        // added when the slider has displaced it.
        float partsWidth;   // added for the parts (only with "digits")
        // On by default with a slider, until snap_to_int: false turns it off.
        bool snap;          // the slider's snapping
    };
    const Case cases[] = {
        {"", 0, 12, 0, false},
        {"unit: 'NumberEditUnit_CM'", 0, 14, 0, false},
        {"stepper: true", 1, 12, 0, false},
        {"slider: true", 2, 12, 0, true},
        {"slider: true, snap_to_int: false", 2, 12, 0, false},
        {"stepper: true, snap_to_int: true", 1, 12, 0, false}, // read only with a slider
        {"slider: true, popuplist: true", 2, 12, 0, true},     // the slider wins
        {"items: []", 4, 12, 0, false},
        {"popuplist: true", 4, 12, 0, false},
        {"digits: 5, stepper: true", 1, 5, stepper, false},
        {"digits: 5, stepper: true, slider: true, items: []", 3, 5, stepper + sliderButton, true},
        {"digits: 5, items: 'x'", 4, 5, listButton, false},
        {"digits: 5.9, unit: 'NumberEditUnit_MM'", 0, 7, 0, false},
        {"digits: 0, stepper: true", 1, 0, 0, false},
        {"digits: -5, stepper: true", 1, 0, 0, false},
        {"digits: 1000000000000", 0, 100, 0, false},
        {"digits: 1000000000000, unit: 'NumberEditUnit_Inch'", 0, 102, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto* root = BuildField(c.keys);
        EXPECT_EQ(Field().GetParts(), c.parts);
        EXPECT_EQ(Field().GetSnapToInteger(), c.snap);
        // WidthFor measures with the field just built, so this has to run before the Release
        // below.
        EXPECT_EQ(Field().UI_GetLocalRectF().width, WidthFor(c.zeros) + c.partsWidth);
        EXPECT_EQ(Field().UI_GetLocalRectF().height, 21);
        Release(root);
    }
}

TEST_F(UnitNumericEditView, QuietFromSkinSevenAndTheSizeVariationFromComponentSize) {
    struct Case {
        int skinVersion;
        const char* keys;
        bool quiet;
        int variation;
    };
    // The first two rows differ in the version alone, which shows that version 6 ignores is_quiet.
    // The size 'large' ends at 0, the same as no component_size at all.
    const Case cases[] = {
        {6, "is_quiet: true", false, 0},
        {7, "is_quiet: true", true, 0},
        {7, "", false, 0},
        {6, "component_size: 'medium'", false, 1},
        {6, "component_size: 'large'", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Set before the build, so that the field is made under this version.
        standin::testing::Skins::SetVersion(c.skinVersion);
        auto* root = BuildField(c.keys);
        EXPECT_EQ(Field().GetIsQuiet(), c.quiet);
        EXPECT_EQ(Field().GetDesiredSizeVariation(), c.variation);
        Release(root);
    }
}

TEST_F(UnitNumericEditView, TheCellsNumberGoesInAndComesBackUnchanged) {
    // The unit does not scale the number: 2.5 in the cell reads 2.5 in a centimeter field, with
    // "cm" reported apart from the text.
    BuildField("unit: 'NumberEditUnit_CM'", "v: 2.5;");
    EXPECT_EQ(Field().GetText(), L"2.5");
    EXPECT_EQ(Field().GetInlineUnit(), L"cm");
    Set("v", any_regular_t(0.125));
    EXPECT_EQ(Field().GetText(), L"0.125");
    // Taken after the cell was set above, so that the count compared below covers the typing and
    // the Return and nothing earlier.
    const int shown = Field().GetNumberSetCount();
    // With everything selected, the typed text replaces 0.125 instead of being added to it.
    Field().SelectAll();
    Field().Type(L"7.25");
    // Every change in progress reaches the cell, before the edit ends.
    EXPECT_EQ(Cell("v").cast<double>(), 7.25);
    EXPECT_EQ(Field().GetNumberSetCount(), shown); // the number written is not shown while typing
    Field().PressReturn();
    EXPECT_EQ(Cell("v").cast<double>(), 7.25);
    EXPECT_EQ(Field().GetNumberSetCount(), shown + 1); // the end shows the cell's number
    EXPECT_EQ(Field().GetText(), L"7.25");
    Set("v", any_regular_t(4.0));
    EXPECT_EQ(Field().GetText(), L"4");
    // An emptied field holds no number: the cell keeps its number while the edit runs and
    // when it ends, and the field shows it again.
    Field().SelectAll();
    Field().Backspace();
    EXPECT_EQ(Cell("v").cast<double>(), 4);
    Field().PressReturn();
    EXPECT_EQ(Cell("v").cast<double>(), 4);
    EXPECT_EQ(Field().GetText(), L"4");
    // Nor does a sign alone, and the cell's answer leaves it in the field.
    Field().SelectAll();
    // Each pair is the key typed and the whole text expected after it. If the cell's 4 were
    // written back after the lone "-", the 2 that follows could not make "-2".
    for (const auto& [key, text] : {std::pair{L"-", L"-"}, {L"2", L"-2"}}) {
        Field().Type(key);
        EXPECT_EQ(Field().GetText(), text);
    }
    Field().PressReturn();
    EXPECT_EQ(Cell("v").cast<double>(), -2);
}

TEST_F(UnitNumericEditView, NumberKeysSetTheFieldAndMaxDigitsGivesWayToAMaximum) {
    struct Case {
        const char* keys;
        double min, max, increment;
        int places;
        unsigned short flags;
    };
    // The field's own range is symmetric, so its lower limit is this value negated.
    const double largest = std::numeric_limits<double>::max();
    // A max_digits of 3 makes the maximum 999 and leaves the minimum alone, but a max_value of
    // 5000 wins over it. With 12 digits the maximum stays at the field's own limit. The
    // decimal_places of 2.7 loses its fraction and becomes 2.
    const Case cases[] = {
        // Without keys: the field's own limits and step, 6 places with trailing zeroes dropped.
        {"", -largest, largest, 1, 6, 4},
        {"min_value: 1, max_value: 50, increment: 0.5, decimal_places: 2.7", 1, 50, 0.5, 2, 4},
        {"max_digits: 3", -largest, 999, 1, 6, 4},
        {"max_digits: 3, max_value: 5000", -largest, 5000, 1, 6, 4},
        {"max_digits: 12", -largest, largest, 1, 6, 4},
        {"min_value: 'low', decimal_places: 'two'", -largest, largest, 1, 6, 4}, // other types are passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Built without a bind, unlike BuildField, so what is read back comes from the keys and
        // the field's defaults and not from a cell.
        auto* root = BuildControls("sheet s { }", std::string("unit_edit_number(identifier: 'n'") +
                                                      (*c.keys ? ", " : "") + c.keys + ");");
        EXPECT_EQ(Field().GetMinValue(), c.min);
        EXPECT_EQ(Field().GetMaxValue(), c.max);
        EXPECT_EQ(Field().GetIncrement(), c.increment);
        EXPECT_EQ(Field().GetDecimalPlaces(), c.places);
        EXPECT_EQ(Field().GetFormatFlags(), c.flags);
        Release(root);
    }
    // An unbound field takes its first number from the value key.
    BuildControls("sheet s { }", "unit_edit_number(identifier: 'n', value: 1.5);");
    EXPECT_EQ(Field().GetText(), L"1.5");
}

TEST_F(UnitNumericEditView, ItsLabelFollowsTheFieldAndTheFieldIsPlacedAfterIt) {
    BuildField("name: 'Size'");
    auto& label = FirstChild<qelui::controls::UI_StaticText>();
    EXPECT_EQ(label.GetValue(), L"Size");
    auto* top = dynamic_cast<qelui::ui::UI_Container*>(Control(L"top").get());
    ASSERT_NE(top, nullptr);
    std::vector<qelui::ui::UI_Node*> children;
    for (auto it = top->ChildBegin(); it != top->ChildEnd(); ++it) children.push_back(it->get());
    // Compared by address and in order: the field is the first child and the label the second,
    // although the label stands to the left on screen.
    EXPECT_EQ(children, (std::vector<qelui::ui::UI_Node*>{&Field(), &label}));
    EXPECT_GE(Field().UI_GetLocalRectF().left, label.UI_GetLocalRectF().left + label.UI_GetLocalRectF().width);
    // BuildField's result was not kept, so the root is taken from the recorder, where the latest
    // build is last.
    Release(recorder.roots.back().get());

    // With both keys given, label supplies the text and name does not.
    BuildField("name: 'Size', label: 'Width'");
    EXPECT_EQ(FirstChild<qelui::controls::UI_StaticText>().GetValue(), L"Width");
}

TEST_F(UnitNumericEditView, TheFieldIsGreyedWhileItsCellIsDisabled) {
    // While mode is false the output does not depend on v, so the cell is disabled and the field
    // bound to it greys. Setting mode back makes v count again.
    BuildControls("sheet s { interface: mode: true; v: 1; output: result <== mode ? v : 0; }",
                  "unit_edit_number(identifier: 'n', bind: @v);");
    EXPECT_TRUE(Field().UI_IsEnabled());
    Set("mode", any_regular_t(false));
    EXPECT_FALSE(Field().UI_IsEnabled());
    Set("mode", any_regular_t(true));
    EXPECT_TRUE(Field().UI_IsEnabled());
}

TEST_F(UnitNumericEditView, AnItemsCellThatChangesReplacesTheNamesAndABadSetLeavesThem) {
    // Registered before the names are set, so that '$$$/u/half=Half' is looked up as Halb and does
    // not fall back to its own text, Half.
    standin::testing::Core::AddTranslation("u/half", L"Halb");
    BuildField("items: @names", "v: 1; names: [{name: 'a'}, {name: 'b'}];");
    EXPECT_EQ(Field().GetPopupList(), (std::vector<std::wstring>{L"a", L"b"}));
    // The two bytes C3 A9 are UTF-8 for one character, so the list must hold a single é. The extra
    // value key is ignored.
    Set("names", any_regular_t(Items("[{name: '$$$/u/half=Half'}, {name: 'caf\xC3\xA9', value: 2}]")));
    EXPECT_EQ(Field().GetPopupList(), (std::vector<std::wstring>{L"Halb", L"caf\u00e9"}));
    const std::vector<std::wstring> kept = Field().GetPopupList();
    // The entries fail in turn for not being a dictionary, having no name, and having a name that
    // is not a text. The first two sets start with a good 'c', so a list filled entry by entry
    // would show it.
    for (const char* bad : {"[{name: 'c'}, 1]", "[{name: 'c'}, {value: 1}]", "[{name: 3}]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Set("names", any_regular_t(Items(bad))), std::bad_cast);
        EXPECT_EQ(Field().GetPopupList(), kept);
    }
    // An empty array is a valid set, not a bad one: it clears the list.
    Set("names", any_regular_t(brantel::array_t()));
    EXPECT_TRUE(Field().GetPopupList().empty());
}

TEST_F(UnitNumericEditView, ItemsGivenInTheLayoutFillTheListAndAMissingCellFailsTheBuild) {
    BuildField("items: [{name: 'x'}, {name: 'y'}]");
    EXPECT_EQ(Field().GetPopupList(), (std::vector<std::wstring>{L"x", L"y"}));
    Release(recorder.roots.back().get());
    // The sheet has no cell called missing, so the build itself must fail. The match is on a
    // substring, which leaves room for other text around the message.
    EXPECT_THAT(BuildError("sheet s { interface: v: 1; }",
                           "layout l { view surface(identifier: 'top') { unit_edit_number(items: @missing); } }"),
                HasSubstr("Attempt to monitor nonexistent cell: missing"));
}

} // namespace
} // namespace bridge_test
