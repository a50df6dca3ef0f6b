// Editing a curve with the pointer: hit testing, inserting, moving, deleting, painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <brantel/array.hpp>
#include <qelmorrinvesp/controls/UI_CurvePlot.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include "placed_plot.h"

namespace {
using namespace qelui::controls;
using Point = UI_CurvePlot::CurvePoint;
using standin::testing::Pointer;
constexpr unsigned kShift = 2, kOption = 4;

class CurveEditing : public PlacedPlotTest {
protected:
    void SetUp() override {
        PlacedPlotTest::SetUp();
        core()->NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                auto* message = static_cast<UI_InteractiveControlChangedMessage*>(m);
                EXPECT_EQ(message->GetControl(), core());
                kinds_ += std::to_string(message->GetChangeMessage());
            }));
    }
    UI_CurvePlotCore* core() const { return plot_->GetCore(); }
    // Window coordinates of a plot point.
    Pointer::Point at(float x, float y) const { return Pointer::At(*core(), {x, 256 - y}); }
    void press(float x, float y, unsigned mods = 0) { Pointer::Press(*plot_, at(x, y), mods); }
    void move(float x, float y, unsigned mods = 0) { Pointer::Move(*plot_, at(x, y), mods); }
    void release(float x, float y, unsigned mods = 0) { Pointer::Release(*plot_, at(x, y), mods); }
    void click(float x, float y, unsigned mods = 0) {
        press(x, y, mods);
        release(x, y, mods);
    }
    std::vector<float> xs() const {
        std::vector<float> out;
        for (const auto& p : core()->GetPointList()) out.push_back(p.x);
        return out;
    }
    const std::vector<int>& selection() const { return core()->GetSelectedPoints(); }

    std::string kinds_;  // the interactive change kinds in order: 0 begin, 1 continue, 2 finish, 3 user done, 4 cancel
};

TEST_F(CurveEditing, PressNearTheCurveInsertsAndSelectsAPoint) {
    plot_->SetPoints({{0, 0}, {200, 200}, {255, 255}});
    click(100, 120);  // 20 above the curve: inside the band
    EXPECT_EQ(xs(), (std::vector<float>{0, 100, 200, 255}));
    EXPECT_EQ(selection(), (std::vector<int>{1}));
    EXPECT_EQ(plot_->GetCurve()[100], 120);
    EXPECT_EQ(kinds_, "023");  // one begin, one finish, one user change

    click(50, 70, kShift);  // shift keeps the selection, shifting the indices after the new point
    EXPECT_EQ(xs(), (std::vector<float>{0, 50, 100, 200, 255}));
    EXPECT_EQ(selection(), (std::vector<int>{2, 1}));

    click(150, 150);  // without shift only the new point
    EXPECT_EQ(selection(), (std::vector<int>{3}));

    click(30, 90);  // 30 from the curve and from every point: nothing but an empty selection
    EXPECT_EQ(xs().size(), 6u);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(kinds_, "023023023023");
}

TEST_F(CurveEditing, PressOnAPointSelectsItAndOptionDeletesInteriorPoints) {
    plot_->SetPoints({{0, 0}, {64, 64}, {128, 128}, {255, 255}});
    click(65, 70);  // within 4 across and 10 up
    EXPECT_EQ(selection(), (std::vector<int>{1}));
    click(128, 128, kShift);
    EXPECT_EQ(selection(), (std::vector<int>{1, 2}));
    click(64, 64);  // already selected: the selection stays
    EXPECT_EQ(selection(), (std::vector<int>{1, 2}));

    click(128, 128, kOption);
    EXPECT_EQ(xs(), (std::vector<float>{0, 64, 255}));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(plot_->GetCurve()[128], 128);  // rebuilt

    click(0, 2, kOption);  // an end point is selected, not deleted
    EXPECT_EQ(xs(), (std::vector<float>{0, 64, 255}));
    EXPECT_EQ(selection(), (std::vector<int>{0}));
}

TEST_F(CurveEditing, DraggingKeepsAPointUpToThreeUnitsFromItsNeighbour) {
    plot_->SetPoints({{0, 0}, {100, 100}, {255, 255}});
    press(100, 100);
    move(3, 110);  // exactly 3 from the first point
    EXPECT_EQ(xs(), (std::vector<float>{0, 3, 255}));
    EXPECT_EQ(core()->GetPointList()[1].y, 110);
    EXPECT_EQ(plot_->GetCurve()[3], 110);
    move(2.5f, 110);  // closer: the point goes
    EXPECT_EQ(xs(), (std::vector<float>{0, 255}));
    EXPECT_TRUE(selection().empty());
    move(50, 50);  // nothing left to move
    release(50, 50);
    EXPECT_EQ(xs(), (std::vector<float>{0, 255}));
    EXPECT_EQ(kinds_, "01123");

    // The last point pushed onto the first: a single point gets its partner back.
    press(255, 255);
    move(1, 255);
    release(1, 255);
    EXPECT_EQ(xs(), (std::vector<float>{0, 255}));
    EXPECT_EQ(core()->GetPointList()[1].y, 255);

    // Dragging beyond the plot keeps the point inside it.
    plot_->SetPoints({{0, 0}, {100, 100}, {255, 255}});
    press(100, 100);
    move(100, 400);
    release(100, 400);
    EXPECT_EQ(core()->GetPointList()[1].y, 255);
}

TEST_F(CurveEditing, ConstraintsAllowOnlyVerticalMovesAndNoInsertion) {
    plot_->SetCurveConstraints({0, 64, 128, 192, 255});
    press(128, 3);  // an unvalued position (y -1) is picked up near the bottom edge
    EXPECT_EQ(selection(), (std::vector<int>{2}));
    move(140, 50);
    release(140, 50);
    EXPECT_EQ(core()->GetPointList()[2].x, 128);
    EXPECT_EQ(core()->GetPointList()[2].y, 46);
    EXPECT_EQ(plot_->GetCurve()[128], 46);

    click(64, 64);  // on the curve, away from points: no insertion
    EXPECT_EQ(xs().size(), 5u);
    EXPECT_TRUE(selection().empty());
}

TEST_F(CurveEditing, DisplayCurvesAndDisabledEditingBlockEveryEdit) {
    plot_->SetPoints({{0, 0}, {100, 100}, {255, 255}});
    brantel::dictionary_t curves;
    curves[brantel::name_t("red")] = brantel::any_regular_t(brantel::array_t{});
    plot_->SetDisplayCurves(curves);
    click(100, 100);
    click(50, 55);
    EXPECT_EQ(xs().size(), 3u);
    EXPECT_TRUE(selection().empty());
    plot_->SetDisplayCurves({});

    plot_->SetEnabled(false);
    click(50, 55);
    EXPECT_EQ(xs().size(), 3u);
    core()->UI_SetEnabled(false);
    plot_->SetEnabled(true);
    click(50, 55);
    EXPECT_EQ(xs().size(), 3u);
    EXPECT_EQ(kinds_, "");
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);
}

TEST_F(CurveEditing, DiscreteDragsPaintTheTableWithinItsLevels) {
    plot_->SetCurve(std::vector<int>(256, 0));
    press(10, 100);
    EXPECT_EQ(plot_->GetCurve()[10], 100);
    move(20, 200);
    release(20, 200);
    const auto table = plot_->GetCurve();
    for (int x = 10; x < 20; ++x) EXPECT_EQ(table[x], 100 + (x - 10) * 10) << x;
    EXPECT_EQ(table[20], 0);  // the far end is not written
    EXPECT_EQ(kinds_, "0123");

    press(30, 40);
    move(30.5f, 90);  // within one column: nothing after the press
    release(30.5f, 90);
    EXPECT_EQ(plot_->GetCurve()[30], 40);

    // The top edge maps to 256 and a drag past the right edge to level 255: levels stay
    // within 0..255 and no entry beyond the table is written.
    Pointer::Press(*plot_, Pointer::At(*core(), {250, 0}));
    EXPECT_EQ(plot_->GetCurve()[250], 255);
    Pointer::Move(*plot_, Pointer::At(*core(), {300, -20}));
    Pointer::Release(*plot_, Pointer::At(*core(), {300, -20}));
    for (int x = 250; x < 255; ++x) EXPECT_EQ(plot_->GetCurve()[x], 255) << x;
    EXPECT_EQ(plot_->GetCurve().size(), 256u);
}

TEST_F(CurveEditing, ACoreWithoutWidthTakesNoEdit) {
    core()->UI_SetLocalRectF({5, 0, 0, 0});
    plot_->SetCurve(std::vector<int>(256, 3));
    Pointer::Press(*core(), {0, 0});
    EXPECT_EQ(plot_->GetCurve(), std::vector<int>(256, 3));
    EXPECT_EQ(kinds_, "");
    qelui::glyphon::Glyphon surface;
    core()->UI_Draw(&surface);
    EXPECT_TRUE(surface.GetDisplayList().empty());
}

TEST_F(CurveEditing, CancelledDragEndsWithACancelOnly) {
    plot_->SetPoints({{0, 0}, {100, 100}, {255, 255}});
    press(100, 100);
    move(110, 120);
    qelui::ui::UI_NodeManager::Get()->GetInputCapture()->Cancel();
    release(110, 120);
    EXPECT_EQ(kinds_, "014");
    EXPECT_EQ(xs()[1], 110);  // what moved before stays moved
}

TEST_F(CurveEditing, InsertionStopsWhereACurveCanBeStored) {
    std::vector<Point> points;
    for (int i = 0; i < UI_CurvePlotCore::kMaxCurvePoints - 2; ++i) points.push_back({i * 4.0f, i * 4.0f});
    plot_->SetPoints(points);
    click(250, 250);
    EXPECT_EQ(xs().size(), static_cast<std::size_t>(UI_CurvePlotCore::kMaxCurvePoints - 1));
    click(202, 220);  // in the band, away from every point
    EXPECT_EQ(xs().size(), static_cast<std::size_t>(UI_CurvePlotCore::kMaxCurvePoints - 1));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(plot_->GetCurve()[250], 250);
}

TEST_F(CurveEditing, CursorTellsPointCurveAndPaintFromElsewhere) {
    plot_->SetPoints({{0, 0}, {100, 100}, {255, 255}});
    standin::testing::TakeCursors();
    move(100, 103);
    move(50, 55);
    move(50, 90);
    plot_->SetPlotMode(1);
    move(50, 90);
    plot_->SetEnabled(false);
    move(50, 90);
    const std::vector<std::pair<int, int>> expected{{22, 3}, {3, 3}, {0, 3}, {23, 3}, {0, 3}};
    EXPECT_EQ(standin::testing::TakeCursors(), expected);
}

// A seeded run of presses, drags and releases with and without modifiers: whatever the user
// does, the points stay ordered and at least two, the selection names distinct points, the
// drags give one begin and one end each, and the table passes through every smooth point
// at a whole level.
TEST_F(CurveEditing, RandomEditingKeepsTheCurveSound) {
    std::mt19937 random(2412);
    const unsigned modifiers[] = {0, 0, kShift, kOption};
    for (int step = 0; step < 400; ++step) {
        // Presses inside the core: plot y 1 and x 255 are its far edges, outside it.
        const float x = static_cast<float>(random() % 255), y = static_cast<float>(2 + random() % 254);
        const unsigned mods = modifiers[random() % 4];
        press(x, y, mods);
        const int moves = static_cast<int>(random() % 3);
        float mx = x, my = y;
        for (int m = 0; m < moves; ++m) {
            mx = static_cast<float>(random() % 256);
            my = static_cast<float>(random() % 256);
            move(mx, my, mods);
        }
        release(mx, my, mods);

        const auto& points = core()->GetPointList();
        ASSERT_GE(points.size(), 2u);
        ASSERT_LT(points.size(), static_cast<std::size_t>(UI_CurvePlotCore::kMaxCurvePoints));
        for (std::size_t i = 1; i < points.size(); ++i) ASSERT_LE(points[i - 1].x, points[i].x) << step;
        std::set<int> distinct(selection().begin(), selection().end());
        ASSERT_EQ(distinct.size(), selection().size());
        for (int index : selection()) ASSERT_LT(static_cast<std::size_t>(index), points.size());
        const auto& table = plot_->GetCurve();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            const bool shared = (i > 0 && points[i - 1].x == p.x) || (i + 1 < points.size() && points[i + 1].x == p.x);
            if (!shared && p.x == static_cast<int>(p.x) && p.y == static_cast<int>(p.y)) {
                ASSERT_EQ(table[static_cast<int>(p.x)], static_cast<int>(p.y)) << step;
            }
        }
    }
    EXPECT_EQ(std::count(kinds_.begin(), kinds_.end(), '0'), 400);
    EXPECT_EQ(std::count(kinds_.begin(), kinds_.end(), '2'), 400);
    EXPECT_EQ(std::count(kinds_.begin(), kinds_.end(), '3'), 400);
}

}  // namespace
