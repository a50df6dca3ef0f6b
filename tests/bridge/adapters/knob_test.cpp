// The knob in a view: what it shows, when it writes its cell, its range, steps and size.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespKnobAdapter.h>

#include <qelui/controls/UI_Knob.h>
#include <qelui/controls/UI_Controls.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <cmath>
#include <random>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::UI_VespKnobAdapter;
using qelui::controls::UI_Knob;
using standin::testing::Pointer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Moves a knob by direct calls, pointer drags and arrow keys and compares it with the cell it is
// bound to. A test builds a view from sheet and layout text, fetches the knob by its identifier
// and acts on it. Writes to the cell are watched through its value and through rootRuns, which
// CountRootRuns prepares once the view stands. Tests that loop over cases release the last root
// before they build the next view. Misuse is checked through exceptions or through the assertions
// the toolkit has collected.
constexpr unsigned kShift = 0x02, kCommand = 0x04;

class KnobView : public ControlAdapterFixture {
protected:
    // Throws when the control is absent or of another class, so callers can use the reference
    // without a check. The reference belongs to the current view, so the looping tests fetch it
    // again for each case.
    UI_Knob& Knob(const std::wstring& identifier = L"knob") {
        auto* knob = Typed<UI_Knob>(identifier);
        if (!knob) throw std::logic_error("no knob");
        return *knob;
    }
    double Value(const char* cell) { return Cell(cell).cast<double>(); }
    // Sends one arrow-up press. The event goes to the surface and not to the knob itself, so the
    // knob must take the keyboard focus first. Diagnostics from taking the focus are discarded so
    // that they don't mix with those of the key.
    void Key(unsigned modifiers = 0) {
        ASSERT_TRUE(Knob().UI_GainKeyboardFocus(2));
        standin::testing::TakeDiagnostics();
        standin::testing::Events::Key(qelui::ui::kKeyArrowUp, modifiers, Control(L"top").get());
    }
};

TEST_F(KnobView, ShowsItsCellAtOnceAndWritesOnlyCommittedDistinctValues) {
    BuildControls("sheet s { interface: v: 30; }", "knob(identifier: 'knob', bind: @v);");
    EXPECT_EQ(Knob().GetValue(), 30);
    // Called after the view is built, so the runs counted from here on come from the changes in
    // the test.
    CountRootRuns();

    UI_Knob& knob = Knob();
    // A change runs from begin through any number of interim values to a finish. The interim 40
    // leaves the cell at 30, the finish writes 40, and the closing notification adds no second
    // run.
    knob.BeginInteractiveChange();
    knob.SetValue(40);
    knob.ContinueInteractiveChange(); // kind 1: an interim value
    EXPECT_EQ(Value("v"), 30);
    knob.FinishInteractiveChange(); // kind 2: written
    knob.FinishedUserChange();      // kind 3: nothing more
    EXPECT_EQ(Value("v"), 40);
    EXPECT_EQ(rootRuns, 1);

    knob.FinishInteractiveChange(); // the same value again: not written
    EXPECT_EQ(rootRuns, 1);

    Key(); // an increment: written at once
    EXPECT_EQ(Value("v"), 41);
    EXPECT_EQ(rootRuns, 2);

    // A value shown from the cell and committed unchanged is not written back.
    Set("v", any_regular_t(12.0));
    // Setting the cell moves the knob but adds no root run: the count is still 2 after the commit
    // below. The commit finds 12 in both places and writes nothing.
    EXPECT_EQ(Knob().GetValue(), 12);
    knob.FinishInteractiveChange();
    EXPECT_EQ(rootRuns, 2);
    // NaN compares unequal to everything, itself included, so the comparison that suppresses equal
    // values cannot suppress this one.
    knob.SetValue(std::nan(""));
    knob.FinishInteractiveChange(); // a NaN always differs
    EXPECT_EQ(rootRuns, 3);
}

TEST_F(KnobView, ADragWritesOnceAtItsEnd) {
    // With show_editbox set to true the knob shows no edit box, which leaves the plain square that
    // the pointer positions below rely on.
    BuildControls("sheet s { interface: v: 0; }", "knob(identifier: 'knob', bind: @v, show_editbox: true);");
    CountRootRuns();
    // The dial is the knob's 20 by 20 square; points at 8 from its centre.
    auto on = [&](double degrees) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        // Screen y grows downwards, so the sine is subtracted to make the angles run
        // counter-clockwise. For 90 degrees the point is (10, 2), straight above the centre.
        return Pointer::At(Knob(), {10 + 8 * static_cast<float>(std::cos(a)), 10 - 8 * static_cast<float>(std::sin(a))});
    };
    Pointer::Drag(*Control(L"top"), on(0), {on(45), on(90)});
    // The drag passes 45 on its way to 90, yet a single run is counted: the intermediate position
    // is not written.
    EXPECT_EQ(rootRuns, 1);
    // The angle is recovered from pointer positions in single precision, so it is compared with a
    // tolerance.
    EXPECT_NEAR(Value("v"), 90, 1e-4);
}

// Each case starts at 50 and presses the arrow once. Without keys the steps are 1, 10 with shift
// and 0.3 with command, giving 51, 60 and 50.3. A shift step of 100 would reach 150 and is cut to
// the maximum of 120.
TEST_F(KnobView, StepsFollowTheModifierKeysAndStayInsideTheRange) {
    struct Case {
        const char* keys;
        unsigned modifiers;
        double written;
    };
    const Case cases[] = {
        {"", 0, 51},
        {"", kShift, 60},
        {"", kCommand, 50.3},
        {"increment: 2.5, shift_increment: 100, value_range: {min_value: 0, max_value: 120}", kShift, 120},
        {"increment: 2.5", 0, 52.5},
        {"increment: 'big'", 0, 51}, // not a number: the default step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The comma before the extra keys is added only when there are some, since the empty case
        // must still give valid layout text.
        BuildControls("sheet s { interface: v: 50; }",
                      std::string("knob(identifier: 'knob', bind: @v") + (*c.keys ? ", " : "") + c.keys + ");");
        Key(c.modifiers);
        EXPECT_NEAR(Value("v"), c.written, 1e-9);
        // Drops the view of this case, so the next round builds the same identifiers anew and
        // starts from 50 again.
        Release(recorder.roots.back().get());
    }
}

// The first case gives the defaults that the later ones are measured against. A parameter of the
// wrong kind is treated as absent: the text 'north' leaves the origin at 0, and the number 1 for
// counter_clockwise is not taken as a boolean.
TEST_F(KnobView, ParametersReachTheKnobWithTheirDefaults) {
    struct Case {
        const char* keys;
        bool counterClockwise;
        double origin, increment, cmd, shift;
        bool editBox;
    };
    const Case cases[] = {
        {"", true, 0, 1, 0.3, 10, true},
        {"counter_clockwise: false, origin: 90, increment: 5, cmd_increment: 0.5, shift_increment: 50", false, 90, 5,
         0.5, 50, true},
        {"show_editbox: true", true, 0, 1, 0.3, 10, false}, // the knob is told to hide it
        {"show_editbox: false", true, 0, 1, 0.3, 10, true}, // nothing said: the knob's own
        {"origin: 'north', counter_clockwise: 1", true, 0, 1, 0.3, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        BuildControls("sheet s { }", std::string("knob(identifier: 'knob'") + (*c.keys ? ", " : "") + c.keys + ");");
        EXPECT_EQ(Knob().IsCounterClockwise(), c.counterClockwise);
        EXPECT_EQ(Knob().GetOrigin(), c.origin);
        EXPECT_EQ(Knob().GetIncrement(), c.increment);
        EXPECT_EQ(Knob().GetCmdModifierIncrement(), c.cmd);
        EXPECT_EQ(Knob().GetShiftModifierIncrement(), c.shift);
        EXPECT_EQ(Knob().IsEditBoxShown(), c.editBox);
        Release(recorder.roots.back().get());
    }
}

// A range counts only as a dictionary with two numbers. Everything else leaves the knob's own -180
// to 180 in place without a report. A reversed range is reported once but still reaches the knob,
// which then has a minimum of 10 and a maximum of 0.
TEST_F(KnobView, ValueRangesAreAppliedAsGivenAndAReversedOneIsReported) {
    struct Case {
        const char* range;
        double min, max;
        bool reported;
    };
    const Case cases[] = {
        {"{min_value: 0, max_value: 360}", 0, 360, false},
        {"{min_value: 10, max_value: 0}", 10, 0, true}, // reported, then applied all the same
        {"{min_value: 0}", -180, 180, false},            // incomplete: nothing
        {"{min_value: 0, max_value: 'x'}", -180, 180, false},
        {"'0 to 90'", -180, 180, false}, // neither a dictionary nor a cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        // Empties the collected assertions before the build, so that the count below belongs to
        // this case alone.
        standin::testing::TakeAssertions();
        BuildControls("sheet s { }", std::string("knob(identifier: 'knob', value_range: ") + c.range + ");");
        EXPECT_EQ(Knob().GetMinValue(), c.min);
        EXPECT_EQ(Knob().GetMaxValue(), c.max);
        const auto assertions = standin::testing::TakeAssertions();
        // Must be a fatal check, because the first element is read right after it.
        ASSERT_EQ(assertions.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(assertions[0].expression, "min_value <= max_value");
            EXPECT_EQ(assertions[0].function, "qelmorrinvesp::UI_VespKnobAdapter::SetValueRange");
        }
        Release(recorder.roots.back().get());
    }
}

TEST_F(KnobView, ARangeCellIsFollowedAndValuesOfAnotherKindAreRefused) {
    BuildControls("sheet s { interface: r: {min_value: 0, max_value: 90}; }",
                  "knob(identifier: 'knob', value_range: @r);");
    EXPECT_EQ(Knob().GetMaxValue(), 90);
    // The new dictionary in the cell replaces both ends of the range, without the view being built
    // again.
    Set("r", any_regular_t(Parameters("{min_value: -45, max_value: 45}")));
    EXPECT_EQ(Knob().GetMinValue(), -45);
    EXPECT_EQ(Knob().GetMaxValue(), 45);

    // A cell is judged more strictly than a literal. A literal of the wrong kind is ignored, while
    // a number in the range cell or a text in the value cell makes the build fail. These builds
    // use view names of their own, apart from the first view.
    EXPECT_THAT(BuildError("sheet s { interface: r: 12; }", "layout l { view surface() { knob(value_range: @r); } }",
                           L"other"),
                HasSubstr("bad_cast"));
    EXPECT_THAT(BuildError("sheet s { interface: a: 'north'; }", "layout l { view surface() { knob(bind: @a); } }",
                           L"third"),
                HasSubstr("bad_cast"));
}

// The asked width of 40 widens the control's frame but not the space the layout reserves for it.
// With a spacing of 0 the next knob starts 20 further on, so the first one's frame reaches over
// it.
TEST_F(KnobView, TheControlIsAtLeastAsLargeAsAskedButMeasuresAtItsOwnSize) {
    BuildControls("sheet s { }", "row(spacing: 0) { knob(identifier: 'knob', width: 40, show_editbox: true); "
                                 "knob(identifier: 'next', show_editbox: true); }");
    EXPECT_EQ(Rect(L"knob")[2], 40);
    EXPECT_EQ(Rect(L"knob")[3], 20);
    EXPECT_EQ(Rect(L"next")[0], Rect(L"knob")[0] + 20) << "the extents keep the square";
    EXPECT_EQ(Rect(L"next")[2], 20);
}

TEST_F(KnobView, AHostNodeOfAnotherClassIsReportedAndReplaced) {
    // The factory is set before the build because the adapter obtains its node while it is
    // constructed. Here it hands over a static text where a knob is expected.
    Facade().SetClientWidgetNodeFactory([](const brantel::name_t&, const brantel::dictionary_t&,
                                           const qelmorrinvesp::WidgetNode&,
                                           const qelmorrinvesp::FactoryToken&) -> qelui::ui::UI_Node* {
        return new qelui::controls::UI_StaticText();
    });
    BuildControls("sheet s { }", "knob(identifier: 'knob');");
    // The lookup succeeds only for a real knob, so the adapter has put one of its own in place of
    // the host's node. The report names the adapter's constructor.
    EXPECT_NE(Typed<UI_Knob>(L"knob"), nullptr);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "mKnob");
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::UI_VespKnobAdapter::UI_VespKnobAdapter");
}

TEST_F(KnobView, AChangeFromAnotherControlIsRefusedAndOneFromAnotherKnobReported) {
    BuildControls("sheet s { interface: v: 0; }", "knob(identifier: 'knob', bind: @v);");
    // This adapter has a knob of its own, so the checkbox and the view's knob used below are both
    // foreign to it.
    auto& adapter = Make<UI_VespKnobAdapter>("{}");
    boost::intrusive_ptr<qelui::controls::UI_Checkbox> box(new qelui::controls::UI_Checkbox);
    qelui::controls::UI_ControlChangedMessage fromBox(box.get());
    // A sender that is no knob at all ends in an exception. A knob that is merely not the
    // adapter's own is reported through an assertion and does not throw.
    EXPECT_THROW(adapter.ChangeNotifier(&fromBox), std::exception);

    qelui::controls::UI_InteractiveControlChangedMessage fromOther(&Knob(), 2);
    adapter.ChangeNotifier(&fromOther);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "knob.get() == mKnob.get()");
}

// Cell values, committed drags, cancelled drags and steps in any order: after each, the
// knob and its cell agree.
TEST_F(KnobView, AfterAnyRunOfDisplaysAndChangesTheKnobAgreesWithItsCell) {
    BuildControls("sheet s { interface: v: 0; }", "knob(identifier: 'knob', bind: @v);");
    UI_Knob& knob = Knob();
    // The fixed seed makes every run take the same 200 steps, so a failure can be repeated from
    // the step number it prints.
    std::mt19937 random(32);
    // With so few values, many steps choose the value already shown, which exercises the case
    // where nothing is written.
    const double values[] = {0, 1, 2, 5};
    for (int step = 0; step < 200; ++step) {
        const double value = values[random() % 4];
        // Read before the switch because a cancelled drag has to return to the value from before
        // it began.
        const double start = knob.GetValue();
        switch (random() % 4) {
            case 0: Set("v", any_regular_t(value)); break;
            case 1: // a drag to the value
                knob.BeginInteractiveChange();
                knob.SetValue(value);
                knob.ContinueInteractiveChange();
                knob.FinishInteractiveChange();
                knob.FinishedUserChange();
                break;
            case 2: // a drag cancelled: the knob goes back to where it started
                knob.BeginInteractiveChange();
                knob.SetValue(value);
                knob.ContinueInteractiveChange();
                // The old value goes back into the knob and is announced as one more interim value
                // before the cancel. Interim values do not reach the cell, so knob and cell agree
                // again without a write.
                knob.SetValue(start);
                knob.ContinueInteractiveChange();
                knob.CancelInteractiveChange();
                break;
            default: Key(); break;
        }
        // Fatal on purpose: after the first disagreement the later steps would say nothing new.
        ASSERT_EQ(knob.GetValue(), Value("v")) << step;
    }
}

} // namespace
} // namespace bridge_test
