// The check box adapter: cell values as check states, clicks as cell values, its label,
// its measure and its name cell.

#include "adapter_fixture.hpp"
#include "error_recorder.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <random>
#include <vector>
#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_Checkbox;
using ::testing::ElementsAre;

using Checkbox = AdapterView;

// A cell "sharpen" that counts only while "mode" is on: with mode off its control is disabled.
const char* const kSheet =
    "sheet s { interface: mode: true; sharpen: 1; output: result <== mode ? sharpen : 0; }";

// Builds the layout most tests here use: one check box `c` on the cell `sharpen`. Extra parameters
// follow after a comma, which is left out when there are none, so `box("tri_state: true")` ends in
// `bind: @sharpen, tri_state: true)`.
std::string box(const std::string& parameters) {
    return "layout l { view surface(identifier: 'top') { checkbox(identifier: 'c', bind: @sharpen" +
           (parameters.empty() ? std::string() : ", " + parameters) + "); } }";
}

// One row of the table below: the parameters go to `box`, `cell` is written to `sharpen`, and
// `expected` is the control's value, or -1 where the control must report its value as unknown.
struct state_case {
    const char* title;
    const char* parameters;
    double cell;
    int expected; // -1: no state shown
};

// The value is compared with `value_on` first, then with `value_off`. 5 matches neither 1 nor 0,
// so a tri-state box shows mixed and a two-state box shows no known state. Where both are 5, the
// box is checked.
TEST_F(Checkbox, CellValuesShowAsTheStatesOfTheirOnAndOffValues) {
    const state_case cases[] = {
        {"on", "value_on: 1, value_off: 0", 1, qelui::controls::kCheckboxChecked},
        {"off", "value_on: 1, value_off: 0", 0, qelui::controls::kCheckboxUnchecked},
        {"neither, two states", "value_on: 1, value_off: 0", 5, -1},
        {"neither, tri-state", "value_on: 1, value_off: 0, tri_state: true", 5, qelui::controls::kCheckboxMixed},
        {"on and off equal: on wins", "value_on: 5, value_off: 5", 5, qelui::controls::kCheckboxChecked},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(c.title);
        Build(kSheet, box(c.parameters));
        model->set(brantel::name_t("sharpen"), brantel::any_regular_t(c.cell));
        model->update();
        const UI_Checkbox& control = Get<UI_Checkbox>(L"c");
        // When the value is unknown only that flag is checked; what `GetValue` returns then is
        // left open.
        if (c.expected < 0) {
            EXPECT_TRUE(control.IsValueUnknown());
        } else {
            EXPECT_FALSE(control.IsValueUnknown());
            EXPECT_EQ(control.GetValue(), c.expected);
        }
    }
}

// A tri-state box goes from checked to mixed to unchecked and back to checked, and writes 2, 0 and
// 1. The 2 for mixed is not set by any parameter here.
TEST_F(Checkbox, AClickWritesTheOnOffOrMixedValueInOneUpdate) {
    Build(kSheet, box("value_on: 1, value_off: 0, tri_state: true"));
    std::vector<brantel::any_regular_t> seen;
    // Declared after `seen`, so it is destroyed first and cuts the monitor before the vector its
    // lambda refers to is gone.
    brantel::assemblage_t keep;
    brantel::assemblage_cleanup_connection(
        keep, model->monitor_value(brantel::name_t("sharpen"), [&](const brantel::any_regular_t& v) { seen.push_back(v); }));
    // Connecting has already reported the starting value 1; it is dropped so that the list holds
    // only what the clicks write.
    seen.clear();
    UI_Checkbox& control = Get<UI_Checkbox>(L"c");
    ASSERT_EQ(control.GetValue(), qelui::controls::kCheckboxChecked);
    standin::testing::Events::Click(control); // checked to mixed
    // One entry also shows that the click reached the monitor once, with no value in between.
    EXPECT_THAT(seen, ElementsAre(brantel::any_regular_t(2.0)));
    standin::testing::Events::Click(control); // mixed to unchecked
    standin::testing::Events::Click(control); // unchecked to checked
    EXPECT_THAT(seen, ElementsAre(brantel::any_regular_t(2.0), brantel::any_regular_t(0.0), brantel::any_regular_t(1.0)));
}

// The state word is matched by case: 'checked' checks box `a`, while 'Checked' leaves `b`
// unchecked. Neither has a `bind`, so a click only moves the control through its own cycle, and
// the empty sheet offers no cell to write.
TEST_F(Checkbox, TheStateParameterHoldsUntilTheFirstValueAndAClickWithoutSetterWritesNothing) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') { checkbox(identifier: 'a', state: 'checked'); "
                        "checkbox(identifier: 'b', state: 'Checked'); } }");
    EXPECT_EQ(Get<UI_Checkbox>(L"a").GetValue(), qelui::controls::kCheckboxChecked);
    UI_Checkbox& b = Get<UI_Checkbox>(L"b");
    EXPECT_EQ(b.GetValue(), qelui::controls::kCheckboxUnchecked);
    standin::testing::Events::Click(b);
    EXPECT_EQ(b.GetValue(), qelui::controls::kCheckboxChecked);
}

// While `mode` is false, `result` takes the 0 branch, `sharpen` no longer contributes to it, and
// the adapter disables the box together with its label. Turning `mode` on again must bring both
// back.
TEST_F(Checkbox, ADisabledCellGreysTheControlAndItsLabel) {
    Build(kSheet, box("name: '&Sharpen', label: 'Mode:'"));
    const UI_Checkbox& control = Get<UI_Checkbox>(L"c");
    // The label is a control of its own, found by the check box's identifier followed by `_label`.
    const auto label = Control(L"c_label");
    ASSERT_TRUE(label);
    EXPECT_TRUE(control.UI_IsEnabled());
    EXPECT_TRUE(label->UI_IsEnabled());
    model->set(brantel::name_t("mode"), brantel::any_regular_t(false));
    model->update();
    EXPECT_FALSE(control.UI_IsEnabled());
    EXPECT_FALSE(label->UI_IsEnabled());
    model->set(brantel::name_t("mode"), brantel::any_regular_t(true));
    model->update();
    EXPECT_TRUE(label->UI_IsEnabled());
}

TEST_F(Checkbox, ALabelClickFocusesTheControlWithTheLabelReason) {
    Build(kSheet, box("name: '&Sharpen', label: 'Mode:'"));
    // Empties the record of focus changes, so that the second `Take` returns only what the label
    // click caused.
    standin::testing::Focus::Take();
    ASSERT_TRUE(standin::testing::Events::Click(*Control(L"c_label")));
    const auto focus = standin::testing::Focus::Take();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].identifier, "c");
    EXPECT_EQ(focus[0].reason, 3);
}

// The `&` is removed from the shown text and marks the S after it as the mnemonic. The label keeps
// its own text but takes over the control's mnemonic location.
TEST_F(Checkbox, TheNameGivesTheMnemonicTheTextAndTheLabelShowsIt) {
    Build(kSheet, box("name: '&Sharpen', label: 'Mode:'"));
    const UI_Checkbox& control = Get<UI_Checkbox>(L"c");
    EXPECT_EQ(control.GetText(), L"Sharpen");
    EXPECT_EQ(control.GetMnemonic(), L'S');
    auto& label = Get<qelui::controls::UI_StaticText>(L"c_label");
    EXPECT_EQ(label.GetValue(), L"Mode:");
    EXPECT_EQ(label.GetDisplayedMnemonic(), control.GetMnemonicLocation());
    EXPECT_EQ(label.UI_GetNodeID(), "c_label");
    auto& surface = Get<qelui::ui::UI_Container>(L"top"); // the label comes before its control
    ASSERT_EQ(surface.ChildSize(), 2u);
    // Compares addresses, so these must be the very objects looked up above, in this order.
    EXPECT_EQ(surface.ChildGet(0).get(), &label);
    EXPECT_EQ(surface.ChildGet(1).get(), &control);
}

// The width is text, gap and box; a label adds its own width at the left, and an explicit `width`
// replaces the sum. The horizontal guide is where the box begins: 0 without a label, 35 with one.
TEST_F(Checkbox, MeasuresTextBoxAndGapWithTheLabelColumnOrItsOwnLeftEdgeAsGuide) {
    namespace metrics = qelui::standin_metrics;
    // The view is empty; the adapters are made directly from their parameters and measured without
    // being placed.
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    auto& plain = Make<UI_VespCheckboxAdapter>("{name: 'Sharpen'}");
    brantel::extents_t extents;
    plain.measure(extents);
    // 49 is the text width of 'Sharpen'. It and the 35 that 'Mode:' adds below both come to 7 for
    // each character.
    const int width = static_cast<int>(49 + metrics::kCheckTextGap + metrics::kCheckSizeSmall);
    EXPECT_EQ(extents.horizontal().length_m, width);
    EXPECT_EQ(extents.vertical().length_m, 15);
    EXPECT_THAT(extents.horizontal().guide_set_m, ElementsAre(0)); // its own left edge
    EXPECT_THAT(extents.vertical().guide_set_m, ElementsAre(11));  // 15 high: (15 - 12) / 2 + 9, rounded up

    auto& labelled = Make<UI_VespCheckboxAdapter>("{name: 'Sharpen', label: 'Mode:'}");
    brantel::extents_t withLabel;
    labelled.measure(withLabel);
    EXPECT_EQ(withLabel.horizontal().length_m, width + 35);
    EXPECT_THAT(withLabel.horizontal().guide_set_m, ElementsAre(35));

    auto& wide = Make<UI_VespCheckboxAdapter>("{name: 'S', width: 200}");
    brantel::extents_t given;
    wide.measure(given);
    EXPECT_EQ(given.horizontal().length_m, 200);
}

// Both boxes have the same image, and neither has been placed. `button_style` alone makes the
// difference between 40 by 20 and 18 by 18.
TEST_F(Checkbox, AnImageCheckboxDrawnLikeAButtonMeasuresItsImageSizeBeforeItIsPlaced) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    auto& button = Make<UI_VespCheckboxAdapter>("{image: 'tool.png', button_style: true}");
    auto& plain = Make<UI_VespCheckboxAdapter>("{image: 'tool.png'}");
    // The `image` parameter selects the control class, so the measures below are those of an image
    // check box.
    ASSERT_TRUE(dynamic_cast<qelui::controls::UI_ImageCheckbox*>(button.mCheckbox.get()));
    brantel::extents_t a, b;
    button.measure(a);
    plain.measure(b);
    EXPECT_EQ(std::make_pair(a.horizontal().length_m, a.vertical().length_m), std::make_pair(40, 20));
    EXPECT_EQ(std::make_pair(b.horizontal().length_m, b.vertical().length_m), std::make_pair(18, 18));
}

// The host's factory may supply the node, but the adapter needs a check box. Given a static text,
// it raises one assertion and goes on with a check box of its own, so the view still works.
TEST_F(Checkbox, AHostNodeOfAnotherClassIsReportedAndReplaced) {
    // Set before `Build`, since the factory is asked while the view is being built.
    Facade().SetClientWidgetNodeFactory([](const brantel::name_t&, const brantel::dictionary_t&, const WidgetNode&,
                                           const FactoryToken&) -> qelui::ui::UI_Node* {
        return new qelui::controls::UI_StaticText();
    });
    Build(kSheet, box(""));
    EXPECT_TRUE(dynamic_cast<UI_Checkbox*>(Control(L"c").get()));
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "mCheckbox");
}

// The layout names only the hover text; the adapter writes it to the model cell called `hover`.
// Here `SendHover(1)` puts the text there and `SendHover(5)` clears it to the empty string.
TEST_F(Checkbox, HoverOverTheControlWritesTheHoverCell) {
    Build("sheet s { interface: hover: ''; sharpen: 1; output: r <== sharpen; }",
          box("value_hover: 'Sharpens the edges'"));
    auto& control = Get<UI_Checkbox>(L"c");
    control.SendHover(1);
    EXPECT_EQ(model->get(brantel::name_t("hover")), brantel::any_regular_t(brantel::string_t("Sharpens the edges")));
    control.SendHover(5);
    EXPECT_EQ(model->get(brantel::name_t("hover")), brantel::any_regular_t(brantel::string_t("")));
}

// What a box shows must depend on its last value alone, not on how it got there. After each step a
// new adapter is given only that value and must show the same.
TEST_F(Checkbox, AfterAnyRunOfValuesAndClicksTheControlShowsWhatAFreshOneShowsForTheLastValue) {
    Build(kSheet, box("value_on: 1, value_off: 0, tri_state: true"));
    auto& used = Make<UI_VespCheckboxAdapter>("{value_on: 1, value_off: 0, tri_state: true}");
    std::mt19937 random(20);
    // 0 and 1 are the off and on values, 2 is what a click to mixed writes, and 5 matches none of
    // them.
    const double values[] = {0, 1, 2, 5};
    for (int step = 0; step < 200; ++step) {
        // About one step in three is a click, the rest are values from the sheet's side. The fixed
        // seed repeats the same run, so a reported step number can be reached again.
        if (random() % 3 == 0) standin::testing::Events::Click(*used.mCheckbox);
        else used.display(brantel::any_regular_t(values[random() % 4]));
        auto& fresh = Make<UI_VespCheckboxAdapter>("{value_on: 1, value_off: 0, tri_state: true}");
        // `mValue` holds the last value whether a click or `display` set it, so both kinds of step
        // are compared alike.
        fresh.display(used.mValue);
        ASSERT_EQ(used.mCheckbox->GetValue(), fresh.mCheckbox->GetValue()) << "step " << step;
        ASSERT_EQ(used.mCheckbox->IsValueUnknown(), fresh.mCheckbox->IsValueUnknown()) << "step " << step;
    }
}

// A click whose update fails in the sheet's calculation: the sheet undoes it, and the box,
// which checked itself, shows the cell's value again; a second box on the cell never moved.
TEST_F(Checkbox, AClickThatTheSheetUndoesLeavesEveryBoxOfTheCellShowingItsValue) {
    RecordingErrorManager errors;
    // Installed before the build, so an error raised while building would be counted as well and
    // break the count of one below.
    qelcore::config::ErrorManager::Set(&errors);
    // At c = 3 the condition is false and r is 3. A click writes 10, the condition holds, and
    // `[1][10]` reads past an array of one element, so the calculation fails and c returns to 3.
    Build("sheet m { interface: c: 3; output: r <== c > 5 ? [1][c] : c; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  checkbox(identifier: 'c', bind: @c, value_on: 10, value_off: 3);"
          "  checkbox(identifier: 'd', bind: @c, value_on: 10, value_off: 3); } } }");
    UI_Checkbox& clicked = Get<UI_Checkbox>(L"c");
    ASSERT_EQ(clicked.GetValue(), qelui::controls::kCheckboxUnchecked);
    standin::testing::Events::Click(clicked);
    // `errors` is a local object, so the global pointer to it is taken back before the test ends.
    qelcore::config::ErrorManager::Set(nullptr);
    EXPECT_EQ(errors.reports.size(), 1u);
    EXPECT_EQ(model->get(brantel::name_t("c")), brantel::any_regular_t(3.0));
    // The click had already checked this box by itself, so the restored 3 must be shown again even
    // though the cell ends with the value it had before.
    EXPECT_EQ(clicked.GetValue(), qelui::controls::kCheckboxUnchecked);
    EXPECT_EQ(Get<UI_Checkbox>(L"d").GetValue(), qelui::controls::kCheckboxUnchecked);
}

} // namespace
} // namespace bridge_test

// Controls that a host keeps after their view is released: using them reaches no deleted
// adapter, and the model sheet they were bound to is left alone.

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using OutlivingControls = AdapterView;

TEST_F(OutlivingControls, AKeptCheckBoxAndItsLabelReachNothingAfterTheRelease) {
    Build("sheet s { interface: mode: true; sharpen: 1; hover: ''; output: r <== mode ? sharpen : 0; }",
          "layout l { view surface(identifier: 'top') { checkbox(identifier: 'c', name: '&Sharpen', "
          "label: 'Mode:', bind: @sharpen, value_on: 1, value_off: 0, value_hover: 'tip'); } }");
    // These counted pointers keep the two controls alive after the view is released, as a host
    // would that holds on to them.
    boost::intrusive_ptr<qelui::ui::UI_Node> box = Control(L"c");
    boost::intrusive_ptr<qelui::ui::UI_Node> label = Control(L"c_label");
    ASSERT_TRUE(box);
    ASSERT_TRUE(label);
    // From here on the adapters are gone while both controls still exist, so a callback still
    // pointing at an adapter would reach deleted memory.
    Manager().ReleaseVespResources(L"view");

    // Each way into the adapter is tried in turn: a click, a label click, hover, and switching the
    // control off and on. The cells read afterwards must still hold '' and 1.
    standin::testing::Events::Click(*box);
    standin::testing::Events::Click(*label);
    if (auto* control = dynamic_cast<qelui::controls::UI_ControlView*>(box.get())) control->SendHover(1);
    EXPECT_EQ(model->get(brantel::name_t("hover")), brantel::any_regular_t(brantel::string_t("")));
    box->UI_SetEnabled(false);
    box->UI_SetEnabled(true);
    EXPECT_EQ(model->get(brantel::name_t("sharpen")), brantel::any_regular_t(1.0)) << "the click wrote nothing";
    auto& control = dynamic_cast<qelui::controls::UI_Checkbox&>(*box);
    // Taken after the click above, which has already moved the control's own state; the comparison
    // below is with this value, not with the cell's.
    const int shown = control.GetValue(); // the control's own click cycle
    // The other direction: while bound, `mode` going false would have disabled both the box and
    // its label. They were left enabled, so any change now would have come from the sheet.
    model->set(brantel::name_t("sharpen"), brantel::any_regular_t(0.0));
    model->set(brantel::name_t("mode"), brantel::any_regular_t(false));
    model->update();
    EXPECT_EQ(control.GetValue(), shown) << "the sheet no longer reaches the control";
    EXPECT_TRUE(control.UI_IsEnabled());
    EXPECT_TRUE(label->UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
