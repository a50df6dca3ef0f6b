// The self-arranging sub-view in a view: its settings from the parameters, its size from its
// children, its frame from the layout, its enabled state from a bound cell.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespArrangementAdapter.h>

#include <qelui/controls/UI_ArrangementView.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <cmath>

namespace bridge_test {
namespace {

using qelui::ui::UI_ArrangementView;

// Checks how the arrangement adapter carries layout parameters, child sizes and a cell's enabled
// state over to the toolkit's arrangement view. The tests build a view from text, look the control
// up by its identifier and read its settings back through getters. Texts that the adapter does not
// know surface as recorded assertions, which are drained before each build so that they can be
// counted per case. The remaining tests cover anchoring, measuring with real child buttons, and
// enabling through a bound cell.
class ArrangementView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // Has the module's own adapter make this keyword. Otherwise a recording host adapter would
        // stand in for it, and the typed lookup below would find no arrangement view.
        recorder.builtIn.insert("arrangement");
    }
    UI_ArrangementView& View(const std::wstring& identifier = L"arr") {
        auto* view = Typed<UI_ArrangementView>(identifier);
        if (!view) throw std::logic_error("no arrangement");
        return *view;
    }
};

// Each case lists the complete state, so a parameter that disturbs another setting fails too.
// Spacing is ordered horizontal, vertical, and margins left, right, top, bottom: in the long case
// topMargin is a text, which leaves 0 in the third place and gives 1, 2, 0, 4. An unknown text
// such as 'spiral' keeps the default type 5 and is reported, while a value of another kind, such
// as 7, keeps it silently.
TEST_F(ArrangementView, ParametersSetTheArrangementAndTextsOutsideTheirTablesAreReported) {
    struct Case {
        const char* parameters;
        int type, horizontal, vertical;
        bool separators;
        float spacing[2], margins[4];
        const char* assertion; // the one expected, or null
    };
    const Case cases[] = {
        {"", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, nullptr},
        {"arrangementType: 'column', horizontalAlignment: 'right', verticalAlignment: 'center'", 1, 2, 1, false,
         {0, 0}, {0, 0, 0, 0}, nullptr},
        {"arrangementType: 'verticalWrapping', verticalAlignment: 'bottom', horizontalAlignment: 'center'", 4, 1, 2,
         false, {0, 0}, {0, 0, 0, 0}, nullptr},
        {"hasSeparators: true", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, nullptr}, // a bool counts as absent
        {"hasSeparators: 'true'", 5, 0, 0, true, {0, 0}, {0, 0, 0, 0}, nullptr},
        {"leftMargin: 4", 5, 0, 0, false, {0, 0}, {4, 0, 0, 0}, nullptr},
        {"horizontalSpacing: 2.5, verticalSpacing: 3, leftMargin: 1, rightMargin: 2, topMargin: 'x', bottomMargin: 4",
         5, 0, 0, false, {2.5f, 3}, {1, 2, 0, 4}, nullptr},
        {"arrangementType: 'spiral'", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, "arrangementTypeString == \"\""},
        {"arrangementType: 7", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, nullptr},
        {"hasSeparators: 'yes'", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, "separatorsString == \"\""},
        {"horizontalAlignment: 'top'", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, "horizontalAlignmentString == \"\""},
        {"verticalAlignment: 'left'", 5, 0, 0, false, {0, 0}, {0, 0, 0, 0}, "verticalAlignmentString == \"\""},
    };
    for (const Case& c : cases) {
        standin::testing::TakeAssertions();
        BuildControls("sheet s { }", std::string("arrangement(identifier: 'arr'") + (*c.parameters ? ", " : "") +
                                         c.parameters + ");");
        const auto assertions = standin::testing::TakeAssertions();
        // Exactly one assertion is expected for a text outside its table and none otherwise. The
        // check is fatal because the first entry is read next.
        ASSERT_EQ(assertions.size(), c.assertion ? 1u : 0u) << c.parameters;
        if (c.assertion) {
            EXPECT_EQ(assertions[0].expression, c.assertion);
            EXPECT_EQ(assertions[0].function, "qelmorrinvesp::UI_VespArrangementAdapter::UI_VespArrangementAdapter");
        }
        UI_ArrangementView& view = View();
        EXPECT_EQ(view.GetArrangementType(), c.type) << c.parameters;
        EXPECT_EQ(view.GetHorizontalAlignment(), c.horizontal) << c.parameters;
        EXPECT_EQ(view.GetVerticalAlignment(), c.vertical) << c.parameters;
        EXPECT_EQ(view.HasSeparators(), c.separators) << c.parameters;
        EXPECT_EQ(view.GetHorizontalSpacing(), c.spacing[0]) << c.parameters;
        EXPECT_EQ(view.GetVerticalSpacing(), c.spacing[1]) << c.parameters;
        EXPECT_EQ(view.GetLeftMargin(), c.margins[0]) << c.parameters;
        EXPECT_EQ(view.GetRightMargin(), c.margins[1]) << c.parameters;
        EXPECT_EQ(view.GetTopMargin(), c.margins[2]) << c.parameters;
        EXPECT_EQ(view.GetBottomMargin(), c.margins[3]) << c.parameters;
        // The identifier is the same in every pass, so this view goes before the next one is
        // built.
        Release(recorder.roots.back().get());
    }
}

TEST_F(ArrangementView, AnchoringAndTheLayoutChildrenSettingPassToTheView) {
    BuildControls("sheet s { }", "arrangement(identifier: 'arr', bindLeft: true, bindBottom: true, "
                                 "centerVertical: true, layoutChildren: false);"
                                 "arrangement(identifier: 'plain');");
    // The three anchoring keys each add one bit, together 0x29; the second view has none of the
    // keys and stays at 0.
    EXPECT_EQ(View().UI_GetLayoutBinding().Value(), 0x01 | 0x08 | 0x20);
    EXPECT_FALSE(View().UI_GetLayoutsChildren());
    EXPECT_EQ(View(L"plain").UI_GetLayoutBinding().Value(), 0);
    EXPECT_TRUE(View(L"plain").UI_GetLayoutsChildren()); // the toolkit's default kept
    EXPECT_EQ(View().UI_GetNodeID(), "arr");
}

// The spacing of 0.2 makes the row's width fractional, so that rounding up shows. With children 40
// and 30 wide, the second would start at 3 + 40 + 0.2 = 43.2 and end at 73.2, which needs a frame
// of at least 74.
TEST_F(ArrangementView, MeasuresTheChildrensBestSizeRoundedUpAndFramesItWhereTheLayoutPutsIt) {
    BuildControls("sheet s { }",
                  "arrangement(identifier: 'arr', arrangementType: 'row', horizontalSpacing: 0.2, leftMargin: 3,"
                  " topMargin: 1) {"
                  " button(identifier: 'a', name: 'A', width: 40, height: 20);"
                  " button(identifier: 'b', name: 'B', width: 30, height: 25); }");
    UI_ArrangementView& view = View();
    EXPECT_TRUE(view.IsArrangementEnabled());
    const auto best = view.BestSize();
    const auto frame = view.UI_GetLocalRectF();
    // The frame is compared with the rounded best size because a frame cut down to whole units
    // would clip the last child.
    EXPECT_EQ(frame.width, std::ceil(best.x));
    EXPECT_EQ(frame.height, std::ceil(best.y));
    // Shows that the arrangement has actually run, so the child positions checked below are its
    // work.
    EXPECT_GT(view.GetLayoutCount(), 0u);
    const auto a = Control(L"a")->UI_GetLocalRectF();
    const auto b = Control(L"b")->UI_GetLocalRectF();
    EXPECT_EQ(a.left, 3);
    EXPECT_EQ(a.top, 1);
    // Uses the measured width of the first button rather than the requested 40, so the check
    // concerns only the margin and the spacing.
    EXPECT_FLOAT_EQ(b.left, 3 + a.width + 0.2f);
    EXPECT_LE(b.left + b.width, frame.width);
}

// The output reads the cell a only while "on" is true. Once "on" is false, a no longer contributes
// to the output, so it counts as disabled and the view bound to it follows.
TEST_F(ArrangementView, ABoundCellEnablesTheViewAndItsValueChangesNothing) {
    BuildControls("sheet s { interface: on: true; a: 0; output: r <== on ? a : 0; }",
                  "arrangement(identifier: 'arr', bind: @a);");
    EXPECT_TRUE(View().UI_IsEnabled());
    // A new value alone must leave the enabled state as it was; the view has no value of its own
    // to show.
    Set("a", brantel::any_regular_t(5.0));
    EXPECT_TRUE(View().UI_IsEnabled());
    Set("on", brantel::any_regular_t(false));
    EXPECT_FALSE(View().UI_IsEnabled());
    // Turning the condition back on proves that the view follows the cell in both directions.
    Set("on", brantel::any_regular_t(true));
    EXPECT_TRUE(View().UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
