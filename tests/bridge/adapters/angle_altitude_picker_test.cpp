// The angle-altitude dial in a view: the angle and altitude a pointer gives, snapping, the
// wheel, what a drag writes (and a cancelled one puts back), enabling, size and drawing.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespAngleAltitudePickerAdapter.h>
#include <qelmorrinvesp/controls/UI_AngleAltitudePicker.h>

#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <cmath>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::controls::UI_AngleAltitudePicker;
using qelui::glyphon::DrawOp;
using qelui::ui::MouseEvent;
using standin::testing::Pointer;

// A fresh dial of the default diameter is eight zeros wide: 56, laid out as 55 (odd), so
// the pointer's centre is the local point (27, 27) and the radius 24.0625.
constexpr float kCentre = 27;
constexpr float kRadius = 55 * 7.0f / 16;

class AngleAltitudeView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("angle_altitude_picker");
    }
    UI_AngleAltitudePicker& Dial() {
        auto* dial = Typed<UI_AngleAltitudePicker>(L"dial");
        if (!dial) throw std::logic_error("no dial");
        return *dial;
    }
    // The window point at that offset from the dial's centre.
    Pointer::Point Off(float dx, float dy) { return Pointer::At(Dial(), {kCentre + dx, kCentre + dy}); }
    // A point 20 from the centre at the screen direction (degrees counter-clockwise from the right).
    Pointer::Point Toward(double degrees) {
        if (std::fmod(degrees, 90) == 0) {  // exactly on an axis
            const int quarter = static_cast<int>(degrees / 90) % 4;
            const float dx[] = {20, 0, -20, 0}, dy[] = {0, -20, 0, 20};
            return Off(dx[quarter], dy[quarter]);
        }
        const double a = degrees * std::acos(-1.0) / 180.0;
        return Off(static_cast<float>(20 * std::cos(a)), static_cast<float>(-20 * std::sin(a)));
    }
    void Click(Pointer::Point at, unsigned modifiers = 0) {
        Pointer::Press(*Control(L"top"), at, modifiers);
        Pointer::Release(*Control(L"top"), at, modifiers);
    }
    void Wheel(int delta, unsigned modifiers = 0) {
        qelui::ui::UI_NodeManager::Get()->DispatchMouseEvent(
            MouseEvent(MouseEvent::kWheel, Off(0, 0), 0, 1, modifiers, static_cast<float>(delta)), Control(L"top").get());
    }
    double Number(const char* cell) { return Cell(cell).cast<double>(); }
    // The angle of the cell and the expected one name the same direction (the dial works
    // in single precision, so an axis may come out a hair off a whole degree).
    static ::testing::AssertionResult SameDirection(double actual, double expected) {
        if (std::abs(std::remainder(actual - expected, 360.0)) < 1e-3) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual << " is not " << expected;
    }
};

TEST_F(AngleAltitudeView, APressGivesTheAngleOfItsDirectionForEachOrientation) {
    struct Case {
        const char* keys;
        double direction;  // on the screen
        double angle;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"", 90, 90},
        {"", 180, -180},
        {"", 270, -90},
        {"rotation_direction: @clockwise", 90, -90},
        {"rotation_direction: @clockwise", 270, 90},
        {"range_median: 90, range_median_location: @up", 90, 90},
        {"range_median: 90, range_median_location: @up", 270, -90},  // [-90, 270)
        {"range_median: 90.9, range_median_location: @up", 180, 180},
        {"range_median_location: @left", 180, 0},
        {"range_median_location: @down, range_median: 10", 270, 10},
        {"symmetric: true", 180, 0},  // a direction and its opposite are one value
        {"symmetric: true", 90, -90},
        {"symmetric: true, bind_altitude: @alt", 180, -180},  // with an altitude: a whole turn
        {"range_median: 'x'", 90, 90},
        // Off the axes the range shows exactly.
        {"", 200, -160},
        {"range_median: 90, range_median_location: @up", 200, 200},
        {"symmetric: true", 135, -45},
        {"symmetric: true, bind_altitude: @alt", 135, 135},
        {"rotation_direction: @clockwise", 30, -30},
    };
    for (const Case& c : cases) {
        BuildControls("sheet s { interface: a: 45; alt: 10; }",
                      std::string("angle_altitude_picker(identifier: 'dial', bind: @a") + (*c.keys ? ", " : "") + c.keys +
                          ");");
        Click(Toward(c.direction));
        if (std::fmod(c.direction, 90) == 0) EXPECT_TRUE(SameDirection(Number("a"), c.angle)) << c.keys << " toward " << c.direction;
        else EXPECT_NEAR(Number("a"), c.angle, 1e-3) << c.keys << " toward " << c.direction;
        Release(recorder.roots.back().get());
    }
}

TEST_F(AngleAltitudeView, ShiftSnapsToFifteenDegreesAndTheWheelStepsByDegreesOrSnaps) {
    BuildControls("sheet s { interface: a: 0; }", "angle_altitude_picker(identifier: 'dial', bind: @a);");
    const struct {
        double direction;
        double angle;
    } snapped[] = {{7.6, 15}, {7.4, 0}, {22, 15}, {-7.6, -15}, {100, 105}, {-174, -180}};
    for (const auto& c : snapped) {
        Click(Toward(c.direction), qelui::ui::kModShift);
        EXPECT_NEAR(Number("a"), c.angle, 1e-3) << c.direction;
    }
    Click(Toward(7.6), qelui::ui::kModShift | qelui::ui::kModControl);  // not shift alone: no snapping
    EXPECT_NEAR(Number("a"), 7.6, 1e-3);

    const struct {
        double from;
        int delta;
        unsigned modifiers;
        double to;
    } wheels[] = {{20, 1, qelui::ui::kModShift, 30},  {30, 1, qelui::ui::kModShift, 45},
                  {30, -1, qelui::ui::kModShift, 15}, {20, 2, qelui::ui::kModShift, 45},
                  {20, 1, 0, 21},                    {179.5, 1, 0, -179.5}};
    for (const auto& w : wheels) {
        Set("a", any_regular_t(w.from));
        Wheel(w.delta, w.modifiers);
        EXPECT_NEAR(Number("a"), w.to, 1e-9) << w.from << " by " << w.delta;
    }
}

TEST_F(AngleAltitudeView, TheAltitudeIsNinetyAtTheCentreAndNoneFromTheRimOn) {
    BuildControls("sheet s { interface: a: 0; alt: 10; }",
                  "angle_altitude_picker(identifier: 'dial', bind: @a, bind_altitude: @alt);");
    EXPECT_TRUE(Dial().GetHasAltitude());
    const float rim = kRadius - 1;
    const struct {
        float distance;
        double altitude;
    } cases[] = {{0, 90}, {rim / 2, 45}, {rim, 0}, {rim + 5, 0}};
    for (const auto& c : cases) {
        Click(Off(c.distance, 0));
        EXPECT_NEAR(Number("alt"), c.altitude, 1e-3) << c.distance;
    }
    Set("alt", any_regular_t(30.0));  // shown from the cell
    EXPECT_EQ(Dial().GetAltitude(), 30);
}

TEST_F(AngleAltitudeView, ADragWritesBothCellsAtEveryStepAndACancelledOnePutsThemBack) {
    BuildControls("sheet s { interface: a: 45; alt: 30; }",
                  "angle_altitude_picker(identifier: 'dial', bind: @a, bind_altitude: @alt);");
    CountRootRuns();
    Pointer::Press(*Control(L"top"), Toward(0));
    EXPECT_NEAR(Number("a"), 0, 1e-3);  // the press point, written when the drag begins
    Pointer::Move(*Control(L"top"), Toward(90));
    EXPECT_NEAR(Number("a"), 90, 1e-3);
    EXPECT_GT(rootRuns, 0);
    qelui::ui::UI_NodeManager::Get()->EndInputCapture(true);
    EXPECT_EQ(Number("a"), 45);
    EXPECT_EQ(Number("alt"), 30);
    EXPECT_EQ(Dial().GetAngle(), 45);

    Pointer::Drag(*Control(L"top"), Toward(0), {Toward(180)});  // a drag that ends normally stays
    EXPECT_TRUE(SameDirection(Number("a"), 180));
    Set("a", any_regular_t(400.0));  // shown as it is, not normalised
    EXPECT_EQ(Dial().GetAngle(), 400);
}

TEST_F(AngleAltitudeView, TheDialIsDisabledOnlyWhileBothCellsAre) {
    BuildControls("sheet s { interface: on: true; on_alt: true; a: 0; alt: 0; output: r <== on ? a : 0; "
                  "q <== on_alt ? alt : 0; }",
                  "angle_altitude_picker(identifier: 'dial', bind: @a, bind_altitude: @alt);");
    EXPECT_TRUE(Dial().UI_IsEnabled());
    Set("on", any_regular_t(false));
    EXPECT_TRUE(Dial().UI_IsEnabled());
    Set("on_alt", any_regular_t(false));
    EXPECT_FALSE(Dial().UI_IsEnabled());
    Click(Toward(90));  // a disabled dial ignores the pointer
    EXPECT_EQ(Number("a"), 0);
    Set("on", any_regular_t(true));
    EXPECT_TRUE(Dial().UI_IsEnabled());
}

TEST_F(AngleAltitudeView, TheSideIsARunOfZerosAlsoWithoutADrawingSupplier) {
    const struct {
        const char* keys;
        float side;
    } cases[] = {{"", 56}, {", diameter: 4.9", 28}, {", width: 100, height: 90", 56}};
    for (const auto& c : cases) {
        for (bool withSupplier : {true, false}) {
            Facade().SetDrawSupplier(withSupplier ? supplier.get() : nullptr);
            BuildControls("sheet s { }", std::string("angle_altitude_picker(identifier: 'dial'") + c.keys + ");");
            EXPECT_EQ(Rect(L"dial")[2], c.side) << c.keys << withSupplier;
            EXPECT_EQ(Rect(L"dial")[3], c.side) << c.keys << withSupplier;
            Release(recorder.roots.back().get());
        }
    }
}

TEST_F(AngleAltitudeView, TheDialDrawsARimAGradientAndItsHandOrItsMarker) {
    BuildControls("sheet s { interface: a: 90; alt: 45; }",
                  "angle_altitude_picker(identifier: 'dial', bind: @a); "
                  "angle_altitude_picker(identifier: 'both', bind: @a, bind_altitude: @alt, symmetric: true);");
    const auto draw = [](const qelui::ui::UI_Node& node) {
        qelui::glyphon::Glyphon surface;
        node.UI_Draw(&surface);
        return surface.TakeDisplayList();
    };
    const auto ops = draw(Dial());
    ASSERT_EQ(ops.size(), 5u);
    const float c = 27.5f, r = kRadius;
    EXPECT_EQ(ops[0].kind, DrawOp::kArc);  // the rim
    EXPECT_FLOAT_EQ(ops[0].rect.left, c - r);
    EXPECT_EQ(ops[0].color, qelui::ui::GetColor(19));
    EXPECT_EQ(ops[1].kind, DrawOp::kFillPath);
    EXPECT_EQ(ops[2].kind, DrawOp::kShadePath);  // the gradient inside, from the top colour
    EXPECT_FLOAT_EQ(ops[2].rect.width, 2 * (r - 2));
    EXPECT_EQ(ops[2].color, qelui::ui::GetColor(27));
    EXPECT_EQ(ops[3].kind, DrawOp::kFillRect);  // the centre mark
    EXPECT_FLOAT_EQ(ops[3].rect.left, c - 1.5f);
    EXPECT_EQ(ops[4].kind, DrawOp::kPath);  // the hand: from the rim straight up to the centre
    EXPECT_NEAR(ops[4].rect.left, c, 1e-4);
    EXPECT_NEAR(ops[4].rect.top, c - r, 1e-4);
    EXPECT_NEAR(ops[4].rect.height, r, 1e-4);

    const auto marked = draw(*Control(L"both"));
    ASSERT_EQ(marked.size(), 7u);  // the cross of two strokes, then the white square
    const float k = std::round(r / 9), t = 0.5f, mx = c, my = c - t * (r - 1);
    EXPECT_NEAR(marked[4].rect.left, mx - k, 1e-4);
    EXPECT_NEAR(marked[4].rect.top, my, 1e-4);
    EXPECT_NEAR(marked[6].rect.left, mx - 1, 1e-4);
    EXPECT_EQ(marked[6].color, (qelui::glyphon::ColorRGBA{255, 255, 255, 255}));
}

} // namespace
} // namespace bridge_test
