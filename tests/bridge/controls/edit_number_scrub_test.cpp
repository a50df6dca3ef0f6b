// Scrubbing the numeric editor with the pointer: over its label, or over the value control
// with the command modifier; the dead zone, the scrub factors, the held modifiers, the
// wheel, the end of a scrub (a click focuses the field) and its cancel, the cursor.

#include <qelmorrinvesp/controls/UI_TrlStdEditNumber.h>

#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Layout.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using qelmorrinvesp::controls::UI_TrlStdEditNumber;
using qelui::ui::MouseEvent;
using standin::testing::Pointer;
using Editor = boost::intrusive_ptr<UI_TrlStdEditNumber>;
using Cursors = std::vector<std::pair<int, int>>;

constexpr unsigned kShift = qelui::ui::kModShift;
constexpr unsigned kCommand = qelui::ui::kModCommand;

// Holds one editor at a time. Make replaces it and empties the record of changes, so a test can
// run several cases in a row without one leaking into the next.
class EditNumberScrub : public standin::testing::PlatformTest {
protected:
    // The editor goes first, while the platform that it was created on is still up; as a member it
    // would otherwise live on until the fixture itself is destroyed.
    void TearDown() override {
        editor.reset();
        PlatformTest::TearDown();
    }
    // An editor with a label, laid out as a window of its own, holding 10.
    void Make(bool value_popup = false) {
        // Only the second switch varies: it gives the editor a popup of values in place of the
        // field.
        editor.reset(new UI_TrlStdEditNumber(false, value_popup, false, false, false, false));
        editor->SetLabel(L"Size");
        qelui::ui::LayoutExtents extents;
        editor->DoMeasure(extents);
        qelui::ui::LayoutPlaceData place;
        // Measured sizes are raised to at least 120 by 21. Placing must come before any pointer
        // event, since the press points are worked out from where the parts lie.
        place.horizontal.length = std::max(extents.horizontal.length, 120);
        place.vertical.length = std::max(extents.vertical.length, 21);
        editor->DoPlace(place);
        editor->UI_Show(true);
        editor->SetValue(10);
        kinds.clear();
        // The callback writes into the fixture, so it is attached after the initial SetValue and
        // after the record is cleared. Messages of other types are passed over, and each kind adds
        // one digit.
        editor->NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                if (auto* c = dynamic_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(m))
                    kinds += std::to_string(c->GetChangeMessage());
            }));
        // Throws away the cursor and focus entries that the setup may have caused, so that a test
        // sees only its own.
        standin::testing::TakeCursors();
        standin::testing::Focus::Take();
    }
    // Worked out at each call from the current editor, two units in from the part's corner, so the
    // point stays right after another Make.
    Pointer::Point Label() const { return Pointer::At(*editor->GetLabel(), {2, 2}); }
    Pointer::Point Field() const { return Pointer::At(*editor->GetNumberEdit(), {2, 2}); }
    // Presses at `from`, moves by each offset from there, releases at the last point.
    void Scrub(Pointer::Point from, const std::vector<Pointer::Point>& offsets, unsigned modifiers = 0) {
        // Offsets count from the press and not from the previous move: {6, 0} followed by {11, 0}
        // is a move of 6 and then one of 5. Without offsets the release happens where the press
        // was.
        Pointer::Press(*editor, from, modifiers);
        Pointer::Point at = from;
        for (const auto& o : offsets) {
            at = {from.x + o.x, from.y + o.y};
            Pointer::Move(*editor, at, modifiers);
        }
        Pointer::Release(*editor, at, modifiers);
    }
    // A scrub holds the input capture from press to release or cancel, so this tells whether one
    // is running.
    bool Capturing() const { return qelui::ui::UI_NodeManager::Get()->GetInputCapture() != nullptr; }

    Editor editor;
    std::string kinds;  // 0 begin, 1 continue, 2 finish, 3 user done, 4 cancel
};

// Moves of the label scrub, as offsets from the press, with the default factors
// (horizontal 1, vertical 0) unless the case sets its own.
TEST_F(EditNumberScrub, MovesPastTheDeadZoneChangeTheValue) {
    // The trailing fields default to the editor's own factors and no decimal places, so a case
    // names only what it changes.
    struct Case {
        const char* name;
        std::vector<Pointer::Point> offsets;
        double value;
        float horizontal = 1, vertical = 0;
        int places = 0;
    };
    // An offset of 3 on either axis is still inside the dead zone, and 4 leaves it. Each step is
    // measured from the last pointer position, even inside the zone: one pixel at a time, only the
    // moves to 4 and 5 count, giving 12, while a single move of 6 counts in full. Rounding happens
    // at each step: 6 * 0.25 makes 11.5, kept as 12, and the next 4 pixels add 1 to make 13. With
    // two places 11.5 is kept, and 2 more pixels give 12.
    const Case cases[] = {
        {"inside the dead zone", {{3, 0}, {1, 3}, {-3, -3}}, 10},
        {"one pixel at a time: the fourth leaves the zone", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 12},
        {"one move of 6 applies in full", {{6, 0}}, 16},
        {"then 5 to the right adds 5", {{6, 0}, {11, 0}}, 21},
        {"moving up adds nothing by default", {{6, 0}, {6, -5}}, 16},
        {"to the left lowers it", {{-4, 0}, {-7, 0}}, 3},
        // The diagonal leaves the dead zone too (dx equal to dy).
        {"the diagonal down and right", {{4, 4}, {8, 8}}, 18},
        {"moving up with a vertical factor", {{0, -5}}, 20, 1, 2},
        {"a quarter per pixel, 1.5 rounded half away from zero", {{6, 0}, {10, 0}}, 13, 0.25f},
        {"a quarter per pixel with two places", {{6, 0}, {8, 0}}, 12, 0.25f, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        editor->SetHorizontalScrubbyFactor(c.horizontal);
        editor->SetVerticalScrubbyFactor(c.vertical);
        editor->SetDecimalPlaces(c.places);
        Scrub(Label(), c.offsets);
        EXPECT_DOUBLE_EQ(editor->GetValue(), c.value);
        EXPECT_DOUBLE_EQ(editor->GetNumberEdit()->GetValue(), c.value);
        EXPECT_FALSE(Capturing());
        // The number of continuing changes depends on the moves, so just the two ends are checked:
        // a begin first, then finish and user done. That order holds even where the value never
        // changed.
        EXPECT_EQ(kinds.front(), '0');
        EXPECT_EQ(kinds.substr(kinds.size() - 2), "23");
    }
}

TEST_F(EditNumberScrub, EachStepIsRoundedLimitedAndScaledLikeAnEdit) {
    Make();
    // The first move would give 16 and is held at 15; the further 14 pixels cannot push it past
    // the limit either.
    editor->SetMaxValue(15);
    Scrub(Label(), {{6, 0}, {20, 0}});
    EXPECT_EQ(editor->GetValue(), 15);
    EXPECT_EQ(editor->GetNumberEdit()->GetValue(), 15);

    // In a unit that shows percent, a pixel is one percent.
    Make();
    int index = 0;
    // With a factor of 100 the stored 0.1 shows as 10. Six pixels make that 16, which is scaled
    // back to 0.16, so the step is taken in the shown unit.
    editor->InsertUnit(L"%", "", index, 0, false, 0, 1.0, 100, 0);
    editor->SetValue(0.1);
    Scrub(Label(), {{6, 0}});
    EXPECT_DOUBLE_EQ(editor->GetValue(), 0.16);
    EXPECT_EQ(editor->GetNumberEdit()->GetText(), L"16");
}

TEST_F(EditNumberScrub, ContinuingChangesCarryTheHeldModifiersWhichScaleTheStep) {
    Make();
    // Six pixels at ten each add 60 to the initial 10.
    Scrub(Label(), {{6, 0}}, kShift);  // shift: ten per pixel
    EXPECT_EQ(editor->GetValue(), 70);
    EXPECT_EQ(kinds, "0123");
}

TEST_F(EditNumberScrub, TheFieldScrubsOnlyWithTheCommandModifierAlone) {
    const struct {
        unsigned modifiers;
        bool scrubs;
    } cases[] = {{kCommand, true}, {0, false}, {kCommand | kShift, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers);
        Make();
        // The events are sent one by one here because the capture has to be checked between the
        // press and the release, which ends it.
        Pointer::Press(*editor, Field(), c.modifiers);
        EXPECT_EQ(Capturing(), c.scrubs);
        Pointer::Move(*editor, {Field().x + 6, Field().y}, c.modifiers);
        Pointer::Release(*editor, {Field().x + 6, Field().y}, c.modifiers);
        EXPECT_EQ(editor->GetValue(), c.scrubs ? 16 : 10);
    }
    // The label scrubs with any modifiers, unless label scrubbing is off.
    Make();
    Pointer::Press(*editor, Label(), kCommand | kShift);
    EXPECT_TRUE(Capturing());
    // This press gets no release, so the capture is ended by hand before Make replaces the editor
    // that holds it.
    qelui::ui::UI_NodeManager::Get()->EndInputCapture();
    Make();
    editor->SetLabelScrubbing(false);
    Pointer::Press(*editor, Label());
    EXPECT_FALSE(Capturing());
}

TEST_F(EditNumberScrub, AClickWithoutADragFocusesTheFieldWithItsTextSelected) {
    Make();
    // An offset of (2, 1) stays in the dead zone, so the record has no continuing change and the
    // release is taken as a click.
    Scrub(Label(), {{2, 1}});
    EXPECT_EQ(editor->GetValue(), 10);
    EXPECT_EQ(kinds, "023");
    const auto focus = standin::testing::Focus::Take();
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().node.lock().get(), editor->GetNumberEdit());
    EXPECT_EQ(focus.back().reason, 2);
    // Both start at -1, so a call that sets nothing would fail. The field shows "10", hence a
    // selection from 0 to 2.
    int start = -1, end = -1;
    editor->GetNumberEdit()->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);

    // A drag does not focus the field.
    Make();
    Scrub(Label(), {{6, 0}});
    // Other focus entries are allowed; it is only the number field that must not appear.
    for (const auto& entry : standin::testing::Focus::Take()) EXPECT_NE(entry.node.lock().get(), editor->GetNumberEdit());
}

TEST_F(EditNumberScrub, AWheelStepAddsItsIncrementsAndCountsAsMoved) {
    Make();
    editor->SetIncrement(0.5);
    editor->SetDecimalPlaces(1);
    auto* manager = qelui::ui::UI_NodeManager::Get();
    Pointer::Press(*editor, Label());
    // Three wheel steps of 0.5 add 1.5. The one decimal place set above matters: with none, 11.5
    // would be rounded to 12. A wheel event of zero steps is reported as not handled.
    manager->DispatchMouseEvent(MouseEvent(MouseEvent::kWheel, Label(), 0, 0, 0, 3), editor.get());
    EXPECT_DOUBLE_EQ(editor->GetValue(), 11.5);
    EXPECT_FALSE(manager->DispatchMouseEvent(MouseEvent(MouseEvent::kWheel, Label(), 0, 0, 0, 0), editor.get()));
    Pointer::Release(*editor, Label());
    EXPECT_EQ(kinds, "0123");
    for (const auto& entry : standin::testing::Focus::Take()) EXPECT_NE(entry.node.lock().get(), editor->GetNumberEdit());
}

TEST_F(EditNumberScrub, CancellingPutsBackTheValueAndDecimalPlacesOfThePress) {
    Make();
    editor->SetDecimalPlaces(1);
    Pointer::Press(*editor, Label());
    Pointer::Move(*editor, {Label().x + 6, Label().y});
    EXPECT_EQ(editor->GetValue(), 16);
    // Changed in mid-scrub to show that the cancel restores the places held at the press, 1, along
    // with the value.
    editor->SetDecimalPlaces(3);
    standin::testing::Events::Key(qelui::ui::kKeyEscape, 0, editor.get());
    EXPECT_EQ(editor->GetValue(), 10);
    EXPECT_EQ(editor->GetDecimalPlaces(), 1);
    EXPECT_EQ(editor->GetNumberEdit()->GetValue(), 10);
    // One move gives the first 1, and another 1 comes before the cancel. Neither finish nor user
    // done follows, so a listener can tell a cancel from a completed scrub.
    EXPECT_EQ(kinds, "0114");
    EXPECT_FALSE(Capturing());
}

TEST_F(EditNumberScrub, ThePopupOfValuesScrubsWithTheCommandModifier) {
    Make(true);
    auto* popup = editor->GetValuePopup();
    Pointer::Press(*editor, Pointer::At(*popup, {2, 2}), kCommand);
    ASSERT_TRUE(Capturing());
    // From 2 to 8 is a move of six pixels, as in the field, so 10 becomes 16 in both the editor
    // and the popup's text.
    Pointer::Move(*editor, Pointer::At(*popup, {8, 2}), kCommand);
    Pointer::Release(*editor, Pointer::At(*popup, {8, 2}), kCommand);
    EXPECT_EQ(editor->GetValue(), 16);
    EXPECT_EQ(popup->GetValueString(), L"16");
}

TEST_F(EditNumberScrub, TheScrubCursorShowsOverTheLabelAndTheCommandField) {
    Make();
    // No press comes before these moves. The label shows the cursor and the field without the
    // command modifier does not, so one entry is expected from two moves. Taking the entries also
    // empties the record for the next check.
    Pointer::Move(*editor, Label(), 0, 0);
    Pointer::Move(*editor, Field(), 0, 0);
    EXPECT_EQ(standin::testing::TakeCursors(), (Cursors{{18, 3}}));
    Pointer::Move(*editor, Field(), kCommand, 0);
    EXPECT_EQ(standin::testing::TakeCursors(), (Cursors{{18, 3}}));
    // During a scrub every move shows it, wherever the pointer is.
    Pointer::Press(*editor, Label());
    // Far from the label, and then over the field without the modifier: neither would show the
    // cursor without the running scrub.
    Pointer::Move(*editor, {500, 500});
    Pointer::Move(*editor, Field());
    EXPECT_EQ(standin::testing::TakeCursors(), (Cursors{{18, 3}, {18, 3}}));
    Pointer::Release(*editor, Field());
}

TEST_F(EditNumberScrub, ADisabledEditorNeitherScrubsNorShowsTheCursor) {
    Make();
    editor->SetDisabled(true);
    Pointer::Move(*editor, Label(), 0, 0);
    Pointer::Press(*editor, Label());
    EXPECT_FALSE(Capturing());
    EXPECT_TRUE(standin::testing::TakeCursors().empty());
    // Not even a begin is reported, so a listener never sees an edit that has no end.
    EXPECT_EQ(kinds, "");
}

} // namespace
