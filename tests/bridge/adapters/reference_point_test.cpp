// The anchor picker in a view: its size, the square its cell selects, what a click writes.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespReferencePointAdapter.h>
#include <qelmorrinvesp/controls/UI_ReferencePoint.h>

#include <standin/testing/Pointer.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_ReferencePoint;
using standin::testing::Pointer;

class ReferencePointView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("ref_point");
    }
    // The picker has no identifier of its own: the first one in the surface.
    UI_ReferencePoint& Picker() { return FirstChild<UI_ReferencePoint>(); }
    // Presses the middle of the square.
    void ClickSquare(int n) {
        const auto& r = Picker().GetSquare(n);
        const Pointer::Point at = Pointer::At(Picker(), {r.left + r.width / 2.0f, r.top + r.height / 2.0f});
        Pointer::Press(*Control(L"top"), at);
        Pointer::Release(*Control(L"top"), at);
    }
};

TEST_F(ReferencePointView, ItMeasuresTwentyFourSquareWhateverTheLayoutGives) {
    BuildControls("sheet s { interface: r: @center; }", "ref_point(bind: @r, width: 100, height: 10);");
    const auto r = Picker().UI_GetLocalRectF();
    EXPECT_EQ(r.width, 24);
    EXPECT_EQ(r.height, 24);
    EXPECT_EQ(Picker().GetSide(), 24);
}

TEST_F(ReferencePointView, TheCellSelectsTheSquareOfItsName) {
    BuildControls("sheet s { interface: r: @center; }", "ref_point(bind: @r);");
    EXPECT_EQ(Picker().GetSelectedSquareID(), 4);
    const struct {
        any_regular_t value;
        int square;
    } cases[] = {{any_regular_t(brantel::name_t("top_left")), 0},
                 {any_regular_t(brantel::name_t("bottom_middle")), 7},
                 {any_regular_t(brantel::string_t("center")), -1},  // a text is no anchor name
                 {any_regular_t(brantel::name_t("nowhere")), -1},
                 {any_regular_t(brantel::name_t("middle_right")), 5}};
    for (const auto& c : cases) {
        Set("r", c.value);
        EXPECT_EQ(Picker().GetSelectedSquareID(), c.square);
    }
    const int drawn = Picker().UI_GetInvalidationCount();
    Set("r", any_regular_t(brantel::name_t("middle_right")));  // the value shown: nothing again
    EXPECT_EQ(Picker().UI_GetInvalidationCount(), drawn);
}

TEST_F(ReferencePointView, EveryClickOnASquareWritesItsName) {
    BuildControls("sheet s { interface: r: @center; }", "ref_point(bind: @r);");
    CountRootRuns();
    ClickSquare(8);
    EXPECT_EQ(Cell("r"), any_regular_t(brantel::name_t("bottom_right")));
    EXPECT_EQ(rootRuns, 1);
    ClickSquare(8);  // the same square again: written again
    EXPECT_EQ(rootRuns, 2);
    ClickSquare(0);
    EXPECT_EQ(Cell("r"), any_regular_t(brantel::name_t("top_left")));

    // A report while no square is selected writes nothing (there is no name for it).
    Picker().SetSelectedSquareID(-1);
    Picker().SendValueChangedMessage();
    EXPECT_EQ(rootRuns, 3);
    EXPECT_EQ(Cell("r"), any_regular_t(brantel::name_t("top_left")));
}

TEST_F(ReferencePointView, AViewOnlyBindingShowsTheCellAndClicksChangeOnlyThePicker) {
    BuildControls("sheet s { interface: r: @top_right; }", "ref_point(bind_view: @r);");
    EXPECT_EQ(Picker().GetSelectedSquareID(), 2);
    ClickSquare(6);
    EXPECT_EQ(Picker().GetSelectedSquareID(), 6);
    EXPECT_EQ(Cell("r"), any_regular_t(brantel::name_t("top_right")));
}

TEST_F(ReferencePointView, ADisabledCellDisablesThePicker) {
    BuildControls("sheet s { interface: on: true; r: @center; output: o <== on ? r : 0; }", "ref_point(bind: @r);");
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Picker().UI_IsEnabled());
    ClickSquare(1);
    EXPECT_EQ(Picker().GetSelectedSquareID(), 4);
    EXPECT_EQ(Cell("r"), any_regular_t(brantel::name_t("center")));
}

} // namespace
} // namespace bridge_test
