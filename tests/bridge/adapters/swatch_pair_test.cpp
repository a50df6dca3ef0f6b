// The pair of colour swatches in a view: swap and defaults write the colour cells, swatch
// clicks send actions, the flag cells, tooltips and binding errors.

#include "control_fixture.hpp"

#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/adaptors/UI_ColorSwatchPairAdapter.h>

#include <qelui/controls/UI_ColorSwatchPair.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::RegularColor;
using qelui::controls::UI_ColorSwatchPair;
using ::testing::HasSubstr;

// Colours such as @red are held in the cells as names, so expected values must be names too; a
// text "red" would not be equal.
any_regular_t name(const char* text) { return any_regular_t(brantel::name_t(text)); }

class SwatchPairView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("swatch_pair");
    }
    // The pair has no identifier in these layouts, so it is found as the first child of its type.
    UI_ColorSwatchPair& Pair() { return FirstChild<UI_ColorSwatchPair>(); }
    // Gives the value behind a colour. For a colour that is not a RegularColor, and for null, it
    // gives a text that equals none of the expected values, so a comparison fails with something
    // readable.
    static any_regular_t Held(const qelui::glyphon::AbstractColor* color) {
        const auto* regular = dynamic_cast<const RegularColor*>(color);
        return regular ? regular->GetValue() : any_regular_t(brantel::string_t("not a value"));
    }
};

// The two cells start with different names, so a swap or a write to the wrong cell shows.
const char* const kColours = "sheet s { interface: fg: @red; bg: @blue; }";

TEST_F(SwatchPairView, SwapWritesBothCellsWithoutRunningTheRootBehaviour) {
    BuildControls(kColours, "swatch_pair(bind_first: @fg, bind_second: @bg);");
    EXPECT_EQ(Held(Pair().GetFirstValue()), name("red"));
    EXPECT_EQ(Held(Pair().GetSecondValue()), name("blue"));
    // Counting starts after the view is built, so only the clicks below could raise the number.
    CountRootRuns();
    Pair().SimulatePartClick(UI_ColorSwatchPair::kSwapButton);
    EXPECT_EQ(Cell("fg"), name("blue"));
    EXPECT_EQ(Cell("bg"), name("red"));
    EXPECT_EQ(Held(Pair().GetFirstValue()), name("blue"));  // shown back from the sheet
    // A second swap starts from what the sheet sent back after the first and must restore both
    // cells.
    Pair().SimulatePartClick(UI_ColorSwatchPair::kSwapButton);
    EXPECT_EQ(Cell("fg"), name("red"));
    EXPECT_EQ(Cell("bg"), name("blue"));
    EXPECT_EQ(rootRuns, 0);
    EXPECT_TRUE(actions.empty());
}

TEST_F(SwatchPairView, OnlyTheBoundCellsAndTheColoursThatCameFromValuesAreWritten) {
    // Only the first swatch is bound. The second holds a colour with no sheet value behind it, so
    // the first click has nothing to write into "fg".
    BuildControls(kColours, "swatch_pair(bind_first: @fg);");
    Pair().SimulatePartClick(UI_ColorSwatchPair::kSwapButton);  // the second swatch shows its own colour
    EXPECT_EQ(Cell("fg"), name("red"));
    // A colour made from a value is put straight into the second swatch, past the sheet. The swap
    // now moves "green" to the first swatch and from there into "fg"; "bg" stays blue because no
    // swatch is bound to it.
    const boost::intrusive_ptr<RegularColor> green(new RegularColor(name("green")));
    Pair().SetSecondValue(green.get());
    Pair().SimulatePartClick(UI_ColorSwatchPair::kSwapButton);
    EXPECT_EQ(Cell("fg"), name("green"));
    EXPECT_EQ(Cell("bg"), name("blue"));
}

TEST_F(SwatchPairView, DefaultsWriteTheParameterValuesAsTheyAre) {
    BuildControls(kColours, "swatch_pair(bind_first: @fg, bind_second: @bg, default_second: {r: 1, g: 1, b: 1});");
    // One click resets both swatches, but only the second has a default from the parameters, so
    // "fg" keeps red while "bg" is written.
    Pair().SimulatePartClick(UI_ColorSwatchPair::kDefaultsButton);
    EXPECT_EQ(Cell("fg"), name("red"));  // no "default_first": the toolkit's default is not a value
    // The value written must be the dictionary as given, with doubles for the numbers, and not a
    // colour converted by the control.
    brantel::dictionary_t white;
    for (const char* key : {"r", "g", "b"}) white.insert({brantel::name_t(key), any_regular_t(1.0)});
    EXPECT_EQ(Cell("bg"), any_regular_t(white));
    Release(recorder.roots.back().get());
    // Neither a text nor the number 7 describes a colour, yet both must reach the cells unchanged.
    BuildControls(kColours, "swatch_pair(bind_first: @fg, bind_second: @bg, default_first: 'ink', default_second: 7);");
    Pair().SimulatePartClick(UI_ColorSwatchPair::kDefaultsButton);
    EXPECT_EQ(Cell("fg"), any_regular_t(brantel::string_t("ink")));
    EXPECT_EQ(Cell("bg"), any_regular_t(7.0));
}

TEST_F(SwatchPairView, SwatchClicksSendTheirActionsAndWriteNothing) {
    // Only the second swatch gets an action and a value, so the two clicks show both the given and
    // the default case.
    BuildControls(kColours, "swatch_pair(bind_first: @fg, bind_second: @bg, action_second: @pick_bg, value_second: 2);");
    Pair().SimulatePartClick(UI_ColorSwatchPair::kFirstSwatch);
    Pair().SimulatePartClick(UI_ColorSwatchPair::kSecondSwatch);
    // Each click sends one action, in the order of the clicks. The test stops here if the count is
    // wrong, because the entries are indexed below.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].first, "");  // without "action_first": the empty name and value
    EXPECT_EQ(actions[0].second, any_regular_t());
    EXPECT_EQ(actions[1].first, "pick_bg");
    EXPECT_EQ(actions[1].second, any_regular_t(2.0));
    EXPECT_EQ(Cell("fg"), name("red"));
}

TEST_F(SwatchPairView, TheFlagCellsReachTheControlAndSmallModeLaysTheViewOutAgain) {
    BuildControls("sheet s { interface: fg: @red; invert: false; small: false; }",
                  "swatch_pair(bind_first: @fg, bind_invert_defaults: @invert, bind_small_mode: @small);");
    // The width before the change is checked first, so the later one proves a new layout and not
    // just a pair that was small from the start.
    EXPECT_EQ(Pair().UI_GetLocalRectF().width, UI_ColorSwatchPair::kSide);
    Set("invert", any_regular_t(true));
    EXPECT_TRUE(Pair().GetInvertDefaults());
    // The flag changes the control's size, so the view has to be laid out again for the rectangle
    // to follow.
    Set("small", any_regular_t(true));
    EXPECT_TRUE(Pair().GetSmallMode());
    EXPECT_EQ(Pair().UI_GetLocalRectF().width, UI_ColorSwatchPair::kSmallSide);
    EXPECT_EQ(Pair().UI_GetLocalRectF().height, UI_ColorSwatchPair::kSmallSide);
    // The error comes out of the write to the sheet itself, because the bound control is told of
    // the new value during that call.
    EXPECT_ANY_THROW(Set("small", any_regular_t(3.0)));  // not a bool
}

TEST_F(SwatchPairView, TooltipsAreLocalizedOrShownAsGiven) {
    // The translation must be known before the view is built. The alt text holds the key
    // "tips/first" and, after the equals sign, the fallback "Fore"; since the key is found, the
    // fallback is not used.
    standin::testing::Core::AddTranslation("tips/first", L"Foreground");
    BuildControls(kColours, "swatch_pair(alt_first: '$$$/tips/first=Fore', alt_second: 'Background', alt_swap: 3);");
    EXPECT_EQ(Pair().GetFirstTooltip(), L"Foreground");
    EXPECT_EQ(Pair().GetSecondTooltip(), L"Background");
    EXPECT_EQ(Pair().GetSwapButtonTooltip(), L"");  // not a text: ignored
}

TEST_F(SwatchPairView, TheCellsAreNamesOfTheModelSheet) {
    // The cell "fg" exists here only in the layout's interface. The pair looks for it in the model
    // sheet, so the build fails.
    EXPECT_THAT(BuildError("sheet s { }", "layout l { interface: fg: 1; view surface() { swatch_pair(bind_first: @fg); } }"),
                HasSubstr("Attempt to monitor nonexistent cell"));
    // The text 'bg' spells the name of an existing cell but is not of the name type, so the cast
    // fails before any cell is looked up.
    EXPECT_THAT(BuildError(kColours, "layout l { view surface() { swatch_pair(bind_second: 'bg'); } }", L"other"),
                HasSubstr("bad_cast"));
}

} // namespace
} // namespace bridge_test
