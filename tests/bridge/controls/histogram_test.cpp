// The histogram: channel sets, column heights, bands, the range and its drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <qelmorrinvesp/controls/UI_Histogram.h>
#include <qelui/ui/Theme.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

namespace {
using namespace qelui::controls;
using qelui::glyphon::ColorRGBA;
using qelui::glyphon::DrawOp;
using standin::testing::Pointer;

// Wraps each double on its own and then the array as a whole, because a channel's value has to be
// an array whose elements are all numbers; the bad-cast test breaks each half of that in turn.
brantel::any_regular_t bins(const std::vector<double>& values) {
    brantel::array_t array;
    for (double v : values) array.push_back(brantel::any_regular_t(v));
    return brantel::any_regular_t(array);
}

// No two bins hold the same count, so a column's height alone tells which bin it shows.
std::vector<double> ramp256() {  // bin k holds k + 1
    std::vector<double> values;
    for (int k = 0; k < 256; ++k) values.push_back(k + 1);
    return values;
}

// The fixture keeps one histogram and a running log of its change messages. Each message appends
// its number to kinds_, so comparing one string checks which messages came, how many and in what
// order.
class Histogram : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // At this size a full set of 256 bins gets one column a bin, and column heights read as
        // percentages.
        histogram_->UI_SetLocalRectF({0, 0, 256, 100});
        histogram_->NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                kinds_ += std::to_string(static_cast<UI_InteractiveControlChangedMessage*>(m)->GetChangeMessage());
            }));
    }
    // Builds a fresh dictionary each time, so a second call replaces the earlier channels and adds
    // nothing to them.
    void set(std::initializer_list<std::pair<const char*, std::vector<double>>> channels) {
        brantel::dictionary_t set;
        for (const auto& [name, values] : channels) set[brantel::name_t(name)] = bins(values);
        histogram_->SetHistogram(set);
    }
    std::vector<DrawOp> draw() {
        qelui::glyphon::Glyphon surface;
        histogram_->UI_Draw(&surface);
        return surface.TakeDisplayList();
    }
    // The height of each column's line, from (x, B - 1) up to (x, B - h); 0 for none.
    std::vector<int> columnHeights() {
        // Lines run upward, so their rect height is negative: a column of 25 in a control 100 high
        // has top 99 and height -24, and 100 - (99 - 24) gives 25. Stacked bands and ticks that
        // start higher up are left out by the test on the top.
        const int bottom = static_cast<int>(histogram_->UI_GetLocalRectF().height);
        std::vector<int> heights(static_cast<std::size_t>(histogram_->UI_GetLocalRectF().width), 0);
        for (const auto& op : draw())
            if (op.kind == DrawOp::kLine && op.rect.top == bottom - 1)
                heights[static_cast<std::size_t>(op.rect.left)] = static_cast<int>(bottom - (op.rect.top + op.rect.height));
        return heights;
    }
    boost::intrusive_ptr<UI_Histogram> histogram_{new UI_Histogram};
    std::string kinds_;
};

TEST_F(Histogram, ChannelSetsAreTakenByTheirKeys) {
    const struct {
        const char* name;
        std::vector<const char*> keys;
        std::size_t channels;
        bool asserts;
    } cases[] = {
        {"red green blue", {"red", "green", "blue"}, 3, false},
        {"cyan magenta yellow black", {"cyan", "magenta", "yellow", "black"}, 4, false},
        {"three and a fourth key", {"red", "green", "blue", "gray"}, 1, true},
        {"one channel", {"green"}, 1, false},
        {"two keys", {"green", "blue"}, 1, true},
        {"nothing", {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each case keeps the channel name of one case from showing up in the
        // next.
        boost::intrusive_ptr<UI_Histogram> histogram(new UI_Histogram);
        brantel::dictionary_t set;
        for (const char* key : c.keys) set[brantel::name_t(key)] = bins({1, 2, 3, 4});
        histogram->SetHistogram(set);
        EXPECT_EQ(histogram->GetChannelCount(), c.channels);
        if (c.channels == 1) {
            // With an unrecognised set of several keys the control asserts but still takes one
            // channel, the first in the dictionary's own order, which need not be the order of the
            // list above.
            EXPECT_EQ(histogram->GetChannelName(), set.begin()->first);
        } else {
            EXPECT_EQ(histogram->GetChannelName(), brantel::name_t("black"));
        }
        // Taking the assertions also empties the list, so each case counts just its own.
        const auto assertions = standin::testing::TakeAssertions();
        ASSERT_EQ(assertions.size(), c.asserts ? 1u : 0u);
        if (c.asserts) {
            EXPECT_EQ(assertions[0].expression, "histogramSet.size() == 1");
        }
    }
}

// Two kinds of bad input: a channel that is no array at all, and an array in which a bool follows
// a valid number.
TEST_F(Histogram, ValuesThatAreNotNumbersThrowBadCast) {
    brantel::dictionary_t text;
    text[brantel::name_t("red")] = brantel::any_regular_t(brantel::name_t("many"));
    EXPECT_THROW(histogram_->SetHistogram(text), brantel::bad_cast);
    EXPECT_EQ(histogram_->GetChannelCount(), 0u);
    // The name is already the new one although no channel was stored, so it is set before the
    // values are converted.
    EXPECT_EQ(histogram_->GetChannelName(), brantel::name_t("red"));

    brantel::array_t mixed;
    mixed.push_back(brantel::any_regular_t(1.0));
    mixed.push_back(brantel::any_regular_t(true));
    brantel::dictionary_t set;
    set[brantel::name_t("green")] = brantel::any_regular_t(mixed);
    EXPECT_THROW(histogram_->SetHistogram(set), brantel::bad_cast);
    // The valid 1.0 ahead of the bool leaves nothing behind to draw.
    EXPECT_TRUE(draw().empty());

    set[brantel::name_t("green")] = bins({1e300, -1e300, 5, 0});  // counts beyond the integers are kept at their edge
    histogram_->SetHistogram(set);
    EXPECT_EQ(columnHeights()[0], 100);
}

// No histogram is set here, so the limits 0 and 255 hold without data. The pair (300, -5) needs
// both rules, swapping and clamping, to become 0 to 255.
TEST_F(Histogram, RangeIsOrderedAndKeptWithinTheBins) {
    const struct {
        int a, b, start, end;
    } cases[] = {{300, -5, 0, 255}, {40, 10, 10, 40}, {7, 7, 7, 7}};
    for (const auto& c : cases) {
        histogram_->SetRange(c.a, c.b);
        EXPECT_EQ(histogram_->GetRangeStart(), c.start);
        EXPECT_EQ(histogram_->GetRangeEnd(), c.end);
    }
}

TEST_F(Histogram, HoverNamesTheBinAndADragSelectsARangeWithOneFinish) {
    Pointer::Move(*histogram_, {100.5f, 50}, 0, 0);
    EXPECT_EQ(histogram_->GetRangeStart(), 100);
    EXPECT_EQ(histogram_->GetRangeEnd(), 100);
    // A hover reports a complete change by itself, message 2 and then 3, with no 0 or 1 before it.
    EXPECT_EQ(kinds_, "23");
    kinds_.clear();

    Pointer::Press(*histogram_, {100, 50});
    EXPECT_EQ(kinds_, "0");
    // The pressed bin, 100, stays as the anchor. Dragging left of it makes the pointer's bin the
    // start and the anchor the end.
    Pointer::Move(*histogram_, {50, 50});
    EXPECT_EQ(histogram_->GetRangeStart(), 50);
    EXPECT_EQ(histogram_->GetRangeEnd(), 100);
    Pointer::Move(*histogram_, {-40, 500});  // beyond the control: the first bin
    EXPECT_EQ(histogram_->GetRangeStart(), 0);
    Pointer::Release(*histogram_, {50, 50});
    EXPECT_EQ(histogram_->GetRangeStart(), 50);  // the release leaves an empty range at its bin
    EXPECT_EQ(histogram_->GetRangeEnd(), 50);
    // The press gives 0, the two moves give 1 each, and the release gives 2 and 3.
    EXPECT_EQ(kinds_, "01123");

    kinds_.clear();
    Pointer::Press(*histogram_, {10, 50}, 0, 4);  // only the primary button drags
    EXPECT_EQ(kinds_, "");
    histogram_->UI_SetEnabled(false);
    Pointer::Move(*histogram_, {30, 50}, 0, 0);
    // Still 50 from the release: neither the other button's press nor a hover over the disabled
    // control moved the range.
    EXPECT_EQ(histogram_->GetRangeStart(), 50);
    EXPECT_EQ(kinds_, "");

    histogram_->UI_SetEnabled(true);
    histogram_->UI_SetLocalRectF({0, 0, 512, 100});  // two columns a bin
    // Columns 300 and 301 are the pair belonging to bin 150.
    Pointer::Move(*histogram_, {301, 50}, 0, 0);
    EXPECT_EQ(histogram_->GetRangeStart(), 150);
}

// The wider and narrower cases pin both ends: at 512 columns bin 0 gets a single column and the
// last two both show bin 255, while at 128 the last column shows bin 255 where a plain step of two
// would stop at 254.
TEST_F(Histogram, ColumnsShowTheirBinsAtAnyWidth) {
    histogram_->UI_SetLocalRectF({0, 0, 256, 256});
    set({{"blue", ramp256()}});  // cap 256: a column's height is its bin + 1
    const struct {
        const char* name;
        float width;
        bool reversed;
        std::vector<std::pair<int, int>> columns;  // column -> bin
    } cases[] = {
        {"one column a bin", 256, false, {{0, 0}, {100, 100}, {255, 255}}},
        {"two columns a bin, bin 0 once", 512, false, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {510, 255}, {511, 255}}},
        {"every second bin", 128, false, {{0, 0}, {1, 2}, {126, 252}, {127, 255}}},
        {"reversed", 256, true, {{0, 255}, {1, 254}, {255, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        histogram_->UI_SetLocalRectF({0, 0, c.width, 256});
        // Set in every case because they share one histogram and the flag would otherwise carry
        // over.
        histogram_->SetReverseDisplay(c.reversed);
        const auto heights = columnHeights();
        for (const auto& [column, bin] : c.columns) EXPECT_EQ(heights[column], bin + 1) << "column " << column;
    }
}

// The cap is the smaller of four times the non-zero mean and the largest bin. For 1, 2, 3, 4 the
// mean is 2.5, so the cap is 4 and bin 0 reaches 1 / 4 of 100, which is 25.
TEST_F(Histogram, HeightsScaleToFourTimesTheMeanOfTheNonZeroBins) {
    set({{"blue", {1, 2, 3, 4}}});  // cap min(10, 4): four blocks of 64 columns
    auto heights = columnHeights();
    EXPECT_EQ(heights[0], 25);
    EXPECT_EQ(heights[63], 25);
    EXPECT_EQ(heights[64], 50);
    EXPECT_EQ(heights[191], 75);
    EXPECT_EQ(heights[255], 100);
    for (const auto& op : draw()) EXPECT_EQ(op.color, (ColorRGBA{33, 38, 246, 255}));

    // Leaving out the empty bins matters: a mean over all 256 would give a cap of 16 and lift bin
    // 10 to about 62, not 1.
    std::vector<double> spikes(256, 0);
    spikes[10] = spikes[20] = 10;
    spikes[30] = 1000;  // cap min(round(4 * 1020 / 3), 1000) = 1000
    set({{"red", spikes}});
    heights = columnHeights();
    EXPECT_EQ(heights[30], 100);
    EXPECT_EQ(heights[10], 1);
    EXPECT_EQ(heights[20], 1);
    EXPECT_EQ(heights[11], 0);

    set({{"red", std::vector<double>(256, 0)}});
    // With no non-zero bin there is no mean to scale by, and no line is drawn.
    EXPECT_TRUE(draw().empty());
    set({{"red", {5, 5}}});  // bins a channel lacks stay empty
    // Two values are laid out one column a bin, not stretched over the width as four values are.
    heights = columnHeights();
    EXPECT_EQ(heights[1], 100);
    EXPECT_EQ(heights[2], 0);
}

TEST_F(Histogram, EmbeddedChannelIsABackdropEightyPercentTowardWhite) {
    set({{"green", {1, 1, 1, 1}}});
    histogram_->SetEmbedded(true);
    const auto ops = draw();
    ASSERT_EQ(ops.size(), 256u);
    // Each component moves 80% of its way to 255: red 25 + 0.8 * 230 = 209, blue 20 + 0.8 * 235 =
    // 208, and green is there already.
    EXPECT_EQ(ops[0].color, (ColorRGBA{209, 255, 208, 255}));
    EXPECT_EQ(histogram_->GetChannelColor(), (ColorRGBA{25, 255, 20, 255}));  // the curve keeps the full colour
}

TEST_F(Histogram, SelectedColumnsAreGreyedAndFilledAbove) {
    qelui::ui::Theme::Get().SetBrightness(0.2f);
    set({{"black", {1, 1, 1, 1}}});
    // The end bin is not painted: 10 to 12 greys columns 10 and 11.
    histogram_->SetRange(10, 12);
    std::vector<DrawOp> overlay;
    // The channel itself is drawn in opaque black, so dropping that colour leaves just the
    // selection's lines, in drawing order.
    for (const auto& op : draw())
        if (op.color != (ColorRGBA{0, 0, 0, 255})) overlay.push_back(op);
    ASSERT_EQ(overlay.size(), 4u);  // two columns, two lines each
    EXPECT_EQ(overlay[0].rect.left, 10);
    EXPECT_EQ(overlay[0].color, (ColorRGBA{128, 128, 128, 179}));
    EXPECT_EQ(overlay[0].rect.top, 99);
    EXPECT_EQ(overlay[0].rect.height, -99);  // up to B - t = 0
    EXPECT_EQ(overlay[1].color, (ColorRGBA{179, 179, 179, 255}));
    EXPECT_EQ(overlay[1].rect.top, 1);  // from B - t + 1 up to 1
    EXPECT_EQ(overlay[3].rect.left, 11);
}

// Each channel has its own scale. Red's cap is min(5, 2) = 2, so its 1 in bin 1 reaches 50, while
// green's cap is 1 and the same count reaches 100.
TEST_F(Histogram, SeveralChannelsStackBandsInTheirMixedColours) {
    set({{"red", {2, 1, 1, 1}}, {"green", {1, 1, 1, 1}}, {"blue", {0, 0, 0, 0}}});
    std::vector<DrawOp> column;
    for (const auto& op : draw())
        if (op.rect.left == 64) column.push_back(op);
    // Bin 1: red 50, green 100, blue 0: a red-and-green band to 50, then green alone.
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0].rect.top, 99);
    EXPECT_EQ(column[0].rect.height, -50);
    // The first argument is a bit mask of the channels present in the band, red 1 and green 2, and
    // the second is the number of channels in the set.
    EXPECT_EQ(column[0].color, GetMixedDisplayColor(3, 3));
    EXPECT_EQ(column[1].rect.top, 49);
    EXPECT_EQ(column[1].rect.height, -50);
    EXPECT_EQ(column[1].color, GetMixedDisplayColor(2, 3));

    EXPECT_EQ(GetMixedDisplayColor(15, 4), (ColorRGBA{183, 46, 94, 255}));
    // A set of five channels has no mixed colours: the result is opaque black, with one assertion.
    EXPECT_EQ(GetMixedDisplayColor(1, 5), (ColorRGBA{0, 0, 0, 255}));
    EXPECT_EQ(standin::testing::TakeAssertions().size(), 1u);
}

TEST_F(Histogram, PreviewShowsTheSnapshotOnTheLiveChannelsScale) {
    set({{"blue", {1, 1, 1, 1}}});
    // The snapshot is of the channels held at this moment, so this call has to stand between the
    // two sets.
    histogram_->SetPreviewActive(true);
    set({{"blue", {2, 2, 2, 1}}});  // live 100, 100, 100, 50; the snapshot at 4/7 of the scale fills
    // Grouping by column keeps the drawing order: snapshot first, live line over it, then the tick
    // if the snapshot is higher.
    std::vector<std::vector<DrawOp>> columns(256);
    for (const auto& op : draw()) columns[static_cast<std::size_t>(op.rect.left)].push_back(op);
    ASSERT_EQ(columns[0].size(), 2u);  // snapshot and live, equal: no tick
    EXPECT_NE(columns[0][0].color, columns[0][1].color);
    EXPECT_EQ(columns[0][1].color, (ColorRGBA{33, 38, 246, 255}));
    // Column 192 is the first of bin 3, the one bin whose live count stayed at 1 while the live
    // cap rose to 2.
    ASSERT_EQ(columns[192].size(), 3u);  // snapshot 100 over live 50: a tick at the snapshot's top
    EXPECT_EQ(columns[192][2].rect.top, -1);
    EXPECT_EQ(columns[192][2].rect.height, 1);

    histogram_->SetPreviewActive(false);
    EXPECT_EQ(draw().size(), 256u);
}

}  // namespace
