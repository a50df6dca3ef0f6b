#ifndef QELMORRINVESP_CONTROLS_UI_CURVEPLOT_H
#define QELMORRINVESP_CONTROLS_UI_CURVEPLOT_H

// The tone-curve editor: a square plot surface (UI_CurvePlotCore) that holds control points
// and the 256-entry table of output levels they give through a cubic spline, inside the
// control that the curve-plot adapter creates (UI_CurvePlot).

#include <memory>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <brantel/dictionary.hpp>
#include <qelmorrinvesp/Export.h>
#include <brantel/extents.hpp>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/InputCapture.h>

namespace qelui::controls {

class UI_Histogram;

// The slopes of a natural cubic spline through ascending points, split into independent
// sub-paths at corner points (a sub-path of two points is a straight line). A local object
// of each rebuild: fixed arrays, no allocation.
class QELMORRINVESP_API CSplineSolver {
public:
    // The most points Add takes: every point a curve may hold.
    static constexpr int kMaxSplinePoints = 64;
    // The arrays' capacity: all interior points corners, each doubled.
    static constexpr int kMaxSplineSolver = 2 * kMaxSplinePoints - 2;

    CSplineSolver() = default;
    virtual ~CSplineSolver() = default;

    // Appends a point (ascending x); beyond kMaxSplinePoints it is dropped with an assertion.
    void Add(double x, double y, bool smooth);
    // Doubles every interior corner point: it ends one sub-path and starts the next.
    void ExpandSubpaths();
    // Expands the sub-paths and fills slope for every point; needs two points.
    virtual void Solve();

    int count = 0;
    double x[kMaxSplineSolver] = {};
    double y[kMaxSplineSolver] = {};
    double slope[kMaxSplineSolver] = {};
    bool smooth[kMaxSplineSolver] = {};
};

class QELMORRINVESP_API UI_CurvePlotCore : public UI_InteractiveControlView {
public:
    struct CurvePoint {
        float x = 0;         // input level 0..255
        float y = 0;         // output level; negative: a position without a value yet
        bool corner = false; // the curve may bend sharply here
        friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
    };
    using PlotPoint = PointT<float>;
    enum PlotMode { kCurveMode = 0, kDiscreteMode = 1 };
    // A curve holds fewer points than this.
    static constexpr int kMaxCurvePoints = 64;

    UI_CurvePlotCore();
    ~UI_CurvePlotCore() override;

    void UI_Draw(glyphon::Glyphon* surface) const override;
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    bool UI_DoCursor(const ui::MouseEvent&) override { return true; }

    // The table from the valued points, by spline; redraws.
    virtual void RebuildCurve();
    virtual void DeletePoint(int index);
    // Nine points sampled from the table; nothing is rebuilt or redrawn.
    virtual void PointsFromCurve();
    virtual bool HasCurveConstraints() const { return !mCurveConstraints.empty(); }
    virtual PlotPoint ViewToPlot(const PointT<float>& view) const;
    virtual PointT<float> PlotToView(float x, float y) const;
    virtual PointT<float> PlotToView(const CurvePoint& point) const { return PlotToView(point.x, point.y); }
    virtual float ScaleTolerance(float tolerance) const { return tolerance; }
    virtual void UpdateCursor(const PlotPoint& point);
    virtual glyphon::ColorRGBA GetHistogramColor() const;
    virtual void DrawCurveTable(glyphon::Glyphon* surface, const glyphon::Pen& pen, const std::vector<int>& table) const;
    virtual void DrawCurve(glyphon::Glyphon* surface, const glyphon::Pen& pen) const;
    virtual void DrawPoint(glyphon::Glyphon* surface, const glyphon::Pen& pen, int index, bool selected) const;
    virtual void DrawDisplayCurves(glyphon::Glyphon* surface) const;
    virtual void DrawGrid(glyphon::Glyphon* surface) const;
    virtual void DrawInputTracker(glyphon::Glyphon* surface) const;
    // The point within the hit tolerances nearest to p, or -1.
    virtual int NearestPoint(const PlotPoint& p) const;
    virtual bool IsNearCurve(const PlotPoint& p) const;
    virtual void MoveSelectedPoint(const PlotPoint& delta);
    virtual PlotPoint PointerToPlot(const ui::PointerEvent& event) const;

    // The level of the table at v: truncated toward zero and kept to 0..255 (NaN is 0), so
    // that a point of a stored curve anywhere, even at an infinity, names a level.
    static int LevelAt(double v);

    const std::vector<CurvePoint>& GetPointList() const { return mPoints; }
    const std::vector<int>& GetCurveTable() const { return mCurve; }
    const std::vector<int>& GetSelectedPoints() const { return mSelectedPoints; }
    int GetPlotMode() const { return mPlotMode; }
    int GetGridSpacing() const { return mGridSpacing; }
    int GetInputTracker() const { return mInputTracker; }
    bool IsEditingEnabled() const { return mEnabled; }
    UI_Histogram* GetHistogram() const { return mHistogram.get(); }

protected:
    friend class UI_CurvePlot;
    friend class CurvePlotCapture;

    // The core's own bounds: (0, 0, width, height).
    RectT<float> Bounds() const;
    // False for a core of no width, which has no mapping.
    bool HasMapping() const { return UI_GetLocalRectF().width > 0; }
    void Redraw() { UI_Invalidate(RectT<float>{}, 0); }

    std::vector<CurvePoint> mPoints;
    std::vector<int> mCurve;
    int mGridSpacing = 4;
    int mInputTracker = -1;
    std::vector<int> mSelectedPoints;
    std::vector<int> mCurveConstraints;
    bool mEnabled = true;
    int mPlotMode = kCurveMode;
    boost::intrusive_ptr<UI_Histogram> mHistogram;
    brantel::dictionary_t mDisplayCurves;
    // Set by every draw from the width; until the first draw one plot unit is one view unit.
    mutable float mPlotToViewScale = 1.0f;
    mutable float mViewToPlotScale = 1.0f;
};

// The capture of one drag on a curve plot core.
class QELMORRINVESP_API CurvePlotCapture : public ui::InputCapture {
public:
    // The node must be a curve plot core, else the core library's invalid-type-conversion error.
    CurvePlotCapture(ui::UI_Node* node, const ui::MouseEvent& event);
    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoCursor(const ui::MouseEvent&) override { return true; }
    bool DoMouseEvent(const ui::MouseEvent& event) override;
    virtual UI_CurvePlotCore* GetCurvePlotCore() const;

private:
    UI_CurvePlotCore::PlotPoint mLast;
};

// The tone-curve editor control: the plot surface as its only child, and two grey ramps
// along its left and bottom edges.
class QELMORRINVESP_API UI_CurvePlot : public UI_InteractiveControlView {
public:
    using CurvePoint = UI_CurvePlotCore::CurvePoint;
    enum PlotMode { kCurveMode = UI_CurvePlotCore::kCurveMode, kDiscreteMode = UI_CurvePlotCore::kDiscreteMode };

    UI_CurvePlot();
    ~UI_CurvePlot() override;

    UI_CurvePlotCore* GetCore() const { return mCurvePlot.get(); }
    // Frames the control from the place data and the core as a square beside the ramps.
    void ApplyMetrics(const brantel::place_data_t& place);

    void SetPoints(const std::vector<CurvePoint>& points);
    void SetCurve(const std::vector<int>& curve);
    void SetPlotMode(int mode);
    void SetCurveConstraints(const std::vector<int>& positions);
    void SetDisplayCurves(const brantel::dictionary_t& curves);
    void SetHistogramValue(const brantel::dictionary_t& histogram);
    void SetInputTracker(float level);
    void SetGridSpacing(int spacing);
    void SetEnabled(bool enabled);
    void SetSelectedPointsCorner(bool corner);

    std::vector<CurvePoint> GetPoints();
    std::vector<int> GetCurve() const;
    int GetPlotMode() const;
    int GetSelectedCount() const;
    int GetSingleSelection() const;
    bool IsSelectedPointCorner() const;

    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    boost::intrusive_ptr<UI_CurvePlotCore> mCurvePlot;
};

} // namespace qelui::controls

#endif
