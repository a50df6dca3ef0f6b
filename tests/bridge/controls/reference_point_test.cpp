// The reference-point picker on its own: its side and squares, presses, and its drawing.
#include <gtest/gtest.h>

#include <qelmorrinvesp/ModuleInfo.h>
#include <qelmorrinvesp/controls/UI_AngleAltitudePicker.h>
#include <qelmorrinvesp/controls/UI_ReferencePoint.h>

#include <qelui/skins/Skins.h>

#include <qelui/ui/Theme.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>

namespace {

using qelui::controls::UI_ReferencePoint;
using qelui::glyphon::ColorRGBA;
using qelui::glyphon::DrawOp;
using qelui::ui::MouseEvent;

class ReferencePoint : public standin::testing::PlatformTest {
protected:
    // The returned pointer owns the picker. All pickers share one tooltip text, which the first
    // test reads back.
    boost::intrusive_ptr<UI_ReferencePoint> Make(int width, int height) {
        return boost::intrusive_ptr<UI_ReferencePoint>(new UI_ReferencePoint(width, height, L"Anchor"));
    }
    int changes = 0;
    // The callback refers to the fixture's counter. The pickers are locals of the test bodies, so
    // the fixture outlives them.
    void Count(UI_ReferencePoint& picker) {
        picker.NotifyWhenChanged(std::make_shared<std::function<void(qelui::ui::Message*)>>([this](qelui::ui::Message*) { ++changes; }));
    }
};

TEST_F(ReferencePoint, TheSideIsTheSmallerLengthDownToEightsAndAtLeastSixteen) {
    // A square is a quarter of the side and the pitch three eighths, which are whole numbers
    // because the side is a multiple of 8. For 50 × 40 the side is 40, the square 10 and the pitch
    // 15, and 2 * 15 + 10 = 40 fills the side exactly. For 30 × 30 the side drops to 24. Zero and
    // negative lengths end at 16.
    const struct {
        int width, height, side, square, pitch;
    } cases[] = {{50, 40, 40, 10, 15}, {30, 30, 24, 6, 9}, {10, 100, 16, 4, 6}, {100, 20, 16, 4, 6},
                 {0, 50, 16, 4, 6},    {-9, -9, 16, 4, 6}, {32, 32, 32, 8, 12}};
    for (const auto& c : cases) {
        const auto picker = Make(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(picker->GetSide(), c.side);
        EXPECT_EQ(picker->UI_GetLocalRectF().width, c.side);
        EXPECT_EQ(picker->UI_GetLocalRectF().height, c.side);
        EXPECT_EQ(picker->GetSquare(8), (qelcore::geom::RectT<int>{2 * c.pitch, 2 * c.pitch, c.square, c.square}));
        // Squares are numbered along the rows: 5 is column 2, row 1. Unlike square 8, it would
        // land elsewhere if rows and columns were exchanged.
        EXPECT_EQ(picker->GetSquare(5), (qelcore::geom::RectT<int>{2 * c.pitch, c.pitch, c.square, c.square}));
        EXPECT_EQ(picker->GetSelectedSquareID(), -1);
    }
    EXPECT_EQ(Make(16, 16)->UI_GetToolTip(), L"Anchor");
}

TEST_F(ReferencePoint, APressInsideASquareSelectsAndReportsItAndOthersDoNothing) {
    const auto picker = Make(32, 32);  // squares of 8 at 0, 12 and 24
    Count(*picker);
    // The rows run in order on one picker, and an unhandled event must leave the selection of the
    // row before. (8, 0) lies in the gap from 8 to 12, so square 1 stays. (25, 25) is inside
    // square 8, so there only the button or the action is the reason for the refusal.
    const struct {
        float x, y;
        int action, button;
        bool handled;
        int selected;
    } cases[] = {
        {12, 12, MouseEvent::kPress, MouseEvent::kPrimary, true, 4},
        {11.5f, 0, MouseEvent::kPress, MouseEvent::kPrimary, true, 1},    // 11.5 rounds up into square 1
        {8, 0, MouseEvent::kPress, MouseEvent::kPrimary, false, 1},       // the right edge is outside
        {-0.5f, 0, MouseEvent::kPress, MouseEvent::kPrimary, true, 0},    // -0.5 rounds to 0
        {25, 25, MouseEvent::kPress, MouseEvent::kSecondary, false, 0},
        {25, 25, MouseEvent::kRelease, MouseEvent::kPrimary, false, 0},
        {25, 25, MouseEvent::kMove, MouseEvent::kPrimary, false, 0},
        {0, 0, MouseEvent::kPress, MouseEvent::kPrimary, true, 0},        // the selected square: reported again
    };
    int expectedChanges = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(picker->UI_DoMouseEvent(MouseEvent(static_cast<MouseEvent::Action>(c.action), {c.x, c.y}, c.button)),
                  c.handled);
        EXPECT_EQ(picker->GetSelectedSquareID(), c.selected);
        // A handled press reports exactly one change, even when it picks the square already
        // selected.
        if (c.handled) ++expectedChanges;
        EXPECT_EQ(changes, expectedChanges);
    }
    picker->UI_SetEnabled(false);
    // Enabled, this press would select square 4; the selection has to remain at 0 from the last
    // row.
    EXPECT_FALSE(picker->UI_DoMouseEvent(MouseEvent(MouseEvent::kPress, {12, 12})));
    EXPECT_EQ(picker->GetSelectedSquareID(), 0);
}

TEST_F(ReferencePoint, ANumberOutOfRangeIsReportedAndStored) {
    const auto picker = Make(24, 24);
    // The squares end at 8, so 9 is the first number past them.
    picker->SetSelectedSquareID(9);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    // The condition is compared as text, spacing included, so merely reformatting it in the
    // control makes this fail.
    EXPECT_EQ(assertions[0].expression, "(iNewID >=-1) && (iNewID<=8)");
    // The assertion does not stop the setter. Code that reads the selection can therefore receive
    // a number that belongs to no square.
    EXPECT_EQ(picker->GetSelectedSquareID(), 9);
}

TEST_F(ReferencePoint, ItDrawsTheFrameTheSquaresAndTheSelection) {
    const auto picker = Make(32, 32);
    picker->SetSelectedSquareID(4);
    // A new surface for each call, so that one drawing never mixes with the operations of another.
    const auto draw = [&] {
        qelui::glyphon::Glyphon surface;
        picker->UI_Draw(&surface);
        return surface.TakeDisplayList();
    };
    auto ops = draw();
    // Eleven operations are drawn with or without a selection: the frame, one fill for the squares
    // and nine more. A selection adds the last two, beginning with its fill at index 11. The
    // indices below depend on this order.
    ASSERT_EQ(ops.size(), 1u + 1 + 9 + 1 + 1);
    // The frame runs through the centres of the corner squares: half a square is 4, and the
    // distance between the centres is 32 - 8 = 24.
    EXPECT_EQ(ops[0].rect, (qelcore::geom::RectT<float>{4, 4, 24, 24}));  // the frame
    EXPECT_EQ(ops[0].opacity, 2);                                          // the pen width
    EXPECT_EQ(ops[1].kind, DrawOp::kFillPath);
    EXPECT_EQ(ops[1].color, (ColorRGBA{255, 255, 255, 255}));
    EXPECT_EQ(ops[2].color, (ColorRGBA{0, 0, 0, 255}));
    EXPECT_EQ(ops[11].kind, DrawOp::kFillPath);
    EXPECT_EQ(ops[11].rect, (qelcore::geom::RectT<float>{12, 12, 8, 8}));
    EXPECT_EQ(ops[11].color, qelui::ui::GetColor(8));

    picker->SetSelectedSquareID(-1);
    // Disabling replaces the white of the squares and the colour of the frame with greys, while
    // clearing the selection shortens the list by two.
    picker->UI_SetEnabled(false);
    ops = draw();
    ASSERT_EQ(ops.size(), 1u + 1 + 9);  // no selection
    EXPECT_EQ(ops[1].color, (ColorRGBA{128, 128, 128, 255}));
    EXPECT_EQ(ops[0].color, (ColorRGBA{77, 77, 77, 255}));
}

// With the module's skins in the control's skin set, the colours come from the theme.
TEST_F(ReferencePoint, WithTheModulesSkinTheColoursAreTheThemes) {
    // The module comes first, so that its skins are present by the time the controls look up their
    // colours in the set.
    qelmorrinvesp::ModuleInfo::Get()->Initialize();
    const auto set = qelui::skins::core::SkinManager::RetrieveSet("V4");
    const auto picker = Make(32, 32);
    picker->UI_SetSkinSet(set);
    picker->SetSelectedSquareID(0);
    qelui::glyphon::Glyphon surface;
    picker->UI_Draw(&surface);
    auto ops = surface.TakeDisplayList();
    // The same count as without a skin: the skin changes colours, not the sequence, so indices 1
    // and 11 mean what they mean in the test above.
    ASSERT_EQ(ops.size(), 13u);
    EXPECT_EQ(ops[1].color, qelui::ui::DefaultThemeColor(4000020));   // the squares
    EXPECT_EQ(ops[11].color, qelui::ui::DefaultThemeColor(4000013));  // the selection

    const boost::intrusive_ptr<qelmorrinvesp::controls::UI_AngleAltitudePicker> dial(
        new qelmorrinvesp::controls::UI_AngleAltitudePicker);
    dial->UI_SetLocalRectF({0, 0, 56, 56});
    dial->UI_SetSkinSet(set);
    dial->UI_Draw(&surface);
    // The picker's operations were taken from the surface before, so index 0 now belongs to the
    // dial.
    ops = surface.TakeDisplayList();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].color, qelui::ui::DefaultThemeColor(4000005));  // the rim
}

}  // namespace
