// The angle dial: drags, wheel and arrow-key steps through the interactive protocol,
// angles by direction, origin and range, measuring with the edit box.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>

namespace {
using namespace qelui;
using controls::UI_AnglePicker;
using standin::testing::Pointer;

// One change message as the listener met it, with the value the picker had at that moment. The
// comparison is exact, so values computed from a pointer position are checked with a tolerance
// instead.
struct Seen {
    int kind;
    double value;
    bool increment;
    friend bool operator==(const Seen&, const Seen&) = default;
};

class AnglePicker : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = new ui::UI_Container;
        window->UI_SetLocalRectF({0, 0, 200, 100});
        picker = new UI_AnglePicker;
        // Left, top, width and height, which puts the centre of the dial at (18, 18) in its own
        // coordinates. On relies on that.
        picker->UI_SetLocalRectF({10, 10, 36, 36});
        window->ChildPushBack(picker);
        picker->NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message* m) {
            auto* message = dynamic_cast<controls::UI_InteractiveControlChangedMessage*>(m);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetControl(), picker.get());
            // Null for a change message without an increment flag, which is then recorded as
            // false.
            auto* number = dynamic_cast<controls::UI_InteractiveNumberEditControlChangedMessage*>(m);
            seen.push_back({message->GetChangeMessage(), picker->GetValue(), number && number->IsIncrement()});
        }));
    }
    void TearDown() override {
        // The nodes are released before the base class's TearDown runs.
        picker.reset();
        window.reset();
        PlatformTest::TearDown();
    }
    // A point of the dial at the angle (counter-clockwise from the right), 15 from the centre.
    Pointer::Point On(double degrees) const {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        // Vertical coordinates grow downwards, so the sine is subtracted: On(90) is the local
        // point (18, 3), straight above the centre.
        return Pointer::At(*picker, {18 + 15 * static_cast<float>(std::cos(a)), 18 - 15 * static_cast<float>(std::sin(a))});
    }

    boost::intrusive_ptr<ui::UI_Container> window;
    boost::intrusive_ptr<UI_AnglePicker> picker;
    std::vector<Seen> seen;
};

TEST_F(AnglePicker, ADragRunsTheProtocolWithOneContinuePerMove) {
    Pointer::Drag(*window, On(0), {On(90), On(170)});
    using namespace controls;
    // The press itself sends Begin and a first Continue, here at 0. The two moves add one Continue
    // each, and the release sends Finish and the final user-change message.
    const std::vector<Seen> expected = {{kInteractiveBegin, 0, false},    {kInteractiveContinue, 0, false},
                                        {kInteractiveContinue, 90, false}, {kInteractiveContinue, 170, false},
                                        {kInteractiveFinish, 170, false},  {kInteractiveFinishedUserChange, 170, false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
        // The points pass through float cosines and sines, so the angles come back only
        // approximately.
        EXPECT_NEAR(seen[i].value, expected[i].value, 1e-4) << i;
    }
    // The release must also have let go of the input capture taken for the drag.
    EXPECT_EQ(ui::UI_NodeManager::Get()->GetInputCapture(), nullptr);
}

TEST_F(AnglePicker, ACancelledDragRestoresTheStartValue) {
    picker->SetValue(45);
    EXPECT_TRUE(seen.empty());  // programmatic: silent
    Pointer::Press(*window, On(-90));
    Pointer::Move(*window, On(-60));
    // True asks for a cancel in place of a regular end.
    ui::UI_NodeManager::Get()->EndInputCapture(true);
    // Begin, a Continue each for the press and the move, then the restoring Continue and the
    // Cancel.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[3], (Seen{controls::kInteractiveContinue, 45, false}));  // the restoring step
    EXPECT_EQ(seen[4], (Seen{controls::kInteractiveCancel, 45, false}));
    EXPECT_EQ(picker->GetValue(), 45);
}

TEST_F(AnglePicker, AnglesFollowDirectionOriginAndRange) {
    struct Case {
        bool counterClockwise;
        double origin, min, max;
        double pointedAt;  // counter-clockwise from the right
        double value;
    };
    // Clockwise turning flips the sign, and the origin is subtracted, so pointing at 0 with origin
    // 90 gives -90. With the range 0 to 360, -90 becomes -90 + 360 = 270. With 0 to 45, 90 ends at
    // the upper limit and -10 at the lower.
    const Case cases[] = {
        {true, 0, -180, 180, 90, 90},   {false, 0, -180, 180, 90, -90}, {true, 90, -180, 180, 90, 0},
        {true, 90, -180, 180, 0, -90},  {true, 0, 0, 360, -90, 270},    // by a whole turn into the range
        {true, 0, 0, 45, 90, 45},       {true, 0, 0, 45, -10, 0},       // clamped
        {true, 0, 10, 0, 90, 90},       // a reversed range is not applied to user changes
    };
    for (const auto& c : cases) {
        picker->SetRotationDirection(c.counterClockwise);
        picker->SetOrigin(c.origin);
        picker->SetValueRange(c.min, c.max);
        // On answers in global coordinates while AngleAt expects the picker's own, hence the
        // conversion.
        EXPECT_NEAR(picker->AngleAt(picker->UI_GlobalToLocalF(On(c.pointedAt))), c.value, 1e-4)
            << c.counterClockwise << " " << c.origin << " [" << c.min << ", " << c.max << "] " << c.pointedAt;
    }
    // The last case left the reversed range in place: it is stored as given, not swapped.
    EXPECT_EQ(picker->GetMinValue(), 10);
    EXPECT_EQ(picker->GetMaxValue(), 0);
}

TEST_F(AnglePicker, WheelAndArrowKeysStepByOneDegree) {
    // One wheel step is a whole interaction of its own, from Begin to the final message, and none
    // of its messages is marked as an increment.
    ui::UI_NodeManager::Get()->DispatchMouseEvent(ui::MouseEvent(ui::MouseEvent::kWheel, On(0), 0, 0, 0, 1), window.get());
    using namespace controls;
    EXPECT_EQ(seen, (std::vector<Seen>{{kInteractiveBegin, 0, false},
                                       {kInteractiveContinue, 1, false},
                                       {kInteractiveFinish, 1, false},
                                       {kInteractiveFinishedUserChange, 1, false}}));
    seen.clear();
    picker->SetWantsKeyboardFocus(true);
    ASSERT_TRUE(picker->UI_GainKeyboardFocus(2));
    standin::testing::TakeDiagnostics();
    // The wheel left the value at 1, so two steps down give 0 and -1. Unlike the wheel, an arrow
    // key sends a single Continue marked as an increment.
    EXPECT_TRUE(standin::testing::Events::Key(40, 0, window.get()));  // down
    EXPECT_TRUE(standin::testing::Events::Key(40, 0, window.get()));
    EXPECT_FALSE(standin::testing::Events::Key(27, 0, window.get()));  // Escape is left to others
    EXPECT_EQ(seen, (std::vector<Seen>{{kInteractiveContinue, 0, true}, {kInteractiveContinue, -1, true}}));
    // An enabled picker would step up to 0; a disabled one has to stay at -1.
    picker->SetDisabled(true);
    standin::testing::Events::Key(38, 0, window.get());
    EXPECT_EQ(picker->GetValue(), -1);
}

TEST_F(AnglePicker, MeasuringAddsTheEditBoxWhileItIsShown) {
    auto fresh = boost::intrusive_ptr<UI_AnglePicker>(new UI_AnglePicker);
    EXPECT_EQ(fresh->UI_GetLocalRectF(), (qelcore::geom::RectT<float>{0, 0, 36, 36}));
    int length = 36;
    fresh->Measure(length);
    EXPECT_EQ(length, 36 + standin_metrics::kAngleEditBoxWidth);
    fresh->ShowEditBox(false);
    // Measure writes its result into the argument, so the length is set back before the second
    // call.
    length = 36;
    fresh->Measure(length);
    EXPECT_EQ(length, 36);
}

}  // namespace
