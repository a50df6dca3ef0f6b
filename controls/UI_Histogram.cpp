// The histogram control: channels, scaling to column heights, drawing, range selection.
#include <qelmorrinvesp/controls/UI_Histogram.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <boost/numeric/conversion/cast.hpp>

#include <brantel/array.hpp>
#include <qelcore/config/Error.h>
#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

namespace qelui::controls {
namespace {
struct Rgb {
    float r, g, b;
};

// Mixed colours, indexed by the mask of the channels that reach a band.
constexpr std::array<Rgb, 8> kThreeChannelColors{{
    {0, 0, 0},              // none
    {0.886f, 0.18f, 0.067f},  // red
    {0.098f, 1, 0.078f},      // green
    {0.492f, 0.59f, 0.073f},  // red, green
    {0.129f, 0.149f, 0.965f}, // blue
    {0.508f, 0.165f, 0.516f}, // red, blue
    {0.114f, 0.575f, 0.522f}, // green, blue
    {0.371f, 0.443f, 0.37f},  // red, green, blue
}};
// Index bits follow the channel order that SetHistogram sets up: bit 0 cyan, bit 1 magenta, bit 2
// yellow, bit 3 black. Mask 5 is thus cyan with yellow. A change of the order there needs the same
// change in this table.
constexpr std::array<Rgb, 16> kFourChannelColors{{
    {0, 0, 0},                // none
    {0, 0.682f, 0.937f},      // cyan
    {0.925f, 0, 0.549f},      // magenta
    {0.316f, 0, 0.931f},      // cyan, magenta
    {1, 0.949f, 0},           // yellow
    {0, 0.969f, 0.107f},      // cyan, yellow
    {0.963f, 0.171f, 0},      // magenta, yellow
    {0.954f, 0, 0.34f},       // cyan, magenta, yellow
    {0, 0, 0},                // black
    {0.234f, 0.405f, 0.469f}, // cyan, black
    {0.463f, 0.231f, 0.369f}, // magenta, black
    {0.347f, 0.207f, 0.621f}, // cyan, magenta, black
    {0.5f, 0.487f, 0.25f},    // yellow, black
    {0.215f, 0.646f, 0.263f}, // cyan, yellow, black
    {0.642f, 0.29f, 0.214f},  // magenta, yellow, black
    {0.716f, 0.179f, 0.37f},  // all four
}};

const brantel::static_name_t kBlack("black"), kBlue("blue"), kCyan("cyan"), kGreen("green"), kMagenta("magenta"),
    kRed("red"), kYellow("yellow");

// The channel names with their colours.
const struct {
    // A reference to the static names declared above, which are initialised before this table
    // because both stand in one source file in that order.
    const brantel::static_name_t& name;
    Rgb color;
} kChannelColors[] = {
    {kRed, kThreeChannelColors[1]},    {kGreen, kThreeChannelColors[2]},   {kBlue, kThreeChannelColors[4]},
    {kCyan, kFourChannelColors[1]},    {kMagenta, kFourChannelColors[2]},  {kYellow, kFourChannelColors[4]},
    {kBlack, kFourChannelColors[0]},
};

// Clamped to 0..1 first: 0..255.
std::uint8_t toByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }
// Alpha goes through the same rounding as the colours, so the default 1 gives 255 and 0.5 gives
// 127.5, rounded to 128.
glyphon::ColorRGBA toColor(const Rgb& c, float alpha = 1) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(alpha)}; }

// A linear search over seven entries. An unknown name trips the assertion, and the black below is
// the answer if execution goes on.
Rgb channelRgb(brantel::name_t name) {
    for (const auto& entry : kChannelColors)
        if (entry.name == name) return entry.color;
    QMV_ASSERT("qelui::controls::UI_Histogram::NameToColor", false);
    return {0, 0, 0};
}

Rgb toward(const Rgb& c, float target, float share) {
    return {c.r + (target - c.r) * share, c.g + (target - c.g) * share, c.b + (target - c.b) * share};
}

// Half away from zero, kept within the integers: the bins of a cell may be as large as
// an int holds, and a scale made of them larger.
int roundHalfAway(double v) { return qelmorrinvesp::TruncateToInt(v >= 0 ? v + 0.5 : v - 0.5); }

std::vector<int> toBins(const brantel::any_regular_t& value) {
    const auto& array = value.cast<brantel::array_t>();
    std::vector<int> bins;
    // numeric_cast throws when the size does not fit an int, and heightAt relies on that when it
    // compares a bin with the size as an int.
    bins.reserve(boost::numeric_cast<int>(array.size()));
    for (const auto& entry : array) bins.push_back(qelmorrinvesp::TruncateToInt(entry.cast<double>()));
    return bins;
}

// A height the channel has for the bin, 0 for a bin it lacks.
int heightAt(const std::vector<int>& heights, int bin) {
    // A channel holds one height a bin of 0..255.
    return bin >= 0 && bin < static_cast<int>(heights.size()) ? heights[bin] : 0;
}

float brightness() { return ui::Theme::Get().GetBrightness(); }

UI_Histogram* asHistogram(ui::UI_Node* node) {
    // dynamic_cast gives null both for a null node and for a node of another class, so the two
    // cases end in the same error.
    auto* histogram = dynamic_cast<UI_Histogram*>(node);
    if (!histogram)
        qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 0, 0);
    return histogram;
}
}  // namespace

glyphon::ColorRGBA GetMixedDisplayColor(unsigned mask, int numChannels) {
    // Masking with 7 or 15 keeps the index inside the table whatever higher bits the caller
    // passes.
    if (numChannels == 3) return toColor(kThreeChannelColors[mask & 7u]);
    if (numChannels == 4) return toColor(kFourChannelColors[mask & 15u]);
    QMV_ASSERT("qelui::controls::GetMixedDisplayColor", 0);
    return {0, 0, 0, 255};
}

// The name needs an entry in kChannelColors from the start, since channelRgb asserts on a name it
// does not know.
UI_Histogram::UI_Histogram() : mChannelName(kBlack) {}

glyphon::ColorRGBA UI_Histogram::NameToColor(brantel::name_t name) { return toColor(channelRgb(name)); }

// Turns the dictionary into mChannels in a fixed order, independent of how the dictionary
// iterates. The position in mChannels becomes the bit number in the colour masks of
// DrawMultipleChannels. The preview snapshot is left as it is, so new live data can be compared
// with it.
void UI_Histogram::SetHistogram(const brantel::dictionary_t& histogramSet) {
    const auto has = [&](const brantel::name_t& key) { return histogramSet.find(key) != histogramSet.end(); };
    mChannels.clear();
    std::vector<brantel::name_t> order;
    // The size is tested along with the names, so a set with these three and one more entry does
    // not count as red, green and blue.
    if (histogramSet.size() == 3 && has(kRed) && has(kGreen) && has(kBlue)) {
        order = {kRed, kGreen, kBlue};
    } else if (histogramSet.size() == 4 && has(kCyan) && has(kMagenta) && has(kYellow) && has(kBlack)) {
        order = {kCyan, kMagenta, kYellow, kBlack};
    } else {
        QMV_ASSERT("qelui::controls::UI_Histogram::SetHistogram", histogramSet.size() == 1);
        if (!histogramSet.empty()) {  // an empty set shows nothing
            // mChannelName changes on this path only, and DrawSingleChannel takes its base colour
            // from it. The three and four channel displays use the mix tables instead.
            mChannelName = histogramSet.begin()->first;
            order = {mChannelName};
        }
    }
    // Each key was either tested by has or taken from the set itself, so find cannot return end
    // here.
    for (const auto& key : order) mChannels.push_back(toBins(histogramSet.find(key)->second));
    Redraw();
}

void UI_Histogram::SetPreviewActive(bool active) {
    // A repeated activation must stop here, otherwise it would replace the snapshot with the
    // current data and the comparison would be lost.
    if (active == mPreviewActive) return;
    mPreviewActive = active;
    // Only the first channel is copied, as the snapshot is drawn by DrawSingleChannel alone.
    // Switching off keeps the copy, but drawing also asks for mPreviewActive.
    if (active && !mChannels.empty()) mPreviewSnapshot = mChannels.front();
    Redraw();
}

void UI_Histogram::SetReverseDisplay(bool reverse) {
    if (reverse == mReverseDisplay) return;
    mReverseDisplay = reverse;
    Redraw();
}

void UI_Histogram::SetRange(int a, int b) {
    // The ends may come in either order: SetRange(300, -5) gives 0..255. DrawRangeOverlay leaves
    // out the end bin, so equal ends shade no column.
    mRangeStart = std::max(std::min(a, b), 0);
    mRangeEnd = std::min(std::max(a, b), 255);
    Redraw();
}

// Four times the mean of the non-zero bins fills the height (or the scale of the reference).
UI_Histogram::Heights UI_Histogram::ScaleChannel(const std::vector<int>& bins, int height, long long* referenceSum,
                                                 int* referenceCap) const {
    // Summed in 64 bits, because 256 bins near the limit of an int would overflow an int total.
    long long sum = 0;
    int nonzero = 0, max = 0;
    for (int b : bins) {
        sum += b;
        if (b != 0) ++nonzero;
        max = std::max(max, b);
    }
    Heights heights(bins.size(), 0);
    int cap = max;
    // With every bin zero the heights stay 0 and the reference is not touched, which also avoids a
    // division by a zero count.
    if (nonzero != 0) {
        // Callers start the reference at zero. The first channel scaled finds it unusable and
        // fills it in, and a later one given the same pair is scaled against it.
        const bool usable = referenceSum && referenceCap && *referenceSum != 0 && *referenceCap != 0;
        if (usable) {
            // The cap grows with the total, so a bin with the same share of its total gets about
            // the same height in both channels. With a reference sum of 1000 and cap of 40, a sum
            // of 2000 gives 2000 / 1000 * 40 = 80.
            cap = qelmorrinvesp::TruncateToInt(static_cast<double>(sum) / static_cast<double>(*referenceSum) * *referenceCap);
        } else {
            // With 100 non-zero bins summing to 1000 the mean is 10 and the cap 40, if some bin
            // reaches 40. At height 100 a bin of 10 is then drawn 25 high and one of 60 fills the
            // height. Limiting the cap to the maximum lets an even histogram fill the height too.
            cap = std::min(roundHalfAway(4.0 * static_cast<double>(sum) / nonzero), max);
            if (referenceSum && referenceCap) {
                *referenceSum = sum;
                *referenceCap = cap;
            }
        }
        for (std::size_t i = 0; i < bins.size(); ++i) {
            const int b = bins[i];
            if (b == 0) continue;
            // A cap scaled by the reference can come out as 0, and this test catches it before the
            // division. Below the cap, the lower limit of 1 keeps a small non-zero bin visible: 1
            // / 1000 * 100 rounds to 0 but is drawn 1 high.
            if (b > cap || cap <= 0)
                heights[i] = height;
            else
                heights[i] = std::clamp(roundHalfAway(static_cast<double>(b) / cap * height), 1, 32767);
        }
    }
    // Four values stand for quarters of the range, each widened to 64 bins: bin 130 takes
    // heights[130 / 64], which is heights[2].
    if (heights.size() == 4) {
        Heights wide(256);
        for (int i = 0; i < 256; ++i) wide[i] = heights[i / 64];
        heights = std::move(wide);
    }
    // A side effect of a const method. It holds the cap of the channel scaled last, which is that
    // of the snapshot while a preview is drawn.
    mLastScaleCap = cap;
    return heights;
}

// Bins step across the columns in single precision; the last column shows the last bin.
std::vector<int> UI_Histogram::ColumnBins(int width) const {
    // A negative width gives an empty result, and the loop below does not run for it.
    std::vector<int> bins(static_cast<std::size_t>(std::max(width, 0)));
    // At width 512 the step is 0.5, so columns 0 to 3 show bins 0, 1, 1 and 2. At width 128 the
    // step is 2 and every second bin is passed over.
    const float step = width == 256 ? 1.0f : 256.0f / static_cast<float>(width);
    float p = mReverseDisplay ? 255.0f : 0.0f;
    // The last column is pinned because the steps may stop short of the end: at width 128 they
    // reach 254, and bin 255 would not be shown. In reverse the walk goes down from 255 and ends
    // on 0.
    for (int i = 0; i < width; ++i, p += mReverseDisplay ? -step : step)
        bins[i] = i == width - 1 ? (mReverseDisplay ? 0 : 255) : std::clamp(roundHalfAway(p), 0, 255);
    return bins;
}

int UI_Histogram::PointerToBin(float x) const {
    const float width = UI_GetLocalRectF().width;
    // Returns bin 0 before the division below when the control has no width.
    if (!(width > 0)) return 0;
    // Truncated, not rounded: at width 512 an x of 101 gives 50.5 and so bin 50. During a capture
    // the pointer can leave the control, so the limits are applied while the value is still a
    // float, before the conversion to int.
    const float bin = std::trunc((256.0f / width) * x);
    return static_cast<int>(std::clamp(bin, 0.0f, 255.0f)); // clamped to 0..255; NaN fails the width test
}

void UI_Histogram::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    if (mChannels.size() > 1)
        DrawMultipleChannels(surface);
    else if (mChannels.size() == 1)
        DrawSingleChannel(surface);
}

void UI_Histogram::DrawRangeOverlay(glyphon::Glyphon* surface, int column, int bin, int top, int bottom) const {
    // A range of 0 to 0 stands for no selection. Otherwise the range is half open: 40 to 100
    // shades bins 40 to 99.
    if ((mRangeStart == 0 && mRangeEnd == 0) || bin < mRangeStart || bin >= mRangeEnd) return;
    const float g = brightness();
    // Half the scale away from the theme brightness, so the shade contrasts with it: 0.3 gives 0.8
    // and 0.75 gives 0.25.
    const float shade = g < 0.5f ? g + 0.5f : g - 0.5f;
    const float x = static_cast<float>(column);
    // The part over the drawn column is translucent and lets its colours show through, the part
    // above it is opaque. With bottom 100 and top 40 the lines run from 99 to 60 and from 61 to 1.
    surface->DrawLine({x, static_cast<float>(bottom - 1)}, {x, static_cast<float>(bottom - top)},
                      toColor({0.5f, 0.5f, 0.5f}, 0.7f));
    surface->DrawLine({x, static_cast<float>(bottom - top + 1)}, {x, 1}, toColor({shade, shade, shade}));
}

void UI_Histogram::DrawSingleChannel(glyphon::Glyphon* surface) const {
    const auto r = UI_GetLocalRectF();
    const int width = qelmorrinvesp::TruncateToInt(r.width), height = qelmorrinvesp::TruncateToInt(r.height), bottom = height;
    Rgb base = channelRgb(mChannelName);
    if (mEmbedded) base = toward(base, 1, 0.8f);
    // Both snapshot colours are mixed toward the grey of the theme brightness. The tick moves only
    // half way, so it stands out from the snapshot fill, which moves 70 percent.
    const float g = brightness();
    const auto colorLive = toColor(base), colorSnapshot = toColor(toward(base, g, 0.7f)),
               colorTick = toColor(toward(base, g, 0.5f));
    long long referenceSum = 0;
    int referenceCap = 0;
    // The live channel must be scaled before the snapshot, as this call fills the reference that
    // the next one reads. In the other order the live columns would change their scale whenever a
    // preview is switched on.
    const Heights live = ScaleChannel(mChannels.front(), height, &referenceSum, &referenceCap);
    const bool showSnapshot = mPreviewActive && !mPreviewSnapshot.empty();
    const Heights snapshot = showSnapshot ? ScaleChannel(mPreviewSnapshot, height, &referenceSum, &referenceCap) : Heights();
    const auto bins = ColumnBins(width);
    for (int i = 0; i < width; ++i) {
        const int k = bins[i];
        const float x = static_cast<float>(i);
        const int h = heightAt(live, k), s = heightAt(snapshot, k);
        const auto column = [&](int columnHeight, const glyphon::ColorRGBA& color) {
            surface->DrawLine({x, static_cast<float>(bottom - 1)}, {x, static_cast<float>(bottom - columnHeight)}, color);
        };
        // The snapshot is drawn first, so the live column covers it where the two overlap.
        if (showSnapshot && s != 0) column(s, colorSnapshot);
        if (h != 0) column(h, colorLive);
        // Drawn after the live column, so the former height stays marked even where live data has
        // grown past it. Equal heights need no tick.
        if (showSnapshot && s != 0 && s != h)
            surface->DrawLine({x, static_cast<float>(bottom - s - 1)}, {x, static_cast<float>(bottom - s)}, colorTick);
        // The extra 1 takes in the tick. With h 20, s 30 and bottom 100, the tick spans 69 to 70
        // and the overlay has to start its upper part from 69.
        DrawRangeOverlay(surface, i, k, showSnapshot && s > h ? s + 1 : h, bottom);
    }
}

// Stacked bands: each carries the mix of the channels that reach its top.
void UI_Histogram::DrawMultipleChannels(glyphon::Glyphon* surface) const {
    const int numChannels = static_cast<int>(mChannels.size()); // three or four channels, and a few values each
    QMV_ASSERT("qelui::controls::UI_Histogram::DrawMultipleChannels", (numChannels == 3) || (numChannels == 4));
    const auto r = UI_GetLocalRectF();
    const int width = qelmorrinvesp::TruncateToInt(r.width), height = qelmorrinvesp::TruncateToInt(r.height), bottom = height;
    std::vector<Heights> heights;
    // Null references scale each channel by its own mean, so the heights of different channels are
    // not comparable as counts.
    for (const auto& channel : mChannels) heights.push_back(ScaleChannel(channel, height, nullptr, nullptr));
    const auto bins = ColumnBins(width);
    for (int i = 0; i < width; ++i) {
        const int k = bins[i];
        const float x = static_cast<float>(i);
        std::vector<int> values;
        for (const auto& channel : heights) values.push_back(heightAt(channel, k));
        while (values.size() < 5) values.push_back(30000);
        // Ascending order lets the bands be built from the bottom up. For heights red 10, green
        // 30, blue 30 and bottom 100, all three mix from 99 to 89, then green and blue from 89 to
        // 69.
        std::sort(values.begin(), values.end());
        float y = static_cast<float>(bottom - 1);
        int previous = 0, largest = 0;
        // Taken from the heights and not from values, which may contain the padding of 30000.
        for (const auto& channel : heights) largest = std::max(largest, heightAt(channel, k));
        for (int v = 0; v < numChannels && v < static_cast<int>(values.size()); ++v) {
            const int value = values[v];
            // A zero height has no band, and an equal height was already covered by the band
            // before it, whose mask holds both channels.
            if (value == 0 || (v > 0 && value == values[v - 1])) continue;
            unsigned mask = 0;
            for (int c = 0; c < numChannels; ++c)
                if (heightAt(heights[c], k) >= value) mask |= 1u << c;
            // Only the difference to the band below is drawn, since y already stands at the top of
            // that band.
            const float top = y - static_cast<float>(value - previous);
            surface->DrawLine({x, y}, {x, top}, GetMixedDisplayColor(mask, numChannels));
            y = top;
            previous = value;
        }
        DrawRangeOverlay(surface, i, k, largest, bottom);
    }
}

bool UI_Histogram::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!UI_IsEnabled()) return false;
    SendHover(event.GetAction());
    const int bin = PointerToBin(event.GetPosition().x);
    if (event.IsAction(ui::MouseEvent::kPress) && event.IsButton(ui::MouseEvent::kPrimary)) {
        // Set before the capture begins, because the moves handled by HistogramCapture stretch the
        // range from this bin.
        mAnchor = bin;
        if (auto* manager = ui::UI_NodeManager::Get())
            manager->BeginInputCapture(std::make_shared<HistogramCapture>(this, event));
        return true;
    }
    // Hovering selects the empty range at the pointer and sends the finishing calls at once, with
    // no capture involved. The method then returns false, unlike the press above.
    if (event.IsAction(ui::MouseEvent::kMove)) {  // a hover: the bin under the pointer
        mAnchor = bin;
        SetRange(bin, bin);
        FinishInteractiveChange();
        FinishedUserChange();
    }
    return false;
}

// The node is checked before the base class is constructed, so a capture for another kind of node
// does not come into being.
HistogramCapture::HistogramCapture(ui::UI_Node* node, const ui::MouseEvent& event)
    : ui::InputCapture(asHistogram(node), event) {}

UI_Histogram* HistogramCapture::GetHistogram() const { return asHistogram(GetNode()); }

// Opens the interactive change that CaptureEnded closes, by finishing or by cancelling it.
void HistogramCapture::CaptureStarted() { GetHistogram()->BeginInteractiveChange(); }

// One drag ends once: with the finish messages, or with a cancel when it was cancelled.
void HistogramCapture::CaptureEnded() {
    UI_Histogram* histogram = GetHistogram();
    if (HasBeenCancelled()) {
        histogram->CancelInteractiveChange();
        return;
    }
    histogram->FinishInteractiveChange();
    histogram->FinishedUserChange();
}

bool HistogramCapture::DoMouseEvent(const ui::MouseEvent& event) {
    UI_Histogram* histogram = GetHistogram();
    const int bin = histogram->PointerToBin(event.GetPosition().x);
    if (event.IsAction(ui::MouseEvent::kRelease)) {
        // The release drops the dragged range for the single bin under the pointer. The finish
        // messages are left to CaptureEnded, so sending them here as well would report the drag
        // twice.
        histogram->SetRange(bin, bin);
        if (auto* manager = ui::UI_NodeManager::Get()) manager->EndInputCapture(false);
        return true;
    }
    // A further press during the capture starts a new selection from its own bin.
    if (event.IsAction(ui::MouseEvent::kPress)) {
        histogram->SetRange(bin, bin);
        histogram->mAnchor = bin;
    } else if (event.IsAction(ui::MouseEvent::kMove)) {
        // The anchor stays put while the other end follows the pointer, so a drag may cross it:
        // anchor 100 and bin 40 give 40 to 100.
        histogram->SetRange(std::min(histogram->mAnchor, bin), std::max(histogram->mAnchor, bin));
    } else {
        // Other actions leave before the call below, so a change is reported only after SetRange
        // has run.
        return false;
    }
    histogram->ContinueInteractiveChange(event.GetModKey());
    return true;
}

}  // namespace qelui::controls
