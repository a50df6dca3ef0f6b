// The slider: values along the track (linear or through segments), snapping and the extent,
// the drag and the keys through the interactive protocol, the measure.
#include <gtest/gtest.h>

#include <vector>

#include <qelui/controls/UI_Slider.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>

namespace {
using namespace qelui;
using controls::UI_Slider;
using standin::testing::Pointer;

// The tests place a 200 by 12 slider with the extent 0 to 100 in a window and check how positions
// become values and which messages are sent. The fixture's callback stores each message kind
// together with the slider's value at that moment, so one vector records both the order of the
// protocol and when the value changes. Pointer input goes through the window and key input
// straight to the slider. The tests clear the vector between gestures to look at each one
// separately.
struct Seen {
    int kind;
    double value;
    friend bool operator==(const Seen&, const Seen&) = default;
};

class Slider : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = new ui::UI_Container;
        window->UI_SetLocalRectF({0, 0, 300, 100});
        slider = new UI_Slider(controls::kSliderHorizontal, false);
        slider->UI_SetLocalRectF({0, 0, 200, 12});
        slider->SetExtent({0, 100});
        window->ChildPushBack(slider);
        slider->NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message* m) {
            seen.push_back({dynamic_cast<controls::UI_InteractiveControlChangedMessage*>(m)->GetChangeMessage(),
                            slider->GetValue()});
        }));
    }
    void TearDown() override {
        // The controls are released before the base class tears down the platform, the reverse of
        // the order in `SetUp`.
        slider.reset();
        window.reset();
        PlatformTest::TearDown();
    }
    // `x` is relative to the slider; 6 is the middle of its 12-unit thickness.
    Pointer::Point At(float x) { return Pointer::At(*slider, {x, 6}); }

    boost::intrusive_ptr<ui::UI_Container> window;
    boost::intrusive_ptr<UI_Slider> slider;
    std::vector<Seen> seen;
};

TEST_F(Slider, TheTrackMapsLinearlyOrThroughTheSegments) {
    EXPECT_EQ(slider->ValueAtFraction(0.25), 25);
    slider->SetSnapToIntegralValues(true);
    // 130.6 of 200 units is 0.653 of the track, which gives 65.3 before snapping.
    EXPECT_EQ(slider->ValueAt({130.6f, 6}), 65) << "65.3 snapped";
    // Each segment point pairs a track position in percent with a value, with straight lines
    // between. A quarter of the track is halfway from 0 to 10, so 5; three quarters is halfway
    // from 10 to 100, so 55. A fraction above 1 is held at the end of the track.
    slider->AddSliderSegment({0, 0});
    slider->AddSliderSegment({50, 10});
    slider->AddSliderSegment({100, 100});
    EXPECT_EQ(slider->ValueAtFraction(0.25), 5);
    EXPECT_EQ(slider->ValueAtFraction(0.75), 55);
    EXPECT_EQ(slider->ValueAtFraction(2), 100);
    slider->SetExtent({0, 50});
    // Position 150 is 0.75 of the track and still gives 55 through the segments, then is limited
    // to 50. The segment values are thus absolute and do not scale with the extent.
    EXPECT_EQ(slider->ValueAt({150, 6}), 50) << "kept inside the extent";
}

TEST_F(Slider, ADragAndAKeyRunTheProtocolAndACancelledDragRestores) {
    slider->SetSnapToIntegralValues(true);
    Pointer::Drag(*window, At(20), {At(40)});
    // Kind 0 arrives while the value is still the old 0. The press at 20 then sets 10 and the move
    // to 40 sets 20, each with kind 1, and kinds 2 and 3 close the gesture with the final value.
    EXPECT_EQ(seen, (std::vector<Seen>{{0, 0}, {1, 10}, {1, 20}, {2, 20}, {3, 20}}));
    seen.clear();
    Pointer::Press(*window, At(100));
    Pointer::Move(*window, At(120));
    // The press and the move have taken the value to 50 and then 60. Ending the capture with true
    // cancels the drag: the value from before the press returns first, and then kind 4 is sent.
    ui::UI_NodeManager::Get()->EndInputCapture(true);
    EXPECT_EQ(slider->GetValue(), 20);
    EXPECT_EQ(seen.back(), (Seen{4, 20}));
    seen.clear();
    slider->SetLineSize(2.5);
    // The key adds one line size to the restored 20, and the half in 22.5 rounds up. Unlike a
    // drag, a key step sends no kind 0 or 3.
    EXPECT_TRUE(slider->UI_DoKeyboardEvent(slider.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyDown, 39)));
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 23}, {2, 23}})) << "22.5 snapped";
}

TEST_F(Slider, ItMeasuresItsLengthAndItsThicknessWithTheTicks) {
    struct Case {
        controls::SliderDirection direction;
        bool ticks;
        int horizontal, vertical;
    };
    const Case cases[] = {
        {controls::kSliderHorizontal, false, 200, 12},
        {controls::kSliderHorizontalUp, true, 200, 21},
        {controls::kSliderVerticalRight, false, 16, 80},
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<UI_Slider> measured(new UI_Slider(c.direction, false));
        // The rectangle is laid along the slider's axis because the measured length is taken from
        // it. For the horizontal cases the thickness is not: both rectangles are 16 high, yet 12
        // and 21 are expected.
        if (measured->IsVertical()) measured->UI_SetLocalRectF({0, 0, 16, 80});
        else measured->UI_SetLocalRectF({0, 0, 200, 16});
        measured->SetShowTicks(c.ticks);
        ui::LayoutExtents extents;
        measured->DoMeasure(extents);
        EXPECT_EQ(extents.horizontal.length, c.horizontal);
        EXPECT_EQ(extents.vertical.length, c.vertical);
    }
    EXPECT_EQ(UI_Slider::GetDefaultSize(controls::kSliderVertical, true), standin_metrics::kSliderThicknessSmall);
}

}  // namespace
