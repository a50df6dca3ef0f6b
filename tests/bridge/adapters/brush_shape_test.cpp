// The brush-tip editor in a view: its size, which cell a change writes and how, enabling.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespBrushShapeAdapter.h>

#include <qelui/controls/UI_BrushShape.h>

#include <standin/testing/Pointer.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_BrushShape;
using standin::testing::Pointer;
using ::testing::HasSubstr;

class BrushShapeView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("brush_shape");
    }
    UI_BrushShape& Shape() {
        auto* shape = Typed<UI_BrushShape>(L"tip");
        if (!shape) throw std::logic_error("no brush shape");
        return *shape;
    }
    // A drag from the centre to the offset: it turns the tip, or with shift sets its roundness.
    void DragTo(float dx, float dy, unsigned modifiers = 0) {
        const auto r = Shape().UI_GetLocalRectF();
        const Pointer::Point centre = Pointer::At(Shape(), {r.width / 2, r.height / 2});
        const Pointer::Point to = Pointer::At(Shape(), {r.width / 2 + dx, r.height / 2 + dy});
        Pointer::Press(*Control(L"top"), centre, modifiers);
        Pointer::Move(*Control(L"top"), to, modifiers);
        Pointer::Release(*Control(L"top"), to, modifiers);
    }
    double Number(const char* cell) { return Cell(cell).cast<double>(); }
};

TEST_F(BrushShapeView, ItsSizeIsARunOfZerosOrItsWidthAndHeightAlsoWithoutADrawingSupplier) {
    const struct {
        const char* keys;
        float width, height;
    } cases[] = {{"", 77, 77}, {", diameter: 5, height: 40", 35, 40}, {", width: 30.7", 30, 77}};
    for (const auto& c : cases) {
        for (bool withSupplier : {true, false}) {
            Facade().SetDrawSupplier(withSupplier ? supplier.get() : nullptr);
            BuildControls("sheet s { interface: a: 0; }", std::string("brush_shape(identifier: 'tip', bind_angle: @a") + c.keys + ");");
            EXPECT_EQ(Rect(L"tip")[2], c.width) << c.keys << withSupplier;
            EXPECT_EQ(Rect(L"tip")[3], c.height) << c.keys << withSupplier;
            Release(recorder.roots.back().get());
        }
    }
}

TEST_F(BrushShapeView, AChangeWritesOnlyTheCellThatMovedTheAngleAsAnEditTheRoundnessPlainly) {
    BuildControls("sheet s { interface: a: 0; round: 100; }",
                  "brush_shape(identifier: 'tip', bind_angle: @a, bind_roundness: @round, show_border: true);");
    EXPECT_TRUE(Shape().IsInitialized());
    EXPECT_TRUE(Shape().GetShowBorder());
    EXPECT_EQ(Shape().GetSetAngleCount(), 1);  // the first values equal the control's own: not set again
    EXPECT_EQ(Shape().GetSetRoundnessCount(), 1);
    CountRootRuns();
    DragTo(0, -20);  // turned straight up, the roundness unmoved
    EXPECT_EQ(Number("a"), 90);
    EXPECT_EQ(Number("round"), 100);
    EXPECT_EQ(rootRuns, 1);  // the angle write ran the root behaviour once
    DragTo(Shape().UI_GetLocalRectF().width / 4, 0, qelui::ui::kModShift);  // half way out: roundness 50
    EXPECT_EQ(Number("round"), 50);
    EXPECT_EQ(Number("a"), 90);
    EXPECT_EQ(rootRuns, 1);  // the roundness write runs none
    Set("round", any_regular_t(20.0));
    EXPECT_EQ(Shape().GetRoundness(), 20);
    EXPECT_ANY_THROW(Set("a", any_regular_t(brantel::string_t("up"))));  // not a number
}

TEST_F(BrushShapeView, WithoutARoundnessCellTheRoundnessIsBoundToNothing) {
    BuildControls("sheet s { interface: a: 0; }", "brush_shape(identifier: 'tip', bind_angle: @a);");
    DragTo(20, 0, qelui::ui::kModShift);
    EXPECT_LT(Shape().GetRoundness(), 100);  // the control moved, no cell was asked for
    DragTo(-20, 0);
    EXPECT_EQ(Number("a"), 180);
    // Only a roundness cell: the angle is bound to nothing.
    BuildControls("sheet s { interface: round: 100; }", "brush_shape(identifier: 'tip', bind_roundness: @round);", "");
    DragTo(0, 20);
    EXPECT_EQ(Number("round"), 100);
    DragTo(10, 0, qelui::ui::kModShift);
    EXPECT_LT(Number("round"), 100);
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { brush_shape(bind_roundness: @gone); } }", L"other"),
                HasSubstr("Attempt to monitor nonexistent cell"));
}

TEST_F(BrushShapeView, TheEditorIsDisabledOnlyWhileBothCellsAre) {
    BuildControls("sheet s { interface: on: true; on_r: true; a: 0; round: 100; output: x <== on ? a : 0; "
                  "y <== on_r ? round : 0; }",
                  "brush_shape(identifier: 'tip', bind_angle: @a, bind_roundness: @round);");
    EXPECT_TRUE(Shape().UI_IsEnabled());
    Set("on", any_regular_t(false));
    EXPECT_TRUE(Shape().UI_IsEnabled());
    Set("on_r", any_regular_t(false));
    EXPECT_FALSE(Shape().UI_IsEnabled());
    Set("on", any_regular_t(true));
    EXPECT_TRUE(Shape().UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
