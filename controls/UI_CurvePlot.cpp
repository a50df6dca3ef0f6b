// The tone-curve editor control: the public operations over its plot surface.
#include <qelmorrinvesp/controls/UI_CurvePlot.h>

#include <algorithm>
#include <cmath>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/controls/UI_Histogram.h>

#include <brantel/array.hpp>
#include <qelui/controls/UI_ColorRamp.h>

namespace qelui::controls {

UI_CurvePlot::UI_CurvePlot() : mCurvePlot(new UI_CurvePlotCore) {
    QMV_ASSERT("qelui::controls::UI_CurvePlot::UI_CurvePlot", mCurvePlot);
    if (!mCurvePlot) return;
    mCurvePlot->UI_Show(true);
    // As a child, the core is painted by the UI_Node::UI_Draw call in this class's own UI_Draw.
    ChildPushBack(mCurvePlot);
}

UI_CurvePlot::~UI_CurvePlot() = default;

// The core is a square that leaves a 5-unit strip for the ramps at the left and below.
void UI_CurvePlot::ApplyMetrics(const brantel::place_data_t& place) {
    const auto& h = place.horizontal();
    const auto& v = place.vertical();
    // Negative positions are raised to 0, while the lengths are taken as they come.
    UI_SetLocalRectF({static_cast<float>(std::max(h.position_m, 0)), static_cast<float>(std::max(v.position_m, 0)),
                      static_cast<float>(h.length_m), static_cast<float>(v.length_m)});
    // A place of 200 by 150 gives a side of 144. Below 6 units the side stays at 0 instead of
    // turning negative.
    const float side = static_cast<float>(std::max(std::min(h.length_m, v.length_m) - 6, 0));
    mCurvePlot->UI_SetLocalRectF({5, 0, side, side});
}

// The selection holds indices into the points. With an unchanged count it is kept, so that points
// set back during an edit do not drop it; with another count the indices could name different
// points, so it is cleared.
void UI_CurvePlot::SetPoints(const std::vector<CurvePoint>& points) {
    UI_CurvePlotCore& core = *mCurvePlot;
    if (points.size() != core.mPoints.size()) core.mSelectedPoints.clear();
    core.mPoints = points;
    core.mPlotMode = kCurveMode;
    core.RebuildCurve();
}

// The table keeps its 256 levels: a shorter one is padded with 0, a longer one cut.
void UI_CurvePlot::SetCurve(const std::vector<int>& curve) {
    UI_CurvePlotCore& core = *mCurvePlot;
    core.mCurve = curve;
    core.mCurve.resize(256, 0);
    // The points are left as they were and no longer match the table. GetPoints and SetPlotMode
    // derive new ones through PointsFromCurve when they are needed.
    core.mPlotMode = kDiscreteMode;
    core.mSelectedPoints.clear();
    core.Redraw();
}

// On leaving the discrete mode the points are derived from the table first, since RebuildCurve
// would otherwise start from stale ones. Setting the current mode again returns early and keeps
// the selection.
void UI_CurvePlot::SetPlotMode(int mode) {
    UI_CurvePlotCore& core = *mCurvePlot;
    if (mode == core.mPlotMode) return;
    if (core.mPlotMode == kDiscreteMode) core.PointsFromCurve();
    core.mPlotMode = mode;
    core.mSelectedPoints.clear();
    core.RebuildCurve();
    core.Redraw();
}

void UI_CurvePlot::SetCurveConstraints(const std::vector<int>& positions) {
    UI_CurvePlotCore& core = *mCurvePlot;
    core.mCurveConstraints = positions;
    if (!positions.empty()) {
        core.mPlotMode = kCurveMode;
        if (positions.size() != core.mPoints.size()) core.mSelectedPoints.clear();
        core.mPoints.clear();
        // A y of -1 marks a point whose height is not set yet; just the ends get fixed heights.
        // Positions 0, 64 and 255 give (0, 0), (64, -1) and (255, 255).
        for (int position : positions) core.mPoints.push_back({static_cast<float>(position), -1, false});
        core.mPoints.front().y = 0;
        core.mPoints.back().y = 255;
    } else {
        // Lifting the constraints gives each unset point the level the curve has there: with level
        // 70 in the table at 64, (64, -1) becomes (64, 70). The table has to be read before the
        // rebuild below.
        for (auto& point : core.mPoints)
            if (point.y < 0)
                point.y = static_cast<float>(core.mCurve[UI_CurvePlotCore::LevelAt(point.x)]);
    }
    core.RebuildCurve();
}

// While there are display curves the core swallows pointer events without editing, so a selection
// would have no use and is dropped.
void UI_CurvePlot::SetDisplayCurves(const brantel::dictionary_t& curves) {
    UI_CurvePlotCore& core = *mCurvePlot;
    core.mDisplayCurves = curves;
    if (!curves.empty()) core.mSelectedPoints.clear();
    core.Redraw();
}

void UI_CurvePlot::SetHistogramValue(const brantel::dictionary_t& histogram) {
    UI_CurvePlotCore& core = *mCurvePlot;
    if (histogram.empty()) {
        core.mHistogram.reset();
        core.Redraw();
        return;
    }
    // The histogram is made on the first non-empty value and reused after that. An empty value
    // drops it, and the core's histogram colour then falls back to black.
    if (!core.mHistogram) core.mHistogram.reset(new UI_Histogram);
    core.mHistogram->SetHistogram(histogram);
    core.mHistogram->SetEmbedded(true);
    core.Redraw();
}

void UI_CurvePlot::SetInputTracker(float level) {
    // The negated test catches NaN together with levels above 256: 300 gives -1, 128.7 gives 128.
    mCurvePlot->mInputTracker = !(level <= 256) ? -1 : qelmorrinvesp::TruncateToInt(level); // NaN: no marker
    mCurvePlot->Redraw();
}

void UI_CurvePlot::SetGridSpacing(int spacing) {
    // The limit is the core's width at the time of the call, so a spacing set before the layout is
    // cut to the size the core had then.
    const int widest = qelmorrinvesp::TruncateToInt(mCurvePlot->UI_GetLocalRectF().width);
    mCurvePlot->mGridSpacing = std::min(std::max(spacing, 0), widest);
    mCurvePlot->Redraw();
}

// Disabling drops the selection and redraws; enabling changes just the flag. This flag is apart
// from the node's own enabled state, which the core's mouse handler checks first.
void UI_CurvePlot::SetEnabled(bool enabled) {
    mCurvePlot->mEnabled = enabled;
    if (enabled) return;
    mCurvePlot->mSelectedPoints.clear();
    mCurvePlot->Redraw();
}

// Applies to the whole selection and passes over indices that no longer name a point.
void UI_CurvePlot::SetSelectedPointsCorner(bool corner) {
    UI_CurvePlotCore& core = *mCurvePlot;
    // The plot's own points: fewer than kMaxCurvePoints.
    for (int index : core.mSelectedPoints)
        if (index >= 0 && index < static_cast<int>(core.mPoints.size())) core.mPoints[index].corner = corner;
    core.RebuildCurve();
}

// Not const, because in the discrete mode the points are first derived from the table.
std::vector<UI_CurvePlot::CurvePoint> UI_CurvePlot::GetPoints() {
    if (mCurvePlot->mPlotMode == kDiscreteMode) mCurvePlot->PointsFromCurve();
    return mCurvePlot->mPoints;
}

std::vector<int> UI_CurvePlot::GetCurve() const { return mCurvePlot->mCurve; }
int UI_CurvePlot::GetPlotMode() const { return mCurvePlot->mPlotMode; }
// The selection holds indices of the plot's own points: fewer than kMaxCurvePoints.
int UI_CurvePlot::GetSelectedCount() const { return static_cast<int>(mCurvePlot->mSelectedPoints.size()); }

// Returns -1 both for no selection and for several selected points.
int UI_CurvePlot::GetSingleSelection() const {
    return mCurvePlot->mSelectedPoints.size() == 1 ? mCurvePlot->mSelectedPoints.front() : -1;
}

// With several points selected, the one that was selected first answers for all.
bool UI_CurvePlot::IsSelectedPointCorner() const {
    const UI_CurvePlotCore& core = *mCurvePlot;
    if (core.mSelectedPoints.empty()) return false;
    const int index = core.mSelectedPoints.front(); // of the plot's own points: fewer than kMaxCurvePoints
    return index >= 0 && index < static_cast<int>(core.mPoints.size()) && core.mPoints[index].corner;
}

// The core, then the two grey ramps: white to black up the left strip, black to white
// along the bottom strip. The drawing layer makes their gradients from the descriptions.
void UI_CurvePlot::UI_Draw(glyphon::Glyphon* surface) const {
    UI_Node::UI_Draw(surface);
    if (!surface) return;
    const auto bounds = UI_GetLocalRectF(false);
    // One unit longer than the core's side: 200 by 150 gives 145. The left strip then covers y 0
    // to 145, and the bottom strip x 5 to 150 at y 145.
    const float side = std::min(bounds.width, bounds.height) - 5;
    const auto stop = [](double grey) {
        brantel::dictionary_t entry;
        entry.insert({brantel::static_name_t("w"), brantel::any_regular_t(grey)});
        return brantel::any_regular_t(entry);
    };
    brantel::array_t stops;
    stops.push_back(stop(1.0));
    stops.push_back(stop(0.0));
    brantel::dictionary_t description;
    description.insert({brantel::static_name_t("ramp"), brantel::any_regular_t(stops)});
    description.insert({brantel::static_name_t("__type"), brantel::any_regular_t(brantel::static_name_t("ramp"))});
    const boost::intrusive_ptr<qelmorrinvesp::RegularImage> upward(
        new qelmorrinvesp::RegularImage(brantel::any_regular_t(description)));
    // The same two stops in the other order serve the bottom strip; this must follow the making of
    // the upward image.
    std::reverse(stops.begin(), stops.end());
    description[brantel::static_name_t("ramp")] = brantel::any_regular_t(stops);
    const boost::intrusive_ptr<qelmorrinvesp::RegularImage> across(
        new qelmorrinvesp::RegularImage(brantel::any_regular_t(description)));

    DrawColorRampParameters parameters;
    // The parameters hold bare pointers, so both images must stay referenced until their
    // DrawSlider call is done. Border colour and offset carry over from the first strip to the
    // second.
    parameters.gradient = upward.get();
    parameters.slideableRect = {0, 0, 5, side};
    parameters.globalOffset = {0, 0};
    parameters.borderColor = {0.5f, 0.5f, 0.5f, 1};
    parameters.sliderDirection = 3;
    UI_ColorRamp::DrawSlider(*surface, parameters);
    parameters.gradient = across.get();
    parameters.slideableRect = {5, side, side, 5};
    parameters.sliderDirection = 1;
    UI_ColorRamp::DrawSlider(*surface, parameters);
}

}  // namespace qelui::controls
