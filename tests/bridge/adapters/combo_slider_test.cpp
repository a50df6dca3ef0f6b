// The combo slider in a view: its two kinds and the unsupported ones, how the edit box and
// the slider get their ranges, the unit, when changes are written ("bind_final"), and the
// suffix's room.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespComboSliderAdapter.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ComboSlider.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <string>
#include <utility>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using qelmorrinvesp::UI_VespComboSliderAdapter;
using qelui::controls::UI_ComboSliderT;
using ::testing::HasSubstr;
namespace metrics = qelui::standin_metrics;

using Combo = qelui::controls::UI_ComboBaseSliderT<qelui::controls::UI_Slider, qelui::controls::UI_UnitNumberEdit>;

// The interface fills two doubles. Putting them in a pair lets a case compare both bounds at once
// with the slider's extent, which already comes as a pair.
std::pair<double, double> EditBoxRange(const UI_VespComboSliderAdapter& adapter) {
    std::pair<double, double> range;
    adapter.GetComboSliderInterface()->GetEditBoxExtent(range.first, range.second);
    return range;
}

// A range as a cell would hold it, with both bounds under the keys the adapter reads. The order of
// the bounds is not checked.
any_regular_t Range(double minimum, double maximum) {
    return any_regular_t(dictionary_t{{brantel::name_t("min_value"), any_regular_t(minimum)},
                                      {brantel::name_t("max_value"), any_regular_t(maximum)}});
}

// Two ways of testing are mixed here. Make() on an empty surface gives a bare adapter, for ranges
// and widths before any layout. BuildControls() gives a complete bound view, for writes, units and
// positions.
class ComboSliderView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("combo_slider");
    }
    // Typed on the base that both kinds share, so the same test body can run with slider_type 0
    // and 1.
    Combo& Slider(const std::wstring& identifier = L"cs") {
        auto* combo = Typed<Combo>(identifier);
        if (!combo) throw std::logic_error("no combo slider");
        return *combo;
    }
    // Supplies the surface that the adapters from Make() are tried on, with no controls of its
    // own.
    void Empty() { Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }"); }
    // Takes the reports out of the list, so a second call returns only what was reported in
    // between. Cases that call this once per round do not see each other's assertions.
    std::vector<std::string> TakeExpressions() {
        std::vector<std::string> expressions;
        for (const auto& entry : standin::testing::TakeAssertions()) expressions.push_back(entry.expression);
        return expressions;
    }
};

TEST_F(ComboSliderView, TheSliderTypeChoosesTheKindAndItsLengthAndAnyOtherTypeIsRefused) {
    Empty();
    struct Case {
        const char* parameters;
        int kind;
        float length;
    };
    // The type is cut to a whole number, so 0.9 still means 0. Kind 0 is 150 long by default and
    // kind 1 is 100; `minLength` replaces either, and may also be shorter than the default.
    for (const Case& c : {Case{"{}", 0, 150}, Case{"{slider_type: 0.9}", 0, 150}, Case{"{slider_type: 1}", 1, 100},
                          Case{"{slider_type: 1, minLength: 80}", 1, 80}, Case{"{minLength: 60}", 0, 60}}) {
        SCOPED_TRACE(c.parameters);
        auto& adapter = Make<UI_VespComboSliderAdapter>(c.parameters);
        qelui::controls::UI_Slider* slider = adapter.GetSlider().get();
        // Both casts are checked, so a slider of one kind must also not pass for the other.
        EXPECT_EQ(dynamic_cast<UI_ComboSliderT<0>*>(slider) != nullptr, c.kind == 0);
        EXPECT_EQ(dynamic_cast<UI_ComboSliderT<1>*>(slider) != nullptr, c.kind == 1);
        EXPECT_EQ(slider->UI_GetLocalRectF().width, c.length);
    }

    // The number is cut before it is judged, so the message for 7.5 names 7, which stoi yields as
    // well. Negative types are refused like those that are too large.
    for (const char* type : {"2", "-1", "7.5"}) {
        SCOPED_TRACE(type);
        EXPECT_THAT(BuildError("sheet s { interface: v: 1; }",
                               std::string("layout l { view surface() { combo_slider(bind: @v, slider_type: ") + type +
                                   "); } }"),
                    HasSubstr("combo_slider: unsupported slider_type " + std::to_string(std::stoi(type))));
        // A refused type is told twice: the build fails with an error that carries the number, and
        // exactly one assertion is reported with a fixed text.
        const auto assertions = standin::testing::TakeAssertions();
        ASSERT_EQ(assertions.size(), 1u);
        EXPECT_EQ(assertions[0].message, "Unsupported Slider type!");
    }

    // Only horizontal combo sliders exist: another orientation is reported, the control built.
    BuildControls("sheet s {}", "combo_slider(identifier: 'cs', orientation: @vertical);");
    EXPECT_EQ(TakeExpressions(), std::vector<std::string>{"orientation == key_horizontal"});
    // The direction reaches the slider as it was given. The report does not turn it back to
    // horizontal.
    EXPECT_EQ(Slider().GetDirection(), qelui::controls::kSliderVertical);
}

TEST_F(ComboSliderView, TheEditBoxRangeAndTheSliderRangeFollowEachOtherOrMustNest) {
    Empty();
    // This is the text of the asserted expression itself and is compared character by character,
    // so it has to change together with the condition in the adapter.
    const char* const kNesting =
        "!showEditBox || (editboxExtent.first <= sliderExtent.first) && (editboxExtent.second >= sliderExtent.second)";
    struct Case {
        const char* parameters;
        std::pair<double, double> editBox, slider;
        const char* assertion; // "" for none
    };
    // Take 0 to 100 for the slider and 10 to 50 for the edit box: 10 <= 0 is false, so the nesting
    // is reported, yet both ranges are applied. With the edit box hidden the first operand is
    // already true and nothing is reported. With -10 to 200 both comparisons hold. The bare
    // min_value and max_value set the slider alone, and the edit box keeps its default 0 to 100.
    const Case cases[] = {
        // The slider follows the edit box, its page the whole range.
        {"{value_range: {min_value: 0, max_value: 200}}", {0, 200}, {0, 200}, ""},
        // The edit box follows the slider.
        {"{min_max_filter: {min_value: 0, max_value: 100}}", {0, 100}, {0, 100}, ""},
        {"{min_max_filter: {min_value: 0, max_value: 100}, value_range: {min_value: 10, max_value: 50}}",
         {10, 50}, {0, 100}, kNesting},
        {"{min_max_filter: {min_value: 0, max_value: 100}, value_range: {min_value: 10, max_value: 50},"
         " show_editbox: false}",
         {10, 50}, {0, 100}, ""},
        {"{min_max_filter: {min_value: 0, max_value: 100}, value_range: {min_value: -10, max_value: 200}}",
         {-10, 200}, {0, 100}, ""},
        // Neither: each keeps its own.
        {"{min_value: 5, max_value: 9}", {0, 100}, {5, 9}, ""},
        // A reversed range is reported and applied as given.
        {"{value_range: {min_value: 50, max_value: 10}}", {50, 10}, {50, 10}, "min_value <= max_value"},
        // Bounds missing: nothing changes.
        {"{value_range: {min_value: 3}}", {0, 100}, {0, 100}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& adapter = Make<UI_VespComboSliderAdapter>(c.parameters);
        EXPECT_EQ(EditBoxRange(adapter), c.editBox);
        EXPECT_EQ(adapter.GetSlider()->GetExtent(), c.slider);
        const auto expressions = TakeExpressions();
        // An empty string means that no report at all may come. Otherwise exactly one is expected,
        // so the reversed range must not set off the nesting check too: both ranges are equal
        // there, and equal ranges nest.
        EXPECT_EQ(expressions, *c.assertion ? std::vector<std::string>{c.assertion} : std::vector<std::string>{});
    }
    auto& followed = Make<UI_VespComboSliderAdapter>("{value_range: {min_value: 0, max_value: 200}}");
    // The page is the width of the range taken over from the edit box, 200 - 0.
    EXPECT_EQ(followed.GetSlider()->GetPageSize(), 200);
}

TEST_F(ComboSliderView, ALaterRangeFromTheCellMovesOnlyTheEditBoxAndTheUnitComesFromTheModelSheet) {
    // The third argument goes into the layout sheet, so both sheets have a cell u with different
    // units. The test can then tell which one the adapter read.
    BuildControls("sheet s { interface: v: 1; r: {min_value: 0, max_value: 200}; u: 'px'; }",
                  "combo_slider(identifier: 'cs', bind: @v, value_range: @r, unit: @u, show_units: true);",
                  "interface: u: 'pt';");
    Combo& combo = Slider();
    EXPECT_EQ(combo.GetExtent(), (std::pair<double, double>(0, 200)));
    // At the build the slider took its range from this cell as well. The later value narrows the
    // edit box to 0 to 50, while the slider stays at 0 to 200.
    Set("r", Range(0, 50));
    double minimum = 0, maximum = 0;
    combo.GetEditBoxExtent(minimum, maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), (std::pair<double, double>(0, 50)));
    EXPECT_EQ(combo.GetExtent(), (std::pair<double, double>(0, 200)));

    EXPECT_EQ(static_cast<int>(combo.GetUnit()), 11); // the model sheet's "px", not the layout sheet's "pt"
    EXPECT_TRUE(combo.GetShowUnits());
    // The unit is not read just once: a new text in the cell changes the unit of the control that
    // is already built.
    Set("u", any_regular_t(brantel::string_t("mm")));
    EXPECT_EQ(static_cast<int>(combo.GetUnit()), 4);
    Release(recorder.roots.back().get());

    // Here the unit is a literal and no cell is involved. `digits` is cut from 3.9 to 3, and
    // `interval` becomes the edit box's step. Units stay hidden because `show_units` is absent,
    // even though a unit is set.
    BuildControls("sheet s {}", "combo_slider(identifier: 'cs', unit: '%', left_mini_label: '0%',"
                                " right_mini_label: '100%', center_mini_label: '', digits: 3.9, interval: 0.5);");
    EXPECT_EQ(static_cast<int>(Slider().GetUnit()), 7);
    EXPECT_FALSE(Slider().GetShowUnits());
    EXPECT_EQ(Slider().GetLeftMiniLabel(), L"0%");
    EXPECT_EQ(Slider().GetRightMiniLabel(), L"100%");
    EXPECT_EQ(Slider().GetCenterMiniLabel(), L"");
    EXPECT_EQ(Slider().GetDigits(), 3);
    EXPECT_EQ(Slider().GetDecimalPlaces(), 6);
    EXPECT_EQ(Slider().GetEditBoxOptions(), 4);
    EXPECT_EQ(Slider().GetEditBoxIncrement(), 0.5);
    EXPECT_TRUE(Slider().IsEditBoxShown());
    Release(recorder.roots.back().get());

    // A unit has to be a text; a number fails the cast and with it the build.
    EXPECT_THAT(BuildError("sheet s {}", "layout l { view surface() { combo_slider(unit: 3); } }"),
                HasSubstr("bad_cast"));
}

TEST_F(ComboSliderView, BindFinalWritesOnlyAnIncrementOrTheEndOfAChangeOthersWriteEveryNewValue) {
    enum Step { begin, move, finish, finished, step_up };
    struct Action {
        Step step;
        double value; // where the user moves (not for a step up)
        bool written; // without "bind_final"
        bool finalWritten;
    };
    // The list is one continuous session, and each expectation depends on what was written before.
    // Without "bind_final" the cell takes 5, 6, 7, 8, 3 and 4, six writes. With it, only 7 from
    // the first finish and the two steps, 8 and 4, three writes. The repeated finish at 7 writes
    // in neither mode, because the cell already holds that value.
    const Action actions[] = {
        {begin, 5, true, false},     {move, 6, true, false},   {move, 6, false, false},
        {finished, 7, true, false},  {finish, 7, false, true}, // the value at that moment
        {finish, 7, false, false},   {step_up, 0, true, true}, // 7 + the increment 1
        {move, 8, false, false},     {move, 3, true, false},   {step_up, 0, true, true},
    };
    // Both kinds of slider run through the same list in both modes, since the writing rule must
    // not depend on the kind.
    for (const char* kind : {"0", "1"}) {
        for (const bool final : {false, true}) {
            SCOPED_TRACE(std::string("slider_type ") + kind + (final ? ", bind_final" : ""));
            BuildControls("sheet s { interface: v: 1; }",
                          std::string("combo_slider(identifier: 'cs', bind: @v, min_value: 0, max_value: 100, "
                                      "value_range: {min_value: 0, max_value: 100}, slider_type: ") +
                              kind + (final ? ", bind_final: true);" : ");"));
            Combo& combo = Slider();
            CountWrites("v");
            int expected = 0;
            for (const Action& a : actions) {
                // SetValue() only moves the control. The message sent after it makes the adapter
                // look at the value and decide whether to write, so the order of the two calls
                // matters. StepEditBox() does both by itself and leaves the action's value unused.
                switch (a.step) {
                    case begin: combo.SetValue(a.value); combo.BeginInteractiveChange(); break;
                    case move: combo.SetValue(a.value); combo.ContinueInteractiveChange(); break;
                    case finish: combo.SetValue(a.value); combo.FinishInteractiveChange(); break;
                    case finished: combo.SetValue(a.value); combo.FinishedUserChange(); break;
                    case step_up: combo.StepEditBox(true); break;
                }
                if (final ? a.finalWritten : a.written) {
                    ++expected;
                    // Checked only where a write is due, because with "bind_final" the cell
                    // rightly lags behind the control in between.
                    EXPECT_EQ(Cell("v"), any_regular_t(combo.GetValue()));
                }
                // The running total is compared after every action, so a write that comes too
                // early or once too often fails at the step that caused it.
                EXPECT_EQ(writes, expected);
            }
            Release(recorder.roots.back().get());
        }
    }
}

// The edit box is a number field the user types into: nothing is written while the user
// types; the end of the edit writes the number, kept to the edit box's range, with or
// without "bind_final"; a text that reads as no number shows the value again.
TEST_F(ComboSliderView, TypingIntoTheEditBoxWritesTheNumberWhenTheEditEnds) {
    // 250 lies above the maximum and is kept to 100, both in the cell and in the box. For abc and
    // a lone minus the cell stays at its 12. -5 is a valid entry because the range starts at -100.
    const struct {
        const wchar_t* typed;
        double cell;
        const wchar_t* shown;
    } cases[] = {
        {L"64", 64, L"64"}, {L"-5", -5, L"-5"}, {L"250", 100, L"100"}, {L"abc", 12, L"12"}, {L"-", 12, L"12"},
    };
    for (const char* kind : {"0", "1"}) {
        for (const bool final : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string("slider_type ") + kind + (final ? ", bind_final, " : ", ") +
                             qelcore::string::UTF16to8(c.typed));
                // Only the slider's range is given; the edit box follows it, and so gets the
                // limits of -100 and 100 that the typed numbers are held to.
                BuildControls("sheet s { interface: v: 12; }",
                              std::string("combo_slider(identifier: 'cs', bind: @v, decimal_places: 1, "
                                          "min_max_filter: {min_value: -100, max_value: 100}, slider_type: ") +
                                  kind + (final ? ", bind_final: true);" : ");"));
                qelui::controls::UI_UnitNumberEdit* box = Slider().GetEditBox();
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->GetText(), L"12");
                CountWrites("v");
                // Selects the 12 so that typing replaces it. Otherwise the new characters would
                // join the old ones.
                box->SelectAll();
                box->Type(c.typed);
                // The box shows the raw text while the user types, even 250 or abc. Limits and
                // parsing apply only when Return ends the edit.
                EXPECT_EQ(box->GetText(), c.typed);
                EXPECT_EQ(writes, 0);
                box->PressReturn();
                EXPECT_EQ(Cell("v"), any_regular_t(c.cell));
                EXPECT_EQ(box->GetText(), c.shown);
                // After the edit, the box must follow its cell again, also when the text was
                // rejected. With one decimal place allowed, 7.5 is shown in full, while whole
                // numbers such as 12 appear without a decimal part.
                Set("v", any_regular_t(7.5));
                EXPECT_EQ(box->GetText(), L"7.5");
                Release(recorder.roots.back().get());
            }
        }
    }
}

TEST_F(ComboSliderView, TheCellsValueIsShownOnceAndAUserChangeBackToTheValueBeforeIsWritten) {
    BuildControls("sheet s { interface: v: 10; }", "combo_slider(identifier: 'cs', bind: @v, max_value: 100);");
    Combo& combo = Slider();
    EXPECT_EQ(combo.GetValue(), 10);
    combo.SetValue(40); // the control moved without a message: the cell's 10 is shown again only when it changes
    // The cell already holds 10, so this is no change for the sheet, and the control keeps its 40.
    Set("v", any_regular_t(10.0));
    EXPECT_EQ(combo.GetValue(), 40);
    Set("v", any_regular_t(20.0));
    EXPECT_EQ(combo.GetValue(), 20);
    CountWrites("v");
    // What counts is the latest value, 20. An adapter that still compared with the 10 from the
    // start would take this for no change and lose the user's move.
    combo.SetValue(10);
    combo.ContinueInteractiveChange();
    EXPECT_EQ(Cell("v"), any_regular_t(10.0));
    EXPECT_EQ(writes, 1);
}

TEST_F(ComboSliderView, TheSuffixAddsItsWidthAndOneUnitAndSitsRightOfTheSlider) {
    Empty();
    // Makes a new adapter for each call and measures it without a layout, so the results differ
    // only by the parameters and can be compared with one another.
    const auto measure = [this](const std::string& parameters) {
        auto& adapter = Make<UI_VespComboSliderAdapter>(parameters);
        brantel::extents_t extents;
        adapter.measure(extents);
        return extents.horizontal().length_m;
    };
    // The base for the sums below: the slider's 150 plus the edit box and the gap between them.
    const int plain = measure("{}");
    EXPECT_EQ(plain, 150 + static_cast<int>(metrics::kComboEditBoxWidth + metrics::kComboEditBoxGap));
    // Two characters of 7 make 14, and 1 more separates the suffix from what stands before it.
    EXPECT_EQ(measure("{suffix: 'px'}"), plain + 14 + 1);
    // The sample text sizes the suffix and the edit box alike.
    const int sampled = measure("{suffix_width: '0000'}");
    // The four zeros measure 4 * 7 = 28, and this takes the place of the edit box's standard
    // width.
    EXPECT_EQ(sampled, 150 + 28 + static_cast<int>(metrics::kComboEditBoxGap));
    // The sample decides the suffix's room and not the suffix itself: px needs only 14 and still
    // gets 28 + 1. The much longer text on the next line gets the same, so sliders that share a
    // sample line up whatever their suffix.
    EXPECT_EQ(measure("{suffix: 'px', suffix_width: '0000'}"), sampled + 28 + 1);
    EXPECT_EQ(measure("{suffix: 'a much longer suffix', suffix_width: '0000'}"), sampled + 28 + 1);

    auto& narrow = Make<UI_VespComboSliderAdapter>("{suffix: 'i', identifier: 'n'}");
    ASSERT_TRUE(narrow.GetSuffix());
    EXPECT_EQ(narrow.GetSuffix()->UI_GetLocalRectF().width, 10); // at least 10 before the first layout
    // Two widths are kept apart: the node is widened to 10, while the measured width of the one
    // letter remains 7.
    EXPECT_EQ(narrow.GetSuffixWidth(), 7);
    // The suffix is a node of its own, and its identifier is made from the control's.
    EXPECT_EQ(narrow.GetSuffix()->UI_GetNodeID(), "n_suffix");
    EXPECT_EQ(Make<UI_VespComboSliderAdapter>("{}").GetSuffixWidth(), 0);

    BuildControls("sheet s { interface: v: 1; }", "combo_slider(identifier: 'cs', bind: @v, suffix: 'px');");
    Combo& combo = Slider();
    // The suffix is the view's first static text here, as the slider was built without a name.
    auto& suffix = FirstChild<qelui::controls::UI_StaticText>();
    EXPECT_EQ(suffix.GetValue(), L"px");
    const auto slider = combo.UI_GetLocalRectF();
    const auto text = suffix.UI_GetLocalRectF();
    EXPECT_EQ(text.left, slider.left + slider.width + 1);
    // After the layout the suffix has its measured width of 14.
    EXPECT_EQ(text.width, 14);

    // The suffix is greyed with the control.
    combo.SetDisabled(true);
    EXPECT_FALSE(suffix.UI_IsEnabled());
    // Enabling is followed too, so the suffix does not stay grey once the control is back in use.
    combo.SetDisabled(false);
    EXPECT_TRUE(suffix.UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
