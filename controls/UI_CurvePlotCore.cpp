// The curve plot core: coordinate mapping, hit testing and editing with the pointer.
#include <qelmorrinvesp/controls/UI_CurvePlot.h>

#include <algorithm>
#include <cmath>

#include <qelcore/config/Error.h>
#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespWrappers.h>
#include <qelmorrinvesp/controls/UI_Histogram.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>

namespace qelui::controls {
namespace {
// Selecting an existing point compares the modifiers with this by ==, while adding a point tests
// the bit alone.
constexpr unsigned kShiftFlag = 2;
constexpr unsigned kOptionFlag = 4;
constexpr char kInvalidTypeConversion[] = "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.";

// A null node fails the cast as well and ends in ThrowError, so callers use the result without a
// check of their own.
UI_CurvePlotCore* asCore(ui::UI_Node* node) {
    auto* core = dynamic_cast<UI_CurvePlotCore*>(node);
    if (!core) qelcore::config::ThrowError(1, kInvalidTypeConversion, 0, 0);
    return core;
}
}  // namespace

// The start is the identity curve in both forms: points at the two corners, and a table where
// level i maps to i.
UI_CurvePlotCore::UI_CurvePlotCore() : mPoints{{0, 0, false}, {255, 255, false}}, mCurve(256) {
    for (int i = 0; i < 256; ++i) mCurve[i] = i;
    UI_SetLocalRectF({0, 0, 255, 255});
}

UI_CurvePlotCore::~UI_CurvePlotCore() = default;

// Truncates, then clamps: 12.9 gives 12, -3 gives 0 and 300 gives 255. It is used for table
// indices as well as levels, and so keeps every mCurve access through it within the 256 entries.
int UI_CurvePlotCore::LevelAt(double v) { return std::clamp(qelmorrinvesp::TruncateToInt(v), 0, 255); }

RectT<float> UI_CurvePlotCore::Bounds() const {
    const auto r = UI_GetLocalRectF();
    return {0, 0, r.width, r.height};
}

// The vertical offset is 256 both ways, so the two mappings are exact inverses.
UI_CurvePlotCore::PlotPoint UI_CurvePlotCore::ViewToPlot(const PointT<float>& view) const {
    // View y grows downward and plot y upward. With scales of 2 and 0.5, the view point (10, 20)
    // becomes (20, 216), and PlotToView brings it back to (10, 20).
    return {view.x * mViewToPlotScale, 256 - view.y * mViewToPlotScale};
}

PointT<float> UI_CurvePlotCore::PlotToView(float x, float y) const {
    return {x * mPlotToViewScale, (256 - y) * mPlotToViewScale};
}

// The position is clamped to the bounds first, so a drag that leaves the plot keeps following its
// edge.
UI_CurvePlotCore::PlotPoint UI_CurvePlotCore::PointerToPlot(const ui::PointerEvent& event) const {
    const auto b = Bounds();
    const auto p = event.GetPosition();
    return ViewToPlot({std::clamp(p.x, b.left, b.left + b.width), std::clamp(p.y, b.top, b.top + b.height)});
}

// A point counts when it lies strictly inside the tolerance box, and the closest such point by
// straight distance wins; on a tie the lower index stays. With tolerances of 4 and 10, an offset
// of (3, 9) is a hit and (4, 0) is not. Returns -1 when no point is in reach.
int UI_CurvePlotCore::NearestPoint(const PlotPoint& p) const {
    QMV_ASSERT("qelui::controls::UI_CurvePlotCore::NearestPoint", mPlotMode == UI_CurvePlot::kCurveMode);
    const float toleranceX = std::trunc(ScaleTolerance(4)), toleranceY = std::trunc(ScaleTolerance(10));
    int nearest = -1;
    float best = 0;
    // Indices and counts of the plot's own points: fewer than kMaxCurvePoints.
    for (int i = 0; i < static_cast<int>(mPoints.size()); ++i) {
        const float dx = p.x - mPoints[i].x, dy = p.y - mPoints[i].y;
        if (!(std::abs(dx) < toleranceX && std::abs(dy) < toleranceY)) continue;
        const float distance = std::hypot(dx, dy);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

// Measures the vertical distance to the table's level in this column, not the shortest distance to
// the curve.
bool UI_CurvePlotCore::IsNearCurve(const PlotPoint& p) const {
    return std::abs(static_cast<float>(mCurve[LevelAt(p.x)]) - p.y) < ScaleTolerance(8);
}

// The tests run in the same order as a press decides: a point takes precedence over the curve it
// lies on.
void UI_CurvePlotCore::UpdateCursor(const PlotPoint& p) {
    int code = 0;
    if (!mEnabled)
        code = 0;
    else if (mPlotMode == kDiscreteMode)
        code = 23;
    else if (NearestPoint(p) != -1)
        code = 22;
    else if (IsNearCurve(p))
        code = 3;
    if (auto* manager = ui::UI_NodeManager::Get())
        if (auto* resources = manager->GetResourceManager()) resources->SetCursor(code, 3);
}

glyphon::ColorRGBA UI_CurvePlotCore::GetHistogramColor() const {
    return mHistogram ? mHistogram->GetChannelColor() : glyphon::ColorRGBA{0, 0, 0, 255};
}

// Removes the point and keeps the selection in step: deleting 1 from a selection of 1 and 3 leaves
// 2, the former 3. It does not rebuild the curve; its callers do that afterwards.
void UI_CurvePlotCore::DeletePoint(int index) {
    if (index < 0 || index >= static_cast<int>(mPoints.size())) return; // fewer than kMaxCurvePoints
    mPoints.erase(mPoints.begin() + index);
    std::erase(mSelectedPoints, index);
    for (int& selected : mSelectedPoints)
        if (selected > index) --selected;
    // A curve needs two points, so a lone one gets a partner at the far corner: (255, 255) after
    // it when its x is at most 128, else (0, 0) before it. Either way the points stay in order of
    // x. A point put in front shifts the indices, so the selection is cleared.
    if (mPoints.size() == 1) {
        mSelectedPoints.clear();
        if (mPoints.front().x <= 128)
            mPoints.push_back({255, 255, false});
        else
            mPoints.insert(mPoints.begin(), {0, 0, false});
    }
}

// Moves the selected points one at a time, each checked against its neighbours as they stand at
// that moment. Under curve constraints just the height changes.
void UI_CurvePlotCore::MoveSelectedPoint(const PlotPoint& delta) {
    QMV_ASSERT("qelui::controls::UI_CurvePlotCore::MoveSelectedPoint", mSelectedPoints.size() > 0);
    const float gap = ScaleTolerance(3);
    const float dx = HasCurveConstraints() ? 0.0f : delta.x, dy = delta.y;
    std::size_t s = 0;
    // Indices and counts of the plot's own points: fewer than kMaxCurvePoints.
    while (s < mSelectedPoints.size()) {
        const int i = mSelectedPoints[s];
        if (i < 0 || i >= static_cast<int>(mPoints.size())) {
            ++s;
            continue;
        }
        const int last = static_cast<int>(mPoints.size()) - 1;
        const float x = std::clamp(mPoints[i].x + dx, 0.0f, 255.0f);
        const float y = std::clamp(mPoints[i].y + dy, 0.0f, 255.0f);
        // Keeps the points sorted by x and at least a gap apart. With a gap of 3 and neighbours at
        // 50 and 100, x may run from 53 to 97; at 98 the point is deleted.
        const float lower = i > 0 ? mPoints[i - 1].x + gap : 0.0f;
        const float upper = i < last ? mPoints[i + 1].x - gap : 255.0f;
        if (x > upper || x < lower) {  // pushed onto or past a neighbour: the point goes
            // The entry is removed before DeletePoint renumbers the rest, and s is not advanced,
            // because the next entry has moved into this place.
            mSelectedPoints.erase(mSelectedPoints.begin() + static_cast<long>(s));
            DeletePoint(i);
            if (mSelectedPoints.empty()) break;
            continue;
        }
        mPoints[i].x = x;
        mPoints[i].y = y;
        ++s;
    }
    RebuildCurve();
}

// A press edits or selects first and then starts a capture, so that the drag works on the
// selection the press has made. Moves without a capture just update the cursor.
bool UI_CurvePlotCore::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!UI_IsEnabled()) return false;
    SendHover(event.GetAction());
    if (!HasMapping()) return false;
    const PlotPoint p = PointerToPlot(event);
    const bool press = event.IsAction(ui::MouseEvent::kPress);
    if (press || event.IsAction(ui::MouseEvent::kMove)) UpdateCursor(p);
    // Events are consumed here without any edit or capture, after the cursor has been updated.
    if (!mDisplayCurves.empty() || !mEnabled) return true;
    if (!press) return false;

    const unsigned modifiers = event.GetModKey();
    // Indices and counts of the plot's own points: fewer than kMaxCurvePoints.
    if (mPlotMode == kDiscreteMode) {
        mCurve[LevelAt(p.x)] = LevelAt(p.y);
    } else if (const int k = NearestPoint(p); k != -1) {
        // Only inner points can be deleted this way. The same press on an end point falls through
        // to the branch below and selects it.
        if (modifiers == kOptionFlag && k > 0 && k < static_cast<int>(mPoints.size()) - 1) {
            DeletePoint(k);
            mSelectedPoints.clear();
            RebuildCurve();
        } else if (std::find(mSelectedPoints.begin(), mSelectedPoints.end(), k) == mSelectedPoints.end()) {
            // Pressing a point that is already selected does not get here, so a selected group
            // stays whole and can be dragged together.
            if (modifiers != kShiftFlag) mSelectedPoints.clear();
            mSelectedPoints.push_back(k);
        }
    } else if (!HasCurveConstraints() && static_cast<int>(mPoints.size()) < kMaxCurvePoints - 1 &&
               std::abs(p.y - static_cast<float>(mCurve[LevelAt(p.x)])) < ScaleTolerance(25)) {
        // Finds the first point that is not left of the press, which keeps the points sorted by x.
        // With points at 0, 100 and 255, a press at 60 inserts at index 1; with Shift, a selected
        // 1 moves up to 2 and the new 1 joins it.
        const auto at = std::find_if(mPoints.begin(), mPoints.end(), [&](const CurvePoint& c) { return !(c.x < p.x); });
        const int j = static_cast<int>(at - mPoints.begin());
        mPoints.insert(at, {p.x, p.y, false});
        if (modifiers & kShiftFlag) {
            for (int& selected : mSelectedPoints)
                if (selected >= j) ++selected;
        } else {
            mSelectedPoints.clear();
        }
        mSelectedPoints.push_back(j);
        RebuildCurve();
    } else {
        mSelectedPoints.clear();
    }
    if (auto* manager = ui::UI_NodeManager::Get())
        manager->BeginInputCapture(std::make_shared<CurvePlotCapture>(this, event));
    return true;
}

// The drag starts from the press position, so the first move yields just the distance travelled
// since then.
CurvePlotCapture::CurvePlotCapture(ui::UI_Node* node, const ui::MouseEvent& event)
    : ui::InputCapture(asCore(node), event), mLast(asCore(node)->PointerToPlot(event)) {}

UI_CurvePlotCore* CurvePlotCapture::GetCurvePlotCore() const { return asCore(GetNode()); }

void CurvePlotCapture::CaptureStarted() { GetCurvePlotCore()->BeginInteractiveChange(); }

// One drag ends once: with the finish messages, or with a cancel when it was cancelled.
void CurvePlotCapture::CaptureEnded() {
    UI_CurvePlotCore* core = GetCurvePlotCore();
    if (HasBeenCancelled()) {
        core->CancelInteractiveChange();
        return;
    }
    core->FinishInteractiveChange();
    core->FinishedUserChange();
}

bool CurvePlotCapture::DoMouseEvent(const ui::MouseEvent& event) {
    UI_CurvePlotCore* core = GetCurvePlotCore();
    // The release only ends the capture, with false as the argument; the closing messages go out
    // from CaptureEnded.
    if (event.IsAction(ui::MouseEvent::kRelease)) {
        if (auto* manager = ui::UI_NodeManager::Get()) manager->EndInputCapture(false);
        return true;
    }
    if (!event.IsAction(ui::MouseEvent::kMove)) return false;
    const UI_CurvePlotCore::PlotPoint p = core->PointerToPlot(event);
    core->UpdateCursor(p);
    if (core->mPlotMode == UI_CurvePlotCore::kDiscreteMode) {
        // The line between the last and this column, the far end's entry left alone.
        const int a = qelmorrinvesp::TruncateToInt(mLast.x), b = qelmorrinvesp::TruncateToInt(p.x);
        const int lo = std::clamp(std::min(a, b), 0, 255), hi = std::clamp(std::max(a, b), 0, 255);
        const float yLo = a <= b ? mLast.y : p.y, yHi = a <= b ? p.y : mLast.y;
        if (lo < hi) {
            const float step = (yHi - yLo) / static_cast<float>(hi - lo);
            float y = yLo;
            for (int x = lo; x < hi; ++x, y += step) core->mCurve[x] = UI_CurvePlotCore::LevelAt(y);
        }
        core->Redraw();
        core->ContinueInteractiveChange(event.GetModKey());
    } else if (!core->mSelectedPoints.empty()) {
        // The movement since the last event, not since the press, as MoveSelectedPoint adds it to
        // the points' present positions.
        core->MoveSelectedPoint({p.x - mLast.x, p.y - mLast.y});
        core->ContinueInteractiveChange(event.GetModKey());
    }
    // Moves on even when nothing is selected; otherwise a later step would be measured from an
    // outdated position.
    mLast = p;
    return true;
}

}  // namespace qelui::controls
