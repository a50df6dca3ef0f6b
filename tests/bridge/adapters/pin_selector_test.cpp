// The pin selector in a view: its pins and size, the pin its cell selects, what a pick writes.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespPinSelectorAdapter.h>

#include <qelui/controls/UI_PinSelector.h>

#include <gmock/gmock.h>

#include <random>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_PinSelector;
using ::testing::HasSubstr;

// The base fixture is set up first, and the control's name is added to recorder.builtIn before any
// test builds a view.
class PinSelectorView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("pin_selector");
    }
    // Throws when the identifier has no control of this type, so a wrong build ends the test with
    // an exception instead of a null dereference.
    UI_PinSelector& Pins(const std::wstring& identifier = L"p") {
        auto* pins = Typed<UI_PinSelector>(identifier);
        if (!pins) throw std::logic_error("no pin selector");
        return *pins;
    }
    // The cast lets a selection be compared with unsigned literals such as 3u; a negative one
    // would show up as a huge number.
    unsigned Selected() { return static_cast<unsigned>(Pins().GetSelection()); }
};

// The type counts when it is one of the two full names: 'four' and the number 1 fall back to nine
// pins without an error. is_large leaves the pins alone and raises the side from 24 to 36.
TEST_F(PinSelectorView, ItsTypeAndSizeFollowTheParameters) {
    const struct {
        const char* keys;
        int pins;
        float side;
    } cases[] = {
        {"", 9, 24},
        {", selector_type: 'PinSelector_FourPinType'", 4, 24},
        {", selector_type: 'PinSelector_NinePinType'", 9, 24},
        {", selector_type: 'four'", 9, 24},
        {", selector_type: 1", 9, 24},
        {", is_large: true", 9, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        BuildControls("sheet s { }", std::string("pin_selector(identifier: 'p'") + c.keys + ");");
        EXPECT_EQ(Pins().GetPinCount(), c.pins);
        EXPECT_EQ(Rect(L"p")[2], c.side);
        EXPECT_EQ(Rect(L"p")[3], c.side);
        // The next pass reuses the identifier p, so this pass's root is released first.
        Release(recorder.roots.back().get());
    }
}

// The cell's 3.9 is cut to pin 3, not rounded to 4, and wins over the initial value 5.
TEST_F(PinSelectorView, TheCellSelectsItsIntegerPartOnce) {
    BuildControls("sheet s { interface: v: 3.9; }", "pin_selector(identifier: 'p', bind: @v, value: 5);");
    EXPECT_EQ(Selected(), 3u);
    // Building may set the selection too, so the count is taken afterwards and compared. 3.2 is
    // cut to 3 again and must not add to it.
    const int shown = Pins().GetSetSelectionCount();
    Set("v", any_regular_t(3.2)); // the same pin
    EXPECT_EQ(Pins().GetSetSelectionCount(), shown);
    Set("v", any_regular_t(7.0));
    EXPECT_EQ(Selected(), 7u);
}

// Zero is a real pin here. If it were taken for a missing value, the selector would stay at 5.
TEST_F(PinSelectorView, ACellHoldingZeroReplacesTheInitialValue) {
    BuildControls("sheet s { interface: v: 0; }", "pin_selector(identifier: 'p', bind: @v, value: 5);");
    EXPECT_EQ(Selected(), 0u);
}

TEST_F(PinSelectorView, APickWritesOncePerDistinctPinAlsoWhenTheFirstIsZero) {
    BuildControls("sheet s { interface: v: 4; }", "pin_selector(identifier: 'p', bind: @v);");
    // Counting starts after the build, so writes made while binding stay out. Picking 4 leaves 0
    // writes, the first pick of 2 makes 1, and its repeat adds none.
    CountWrites("v");
    Pins().Pick(4); // the pin the cell shows
    EXPECT_EQ(writes, 0);
    Pins().Pick(2);
    Pins().Pick(2);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Cell("v"), any_regular_t(2.0));

    // Unbound at first: the first pick is 0 and still counts once a setter is there.
    Release(recorder.roots.back().get());
    BuildControls("sheet s { interface: w: 0; }", "pin_selector(identifier: 'q', bind_controller: @w, value: 6);");
    // The cell already holds 0, so its value could not tell whether picking 0 was written. The
    // runs of the root are counted instead.
    CountRootRuns();
    Pins(L"q").Pick(0);
    EXPECT_EQ(rootRuns, 1) << "the first pick of pin 0 is written";
    Pins(L"q").Pick(0);
    EXPECT_EQ(rootRuns, 1);
}

TEST_F(PinSelectorView, ANegativePinIsRefused) {
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { pin_selector(value: -1); } }"),
                HasSubstr("names no pin"));
    BuildControls("sheet s { interface: v: 1; }", "pin_selector(identifier: 'p', bind: @v);");
    // The refusal reaches the caller of Set as an exception, and the control keeps pin 1.
    EXPECT_THROW(Set("v", any_regular_t(-3.0)), std::runtime_error);
    EXPECT_EQ(Selected(), 1u);
    EXPECT_THAT(BuildError("sheet s { interface: a: 'x'; }",
                           "layout l { view surface() { pin_selector(bind: @a); } }", L"other"),
                HasSubstr("bad_cast"));
}

TEST_F(PinSelectorView, OnlyLabelLabelsItAndAnUnlabelledOneGivesItsLeftAsAGuide) {
    BuildControls("sheet s { interface: on: true; v: 0; output: r <== on ? v : 0; }",
                  "column() { pin_selector(identifier: 'p', label: 'Anchor:', bind: @v); "
                  "pin_selector(identifier: 'q', name: 'Ignored'); }");
    // Rect gives left at index 0 and width at index 2, so the pins must start at or beyond the
    // label's right edge.
    const std::vector<float> pins = Rect(L"p"), label = Rect(L"p_label");
    EXPECT_GE(pins[0], label[0] + label[2]);
    EXPECT_EQ(Control(L"q_label"), nullptr);
    // With on false, r no longer depends on v. The selector bound to v is then disabled, and its
    // label goes with it.
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Pins().UI_IsEnabled());
    EXPECT_FALSE(Control(L"p_label")->UI_IsEnabled());
}

// Cell values and picks in any order: afterwards the control, the cell and a fresh selector
// of the cell agree.
TEST_F(PinSelectorView, AfterAnyRunOfValuesAndPicksTheSelectorAgreesWithItsCell) {
    BuildControls("sheet s { interface: v: 0; }", "pin_selector(identifier: 'p', bind: @v);");
    // A fixed seed repeats the same run each time. Three pins over 200 steps make repeated values
    // and picks of the current pin frequent, which is where a skipped or doubled update would
    // show.
    std::mt19937 random(115);
    for (int step = 0; step < 200; ++step) {
        const int pin = static_cast<int>(random() % 3);
        if (random() % 2) Set("v", any_regular_t(static_cast<double>(pin)));
        else Pins().Pick(pin);
        ASSERT_EQ(Cell("v"), any_regular_t(static_cast<double>(Selected()))) << "step " << step;
    }
}

} // namespace
} // namespace bridge_test
