// The slider in a view: what it shows, how its changes snap to the interval and when they
// are written, its direction, range, ticks, segments and frame.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespSliderAdapter.h>

#include <qelui/controls/UI_Slider.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::NumberSegmentT;
using qelui::controls::UI_Slider;
using standin::testing::Pointer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace metrics = qelui::standin_metrics;

class SliderView : public ControlAdapterFixture {
protected:
    // Throws if no slider has the identifier, so a test ends with a message instead of
    // dereferencing a null pointer.
    UI_Slider& Slider(const std::wstring& identifier = L"s") {
        auto* slider = Typed<UI_Slider>(identifier);
        if (!slider) throw std::logic_error("no slider");
        return *slider;
    }
    // The cast throws if the cell holds anything but a double, so a test also notices a value
    // written with another type.
    double Value(const char* cell) { return Cell(cell).cast<double>(); }
    // The user moves the thumb to the value (one interactive step of the kind).
    void Move(double value, int kind = qelui::controls::kInteractiveContinue) {
        // The value has to be in place before the notification, which is the moment the adapter
        // takes it up. A kind that matches none of the cases is sent as a continued change.
        Slider().SetValue(value);
        switch (kind) {
            case qelui::controls::kInteractiveBegin: Slider().BeginInteractiveChange(); break;
            case qelui::controls::kInteractiveFinish: Slider().FinishInteractiveChange(); break;
            case qelui::controls::kInteractiveFinishedUserChange: Slider().FinishedUserChange(); break;
            default: Slider().ContinueInteractiveChange();
        }
    }
};

const char* const kRange = "sheet s { interface: v: 0; }";

TEST_F(SliderView, ChangesSnapToTheIntervalHalvesAwayFromZero) {
    struct Case {
        double moved, written;
    };
    // The result is the nearest multiple of 0.25, with halves going away from zero: -0.375 is -1.5
    // intervals, so it becomes -2 of them, or -0.5. Quarters are exact in binary, which allows the
    // comparison with EXPECT_EQ.
    const Case cases[] = {{0.3, 0.25}, {-0.375, -0.5}, {0.375, 0.5}, {0.1, 0}, {-2.2, -2.25}};
    // Snapping to whole numbers is on by default and has to be turned off for fractions to reach
    // the interval's own rounding.
    BuildControls(kRange, "slider(identifier: 's', bind: @v, interval: 0.25, snap_to_int: false, "
                          "min_value: -10, max_value: 10);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        Move(c.moved);
        EXPECT_EQ(Value("v"), c.written);
    }
}

TEST_F(SliderView, EveryChangeOfANewMultipleIsWrittenOnceWhateverItsKind) {
    BuildControls(kRange, "slider(identifier: 's', bind: @v, min_value: 0, max_value: 100);");
    // Counting starts after the build, so the runs that set the view up aren't included.
    CountRootRuns();
    // Without an `interval` the step is 1, so 1.2 is written as 1. The 0.9 after it also gives 1
    // and is skipped; 2, 3, 4 and 5 make up the five runs.
    Move(1.2, qelui::controls::kInteractiveBegin);
    Move(0.9);                                    // the same multiple: not written again
    Move(2, qelui::controls::kInteractiveFinish);
    Move(3, qelui::controls::kInteractiveFinishedUserChange);
    Move(4);
    Move(5);
    EXPECT_EQ(rootRuns, 5);
    EXPECT_EQ(Value("v"), 5);

    // A drag across the track: each new whole value on the way is written.
    const float width = Slider().UI_GetLocalRectF().width;
    // Turns a value into a point on the track: on a range of 0 to 100, the value 20 lies at a
    // fifth of the width.
    auto at = [&](double value) { return Pointer::At(Slider(), {static_cast<float>(value / 100 * width), 5}); };
    CountWrites("v");
    // The cell stands at 5, so the press at 10 is already a write; 20 and 30 are the others, and
    // the second point at 20 adds none.
    Pointer::Drag(*Control(L"top"), at(10), {at(20), at(20), at(30)});
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(Value("v"), 30);
}

TEST_F(SliderView, TheFirstValueOfTheCellIsShownEvenWhenItIsZero) {
    // The literal 5 and the cell's 0 disagree on purpose. A slider that took 0 for "nothing yet"
    // would stay at 5.
    BuildControls(kRange, "slider(identifier: 's', bind: @v, value: 5, min_value: 0, max_value: 10);");
    EXPECT_EQ(Slider().GetValue(), 0) << "the cell and the slider agree";
    CountRootRuns();
    Set("v", any_regular_t(0.0));
    Move(0);
    EXPECT_EQ(rootRuns, 0) << "a value shown is not written back";
}

TEST_F(SliderView, OrientationAndPointGiveTheDirectionAndTheFrame) {
    // One row: the keys given, and the direction and frame they lead to. `minLength` applies along
    // the slider, so it is the width of a horizontal one and the height of a vertical one.
    struct Case {
        const char* keys;
        int direction;
        float width, height;
    };
    // The slider is thicker when it has a point. A point that lies along the slider's own axis,
    // such as @left on a horizontal one, is ignored and gives the plain thickness.
    const float pointed = metrics::kSliderThickness, plain = metrics::kSliderThicknessPlain;
    const Case cases[] = {
        {"", 2, 100, plain},
        {"slider_point: @up", 0, 100, pointed},
        {"slider_point: @down, minLength: 150", 1, 150, pointed},
        {"slider_point: @left", 2, 100, plain},
        {"orientation: @vertical", 5, plain, 100},
        {"orientation: @vertical, slider_point: @up", 5, plain, 100},
        {"orientation: @vertical, slider_point: @left", 3, pointed, 100},
        {"orientation: @vertical, slider_point: @right, minLength: 60", 4, pointed, 60},
        {"orientation: 'vertical'", 2, 100, plain}, // a string, not a name
        {"minLength: 'long'", 2, 100, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Writes the comma only when there are keys to follow it; the first character of an empty
        // string is the terminator, which counts as false.
        BuildControls(kRange, std::string("slider(identifier: 's'") + (*c.keys ? ", " : "") + c.keys + ");");
        EXPECT_EQ(Slider().GetDirection(), c.direction);
        EXPECT_EQ(Rect(L"s")[2], c.width);
        EXPECT_EQ(Rect(L"s")[3], c.height);
        // Each case builds its slider under the same identifier, so the view just built is
        // released before the next one.
        Release(recorder.roots.back().get());
    }
}

TEST_F(SliderView, TheRangeComesFromTheFilterOrTheBounds) {
    // `reported` tells whether the case should raise an assertion, which the loop checks along
    // with the range and the page size.
    struct Case {
        const char* keys;
        double low, high, page;
        bool reported;
    };
    // The page is ten intervals: 0.5 gives 5, and the default of 1 gives 10. A filter takes
    // precedence over the bounds even if it is unusable: with one bound missing, or when it isn't
    // a dictionary, the range stays at 0 to 100 and -5 is not used. A reversed range is reported
    // but still set.
    const Case cases[] = {
        {"", 0, 0, 10, false},
        {"min_value: -5, max_value: 5, interval: 0.5", -5, 5, 5, false},
        {"min_max_filter: {min_value: 1, max_value: 4}, min_value: -5, max_value: 5", 1, 4, 10, false},
        {"min_max_filter: {min_value: 1}, min_value: -5, max_value: 5", 0, 100, 10, false}, // the slider's own
        {"min_max_filter: {min_value: 4, max_value: 1}", 4, 1, 10, true},
        {"min_max_filter: 12, min_value: -5", 0, 100, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Discards assertions left from before, so the count below belongs to this case alone.
        standin::testing::TakeAssertions();
        BuildControls(kRange, std::string("slider(identifier: 's'") + (*c.keys ? ", " : "") + c.keys + ");");
        EXPECT_EQ(Slider().GetExtent(), std::make_pair(c.low, c.high));
        EXPECT_EQ(Slider().GetPageSize(), c.page);
        const auto assertions = standin::testing::TakeAssertions();
        // Has to be fatal, because the lines below index the first assertion.
        ASSERT_EQ(assertions.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(assertions[0].expression, "min_value <= max_value");
            EXPECT_EQ(assertions[0].function, "qelmorrinvesp::UI_VespSliderAdapter::SetMinMax");
        }
        Release(recorder.roots.back().get());
    }
}

TEST_F(SliderView, ARangeCellIsFollowedWithItsPageSize) {
    BuildControls("sheet s { interface: v: 0; r: {min_value: 0, max_value: 50}; }",
                  "slider(identifier: 's', bind: @v, min_max_filter: @r, interval: 2);");
    EXPECT_EQ(Slider().GetExtent(), std::make_pair(0.0, 50.0));
    EXPECT_EQ(Slider().GetPageSize(), 20) << "at construction the interval's page size wins";
    // When the cell changes, the page size becomes the whole width of the range: from -10 to 30
    // that is 40, in place of the 20 that came from ten intervals of 2.
    Set("r", any_regular_t(Parameters("{min_value: -10, max_value: 30}")));
    EXPECT_EQ(Slider().GetExtent(), std::make_pair(-10.0, 30.0));
    EXPECT_EQ(Slider().GetPageSize(), 40);
    // A cell that holds something other than a dictionary is an error, whereas a literal 12 in the
    // layout is passed over. The separate identifier keeps this build apart from the view above.
    EXPECT_THAT(BuildError("sheet s { interface: r: 3; }", "layout l { view surface() { slider(min_max_filter: @r); } }",
                           L"other"),
                HasSubstr("bad_cast"));
}

TEST_F(SliderView, TicksAndSnappingFollowTheirKeys) {
    struct Case {
        const char* keys;
        bool shown, center, snapTicks, snapInt;
        std::vector<float> ticks;
    };
    // Both kinds of snapping are on unless turned off. `center_tick` also makes the ticks show,
    // while `ticks_pos` sets positions without showing them.
    const Case cases[] = {
        {"", false, false, true, true, {}},
        {"center_tick: true", true, true, true, true, {}},
        {"show_ticks: true, snap_on_ticks: false, snap_to_int: false", true, false, false, false, {}},
        {"ticks_pos: [0, 2.5, 10]", false, false, true, true, {0, 2.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        BuildControls(kRange, std::string("slider(identifier: 's'") + (*c.keys ? ", " : "") + c.keys + ");");
        EXPECT_EQ(Slider().GetShowTicks(), c.shown);
        EXPECT_EQ(Slider().GetCenterTick(), c.center);
        EXPECT_EQ(Slider().GetSnapOnTicks(), c.snapTicks);
        EXPECT_EQ(Slider().GetSnapToIntegralValues(), c.snapInt);
        EXPECT_EQ(Slider().GetTicks(), c.ticks);
        // Shown ticks make the slider measure thicker; the frame stays as it was made.
        EXPECT_EQ(Rect(L"s")[3], metrics::kSliderThicknessPlain + (c.shown ? metrics::kSliderTickLength : 0));
        Release(recorder.roots.back().get());
    }
}

TEST_F(SliderView, SegmentsAreAddedInOrder) {
    BuildControls(kRange, "slider(identifier: 's', segments: [[0, 0], [50, 10], [100, 100]]);");
    // The order matters as well as the pairs: the segments must reach the slider as the layout
    // lists them.
    EXPECT_THAT(Slider().GetSliderSegments(),
                ElementsAre(NumberSegmentT<double>{0, 0}, NumberSegmentT<double>{50, 10},
                            NumberSegmentT<double>{100, 100}));
}

TEST_F(SliderView, MalformedParametersAreRefusedByName) {
    struct Case {
        const char* keys;
        const char* error;
    };
    // Shape and type fail differently: a pair with three entries gets its own message, while a
    // pair holding a string fails in the cast to a number. An empty array is refused too, and so
    // is an interval of 0, by which no change could be divided.
    const Case cases[] = {
        {"segments: [[0, 0, 1]]", "each segment must be a percent value pair"},
        {"segments: [5]", "segments must be an array of arrays"},
        {"segments: []", "segments is a malformed array"},
        {"segments: [[0, 'x']]", "bad_cast"},
        {"ticks_pos: []", "ticks_pos is a malformed array"},
        {"ticks_pos: [1, 'x']", "bad_cast"},
        {"interval: 0", "slider interval must be greater than 0"},
        {"interval: -1", "slider interval must be greater than 0"},
    };
    int view = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each build gets an identifier of its own, v1, v2 and so on, so that a refused build
        // can't get in the way of the next.
        EXPECT_THAT(BuildError(kRange, std::string("layout l { view surface() { slider(bind: @v, ") + c.keys + "); } }",
                               L"v" + std::to_wstring(++view)),
                    HasSubstr(c.error));
    }
}

TEST_F(SliderView, TheLabelStandsLeftOfTheSliderAndFollowsItsState) {
    // `v` counts towards the output only while `on` is true. Once `on` is false the cell no longer
    // contributes, and the controls bound to it are disabled.
    BuildControls("sheet s { interface: on: true; v: 0; output: r <== on ? v : 0; }",
                  "slider(identifier: 's', name: 'Amount:', bind: @v, enabled: false);");
    const std::vector<float> slider = Rect(L"s"), label = Rect(L"s_label");
    // The rectangle is left, top, width, height, so this says that the label's right edge is not
    // past the slider's left one.
    EXPECT_GE(slider[0], label[0] + label[2]);
    EXPECT_TRUE(Slider().UI_IsEnabled()) << "the cell's enabled state follows the initial one";
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Slider().UI_IsEnabled());
    // The label goes with its slider, although the binding is given on the slider.
    EXPECT_FALSE(Control(L"s_label")->UI_IsEnabled());
}

// Cell values and user changes in any order: the cell always holds the last change snapped
// to the interval or the last value set, and a new cell value is always shown.
TEST_F(SliderView, AfterAnyRunTheCellHoldsWhatWasLastAccepted) {
    BuildControls(kRange, "slider(identifier: 's', bind: @v, interval: 0.5, snap_to_int: false, "
                          "min_value: -4, max_value: 4);");
    std::mt19937 random(110);
    // Divided by 4 below, these cover -4 to 4, the slider's whole range, so no value is clipped.
    // The odd ones fall halfway between two multiples of 0.5 and exercise the rounding.
    std::uniform_int_distribution<int> quarters(-16, 16); // half of them halves of the interval
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        const double value = quarters(random) / 4.0;
        const double before = Value("v");
        if (random() % 2) {
            Set("v", any_regular_t(value));
            // Setting a cell to the value it already has is no change, so nothing is asserted
            // then: the thumb may still stand where the user left it, say at 0.25 with the cell at
            // 0.5.
            if (value != before) {
                // A value from the cell is shown as it is, without snapping: 0.25 stays 0.25
                // despite the interval of 0.5.
                ASSERT_EQ(Slider().GetValue(), value);
            }
        } else {
            Move(value, static_cast<int>(random() % 4));
            // std::round takes halves away from zero, the same rule as the slider: 0.25 gives
            // round(0.5) / 2 = 0.5, and -0.25 gives -0.5. The expectation doesn't depend on the
            // cell's earlier value.
            ASSERT_EQ(Value("v"), std::round(value * 2) / 2);
        }
    }
}

} // namespace
} // namespace bridge_test
