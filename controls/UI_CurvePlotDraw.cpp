// How the curve plot core draws itself: a white square, the embedded histogram, the grid,
// then the display curves or the editable curve with its points and the input marker.
#include <qelmorrinvesp/controls/UI_CurvePlot.h>

#include <algorithm>
#include <cmath>

#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/controls/UI_Histogram.h>

namespace qelui::controls {
namespace {
const glyphon::ColorRGBA kBackground{255, 255, 255, 255};
const glyphon::ColorRGBA kGrid{204, 204, 204, 255};    // 0.8 grey
const glyphon::ColorRGBA kInputMarker{0, 0, 0, 128};   // half-transparent black

// A display curve as levels; a value that is not an array of numbers gives none.
std::vector<int> levelsOf(const brantel::any_regular_t& value) {
    std::vector<int> levels;
    if (!value.is<brantel::array_t>()) return levels;
    for (const auto& entry : value.cast<brantel::array_t>()) {
        if (!entry.is<double>()) return {};
        levels.push_back(qelmorrinvesp::TruncateToInt(entry.cast<double>()));
    }
    return levels;
}
}  // namespace

void UI_CurvePlotCore::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    const auto bounds = Bounds();
    if (bounds.width <= 0) return;  // no mapping, nothing to draw
    mPlotToViewScale = bounds.width / 255;
    mViewToPlotScale = 255 / bounds.width;
    surface->FillRect(bounds, kBackground);
    if (mHistogram) {
        mHistogram->UI_SetLocalRectF(bounds);
        mHistogram->UI_Draw(surface);
    }
    DrawGrid(surface);
    if (!mDisplayCurves.empty()) {
        DrawDisplayCurves(surface);
        return;
    }
    const glyphon::Pen pen{GetHistogramColor(), 1};
    DrawCurve(surface, pen);
    if (mPlotMode == kCurveMode) // the plot's own points: fewer than kMaxCurvePoints
        for (int i = 0; i < static_cast<int>(mPoints.size()); ++i)
            DrawPoint(surface, pen, i, std::find(mSelectedPoints.begin(), mSelectedPoints.end(), i) != mSelectedPoints.end());
    DrawInputTracker(surface);
}

void UI_CurvePlotCore::DrawGrid(glyphon::Glyphon* surface) const {
    if (mGridSpacing <= 0) return;
    const auto b = Bounds();
    const float step = b.width / static_cast<float>(mGridSpacing);
    glyphon::Path path;
    for (int k = 1; static_cast<float>(k) * step < b.width; ++k) {
        const float t = static_cast<float>(k) * step;
        path.AddLine({t, b.top}, {t, b.top + b.height});
        path.AddLine({b.left, t}, {b.left + b.width, t});
    }
    surface->StrokePath(path, glyphon::Pen{kGrid, 1});
}

void UI_CurvePlotCore::DrawDisplayCurves(glyphon::Glyphon* surface) const {
    for (const auto& entry : mDisplayCurves)
        DrawCurveTable(surface, glyphon::Pen{UI_Histogram::NameToColor(entry.first), 1}, levelsOf(entry.second));
}

// One tick per level up to 254 (a shorter table draws the levels it has).
void UI_CurvePlotCore::DrawCurveTable(glyphon::Glyphon* surface, const glyphon::Pen& pen,
                                      const std::vector<int>& table) const {
    const int levels = static_cast<int>(std::min<std::size_t>(table.size(), 255)); // at most 255
    for (int i = 0; i < levels; ++i) {
        glyphon::Path tick;
        tick.MoveTo(PlotToView(static_cast<float>(i), static_cast<float>(table[i])));
        tick.LineTo(PlotToView(static_cast<float>(i), static_cast<float>(table[i]) + 1)); // a level may be INT_MAX
        surface->StrokePath(tick, pen);
    }
}

void UI_CurvePlotCore::DrawCurve(glyphon::Glyphon* surface, const glyphon::Pen& pen) const {
    if (mPlotMode == kDiscreteMode) {
        DrawCurveTable(surface, pen, mCurve);
        return;
    }
    glyphon::Path path;
    path.MoveTo(PlotToView(0, static_cast<float>(mCurve[0])));
    for (int i = 1; i < 255; ++i) path.LineTo(PlotToView(static_cast<float>(i), static_cast<float>(mCurve[i])));
    surface->StrokePath(path, pen);
}

void UI_CurvePlotCore::DrawPoint(glyphon::Glyphon* surface, const glyphon::Pen& pen, int index, bool selected) const {
    // The plot's own points: fewer than kMaxCurvePoints.
    if (index < 0 || index >= static_cast<int>(mPoints.size())) return;
    const CurvePoint& point = mPoints[index];
    if (HasCurveConstraints() && point.y < 0) return;
    const auto c = PlotToView(point);
    glyphon::Path square;
    square.MoveTo({c.x - 2, c.y - 2});
    square.LineTo({c.x + 2, c.y - 2});
    square.LineTo({c.x + 2, c.y + 2});
    square.LineTo({c.x - 2, c.y + 2});
    square.LineTo({c.x - 2, c.y - 2});
    surface->StrokePath(square, pen);
    if (selected) surface->FillPath(square, glyphon::Brush{GetHistogramColor()});
}

void UI_CurvePlotCore::DrawInputTracker(glyphon::Glyphon* surface) const {
    if (mInputTracker < 0 || mInputTracker > 255) return;
    glyphon::Path circle;
    circle.AddArc(PlotToView(static_cast<float>(mInputTracker), static_cast<float>(mCurve[mInputTracker])), 4, 0, 360);
    surface->StrokePath(circle, glyphon::Pen{kInputMarker, 1});
}

}  // namespace qelui::controls
