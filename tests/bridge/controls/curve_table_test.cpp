// The curve table that the spline gives the control points.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include <qelmorrinvesp/controls/UI_CurvePlot.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>

namespace {
using qelui::controls::CSplineSolver;
using qelui::controls::UI_CurvePlot;
using Point = UI_CurvePlot::CurvePoint;

class CurveTable : public standin::testing::PlatformTest {
protected:
    std::vector<int> tableOf(const std::vector<Point>& points) {
        plot_->SetPoints(points);
        return plot_->GetCurve();
    }
    boost::intrusive_ptr<UI_CurvePlot> plot_{new UI_CurvePlot};
};

std::vector<int> identity() {
    std::vector<int> table(256);
    for (int i = 0; i < 256; ++i) table[i] = i;
    return table;
}

TEST_F(CurveTable, SplineLevelsAtChosenInputs) {
    const struct {
        const char* name;
        std::vector<Point> points;
        std::map<int, int> levels;  // input -> output
    } cases[] = {
        {"default ends", {{0, 0}, {255, 255}}, {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
        {"smooth middle", {{0, 0}, {128, 200}, {255, 255}},
         {{0, 0}, {32, 59}, {64, 114}, {96, 162}, {128, 200}, {160, 226}, {192, 241}, {224, 250}, {255, 255}}},
        {"corner middle: two lines", {{0, 0}, {128, 200, true}, {255, 255}},
         {{64, 100}, {127, 198}, {128, 200}, {129, 200}, {192, 228}, {255, 255}}},
        {"flat outside the points", {{40, 30}, {200, 90}}, {{0, 30}, {40, 30}, {41, 30}, {200, 90}, {255, 90}}},
        {"overshoot above 255 is clamped", {{0, 0}, {20, 250}, {40, 255}, {255, 255}},
         {{19, 243}, {21, 255}, {30, 255}, {41, 252}}},
        {"undershoot below 0 is clamped", {{0, 255}, {10, 5}, {20, 0}, {255, 255}}, {{10, 5}, {11, 0}, {15, 0}, {21, 5}}},
        {"a half rounds away from zero", {{0, 0}, {2, 1}}, {{1, 1}, {255, 1}}},
        {"positions without a value take no part", {{0, 0}, {60, -1}, {128, -1}, {255, 255}}, {{60, 60}, {128, 128}}},
        {"no valued point: the identity", {{10, -1}, {200, -1}}, {{0, 0}, {10, 10}, {255, 255}}},
        {"one valued point: flat at its level", {{10, -1}, {100, 99.5f}}, {{0, 100}, {255, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = tableOf(c.points);
        ASSERT_EQ(table.size(), 256u);
        for (const auto& [input, output] : c.levels) EXPECT_EQ(table[input], output) << "at " << input;
    }
    EXPECT_EQ(tableOf({{0, 0}, {255, 255}}), identity());
}

TEST_F(CurveTable, CornerFlagsOfTheEndPointsChangeNothing) {
    const auto smooth = tableOf({{0, 0}, {90, 160}, {255, 200}});
    EXPECT_EQ(tableOf({{0, 0, true}, {90, 160}, {255, 200, true}}), smooth);
}

// Two points at one input would make a segment of no width: the later one stands for both,
// and the table is the one of the list without the earlier point.
TEST_F(CurveTable, PointsAtOneInputMergeTheLaterWinning) {
    const auto merged = tableOf({{0, 0}, {100, 50}, {100, 200}, {255, 255}});
    EXPECT_EQ(merged, tableOf({{0, 0}, {100, 200}, {255, 255}}));
    EXPECT_EQ(merged[100], 200);
    // Out of order from outside: taken in input order.
    EXPECT_EQ(tableOf({{255, 255}, {100, 200}, {0, 0}}), merged);
}

// Every point a curve can hold reaches the spline: the table passes through each of them.
TEST_F(CurveTable, TablePassesThroughEveryPointOfALongCurve) {
    std::mt19937 random(24);
    for (int corners = 0; corners < 2; ++corners) {
        std::vector<Point> points;
        for (int i = 0; i < qelui::controls::UI_CurvePlotCore::kMaxCurvePoints - 1; ++i)
            points.push_back({static_cast<float>(i * 4), static_cast<float>(random() % 256), corners == 1});
        SCOPED_TRACE(corners ? "all corners" : "all smooth");
        const auto table = tableOf(points);
        for (const auto& p : points) EXPECT_EQ(table[static_cast<int>(p.x)], static_cast<int>(p.y)) << "at " << p.x;
        if (corners) {  // straight lines between the corners
            EXPECT_EQ(table[2], std::lround((points[0].y + points[1].y) / 2));
        }
        EXPECT_EQ(table[255], static_cast<int>(points.back().y));  // flat right of the last
    }
    EXPECT_EQ(standin::testing::TakeAssertions().size(), 0u);
}

TEST_F(CurveTable, SolverDropsPointsBeyondItsCapacityAndDoublesCorners) {
    CSplineSolver solver;
    for (int i = 0; i <= CSplineSolver::kMaxSplinePoints; ++i) solver.Add(i, i, true);
    EXPECT_EQ(solver.count, CSplineSolver::kMaxSplinePoints);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].function, "qelui::controls::CSplineSolver::Add");
    EXPECT_EQ(assertions[0].expression, "count < kMaxSplinePoints");

    CSplineSolver corners;
    corners.Add(0, 0, false);  // an end's corner flag does not count
    corners.Add(1, 2, false);
    corners.Add(2, 2, true);
    corners.Add(3, 5, false);
    corners.Add(4, 4, false);
    corners.Solve();
    ASSERT_EQ(corners.count, 7);
    const double xs[] = {0, 1, 1, 2, 3, 3, 4};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(corners.x[i], xs[i]);
    EXPECT_EQ(corners.slope[0], 2);  // the straight first sub-path
    EXPECT_EQ(corners.slope[1], 2);
    EXPECT_EQ(corners.slope[5], -1);  // and the last
    EXPECT_EQ(corners.slope[6], -1);

    CSplineSolver line;  // a straight line of smooth points has slope 1 throughout
    for (int i = 0; i < 5; ++i) line.Add(i * 10, i * 10, true);
    line.Solve();
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(line.slope[i], 1, 1e-12);
}

}  // namespace
