// The display text control and the display text and display number adapters: the caption
// and value parts, their widths and guides, the value's wrapping, cell texts, units.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/UI_VespDisplayNumberAdapter.h>
#include <qelmorrinvesp/UI_VespDisplayTextAdapter.h>
#include <qelmorrinvesp/UI_VespHotTextNumberAdapter.h>
#include <qelmorrinvesp/controls/UI_DisplayText.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <qelcore/string/Conversions.h>

#include <cmath>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelmorrinvesp::controls::UI_DisplayText;

// In the headless font a character is 7 wide and a line 12 high (size 12).
constexpr int kAdvance = 7;
constexpr int kLine = 12;

// Checks the displays at three depths. Measured makes an adapter on a small view and asks for its
// first-pass size; other tests go on through measure_vertical and place to the rectangles of the
// two parts. The rest build a full view, change a cell and look at the text shown and at how many
// layouts or new value texts it caused. The fixed character width makes each expected width a
// plain sum.
class DisplayText : public AdapterView {
protected:
    // The two display keywords are built by the keyword table; the leaf used further down stays a
    // recording control, whose measures can be counted.
    void SetUp() override {
        AdapterView::SetUp();
        recorder.builtIn.insert({"display_text", "display_number"});
    }

    // The first-pass extents of an adapter made from the parameter text on a built view.
    template <class Adapter>
    brantel::extents_t Measured(const std::string& view, const std::string& parameters) {
        // `view` is pasted behind the identifier, so a parameter for the view must start with a
        // comma.
        Build("sheet s {}", "layout l { view surface(identifier: 'top'" + view + ") {} }");
        brantel::extents_t extents;
        // Just the first pass runs, without placement, so the width is the one the adapter asks
        // for.
        Make<Adapter>(parameters).measure(extents);
        return extents;
    }
};

// One row of the width table. `width` is the whole element, while a guide marks the end of the
// caption, before the gap: with a 28 wide caption and a gap of 3 the guide is 28 and the value
// starts at 31. The default height fits the two displays; the hot-text rows give their own.
struct width_case {
    const char* title;
    const char* view;       // the view's own parameters
    const char* adapter;    // "text", "number" or "inline" (the hot-text number)
    const char* parameters;
    int width;
    std::vector<int> guides;
    int height = kLine + 1; // the taller part and one
};

TEST_F(DisplayText, TheWidthRulesOfTheDisplaysAndTheHotTextNumber) {
    // Some rows worked out: `characters: 3` reserves six zeros, 6 * 7 = 42, whatever the text. The
    // large count does not fit in 32 bits and must still be held at 100, so 200 zeros. For limits
    // 0 and 100 with two decimals the wider text is "100MM", giving 14 + 35 + 10 = 59. 0.1 is
    // written as "0.10000000000000001", 19 characters, so 133 + 10 = 143. With neither label nor
    // range the sum is 30, which the minimum raises to 40.
    const width_case cases[] = {
        {"no caption: the value alone, no guide", "", "text", "{value: 'abcd'}", 4 * kAdvance, {}},
        {"a caption, no theme: no gap", "", "text", "{name: 'Size', value: 'ab'}", 4 * kAdvance + 2 * kAdvance,
         {4 * kAdvance}},
        {"a caption in a themed view: the gap of 3", ", layout_theme: @dialog", "text", "{name: 'Size', value: 'ab'}",
         4 * kAdvance + 3 + 2 * kAdvance, {4 * kAdvance}},
        {"'label' is the caption", "", "text", "{name: 'Size', label: 'Breadth', value: 'ab'}",
         7 * kAdvance + 2 * kAdvance, {7 * kAdvance}},
        {"characters: twice as many zeros for the value", "", "text", "{value: 'ab', characters: 3}", 6 * kAdvance, {}},
        {"negative characters: the value's text", "", "text", "{value: 'ab', characters: -4}", 2 * kAdvance, {}},
        {"huge characters: a hundred at most", "", "text", "{value: 'ab', characters: 5000000000}", 200 * kAdvance, {}},
        // digits 5 and names of 2 and 7 characters: 2 * ((5 + 7) / 2 + 1) = 14 zeros.
        {"digits and the longest unit name", "", "number",
         "{digits: 5, units: [{name: 'px', scale: [1, 0]}, {name: 'inches!', scale: [96, 0]}]}", 14 * kAdvance, {}},
        {"digits without units: the element's name is the unit", "", "number", "{name: 'Size', digits: 4}",
         4 * kAdvance + 2 * ((4 + 4) / 2 + 1) * kAdvance, {4 * kAdvance}},
        {"negative digits count as none", "", "number", "{digits: -9, units: [{name: ''}]}", 2 * kAdvance, {}},
        // The hot-text number: its text label, the wider of its limits' texts (17 digits
        // and an "M" a decimal place) and 10, at least 40 wide, 21 high.
        {"limits 0 and 100, two decimals", "", "inline",
         "{label: 'px', decimal_places: 2, min_max_filter: {min_value: 0, max_value: 100}}",
         2 * kAdvance + 5 * kAdvance + 10, {}, 21},
        {"no range: the label and 30", "", "inline", "{label: 'abcdefgh'}", 8 * kAdvance + 30, {}, 21},
        {"the minimum's text is wider", "", "inline", "{label: 'px', min_max_filter: {min_value: -1000, max_value: 10}}",
         2 * kAdvance + 5 * kAdvance + 10, {}, 21},
        {"0.1 has seventeen digits", "", "inline", "{min_max_filter: {min_value: 0, max_value: 0.1}}",
         19 * kAdvance + 10, {}, 21},
        {"a wider element width", "", "inline", "{width: 200, min_max_filter: {min_value: 0, max_value: 100}}", 200,
         {}, 21},
        {"the least width is 40", "", "inline", "{}", 40, {}, 21},
        {"negative decimal places add no letters", "", "inline",
         "{label: 'px', decimal_places: -3, min_max_filter: {min_value: 0, max_value: 100}}",
         2 * kAdvance + 3 * kAdvance + 10, {}, 21},
    };
    for (const width_case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string kind = c.adapter;
        // Any kind other than "text" and "number" is measured as the hot-text number.
        const brantel::extents_t extents = kind == "text"     ? Measured<UI_VespDisplayTextAdapter>(c.view, c.parameters)
                                           : kind == "number" ? Measured<UI_VespDisplayNumberAdapter>(c.view, c.parameters)
                                                              : Measured<UI_VespHotTextNumberAdapter>(c.view, c.parameters);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        EXPECT_EQ(std::vector<int>(extents.horizontal().guide_set_m.begin(), extents.horizontal().guide_set_m.end()),
                  c.guides);
        EXPECT_EQ(extents.vertical().length_m, c.height);
    }
}

TEST_F(DisplayText, TheValueWrapsAtTheWidthLeftByTheCaptionAndStartsAfterIt) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top', layout_theme: @dialog) {} }");
    // In the themed view the caption takes 28 and the gap 3, so the value gets the placed width
    // less 31.
    auto& adapter = Make<UI_VespDisplayTextAdapter>("{name: 'Size', value: 'aaaa bbbb^rcc'}");
    brantel::extents_t extents;
    adapter.measure(extents);
    // "^r" is a line break: two lines at any width, three when "aaaa bbbb" must wrap.
    brantel::place_data_t placed;
    // Nine characters are exactly as wide as "aaaa bbbb", so that part stays on one line and "cc"
    // makes the second: 2 * 12 = 24.
    placed.horizontal().length_m = 28 + 3 + 9 * kAdvance;
    adapter.measure_vertical(extents, placed);
    EXPECT_EQ(extents.vertical().length_m, 2 * kLine);
    // One character less and "bbbb" moves to a line of its own, three lines or 36. The width of
    // this second step is also the one used for the placement below.
    placed.horizontal().length_m = 28 + 3 + 8 * kAdvance;
    adapter.measure_vertical(extents, placed);
    EXPECT_EQ(extents.vertical().length_m, 3 * kLine);

    // The position belongs to the control as a whole. The parts lie inside it, so the value starts
    // at 31 and not at 41.
    placed.horizontal().position_m = 10;
    placed.vertical().length_m = 40;
    adapter.place(placed);
    const UI_DisplayText& control = *adapter.GetDisplayText();
    EXPECT_EQ(control.UI_GetLocalRectF().left, 10);
    EXPECT_EQ(control.NamePart().UI_GetLocalRectF().width, 28);
    const auto value = control.ValuePart().UI_GetLocalRectF();
    EXPECT_EQ(value.left, 28 + 3);
    EXPECT_EQ(value.width, 8 * kAdvance);
    // The value part fills the placed height of 40, although its three lines need 36.
    EXPECT_EQ(value.height, 40);
}

TEST_F(DisplayText, CellTextsAreShownAsTheyAreAndEachRunsALayout) {
    // Gives the key a translation, so that a cell text wrongly taken for a key would show up as
    // "Translated".
    standin::testing::Core::AddTranslation("x/y", L"Translated");
    Build("sheet s { interface: note: 'first'; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  display_text(identifier: 'd', name: 'Note', bind: @note, alt: 'Help'); } } }");
    const UI_DisplayText& control = Get<UI_DisplayText>(L"d");
    EXPECT_EQ(control.ValuePart().GetValue(), L"first");
    EXPECT_EQ(control.NamePart().GetValue(), L"Note");
    // The help text goes to the value part, the place where the user reads the value.
    EXPECT_EQ(control.ValuePart().UI_GetToolTip(), L"Help");
    EXPECT_EQ(control.UI_GetToolTipWidth(), 0);

    // Counts how often a value text was set, which tells a repeated update from a new one when the
    // text looks the same.
    const int before = control.GetValueTextCount();
    // The same text twice: the first differs from "first" and is shown, the second changes
    // nothing, so the count rises by one.
    for (const char* text : {"$$$/x/y=Cell", "$$$/x/y=Cell"}) {
        model->set(brantel::name_t("note"), brantel::any_regular_t(brantel::string_t(text)));
        model->update();
    }
    // Cell data is never a localization key; an unchanged cell shows nothing new.
    EXPECT_EQ(control.ValuePart().GetValue(), L"$$$/x/y=Cell");
    EXPECT_EQ(control.GetValueTextCount(), before + 1);
    // A literal value of the layout is a layout text: localized.
    auto& literal = Make<UI_VespDisplayTextAdapter>("{value: '$$$/x/y=Literal'}");
    EXPECT_EQ(literal.GetDisplayText()->ValuePart().GetValue(), L"Translated");
}

TEST_F(DisplayText, EveryDisplayLaysTheViewOutAndALongerCaptionToo) {
    Build("sheet s { interface: caption: 'ab'; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  display_text(identifier: 'd', name: @caption); leaf(identifier: 'x', width: 5, height: 5); } } }");
    // A reference to the leaf's own counter, so each later read gives the current number. The leaf
    // shares the view with the displays, and its measures stand for layouts of the whole view.
    const int& layouts = recorder.live.at(L"x")->measures;
    // Made on the same view, so its display calls lay out the view that holds the leaf.
    auto& adapter = Make<UI_VespDisplayTextAdapter>("{}");
    int before = layouts;
    adapter.display("same");
    adapter.display("same");
    // Two layouts for the same text twice: the adapter itself does not compare with what it shows.
    // An unchanged cell is held back before it gets here.
    EXPECT_EQ(layouts, before + 2);

    // The caption starts as "ab". "WW" is equally long and needs no layout, "abc" is longer and
    // needs one, its repetition none, and the shorter "x" keeps the room it has.
    struct {
        const char* caption;
        int layouts;
    } const steps[] = {{"WW", 0}, {"abc", 1}, {"abc", 0}, {"x", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caption);
        before = layouts;
        model->set(brantel::name_t("caption"), brantel::any_regular_t(brantel::string_t(step.caption)));
        model->update();
        EXPECT_EQ(layouts, before + step.layouts);
        // The new caption must be shown at every step, also where no layout ran.
        EXPECT_EQ(Get<UI_DisplayText>(L"d").NamePart().GetValue(), qelcore::string::UTF8to16(step.caption));
    }
}

TEST_F(DisplayText, AValueThatIsNeitherANameNorAStringFailsTheBuild) {
    // Just the start of the message is compared, so the test does not depend on what the error
    // adds after it.
    EXPECT_THAT(BuildError("sheet s {}", "layout l { view surface() { display_text(value: 3); } }"),
                ::testing::StartsWith("display_text: Expected either a name or a string for value parameter"));
}

// A number written to the cell and the full text expected for it, unit included.
struct unit_case {
    double number;
    std::wstring shown;
};

TEST_F(DisplayText, ADisplayNumberPicksTheUnitOfTheLargestFactorNotAboveTheNumber) {
    Build("sheet s { interface: size: 0; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  display_number(identifier: 'n', bind: @size, units: ["
          "    {name: 'one', scale: [1, 0], format: '#.#'}, {name: 'ten', scale: [10, 0], format: '#.#'},"
          "    {name: 'hundred', scale: [100, 0]}]); } } }");
    // 10 already takes "ten", since a factor equal to the number counts as not above it, while 9
    // stays with "one". 99 / 10 gives 9.9. 0.5 lies below all factors and falls to the smallest.
    // 500 / 100 shows as "5", without a decimal, because "hundred" has no format.
    const unit_case cases[] = {
        {9, L"9.0 one"}, {10, L"1.0 ten"}, {99, L"9.9 ten"}, {500, L"5 hundred"}, {0.5, L"0.5 one"},
    };
    const UI_DisplayText& control = Get<UI_DisplayText>(L"n");
    for (const unit_case& c : cases) {
        SCOPED_TRACE(c.number);
        model->set(brantel::name_t("size"), brantel::any_regular_t(c.number));
        model->update();
        EXPECT_EQ(control.ValuePart().GetValue(), c.shown);
    }
}

TEST_F(DisplayText, ADisplayNumberWithoutUnitsNamesItsNumberWithItsCaptionAndShowsANumberOnce) {
    Build("sheet s { interface: size: 42; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  display_number(identifier: 'n', name: 'Size', bind: @size); } } }");
    const UI_DisplayText& control = Get<UI_DisplayText>(L"n");
    // The caption stands in for the missing unit name, as in the width rule, and is shown in its
    // own part as well.
    EXPECT_EQ(control.ValuePart().GetValue(), L"42 Size");
    EXPECT_EQ(control.NamePart().GetValue(), L"Size");
    const int before = control.GetValueTextCount();
    // The same number as in the sheet, so the text must not be set again.
    model->set(brantel::name_t("size"), brantel::any_regular_t(42.0));
    model->update();
    EXPECT_EQ(control.GetValueTextCount(), before);
}

} // namespace
} // namespace bridge_test
