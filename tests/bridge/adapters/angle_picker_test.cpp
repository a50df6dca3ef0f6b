// The angle dial in a view: what it shows, when it writes its cell, its range, orientation
// and size.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespAnglePickerAdapter.h>

#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <cmath>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_AnglePicker;
using standin::testing::Pointer;
using ::testing::HasSubstr;
namespace metrics = qelui::standin_metrics;

// Drives the angle dial with pointer and key events inside a built view, then compares what the
// toolkit control reports with what the sheet cells hold. The tests build a view from a sheet text
// and a control text and find the dial by its identifier. The fixture turns an angle into a window
// point and feeds such points to the root control "top", so a write starts from input and not from
// a setter call. One test counts root runs to tell a single write from several. Tests that loop
// over cases release their view at the end of each pass.
class AnglePickerView : public ControlFixture {
protected:
    // Throws when the identifier yields no dial, so a test stops with a message before it can use
    // a null pointer.
    UI_AnglePicker& Dial(const std::wstring& identifier = L"dial") {
        auto* dial = Typed<UI_AnglePicker>(identifier);
        if (!dial) throw std::logic_error("no dial");
        return *dial;
    }
    // A point of the dial at the angle (counter-clockwise from the right), 15 from its centre.
    Pointer::Point On(double degrees, const std::wstring& identifier = L"dial") {
        // The centre is (18, 18) and y grows downwards, hence the minus before the sine: 0 degrees
        // gives (33, 18) and 90 degrees gives (18, 3). The coordinates are floats, which is why
        // the angles read back are compared with a tolerance.
        const double a = degrees * 3.14159265358979323846 / 180.0;
        return Pointer::At(Dial(identifier), {18 + 15 * static_cast<float>(std::cos(a)),
                                              18 - 15 * static_cast<float>(std::sin(a))});
    }
    // Goes through the midpoint so that the drag has a step before its end: from 0 to 90 it passes
    // 45, a value that must not be written.
    void DragTo(double from, double to, const std::wstring& identifier = L"dial") {
        Pointer::Drag(*Control(L"top"), On(from, identifier), {On((from + to) / 2, identifier), On(to, identifier)});
    }
    double Angle(const char* cell) { return Cell(cell).cast<double>(); }
};

// The run counter carries through the whole test: 1 after the first drag, 2 after the key step,
// still 2 after the cancelled and the unchanged drag, and 3 after the last one. An extra write
// anywhere shifts all later counts.
TEST_F(AnglePickerView, ShowsItsCellAtOnceAndWritesOnlyCommittedDistinctValues) {
    BuildControls("sheet s { interface: angle: 30; }", "angle_picker(identifier: 'dial', bind: @angle);");
    EXPECT_EQ(Dial().GetValue(), 30);
    CountRootRuns();

    DragTo(0, 90); // steps of the drag are not written; its end is, once
    EXPECT_NEAR(Angle("angle"), 90, 1e-4);
    EXPECT_EQ(rootRuns, 1);

    // The key event below is sent to the root, not to the dial, so the dial has to hold the
    // keyboard focus first.
    ASSERT_TRUE(Dial().UI_GainKeyboardFocus(2));
    standin::testing::TakeDiagnostics();
    standin::testing::Events::Key(40, 0, Control(L"top").get()); // an increment step: written at once
    EXPECT_NEAR(Angle("angle"), 89, 1e-4);
    EXPECT_EQ(rootRuns, 2);

    Pointer::Press(*Control(L"top"), On(-90)); // a cancelled drag writes nothing
    Pointer::Move(*Control(L"top"), On(-60));
    // Passing true ends the capture as a cancel, so the value pointed at, -60, must not replace
    // the 89 in the cell.
    qelui::ui::UI_NodeManager::Get()->EndInputCapture(true);
    EXPECT_NEAR(Angle("angle"), 89, 1e-4);
    EXPECT_EQ(rootRuns, 2);

    // A value shown from the cell and then committed unchanged is not written.
    const double pointed = Dial().AngleAt(Dial().UI_GlobalToLocalF(On(45)));
    // The cell gets exactly the angle the dial computes for that point, not a plain 45. A rounding
    // difference would make the next commit a distinct value and add a run.
    Set("angle", any_regular_t(pointed));
    EXPECT_EQ(Dial().GetValue(), pointed);
    // Start, midpoint and end coincide here, so the committed value equals the shown one. The
    // count of 2 also covers the Set above, which adds no run of its own.
    DragTo(45, 45);
    EXPECT_EQ(rootRuns, 2);
    DragTo(45, 60);
    EXPECT_NEAR(Angle("angle"), 60, 1e-4);
    EXPECT_EQ(rootRuns, 3);
}

// The model cells start at 1 and 2 and the layout cell at 5, so each shown value tells which cell
// it came from. The first case shows 1, not 2: with both keys given, bind decides what is shown. A
// 0 means that no cell feeds the dial.
TEST_F(AnglePickerView, BindingKeysChooseTheCellsShownAndWritten) {
    struct Case {
        const char* keys;
        double shown;      // the dial after the build
        double a, b;       // the model cells after a drag to 90
        double l;          // the layout sheet's cell
    };
    const Case cases[] = {
        {"bind: @a, bind_view: @b", 1, 90, 2, 5},
        {"bind_view: @b", 2, 1, 2, 5},          // shown only
        {"bind_controller: @b", 0, 1, 90, 5},   // written only
        {"bind: @l", 5, 1, 2, 90},              // a cell of the layout sheet
        {"bind: 'a'", 0, 1, 2, 5},              // not a name: no binding
    };
    for (const Case& c : cases) {
        BuildControls("sheet s { interface: a: 1; b: 2; }",
                      std::string("angle_picker(identifier: 'dial', ") + c.keys + ");",
                      "interface: l: 5;");
        EXPECT_EQ(Dial().GetValue(), c.shown) << c.keys;
        DragTo(0, 90);
        EXPECT_NEAR(Angle("a"), c.a, 1e-4) << c.keys;
        EXPECT_NEAR(Angle("b"), c.b, 1e-4) << c.keys;
        any_regular_t l;
        // The monitor delivers the current value during the call, which makes it a way to read the
        // cell. It is disconnected at once because the callback refers to a local of this pass.
        LayoutSheet().monitor_value(brantel::name_t("l"), [&](const any_regular_t& v) { l = v; }).disconnect();
        EXPECT_NEAR(l.cast<double>(), c.l, 1e-4) << c.keys;
        // Each pass builds a view with the same identifier, so this one is released before the
        // next build.
        Release(recorder.roots.back().get());
    }
}

// With 1 in the model and 7 in the layout sheet, the dial shows 7. The drag then writes 90 to the
// layout cell and the model cell keeps its 1, so the preference holds for reading and for writing.
TEST_F(AnglePickerView, ALayoutCellIsPreferredToAModelCellOfTheSameName) {
    BuildControls("sheet s { interface: a: 1; }", "angle_picker(identifier: 'dial', bind: @a);", "interface: a: 7;");
    EXPECT_EQ(Dial().GetValue(), 7);
    DragTo(0, 90);
    EXPECT_NEAR(Angle("a"), 1, 1e-4);
    any_regular_t layoutA;
    LayoutSheet().monitor_value(brantel::name_t("a"), [&](const any_regular_t& v) { layoutA = v; }).disconnect();
    EXPECT_NEAR(layoutA.cast<double>(), 90, 1e-4);
}

// A range takes effect only if both ends are present and numeric; otherwise the dial keeps -180 to
// 180, without a report.
TEST_F(AnglePickerView, ValueRangesAreAppliedAsGivenAndAReversedOneIsReported) {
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
        {"'0 to 90'", -180, 180, false},                 // neither a dictionary nor a cell
    };
    for (const Case& c : cases) {
        // Drops assertions recorded earlier, so that the count below belongs to this build alone.
        standin::testing::TakeAssertions();
        BuildControls("sheet s { interface: a: 0; }",
                      std::string("angle_picker(identifier: 'dial', value_range: ") + c.range + ");");
        EXPECT_EQ(Dial().GetMinValue(), c.min) << c.range;
        EXPECT_EQ(Dial().GetMaxValue(), c.max) << c.range;
        const auto assertions = standin::testing::TakeAssertions();
        // Has to be fatal, since the next check indexes the first entry.
        ASSERT_EQ(assertions.size(), c.reported ? 1u : 0u) << c.range;
        if (c.reported) {
            EXPECT_EQ(assertions[0].expression, "min_value <= max_value");
        }
        Release(recorder.roots.back().get());
    }
}

TEST_F(AnglePickerView, ARangeCellIsFollowedAndAValueOfAnotherKindIsRefused) {
    BuildControls("sheet s { interface: r: {min_value: 0, max_value: 90}; }",
                  "angle_picker(identifier: 'dial', value_range: @r);");
    EXPECT_EQ(Dial().GetMaxValue(), 90);
    brantel::dictionary_t range;
    range.insert({brantel::name_t("min_value"), any_regular_t(-45.0)});
    range.insert({brantel::name_t("max_value"), any_regular_t(45.0)});
    // Replacing the dictionary moves both ends in one step, from 0 and 90 to -45 and 45.
    Set("r", any_regular_t(range));
    EXPECT_EQ(Dial().GetMinValue(), -45);
    EXPECT_EQ(Dial().GetMaxValue(), 45);

    // A literal of the wrong kind is ignored, but a cell of the wrong kind fails the build: the
    // number 12 is no dictionary, and below, a text is no angle. Each failing build uses a view
    // name of its own, as the first view still exists.
    EXPECT_THAT(BuildError("sheet s { interface: r: 12; }",
                           "layout l { view surface() { angle_picker(value_range: @r); } }", L"other"),
                HasSubstr("bad_cast"));
    EXPECT_THAT(BuildError("sheet s { interface: a: 'north'; }",
                           "layout l { view surface() { angle_picker(bind: @a); } }", L"third"),
                HasSubstr("bad_cast"));
}

TEST_F(AnglePickerView, OrientationAndEditBoxFollowTheirKeys) {
    struct Case {
        const char* keys;
        bool counterClockwise;
        double origin;
        bool editBox;
    };
    const Case cases[] = {
        {"", true, 0, true},
        {"counter_clockwise: false, origin: 90", false, 90, true},
        {"origin: 'north'", true, 0, true},
        {"show_editbox: true", true, 0, false}, // the dial is told to hide it
        {"show_editbox: false", true, 0, true},
    };
    for (const Case& c : cases) {
        // The comma is added only when keys follow, so that the empty case still gives a valid
        // parameter list.
        BuildControls("sheet s { }", std::string("angle_picker(identifier: 'dial' ") + (*c.keys ? ", " : "") + c.keys + ");");
        EXPECT_EQ(Dial().IsCounterClockwise(), c.counterClockwise) << c.keys;
        EXPECT_EQ(Dial().GetOrigin(), c.origin) << c.keys;
        EXPECT_EQ(Dial().IsEditBoxShown(), c.editBox) << c.keys;
        // A fresh dial is measured from its 36 by 36 square, widened by a shown edit box.
        const float width = metrics::kAnglePickerSide + (c.editBox ? metrics::kAngleEditBoxWidth : 0);
        // Only the width depends on the edit box; the height stays at the side of the square.
        EXPECT_EQ(Rect(L"dial")[2], width) << c.keys;
        EXPECT_EQ(Rect(L"dial")[3], metrics::kAnglePickerSide) << c.keys;
        Release(recorder.roots.back().get());
    }
}

TEST_F(AnglePickerView, WithoutALabelTheNameLabelsTheDialCentredBesideIt) {
    BuildControls("sheet s { interface: a: 0; }",
                  "angle_picker(identifier: 'dial', name: 'Angle:', bind: @a, show_editbox: true);");
    // The label is registered under the dial's identifier with "_label" appended.
    auto label = Control(L"dial_label");
    ASSERT_NE(label, nullptr);
    auto* text = dynamic_cast<qelui::controls::UI_StaticText*>(label.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetValue(), L"Angle:");
    const std::vector<float> dial = Rect(L"dial"), box = Rect(L"dial_label");
    // The rectangles hold left, top, width and height. The check tolerates an overlap of less than
    // one unit.
    EXPECT_GT(dial[0], box[0] + box[2] - 1); // the dial right of the label
    EXPECT_NEAR(box[1] + box[3] / 2, dial[1] + dial[3] / 2, 1.0); // centred on the dial
}

} // namespace
} // namespace bridge_test
