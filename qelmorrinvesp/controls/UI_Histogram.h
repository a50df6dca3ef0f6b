#ifndef QELMORRINVESP_CONTROLS_UI_HISTOGRAM_H
#define QELMORRINVESP_CONTROLS_UI_HISTOGRAM_H

// The histogram: one channel, three (red, green, blue) or four (cyan, magenta, yellow,
// black) of bin counts, one vertical line per column. Hovering reports the bin under the
// pointer, dragging selects a range of bins.

#include <vector>

#include <brantel/dictionary.hpp>
#include <qelmorrinvesp/Export.h>
#include <brantel/name.hpp>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/InputCapture.h>

namespace qelui::controls {

// The colour of the bands reached by the channels of the mask (three channels: 1 red,
// 2 green, 4 blue; four: 1 cyan, 2 magenta, 4 yellow, 8 black).
QELMORRINVESP_API glyphon::ColorRGBA GetMixedDisplayColor(unsigned mask, int numChannels);

class QELMORRINVESP_API UI_Histogram : public UI_InteractiveControlView {
public:
    UI_Histogram();

    // The colour of a channel name; another name asserts and gives black.
    static glyphon::ColorRGBA NameToColor(brantel::name_t name);

    // Three entries red, green, blue or four cyan, magenta, yellow, black give that many
    // channels; anything else one channel, the first entry. Non-numbers throw bad_cast.
    void SetHistogram(const brantel::dictionary_t& histogramSet);
    void SetPreviewActive(bool active);
    void SetReverseDisplay(bool reverse);
    // Start inclusive, end exclusive, ordered and kept within 0..255.
    void SetRange(int a, int b);
    int GetRangeStart() const { return mRangeStart; }
    int GetRangeEnd() const { return mRangeEnd; }
    glyphon::ColorRGBA GetChannelColor() const { return NameToColor(mChannelName); }
    brantel::name_t GetChannelName() const { return mChannelName; }
    std::size_t GetChannelCount() const { return mChannels.size(); }
    // Lightens a single channel into a backdrop (the curve plot embeds one so).
    void SetEmbedded(bool embedded) { mEmbedded = embedded; }
    bool IsEmbedded() const { return mEmbedded; }

    void UI_Draw(glyphon::Glyphon* surface) const override;
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;

    // The bin under a pointer position of the control's own coordinates.
    int PointerToBin(float x) const;

private:
    friend class HistogramCapture;
    using Heights = std::vector<int>;

    // Column heights for a channel; a reference sum and cap scale a snapshot like its live channel.
    Heights ScaleChannel(const std::vector<int>& bins, int height, long long* referenceSum, int* referenceCap) const;
    std::vector<int> ColumnBins(int width) const;
    void DrawSingleChannel(glyphon::Glyphon* surface) const;
    void DrawMultipleChannels(glyphon::Glyphon* surface) const;
    void DrawRangeOverlay(glyphon::Glyphon* surface, int column, int bin, int top, int bottom) const;
    void Redraw() { UI_Invalidate(RectT<float>{}, 0); }

    int mAnchor = 0;
    std::vector<std::vector<int>> mChannels;
    std::vector<int> mPreviewSnapshot;
    bool mPreviewActive = false;
    bool mReverseDisplay = false;
    bool mEmbedded = false;
    mutable int mLastScaleCap = 0;
    int mRangeStart = 0, mRangeEnd = 0;
    brantel::name_t mChannelName;
};

// The capture of one range drag on a histogram.
class QELMORRINVESP_API HistogramCapture : public ui::InputCapture {
public:
    HistogramCapture(ui::UI_Node* node, const ui::MouseEvent& event);
    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoMouseEvent(const ui::MouseEvent& event) override;
    // The node must be a histogram, else the core library's invalid-type-conversion error.
    virtual UI_Histogram* GetHistogram() const;
};

} // namespace qelui::controls

#endif
