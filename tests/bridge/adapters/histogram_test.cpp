// The histogram in a view: its size, its channels and flags from cells, the range a drag writes.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespHistogramAdapter.h>
#include <qelmorrinvesp/controls/UI_Histogram.h>

#include "messages.hpp"

#include <gmock/gmock.h>

#include <stdexcept>
#include <utility>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_Histogram;
using ::testing::HasSubstr;

class HistogramView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("histogram");
    }
    // Throws when the view has no histogram of that name, so the tests can use the result without
    // checking it.
    UI_Histogram& Histogram(const std::wstring& identifier = L"h") {
        auto* histogram = Typed<UI_Histogram>(identifier);
        if (!histogram) throw std::logic_error("no histogram");
        return *histogram;
    }
    // The user drags the range to start..end: one interactive change per step.
    void Drag(int start, int end) {
        // The order matters. SetRange moves the range in the control, and the notification after
        // it is what lets the adapter compare that range and write it to the cell.
        Histogram().SetRange(start, end);
        Histogram().ContinueInteractiveChange();
    }
};

TEST_F(HistogramView, ItMeasuresItsPreferredSize) {
    // 'h' gives no size and falls back to 256 by 84. The width 300.9 of 'i' is cut to 300, where
    // rounding would give 301. The row has no spacing, so 'i' starts exactly 256 after 'h'.
    BuildControls("sheet s { }", "row(spacing: 0) { histogram(identifier: 'h'); histogram(identifier: 'i', width: "
                                 "300.9, height: 100, name: 'Ignored'); }");
    EXPECT_EQ(Rect(L"h")[2], 256);
    EXPECT_EQ(Rect(L"h")[3], 84);
    EXPECT_EQ(Rect(L"i")[2], 300);
    EXPECT_EQ(Rect(L"i")[3], 100);
    EXPECT_EQ(Rect(L"i")[0], Rect(L"h")[0] + 256);
}

TEST_F(HistogramView, ADragWritesTheRangeOncePerDistinctRange) {
    BuildControls("sheet s { interface: r: {range_start: 10, range_end: 200}; }",
                  "histogram(identifier: 'h', selected_range: @r);");
    EXPECT_EQ(Histogram().GetRangeStart(), 10);
    EXPECT_EQ(Histogram().GetRangeEnd(), 200);
    // Counting starts after the build, so whatever the build itself does to the cell is not
    // included.
    CountWrites("r");
    Drag(10, 200); // where the cell has it
    EXPECT_EQ(writes, 0);
    // Two notifications with the same range lead to one write: the second finds 20 to 200 already
    // written. The drag to 30 and 180 differs again and makes the second write.
    Drag(20, 200);
    Drag(20, 200);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Cell("r"), any_regular_t(Parameters("{range_start: 20, range_end: 200}")));
    Drag(30, 180);
    EXPECT_EQ(writes, 2);
    // The other direction: a range set in the cell moves the control, without a drag.
    Set("r", any_regular_t(Parameters("{range_start: 5, range_end: 6}")));
    EXPECT_EQ(Histogram().GetRangeStart(), 5);
    EXPECT_EQ(Histogram().GetRangeEnd(), 6);
}

// A range without one of its bounds is refused with the dictionary's own error, whole; the
// control keeps the range it had.
TEST_F(HistogramView, ARangeWithoutABoundFailsWithTheDictionarysError) {
    BuildControls("sheet s { interface: r: {range_start: 10, range_end: 200}; }",
                  "histogram(identifier: 'h', selected_range: @r);");
    // The empty dictionary is reported for range_start, so that bound is looked up before
    // range_end. With only range_start present the lookup gets as far as the second key and fails
    // there.
    const std::pair<const char*, const char*> cases[] = {
        {"{range_start: 3}", "dictionary_t: key 'range_end' not found"},
        {"{range_end: 3}", "dictionary_t: key 'range_start' not found"},
        {"{}", "dictionary_t: key 'range_start' not found"},
    };
    for (const auto& [range, error] : cases) {
        SCOPED_TRACE(range);
        // The init-capture copies range into the lambda under its own name, because before C++20 a
        // structured binding cannot be captured by a lambda.
        EXPECT_EQ(test::message_of<std::out_of_range>([&, range = range] { Set("r", any_regular_t(Parameters(range))); }),
                  error);
        // A dictionary with one good bound must not be applied by halves. After {range_start: 3}
        // the start is still 10, not 3.
        EXPECT_EQ(Histogram().GetRangeStart(), 10);
        EXPECT_EQ(Histogram().GetRangeEnd(), 200);
    }
    // The refused range was not kept: a drag still compares with the last good one.
    CountWrites("r");
    Drag(20, 200);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Cell("r"), any_regular_t(Parameters("{range_start: 20, range_end: 200}")));
}

TEST_F(HistogramView, WithoutARangeCellADragChangesOnlyTheControl) {
    // Only the channels are bound here, and no selected_range. The drag has no cell to write to,
    // so the control moves to 40 while the write count of the data cell stays at 0.
    BuildControls("sheet s { interface: d: {gray: [1, 2, 3]}; }", "histogram(identifier: 'h', bind: @d);");
    CountWrites("d");
    Drag(40, 90);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Histogram().GetRangeStart(), 40);
    EXPECT_EQ(Histogram().GetChannelName(), brantel::name_t("gray"));
    // The keys of the dictionary decide the channels: gray alone gave one channel of that name,
    // and red, green and blue give three.
    Set("d", any_regular_t(Parameters("{red: [1], green: [2], blue: [3]}")));
    EXPECT_EQ(Histogram().GetChannelCount(), 3u);
}

TEST_F(HistogramView, FlagCellsReachTheControlAndWrongValuesAreRefused) {
    BuildControls("sheet s { interface: p: false; v: true; }",
                  "histogram(identifier: 'h', preview_active: @p, reverse_display: @v);");
    Set("p", any_regular_t(true));
    // A number is not accepted for a flag. The refusal reaches the caller of Set as an exception.
    EXPECT_THROW(Set("v", any_regular_t(2.0)), std::exception);
    // Wrong values are refused at build time too, from the cells' initial contents: a number for a
    // flag, a range without its end, and a number where the channel dictionary is expected.
    EXPECT_THAT(BuildError("sheet s { interface: p: 1; }",
                           "layout l { view surface() { histogram(preview_active: @p); } }", L"other"),
                HasSubstr("bad_cast"));
    EXPECT_THAT(BuildError("sheet s { interface: r: {range_start: 1}; }",
                           "layout l { view surface() { histogram(selected_range: @r); } }", L"third"),
                HasSubstr("range_end"));
    EXPECT_THAT(BuildError("sheet s { interface: d: 4; }", "layout l { view surface() { histogram(bind: @d); } }",
                           L"fourth"),
                HasSubstr("bad_cast"));
}

} // namespace
} // namespace bridge_test
