// The curve plot's public operations, as the curve-plot adapter calls them.
#include <gtest/gtest.h>

#include <vector>

#include <brantel/array.hpp>
#include <qelmorrinvesp/controls/UI_CurvePlot.h>
#include <qelmorrinvesp/controls/UI_Histogram.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>

#include "placed_plot.h"

namespace {
using namespace qelui::controls;
using Point = UI_CurvePlot::CurvePoint;
using standin::testing::Pointer;

// Every test works on plot_, which the base class supplies. The pointer helper aims through the
// core's own coordinates, so it needs a plot that has been placed.
class CurvePlot : public PlacedPlotTest {
protected:
    // Selects points by pressing on them with shift, as a user would.
    void select(std::initializer_list<int> indices) {
        // The indices refer to the core's current point list, which is read again for each press,
        // so a test must set its points before it calls this. Shift makes the presses add up:
        // select({1, 2}) leaves two points selected, not just the last.
        for (int i : indices) {
            const auto& p = plot_->GetCore()->GetPointList()[i];
            // Levels grow upwards while the core's y grows downwards, hence the flip: the point
            // (64, 80) is pressed at (64, 176).
            const auto at = Pointer::At(*plot_->GetCore(), {p.x, 256 - p.y});
            Pointer::Press(*plot_, at, 2);
            Pointer::Release(*plot_, at, 2);
        }
    }
    // Levels in list order. A position that has no value yet shows up as -1.
    std::vector<float> ys() {
        std::vector<float> out;
        for (const auto& p : plot_->GetPoints()) out.push_back(p.y);
        return out;
    }
};

// The table in which each of the 256 inputs gives itself, which is also the curve of the two end
// points (0, 0) and (255, 255).
std::vector<int> identity() {
    std::vector<int> table(256);
    for (int i = 0; i < 256; ++i) table[i] = i;
    return table;
}

brantel::array_t numbers(std::initializer_list<double> values) {
    brantel::array_t array;
    for (double v : values) array.push_back(brantel::any_regular_t(v));
    return array;
}

TEST_F(CurvePlot, PlacesTheCoreAsASquareBesideTheRamps) {
    // A separate plot is used so that this one ApplyMetrics call is the only source of the
    // geometry checked below.
    boost::intrusive_ptr<UI_CurvePlot> plot(new UI_CurvePlot);
    brantel::place_data_t place;
    place.horizontal().position_m = 12;
    place.horizontal().length_m = 261;
    place.vertical().position_m = -4;
    place.vertical().length_m = 300;
    plot->ApplyMetrics(place);
    // The vertical position of -4 ends as a top of 0, while the height of 300 is kept. The core's
    // rectangle is relative to the plot, so its left is 5 and not 17. Its 255 units cover the
    // inputs 0 to 255 and leave one unit of the 261 free on the right.
    const auto own = plot->UI_GetLocalRectF(), core = plot->GetCore()->UI_GetLocalRectF();
    EXPECT_EQ(own.left, 12);
    EXPECT_EQ(own.top, 0);
    EXPECT_EQ(own.width, 261);
    EXPECT_EQ(own.height, 300);
    EXPECT_EQ(core.left, 5);
    EXPECT_EQ(core.top, 0);
    EXPECT_EQ(core.width, 255);
    EXPECT_EQ(core.height, 255);
    EXPECT_EQ(plot->ChildSize(), 1u);
}

TEST_F(CurvePlot, LeavingDiscreteModeSamplesNinePoints) {
    plot_->SetPlotMode(1);
    plot_->SetPlotMode(0);
    // Nine inputs spread evenly over 0 to 255 and rounded: the step is 31.875, so the fifth lies
    // at 127.5 and becomes 128, and the sixth at 159.375 becomes 159.
    const float xs[] = {0, 32, 64, 96, 128, 159, 191, 223, 255};
    const auto points = plot_->GetPoints();
    ASSERT_EQ(points.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(points[i].x, xs[i]);
        EXPECT_EQ(points[i].y, xs[i]);
    }
    EXPECT_EQ(plot_->GetCurve(), identity());

    // Reading the points of a painted table samples it and keeps the samples.
    std::vector<int> painted(256, 7);
    // Only input 159 differs, so the sixth sample proves that exactly this entry is read; a
    // neighbour such as 160 would give 7.
    painted[159] = 99;
    plot_->SetCurve(painted);
    EXPECT_EQ(plot_->GetPlotMode(), 1);
    const auto sampled = plot_->GetPoints();
    ASSERT_EQ(sampled.size(), 9u);
    EXPECT_EQ(sampled[5].y, 99);
    EXPECT_EQ(sampled[0].y, 7);
    EXPECT_EQ(plot_->GetCore()->GetPointList(), sampled);
}

TEST_F(CurvePlot, ATableOfAnotherLengthKeepsItsLevels) {
    // The given levels stay at their own inputs, with no stretching: input 2 keeps 7 and the
    // missing inputs are filled with 0. A longer table is cut to 256 entries.
    plot_->SetCurve({5, 6, 7});
    const auto table = plot_->GetCurve();
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[2], 7);
    EXPECT_EQ(table[255], 0);
    plot_->SetCurve(std::vector<int>(300, 1));
    EXPECT_EQ(plot_->GetCurve().size(), 256u);
}

TEST_F(CurvePlot, ConstraintsPlacePositionsWithoutValuesUntilLifted) {
    // The first and last positions get the levels 0 and 255, and those between are held as -1.
    // Points without a value take no part in the spline, so the curve is still the identity.
    plot_->SetCurveConstraints({0, 64, 128, 192, 255});
    EXPECT_EQ(ys(), (std::vector<float>{0, -1, -1, -1, 255}));
    EXPECT_EQ(plot_->GetCurve(), identity());
    // An empty list lifts the constraints, and each -1 is then replaced by the curve's level at
    // that position, here 64 at input 64.
    plot_->SetCurveConstraints({});
    EXPECT_EQ(ys(), (std::vector<float>{0, 64, 128, 192, 255}));

    plot_->SetCurveConstraints({30});  // a single position ends at the top
    EXPECT_EQ(ys(), (std::vector<float>{255}));
    EXPECT_EQ(plot_->GetCurve(), std::vector<int>(256, 255));
    // When the constraints are lifted, input 300 has no entry in the table of 256, so the lookup
    // stops at input 255, whose level is 255.
    plot_->SetPoints({{0, 0}, {300, -1}, {255, 255}});  // a position out of range takes the last level
    plot_->SetCurveConstraints({});
    EXPECT_EQ(ys()[1], 255);
}

TEST_F(CurvePlot, SettersStoreWithinTheirLimits) {
    // The tracker accepts 0 to 256 inclusive and drops the fraction, so 12.9 is stored as 12.
    // Anything above 256 turns into -1 instead of being pulled back to the limit.
    const struct {
        float given;
        int stored;
    } trackers[] = {{256, 256}, {256.5f, -1}, {12.9f, 12}, {0, 0}};
    for (const auto& t : trackers) {
        plot_->SetInputTracker(t.given);
        EXPECT_EQ(plot_->GetCore()->GetInputTracker(), t.stored) << t.given;
    }
    // Unlike the tracker, the grid spacing is held at the nearest limit, 0 or 255.
    const struct {
        int given, stored;
    } spacings[] = {{-3, 0}, {1000, 255}, {8, 8}};
    for (const auto& s : spacings) {
        plot_->SetGridSpacing(s.given);
        EXPECT_EQ(plot_->GetCore()->GetGridSpacing(), s.stored) << s.given;
    }
}

TEST_F(CurvePlot, SelectionFollowsPointsModesAndEnabling) {
    plot_->SetPoints({{0, 0}, {64, 80}, {128, 128}, {255, 255}});
    select({1, 2});
    EXPECT_EQ(plot_->GetSelectedCount(), 2);
    // With two points selected there is no single selection, which is reported as -1.
    EXPECT_EQ(plot_->GetSingleSelection(), -1);
    EXPECT_FALSE(plot_->IsSelectedPointCorner());
    plot_->SetSelectedPointsCorner(true);
    EXPECT_TRUE(plot_->IsSelectedPointCorner());
    // Input 96 lies halfway between the corners at 64 and 128, so the level is (80 + 128) / 2 =
    // 104. A smooth spline need not pass through that value.
    EXPECT_EQ(plot_->GetCurve()[96], 104);  // a straight line between the two corners

    plot_->SetPoints({{0, 0}, {64, 70}, {128, 128}, {255, 255}});  // as many points: the selection stays
    EXPECT_EQ(plot_->GetSelectedCount(), 2);
    // A list of another length drops the selection, whose indices could otherwise point past the
    // new end.
    plot_->SetPoints({{0, 0}, {255, 255}});
    EXPECT_EQ(plot_->GetSelectedCount(), 0);

    plot_->SetPoints({{0, 0}, {64, 80}, {255, 255}});
    select({1});
    EXPECT_EQ(plot_->GetSingleSelection(), 1);
    plot_->SetEnabled(false);
    EXPECT_EQ(plot_->GetSelectedCount(), 0);
    plot_->SetEnabled(true);
    EXPECT_EQ(plot_->GetSelectedCount(), 0);  // not restored

    select({1});
    plot_->SetPlotMode(1);
    EXPECT_EQ(plot_->GetSelectedCount(), 0);
}

TEST_F(CurvePlot, DisplayCurvesBlockEditingUntilCleared) {
    brantel::dictionary_t curves;
    curves[brantel::name_t("red")] = brantel::any_regular_t(numbers({1, 2, 3}));
    plot_->SetPoints({{0, 0}, {64, 80}, {255, 255}});
    select({1});
    plot_->SetDisplayCurves(curves);
    EXPECT_EQ(plot_->GetSelectedCount(), 0);
    // The press lands on the same point as before but selects nothing while display curves are
    // set.
    select({1});
    EXPECT_EQ(plot_->GetSelectedCount(), 0);
    plot_->SetDisplayCurves({});
    select({1});
    EXPECT_EQ(plot_->GetSelectedCount(), 1);
}

TEST_F(CurvePlot, EmbeddedHistogramGivesTheCurveItsColour) {
    auto* core = plot_->GetCore();
    EXPECT_EQ(core->GetHistogramColor(), (qelui::glyphon::ColorRGBA{0, 0, 0, 255}));
    brantel::dictionary_t green;
    green[brantel::name_t("green")] = brantel::any_regular_t(numbers({1, 2, 3, 4}));
    // The histogram is created by this call, and its single channel decides the colour.
    plot_->SetHistogramValue(green);
    ASSERT_NE(core->GetHistogram(), nullptr);
    EXPECT_TRUE(core->GetHistogram()->IsEmbedded());
    EXPECT_EQ(core->GetHistogramColor(), (qelui::glyphon::ColorRGBA{25, 255, 20, 255}));

    brantel::dictionary_t rgb;  // three channels keep the name
    for (const char* name : {"red", "green", "blue"}) rgb[brantel::name_t(name)] = brantel::any_regular_t(numbers({1}));
    plot_->SetHistogramValue(rgb);
    EXPECT_EQ(core->GetHistogram()->GetChannelCount(), 3u);
    EXPECT_EQ(core->GetHistogramColor(), (qelui::glyphon::ColorRGBA{25, 255, 20, 255}));

    // An empty dictionary removes the histogram and brings back the opaque black of the start.
    plot_->SetHistogramValue({});
    EXPECT_EQ(core->GetHistogram(), nullptr);
    EXPECT_EQ(core->GetHistogramColor(), (qelui::glyphon::ColorRGBA{0, 0, 0, 255}));
}

}  // namespace
