// Paths on the recording surface: lines from the current point, arcs and fills.
#include <gtest/gtest.h>

#include <qelui/glyphon/Glyphon.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui::glyphon;

// Strokes and fills one path on a translated surface, then compares the recorded operations in
// order. Stroking records one operation per segment, filling a single one with the path's bounds.
class Paths : public standin::testing::PlatformTest {};

TEST_F(Paths, StrokedAndFilledPathsAreRecordedInGlobalCoordinates) {
    Glyphon surface;
    surface.Translate(10, 20);
    Path path;
    // MoveTo records nothing itself, and no line joins (4, -3) to the arc.
    path.MoveTo({0, 0});
    path.LineTo({4, 0});
    path.LineTo({4, -3});
    // Centre 50 and radius 4 span 46 to 54, so the translated box starts at (56, 66) and is 8
    // wide.
    path.AddArc({50, 50}, 4, 0, 360);
    const ColorRGBA red{255, 0, 0, 255};
    surface.StrokePath(path, Pen{red, 1});
    surface.FillPath(path, Brush{red});

    const auto& ops = surface.GetDisplayList();
    // Stops on a wrong count, since the loop indexes expected by ops.size().
    ASSERT_EQ(ops.size(), 4u);
    const struct {
        DrawOp::Kind kind;
        RectT<float> rect;
    } expected[] = {
        {DrawOp::kPath, {10, 20, 4, 0}},
        {DrawOp::kPath, {14, 20, 0, -3}},
        {DrawOp::kArc, {56, 66, 8, 8}},
        {DrawOp::kFillPath, {10, 17, 54, 57}},  // from (0, -3) to the arc's far corner (54, 54)
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i].kind, expected[i].kind);
        EXPECT_EQ(ops[i].rect.left, expected[i].rect.left);
        EXPECT_EQ(ops[i].rect.top, expected[i].rect.top);
        EXPECT_EQ(ops[i].rect.width, expected[i].rect.width);
        EXPECT_EQ(ops[i].rect.height, expected[i].rect.height);
        EXPECT_EQ(ops[i].color, red);
    }
    EXPECT_EQ(Path().GetBounds().width, 0);
}

}  // namespace
