// The value controls at the ends of their range (slider, knob, combo slider): a drag past
// either end and an arrow key at either end commit a value inside the range, and the
// control then shows the value its cell holds.

#include "control_adapter_fixture.hpp"

#include <qelui/controls/UI_Knob.h>
#include <qelui/controls/UI_Slider.h>
#include <qelui/ui/Events.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_Knob;
using qelui::controls::UI_Slider;
using standin::testing::Pointer;

class RangeEnds : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("combo_slider");
    }
    double Value() { return Cell("v").cast<double>(); }
    // What the control shows.
    double Shown() {
        if (auto* knob = Typed<UI_Knob>(L"c")) return knob->GetValue();
        return Typed<UI_Slider>(L"c")->GetValue();
    }
    // Presses on the control and drags past its low or its high end, where it releases.
    void DragPast(bool high) {
        qelui::ui::UI_Node& control = *Control(L"c");
        const auto r = control.UI_GetLocalRectF();
        if (dynamic_cast<UI_Knob*>(&control)) {
            // The dial's angle grows counter-clockwise from the right: up is 90, down -90.
            const float centre = std::min(r.width, r.height) / 2;
            Pointer::Drag(*Control(L"top"), Pointer::At(control, {centre * 1.5f, centre}),
                          {Pointer::At(control, {centre, high ? -50.0f : 2 * centre + 50})});
            return;
        }
        Pointer::Drag(*Control(L"top"), Pointer::At(control, {r.width / 4, r.height / 2}),
                      {Pointer::At(control, {high ? r.width + 50 : -50.0f, r.height / 2})});
    }
    // The host puts the cell at the end, then the user presses the arrow key towards it.
    void KeyAt(double end, bool high) {
        Set("v", any_regular_t(end));
        ASSERT_TRUE(Control(L"c")->UI_GainKeyboardFocus(2));
        standin::testing::TakeDiagnostics();
        standin::testing::Events::Key(high ? qelui::ui::kKeyArrowRight : qelui::ui::kKeyArrowLeft, 0, Control(L"top").get());
    }
};

TEST_F(RangeEnds, DragsAndKeysAtEitherEndCommitAValueInsideTheRangeThatTheControlShows) {
    const struct {
        const char* element;
        double low, high;        // the range
        double atLow, atHigh;    // what is committed at each end
    } cases[] = {
        // The slider commits multiples of its interval: the nearest one inside the range.
        {"slider(identifier: 'c', bind: @v, min_value: 0, max_value: 10, interval: 4);", 0, 10, 0, 8},
        {"slider(identifier: 'c', bind: @v, min_value: 1, max_value: 10, interval: 4);", 1, 10, 4, 8},
        {"slider(identifier: 'c', bind: @v, min_max_filter: {min_value: -10, max_value: -1}, interval: 4);", -10, -1,
         -8, -4},
        // A multiple that is the end but for the rounding of its quotient.
        {"slider(identifier: 'c', bind: @v, min_max_filter: {min_value: 0, max_value: 0.3}, interval: 0.1, "
         "snap_to_int: false);",
         0, 0.3, 0, 0.3},
        // No multiple inside: the control's own value, which the range holds.
        {"slider(identifier: 'c', bind: @v, min_value: 5, max_value: 7, interval: 4);", 5, 7, 5, 7},
        {"knob(identifier: 'c', bind: @v, value_range: {min_value: 1, max_value: 10}, increment: 4);", 1, 10, 1, 10},
        {"combo_slider(identifier: 'c', bind: @v, min_value: 1, max_value: 10, interval: 4);", 1, 10, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        BuildControls("sheet s { interface: v: 0; }", c.element);
        const auto committed = [&](const char* gesture, double expected) {
            SCOPED_TRACE(gesture);
            EXPECT_GE(Value(), c.low);
            EXPECT_LE(Value(), c.high);
            EXPECT_EQ(Value(), expected);
            EXPECT_EQ(Shown(), Value()) << "the control shows its cell";
        };
        DragPast(true);
        committed("a drag past the high end", c.atHigh);
        DragPast(false);
        committed("a drag past the low end", c.atLow);
        KeyAt(c.high, true);
        committed("the key towards the high end", c.atHigh);
        KeyAt(c.low, false);
        committed("the key towards the low end", c.atLow);
        // A value the host sets is shown, whatever was committed before.
        Set("v", any_regular_t(c.high));
        EXPECT_EQ(Shown(), c.high);
        Release(recorder.roots.back().get());
    }
}

} // namespace
} // namespace bridge_test
