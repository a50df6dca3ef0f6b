// What the curve plot core draws, read back from the recording surface.
#include <gtest/gtest.h>

#include <vector>

#include <brantel/array.hpp>
#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/controls/UI_CurvePlot.h>
#include <qelui/glyphon/ColorManagement.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>

namespace {
using namespace qelui::controls;
using qelui::glyphon::ColorRGBA;
using qelui::glyphon::DrawOp;
using standin::testing::Pointer;

// The background, the grid, and the curve with its points. Green takes the place of black for the
// curve and points once the histogram holds green alone.
const ColorRGBA kWhite{255, 255, 255, 255}, kGrey{204, 204, 204, 255}, kBlack{0, 0, 0, 255}, kGreen{25, 255, 20, 255};

// One sampled operation, found by its place in the display list. The tests check the list's length
// separately, so operations that are not sampled are still counted.
struct Expected {
    std::size_t index;
    DrawOp::Kind kind;
    float left, top, width, height;
    ColorRGBA color;
};

// For a straight path the width and height are signed steps from its start: 0, 256, 1, -1 runs
// from (0, 256) to (1, 255).
void expectOps(const std::vector<DrawOp>& ops, const std::vector<Expected>& expected) {
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        // Guards the indexing below. A failed assertion leaves this helper alone, and the calling
        // test goes on.
        ASSERT_LT(e.index, ops.size());
        const auto& op = ops[e.index];
        EXPECT_EQ(op.kind, e.kind);
        EXPECT_FLOAT_EQ(op.rect.left, e.left);
        EXPECT_FLOAT_EQ(op.rect.top, e.top);
        EXPECT_FLOAT_EQ(op.rect.width, e.width);
        EXPECT_FLOAT_EQ(op.rect.height, e.height);
        EXPECT_EQ(op.color, e.color);
    }
}

brantel::any_regular_t levels(int count, double value) {
    brantel::array_t array;
    for (int i = 0; i < count; ++i) array.push_back(brantel::any_regular_t(value));
    return brantel::any_regular_t(array);
}

class CurveDrawing : public standin::testing::PlatformTest {
protected:
    // Draws the core by itself, without the plot's ramps, on a new surface each time, so one
    // call's operations do not mix with another's.
    std::vector<DrawOp> draw() const {
        qelui::glyphon::Glyphon surface;
        plot_->GetCore()->UI_Draw(&surface);
        return surface.TakeDisplayList();
    }
    // At that width a level is one view unit and y runs downward from 256: the plot point (100,
    // 100) is drawn around (100, 156).
    boost::intrusive_ptr<UI_CurvePlot> plot_{new UI_CurvePlot};  // its core is 255 wide until placed
};

TEST_F(CurveDrawing, DefaultCoreDrawsGridDiagonalAndPointSquares) {
    const auto ops = draw();
    // The background, three grid lines each way, 254 curve segments, and four sides for each of
    // the two end points.
    ASSERT_EQ(ops.size(), 1u + 6 + 254 + 8);
    expectOps(ops, {
                       {0, DrawOp::kFillRect, 0, 0, 255, 255, kWhite},
                       {1, DrawOp::kPath, 63.75f, 0, 0, 255, kGrey},
                       {2, DrawOp::kPath, 0, 63.75f, 255, 0, kGrey},
                       {3, DrawOp::kPath, 127.5f, 0, 0, 255, kGrey},
                       {6, DrawOp::kPath, 0, 191.25f, 255, 0, kGrey},
                       {7, DrawOp::kPath, 0, 256, 1, -1, kBlack},  // the diagonal from (0, 256) ...
                       {260, DrawOp::kPath, 253, 3, 1, -1, kBlack},  // ... to (254, 2)
                       {261, DrawOp::kPath, -2, 254, 4, 0, kBlack},  // the square of (0, 0)
                       {265, DrawOp::kPath, 253, -1, 4, 0, kBlack},  // and of (255, 255)
                   });

    // A spacing of n gives n - 1 lines in each direction, so 3 gives four lines in all. Both 1 and
    // 0 give none, and the default seen above acts as 4.
    const struct {
        int spacing;
        std::size_t gridLines;
    } grids[] = {{1, 0}, {0, 0}, {3, 4}};
    for (const auto& g : grids) {
        plot_->SetGridSpacing(g.spacing);
        EXPECT_EQ(draw().size(), 1u + g.gridLines + 254 + 8) << g.spacing;
    }
}

TEST_F(CurveDrawing, InputMarkerCirclesTheCurveAtItsLevel) {
    plot_->SetPoints({{0, 10}, {255, 200}});
    const struct {
        float level;
        bool drawn;
        // The centre lies on the curve, at 256 less its value: 256 - 10 = 246 at level 0 and 256 -
        // 200 = 56 at level 255. Levels outside the curve draw no marker.
        float centreX, centreY;
    } cases[] = {{-1, false, 0, 0}, {300, false, 0, 0}, {0, true, 0, 246}, {255, true, 255, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        plot_->SetInputTracker(c.level);
        const auto ops = draw();
        // The marker is drawn after everything else, so the last operation tells whether there is
        // one.
        const bool arc = ops.back().kind == DrawOp::kArc;
        EXPECT_EQ(arc, c.drawn);
        if (!arc) continue;
        // The circle is recorded as its bounding box, 8 across, which puts the corner 4 before the
        // centre on both axes.
        expectOps(ops, {{ops.size() - 1, DrawOp::kArc, c.centreX - 4, c.centreY - 4, 8, 8, ColorRGBA{0, 0, 0, 128}}});
    }
}

TEST_F(CurveDrawing, SelectedPointIsFilledInTheHistogramColour) {
    brantel::dictionary_t green;
    green[brantel::name_t("green")] = levels(4, 1);
    plot_->SetHistogramValue(green);
    plot_->SetPoints({{0, 0}, {100, 100}, {255, 255}});
    Pointer::Press(*plot_->GetCore(), {100, 156});  // selects the middle point
    Pointer::Release(*plot_->GetCore(), {100, 156});
    // The indices below count on the middle point being filled, so a failed selection stops the
    // test here.
    ASSERT_EQ(plot_->GetSingleSelection(), 1);

    const auto ops = draw();
    // The background, 255 histogram columns, 6 grid lines, 254 curve segments, 12 sides for three
    // points and one fill. The curve thus starts at 1 + 255 + 6 = 262, and the points at 516.
    ASSERT_EQ(ops.size(), 1u + 255 + 6 + 254 + 12 + 1);
    EXPECT_EQ(ops[1].kind, DrawOp::kLine);  // the histogram, a column a view unit, after the background
    EXPECT_EQ(ops[1].color, (ColorRGBA{209, 255, 208, 255}));
    expectOps(ops, {
                       {262, DrawOp::kPath, 0, 256, 1, -1, kGreen},  // the curve
                       {516, DrawOp::kPath, -2, 254, 4, 0, kGreen},  // an outline
                       {520, DrawOp::kPath, 98, 154, 4, 0, kGreen},  // the selected point's outline ...
                       {524, DrawOp::kFillPath, 98, 154, 4, 4, kGreen},  // ... then its fill
                       {525, DrawOp::kPath, 253, -1, 4, 0, kGreen},
                   });
    plot_->SetHistogramValue({});
}

TEST_F(CurveDrawing, DiscreteModeDrawsATickPerLevelAndNoPoints) {
    // Passing a whole table of 256 levels switches the plot to its discrete mode.
    plot_->SetCurve(std::vector<int>(256, 40));
    const auto ops = draw();
    ASSERT_EQ(ops.size(), 1u + 6 + 255);
    // Each tick starts at 256 - 40 = 216 and goes one unit up. The ticks run from level 0 to 254,
    // at indices 7 to 261, so level 255 has none.
    expectOps(ops, {{7, DrawOp::kPath, 0, 216, 0, -1, kBlack}, {261, DrawOp::kPath, 254, 216, 0, -1, kBlack}});
}

TEST_F(CurveDrawing, DisplayCurvesReplaceTheEditableCurve) {
    brantel::dictionary_t curves;
    curves[brantel::name_t("red")] = levels(256, 10);
    curves[brantel::name_t("blue")] = levels(3, 20);  // a short one draws the levels it has
    curves[brantel::name_t("green")] = brantel::any_regular_t(true);  // not a table: nothing
    plot_->SetDisplayCurves(curves);
    // The tracker is set, yet the count below has no room for a marker: display curves suppress it
    // together with the editable curve and its points.
    plot_->SetInputTracker(5);
    const auto ops = draw();
    ASSERT_EQ(ops.size(), 1u + 6 + 255 + 3);
    // Counted by colour, so the test does not depend on the order in which the curves are drawn.
    std::size_t red = 0, blue = 0;
    for (const auto& op : ops) {
        red += op.color == ColorRGBA{226, 46, 17, 255};
        blue += op.color == ColorRGBA{33, 38, 246, 255};
    }
    EXPECT_EQ(red, 255u);
    EXPECT_EQ(blue, 3u);
}

TEST_F(CurveDrawing, ThePlotDrawsItsCoreBesideTheRamps) {
    brantel::place_data_t place;
    place.horizontal().length_m = place.vertical().length_m = 516;  // a core of 510: two view units a level
    plot_->ApplyMetrics(place);
    qelui::glyphon::Glyphon surface;
    plot_->UI_Draw(&surface);
    const auto ops = surface.TakeDisplayList();
    ASSERT_FALSE(ops.empty());
    // The core starts 5 to the right of the plot's edge, so its first grid line is at 5 + 510 / 4
    // = 132.5.
    expectOps(ops, {{0, DrawOp::kFillRect, 5, 0, 510, 510, kWhite}, {1, DrawOp::kPath, 132.5f, 0, 0, 510, kGrey}});
    // The conversions work in the core's own coordinates, without that offset of 5: 256 times two
    // view units is 512.
    EXPECT_FLOAT_EQ(plot_->GetCore()->PlotToView(255, 0).y, 512);
    EXPECT_FLOAT_EQ(plot_->GetCore()->ViewToPlot({510, 0}).x, 255);
}

// The two grey ramps go to the drawing layer as ramp descriptions: white to black up the
// left strip, black to white along the bottom.
TEST_F(CurveDrawing, ThePlotDrawsItsTwoGreyRampsBesideTheCore) {
    std::vector<brantel::any_regular_t> described;
    // The stops of a ramp are read through this callback, which collects them in drawing order.
    // The positions are checked from the display list instead.
    qelui::glyphon::SetColorManagementCallback([&](const qelui::glyphon::ColorDestinationProfile*,
                                                   const qelui::glyphon::ImageDestinationProfile* profile,
                                                   const qelui::glyphon::OpaqueApplicationData& data,
                                                   qelui::glyphon::ManagedResult&) {
        EXPECT_TRUE(profile);
        // The cast is to a reference, so data of another type throws instead of giving a null
        // pointer.
        described.push_back(dynamic_cast<const qelmorrinvesp::RegularApplicationData&>(data).GetValue());
    });
    brantel::place_data_t place;
    place.horizontal().length_m = 261;
    // The side used is 261: less the 5 of a strip it leaves 256 for each ramp, and the bottom one
    // runs from 5 to 261.
    place.vertical().length_m = 300;  // the ramps follow the shorter side
    plot_->ApplyMetrics(place);
    qelui::glyphon::Glyphon surface;
    plot_->UI_Draw(&surface);
    std::vector<DrawOp> ramps;
    for (const auto& op : surface.TakeDisplayList())
        if (op.kind == DrawOp::kColorRamp) ramps.push_back(op);
    const ColorRGBA border{128, 128, 128, 255};
    ASSERT_EQ(ramps.size(), 2u);
    expectOps(ramps, {{0, DrawOp::kColorRamp, 0, 0, 5, 256, border}, {1, DrawOp::kColorRamp, 5, 256, 256, 5, border}});
    EXPECT_EQ(ramps[0].alignment, 3);  // the slider directions
    EXPECT_EQ(ramps[1].alignment, 1);

    // Builds the whole description expected for a ramp, two grey stops under "w" and the type
    // given as a name and not a text, so that one comparison covers all of it.
    const auto ramp = [](double first, double second) {
        brantel::array_t stops;
        for (double grey : {first, second}) {
            brantel::dictionary_t stop;
            stop.insert({brantel::name_t("w"), brantel::any_regular_t(grey)});
            stops.push_back(brantel::any_regular_t(stop));
        }
        brantel::dictionary_t description;
        description.insert({brantel::name_t("ramp"), brantel::any_regular_t(stops)});
        description.insert({brantel::name_t("__type"), brantel::any_regular_t(brantel::name_t("ramp"))});
        return brantel::any_regular_t(description);
    };
    // One description for each ramp drawn, checked before the two are indexed.
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0], ramp(1.0, 0.0));
    EXPECT_EQ(described[1], ramp(0.0, 1.0));
}

}  // namespace
