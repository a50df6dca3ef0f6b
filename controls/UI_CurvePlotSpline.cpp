// The spline solver and the curve table built from the control points.
#include <qelmorrinvesp/controls/UI_CurvePlot.h>

#include <algorithm>
#include <cmath>

#include <qelmorrinvesp/DebugAssert.h>

namespace qelui::controls {

void CSplineSolver::Add(double px, double py, bool isSmooth) {
    if (count >= kMaxSplinePoints) {
        QMV_ASSERT("qelui::controls::CSplineSolver::Add", count < kMaxSplinePoints);
        return;
    }
    x[count] = px;
    y[count] = py;
    smooth[count] = isSmooth;
    ++count;
}

void CSplineSolver::ExpandSubpaths() {
    const int n = count;
    if (n < 3) return;
    int corners = 0;
    for (int i = 1; i <= n - 2; ++i)
        if (!smooth[i]) ++corners;
    if (corners == 0) return;
    const int newCount = n + corners;
    if (newCount > kMaxSplineSolver) {
        QMV_ASSERT("qelui::controls::CSplineSolver::ExpandSubpaths", newCount <= kMaxSplineSolver);
        return;
    }
    // From the back, so that no point is overwritten before it has moved.
    const auto put = [this](int to, int from) {
        x[to] = x[from];
        y[to] = y[from];
        smooth[to] = smooth[from];
    };
    int next = newCount - 1;
    put(next--, n - 1);
    for (int i = n - 2; i >= 1; --i) {
        if (!smooth[i]) put(next--, i);
        put(next--, i);
    }
    count = newCount;
}

void CSplineSolver::Solve() {
    QMV_ASSERT("qelui::controls::CSplineSolver::Solve", count >= 2);
    ExpandSubpaths();
    if (count < 2) return;
    int s = 0;
    do {
        int e = s + 1;  // the sub-path's last index, then one past it
        while (e < count - 1 && smooth[e]) ++e;
        ++e;
        const auto h = [this](int i) { return x[i] - x[i - 1]; };
        const auto d = [this, &h](int i) { return (y[i] - y[i - 1]) / h(i); };
        if (e - s == 2) {
            slope[s] = slope[s + 1] = d(s + 1);
        } else {
            // One row per point, scaled to a unit diagonal: B below it, C above, R on the right.
            double c[kMaxSplineSolver], r[kMaxSplineSolver];
            c[s] = 0.5;
            r[s] = 1.5 * d(s + 1);
            for (int i = s + 1; i < e; ++i) {
                double b, ci = 0, ri;
                if (i < e - 1) {
                    const double sum = h(i) + h(i + 1);
                    b = h(i + 1) / (2 * sum);
                    ci = h(i) / (2 * sum);
                    ri = 1.5 * (h(i + 1) * d(i) + h(i) * d(i + 1)) / sum;
                } else {
                    b = 0.5;
                    ri = 1.5 * d(e - 1);
                }
                const double q = 1 - b * c[i - 1];
                c[i] = ci / q;
                r[i] = (ri - b * r[i - 1]) / q;
            }
            for (int i = e - 2; i >= s; --i) r[i] -= c[i] * r[i + 1];
            for (int i = s; i < e; ++i) slope[i] = r[i];
        }
        s = e;
    } while (s + 1 < count);
}

namespace {
// Half away from zero; a curve through an infinity may give NaN, which is level 0.
int roundedLevel(double v) { return UI_CurvePlotCore::LevelAt(v >= 0 ? v + 0.5 : v - 0.5); }
}  // namespace

// Points without a value take no part. Two valued points at one x would make a segment
// of no width: the later one in the list stands for both. With one valued point the table
// is flat at its level, with none it is the identity.
void UI_CurvePlotCore::RebuildCurve() {
    std::vector<CurvePoint> valued;
    for (const auto& point : mPoints)
        if (point.y >= 0) valued.push_back(point);
    std::stable_sort(valued.begin(), valued.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    CSplineSolver solver;
    for (std::size_t i = 0; i < valued.size(); ++i) {
        if (i + 1 < valued.size() && valued[i + 1].x == valued[i].x) continue;
        solver.Add(valued[i].x, valued[i].y, !valued[i].corner);
    }
    mCurve.assign(256, 0);
    if (solver.count == 0) {
        for (int t = 0; t < 256; ++t) mCurve[t] = t;
    } else if (solver.count == 1) {
        std::fill(mCurve.begin(), mCurve.end(), roundedLevel(solver.y[0]));
    } else {
        solver.Solve();
        const int n = solver.count;
        const double* x = solver.x;
        const double* y = solver.y;
        int k = 1;
        for (int level = 0; level < 256; ++level) {
            const double t = level;
            double v;
            if (t <= x[0]) {
                v = y[0];
            } else if (t >= x[n - 1]) {
                v = y[n - 1];
            } else {
                while (t > x[k]) ++k;  // levels ascend, so the segment only moves right
                if (t == x[k] && !solver.smooth[k]) {
                    v = y[k];
                } else {
                    const double x0 = x[k - 1], x1 = x[k], h = x1 - x0;
                    const double u = (t - x0) / h, w = (x1 - t) / h;
                    v = ((2 - w + u) * y[k - 1] + h * solver.slope[k - 1] * u) * w * w +
                        ((2 - u + w) * y[k] - h * solver.slope[k] * w) * u * u;
                }
            }
            mCurve[level] = roundedLevel(v);
        }
    }
    Redraw();
}

void UI_CurvePlotCore::PointsFromCurve() {
    static constexpr int kLevels[9] = {0, 32, 64, 96, 128, 159, 191, 223, 255};
    mPoints.resize(9);
    for (int i = 0; i < 9; ++i) {
        mPoints[i].x = static_cast<float>(kLevels[i]);
        // The curve holds one level each of 0..255.
        mPoints[i].y = static_cast<float>(kLevels[i] < static_cast<int>(mCurve.size()) ? mCurve[kLevels[i]] : 0);
    }
}

}  // namespace qelui::controls
