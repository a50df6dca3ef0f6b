// Radio buttons and radio groups: one cell chosen among the buttons' values, the group's
// exclusion, the image variant and how the buttons and the group measure.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespRadioButtonAdapter.h>
#include <qelmorrinvesp/UI_VespRadioGroupAdapter.h>

#include <qelui/controls/UI_ImageRadioButton.h>
#include <qelui/controls/UI_RadioGroup.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <random>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::kRadioNotSelected;
using qelui::controls::kRadioSelected;
using qelui::controls::UI_RadioButton;
using ::testing::ElementsAre;
namespace metrics = qelui::standin_metrics;

// Builds small views from text, changes them through a bound cell, a click or a direct message,
// and compares the cell with the states the buttons report. BuildThree puts r1, r2 and r3 on one
// cell with the values 1, 2 and 3, and has to run before Selected, which reads those three buttons
// in that order. The two measuring tests at the end use no cell: they make adapters directly and
// check the extents these return.
class RadioView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"radio_button", "radiogroup", "placeholder"});
    }
    // The identifier must name a radio button that is already built, because the result is
    // dereferenced without a check.
    UI_RadioButton& Button(const std::wstring& identifier) { return *Typed<UI_RadioButton>(identifier); }
    // Which of the three buttons are selected.
    std::vector<int> Selected() {
        std::vector<int> selected;
        // The comparison yields 1 for a selected button and 0 for any other state, so a view
        // showing the second button reads 0, 1, 0.
        for (const wchar_t* id : {L"r1", L"r2", L"r3"}) selected.push_back(Button(id).GetValue() == kRadioSelected);
        return selected;
    }
    // The parameters are pasted right behind the identifier, so a non-empty text has to begin with
    // a comma. The cell starts at 1, which selects r1.
    void BuildThree(const std::string& groupParameters = "") {
        BuildControls("sheet s { interface: choice: 1; }",
                      "radiogroup(identifier: 'g'" + groupParameters +
                          ") { radio_button(identifier: 'r1', name: 'One', value: 1, bind: @choice); "
                          "radio_button(identifier: 'r2', name: 'Two', value: 2, bind: @choice); "
                          "radio_button(identifier: 'r3', name: 'Three', value: 3, bind: @choice); }");
    }
};

TEST_F(RadioView, TheButtonWhoseValueTheCellHoldsIsSelectedAloneAndAClickWritesItsValue) {
    BuildThree();
    EXPECT_THAT(Selected(), ElementsAre(1, 0, 0));
    // Counting starts after the build, so that the expected numbers below cover the clicks and
    // messages alone.
    CountRootRuns();
    // The group unselects the first button after the second reported its selection: the
    // first button's report must not empty the cell.
    standin::testing::Events::Click(Button(L"r2"));
    EXPECT_EQ(Cell("choice"), any_regular_t(2.0));
    EXPECT_THAT(Selected(), ElementsAre(0, 1, 0));
    // Two buttons change state in this click, yet the sheet's write is expected to cause one run.
    EXPECT_EQ(rootRuns, 1);

    Set("choice", any_regular_t(3.0));
    EXPECT_THAT(Selected(), ElementsAre(0, 0, 1));
    // No button has the value 7, so the group must end with nothing selected instead of keeping
    // the third button.
    Set("choice", any_regular_t(7.0));
    EXPECT_THAT(Selected(), ElementsAre(0, 0, 0));

    // A report of a button that is not selected writes nothing.
    Set("choice", any_regular_t(1.0));
    Button(L"r2").SendValueChangedMessage();
    EXPECT_EQ(Cell("choice"), any_regular_t(1.0));
    // Still 1 although Set ran three times since the click: changes made by the host are not
    // counted, and the message from r2 wrote nothing.
    EXPECT_EQ(rootRuns, 1);
    // ... and a click on the selected button changes nothing.
    standin::testing::Events::Click(Button(L"r1"));
    EXPECT_EQ(rootRuns, 1);
}

TEST_F(RadioView, ARandomRunOfClicksAndCellValuesAlwaysShowsTheCell) {
    BuildThree();
    // The fixed seed repeats the same sequence in every run, so a failure can be reproduced from
    // the step number in its message.
    std::mt19937 random(33);
    for (int step = 0; step < 200; ++step) {
        const int which = static_cast<int>(random() % 4);
        if (random() % 2 == 0) {
            // The draw gives 0 to 3 but there are three buttons, so the fourth entry repeats r1 to
            // keep the index in range.
            const wchar_t* ids[] = {L"r1", L"r2", L"r3", L"r1"};
            standin::testing::Events::Click(Button(ids[which]));
        } else {
            Set("choice", any_regular_t(static_cast<double>(which + 1))); // 4 is no button's value
        }
        const double cell = Cell("choice").cast<double>();
        const std::vector<int> selected = Selected();
        // Button i has the value i + 1: a cell of 2 expects 0, 1, 0 and a cell of 4 expects three
        // zeros. The assertion stops at the first mismatch, since later steps build on this state.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(selected[i], cell == i + 1) << "step " << step;
    }
}

TEST_F(RadioView, ButtonsJoinTheGroupThatHoldsThemAndAButtonOutsideStaysAlone) {
    // A row stands between the group and its buttons, so they must find the group through their
    // ancestors and not just their direct parent.
    BuildControls("sheet s { interface: a: 1; b: 5; }",
                  "radiogroup(identifier: 'g') { row() { radio_button(identifier: 'r1', value: 1, bind: @a); "
                  "radio_button(identifier: 'r2', value: 2, bind: @a); } } "
                  "radio_button(identifier: 'alone', value: 5, bind: @b);");
    auto& group = *Typed<qelui::controls::UI_RadioGroup>(L"g");
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(group.GetAssociatedRadioButtons().size(), 2u);
    EXPECT_EQ(group.GetAssociatedRadioButtons()[0], &Button(L"r1"));
    EXPECT_EQ(Button(L"alone").GetRadioGroup(), nullptr);
    EXPECT_EQ(group.GetSelectedRadioButton().get(), &Button(L"r1"));
}

TEST_F(RadioView, ButtonParametersReachTheControl) {
    BuildControls("sheet s { interface: choice: 1; }",
                  "radio_button(identifier: 'plain', name: '&Fast', bind: @choice); "
                  "radio_button(identifier: 'checked', name: 'X', value: 1, state: 'checked'); "
                  "radio_button(identifier: 'flags', name: 'Y', value: 2, is_error: true, is_emphasized: true, "
                  "component_size: 'medium');");
    // The cell holds 1 and this button has no value of its own, so it starts unselected.
    EXPECT_EQ(Button(L"plain").GetValue(), kRadioNotSelected);
    Set("choice", any_regular_t()); // no "value": selected while the cell is empty
    EXPECT_EQ(Button(L"plain").GetValue(), kRadioSelected);
    // The ampersand is taken out of the text and marks the letter after it as the mnemonic.
    EXPECT_EQ(Button(L"plain").GetText(), L"Fast");
    EXPECT_EQ(Button(L"plain").GetMnemonic(), L'F');
    // This button has no binding, so its selection comes from the state parameter alone.
    EXPECT_EQ(Button(L"checked").GetValue(), kRadioSelected);
    EXPECT_TRUE(Button(L"flags").GetError());
    EXPECT_TRUE(Button(L"flags").GetIsEmphasized());
    EXPECT_EQ(Button(L"flags").GetDesiredSizeVariation(), 1);
}

TEST_F(RadioView, MeasuresItsTextOrItsImageSizeWithItsLeftEdgeOrLabelAsGuide) {
    BuildControls("sheet s {}", "");
    struct Case {
        const char* parameters;
        int width;
        int height;
        bool labelGuide;
    };
    const int text = 28; // "Fast" at 7 a character
    // Text cases add the mark, the gap and 28 for the text. The label "Mode:" has five characters,
    // so it adds 35 in front, and that offset becomes the guide. Image cases have fixed sizes that
    // button_style changes.
    const Case cases[] = {
        {"{name: 'Fast'}", static_cast<int>(metrics::kRadioMarkSmall + metrics::kRadioTextGap) + text, 14, false},
        {"{name: 'Fast', component_size: 'medium'}",
         static_cast<int>(metrics::kRadioMarkMedium + metrics::kRadioTextGap) + text, 16, false},
        {"{name: 'Fast', label: 'Mode:'}", static_cast<int>(metrics::kRadioMarkSmall + metrics::kRadioTextGap) + text + 35,
         14, true},
        {"{image: 'fast'}", 18, 18, false},
        {"{image: 'fast', button_style: true}", 40, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& adapter = Make<qelmorrinvesp::UI_VespRadioButtonAdapter>(c.parameters);
        brantel::extents_t extents;
        adapter.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        EXPECT_EQ(extents.vertical().length_m, c.height);
        // Comparing the whole vector also checks that there is exactly one guide.
        EXPECT_EQ(extents.horizontal().guide_set_m, std::vector<std::int32_t>{c.labelGuide ? 35 : 0});
    }
    // The image parameter has to choose another control class, not just another size.
    EXPECT_NE(dynamic_cast<qelui::controls::UI_ImageRadioButton*>(
                  Make<qelmorrinvesp::UI_VespRadioButtonAdapter>("{image: 'fast'}").mRadioButton.get()),
              nullptr);
}

TEST_F(RadioView, AGroupMeasuresItsGivenSizeAndFramesNotWhereItWasLastPlaced) {
    BuildControls("sheet s {}", "");
    auto& group = Make<qelmorrinvesp::UI_VespRadioGroupAdapter>(
        "{width: 30, height: 12, leftFrame: 4, rightFrame: 0, topFrame: 6, bottomFrame: 2}");
    // A placement far larger than the given size comes first, so a measure that read the control's
    // current bounds would return 300 by 200 instead of 30 by 12.
    brantel::place_data_t big;
    big.horizontal().length_m = 300;
    big.vertical().length_m = 200;
    group.place(big);
    // The second pass shows that measuring does not alter what the next measure returns.
    for (int pass = 0; pass < 2; ++pass) {
        brantel::extents_t extents;
        group.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, 30);
        EXPECT_EQ(extents.vertical().length_m, 12);
        // The pairs run left, right and top, bottom. Their halves differ, so swapped sides would
        // be noticed.
        EXPECT_EQ(extents.horizontal().frame_m, (brantel::pair_int32_t{4, 0}));
        EXPECT_EQ(extents.vertical().frame_m, (brantel::pair_int32_t{6, 2}));
    }
    EXPECT_TRUE(Make<qelmorrinvesp::UI_VespRadioGroupAdapter>("{show_border: true}").mRadioGroup->GetShowBorder());
}

} // namespace
} // namespace bridge_test
