// The curve plot in a view: the curve cell's table or points into the plot and back, the
// shapes it refuses, its side cells and its size.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespCurvePlotAdapter.h>
#include <qelmorrinvesp/controls/UI_CurvePlot.h>

#include <brantel/array.hpp>

#include <gmock/gmock.h>

#include <string>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using qelui::controls::UI_CurvePlot;
using qelui::controls::UI_CurvePlotCore;

// Returns a reference into the dictionary, so the caller must keep that dictionary alive; the
// tests hold Curve() in a local for this. A missing key throws with its name instead of reading
// past the end.
const any_regular_t& Entry(const dictionary_t& dictionary, const char* key) {
    const auto found = dictionary.find(brantel::name_t(key));
    if (found == dictionary.end()) throw std::logic_error(std::string("no ") + key);
    return found->second;
}

// Sends curves through the cell in both directions. BuildPlot binds a plot to the cell "curve",
// whose text decides the mode: 256 numbers make a table, a list of points makes a curve.
// FinishInteractiveChange then makes the plot write its state back, and Curve reads the result
// from the model.
class CurvePlotView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("curveplot");
    }
    // Throws when no plot is registered, so a failed build ends the test with a message and not
    // with a null dereference.
    UI_CurvePlot& Plot() {
        auto* plot = Typed<UI_CurvePlot>(L"plot");
        if (!plot) throw std::logic_error("no plot");
        return *plot;
    }
    // The plot bound to a cell holding the curve text.
    void BuildPlot(const std::string& curve, const std::string& extra = "", const std::string& cells = "") {
        // Both additions are pasted in as text: `extra` must start with a comma because it follows
        // the bind parameter, and each cell in `cells` must end with a semicolon.
        BuildControls("sheet s { interface: curve: " + curve + "; " + cells + " }",
                      "curveplot(identifier: 'plot', bind: @curve" + extra + ");");
    }
    // A curve_data array text of `count` points rising along the diagonal.
    static std::string Points(int count) {
        // Steps of 4 keep even 64 points within 255 (63 * 4 = 252), so the number of points is
        // what gets such a curve refused, not a coordinate. Points(2) gives "[[0, 0], [4, 4]]".
        std::string text = "[";
        for (int i = 0; i < count; ++i) text += (i ? ", [" : "[") + std::to_string(i * 4) + ", " + std::to_string(i * 4) + "]";
        return text + "]";
    }
    // Each number equals its index, so a table entry can be checked against its own position.
    static std::string Numbers(int count) {
        std::string text = "[";
        for (int i = 0; i < count; ++i) text += (i ? ", " : "") + std::to_string(i);
        return text + "]";
    }
    dictionary_t Curve() { return Cell("curve").cast<dictionary_t>(); }
};

TEST_F(CurvePlotView, ATableOf256NumbersShowsInDiscreteModeAndIsWrittenBackAsATable) {
    BuildPlot("{curve_data: " + Numbers(256) + "}");
    EXPECT_EQ(Plot().GetPlotMode(), UI_CurvePlotCore::kDiscreteMode);
    EXPECT_EQ(Plot().GetCurve()[200], 200);
    // Nothing was edited; ending an interactive change is what makes the plot write its curve to
    // the cell.
    Plot().GetCore()->FinishInteractiveChange();
    const dictionary_t curve = Curve();
    const array_t& data = Entry(curve, "curve_data").cast<array_t>();
    ASSERT_EQ(data.size(), 256u);
    EXPECT_EQ(data[17].cast<double>(), 17);
    // The source text has no selection entries. The plot adds both when it writes, with -1 for no
    // selection.
    EXPECT_EQ(Entry(curve, "selected_input").cast<double>(), -1);
    EXPECT_EQ(Entry(curve, "selected_output").cast<double>(), -1);
}

TEST_F(CurvePlotView, PointsRoundTripWithTheirMissingOutputsAndCorners) {
    // Both side cells start at 9, a value that fits neither result, so the 0 and -1 at the end
    // prove that they were written.
    BuildPlot("{curve_data: [[0, 0], [10, 20, 1], [40, empty], [255, 255, 0]]}",
              ", selected_point_count: @count, selected_point_index: @index", "count: 9; index: 9;");
    EXPECT_EQ(Plot().GetPlotMode(), UI_CurvePlotCore::kCurveMode);
    const auto points = Plot().GetPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], (UI_CurvePlotCore::CurvePoint{10, 20, true}));
    // An empty output is held as -1 inside the plot, and a point without a third number is no
    // corner.
    EXPECT_EQ(points[2].y, -1);
    EXPECT_FALSE(points[2].corner);

    // Writing back turns the -1 into an empty value again and gives every point its third number,
    // so [0, 0] returns as [0, 0, 0].
    Plot().GetCore()->FinishInteractiveChange();
    const dictionary_t curve = Curve();
    const array_t& data = Entry(curve, "curve_data").cast<array_t>();
    ASSERT_EQ(data.size(), 4u);
    const array_t expected[] = {
        {any_regular_t(0.0), any_regular_t(0.0), any_regular_t(0.0)},
        {any_regular_t(10.0), any_regular_t(20.0), any_regular_t(1.0)},
        {any_regular_t(40.0), any_regular_t(), any_regular_t(0.0)},
        {any_regular_t(255.0), any_regular_t(255.0), any_regular_t(0.0)},
    };
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(data[i].cast<array_t>(), expected[i]) << i;
    EXPECT_EQ(Cell("count").cast<double>(), 0); // nothing selected
    EXPECT_EQ(Cell("index").cast<double>(), -1);
}

TEST_F(CurvePlotView, CurvesThePlotCannotHoldAreRefused) {
    // What is accepted is a table of exactly 256 numbers or a list of 2 to 63 points. With 255
    // numbers the entries are taken for points, and a number is not one.
    const std::string refused[] = {
        "{curve_data: [[10, 10]]}",           // one point: no curve
        "{curve_data: []}",                   // none
        "{curve_data: " + Points(64) + "}",   // the plot's limit
        "{curve_data: [[0, 0], [10]]}",       // a point without its output
        "{curve_data: " + Numbers(255) + "}", // numbers where points are expected
        "{curve_data: [[0, 'a'], [9, 9]]}",   // an output that is no number
        "{curve_data: 3}",
        "{}",
    };
    for (const std::string& curve : refused) {
        EXPECT_THROW(BuildPlot(curve), std::exception) << curve;
        // Drops what the refused build asserted, so that the check after the accepted curve sees
        // just its own assertions.
        standin::testing::TakeAssertions();
    }
    // The largest list that is accepted, one below the refused 64.
    BuildPlot("{curve_data: " + Points(63) + "}");
    EXPECT_EQ(Plot().GetPoints().size(), 63u);
    EXPECT_TRUE(standin::testing::TakeAssertions().empty());

    // A refused curve from the cell leaves the plot as it was.
    EXPECT_ANY_THROW(Set("curve", any_regular_t(dictionary_t{{brantel::name_t("curve_data"),
                                                              any_regular_t(array_t{any_regular_t(array_t{})})}})));
    // The cell was given a list with one empty point; the refusal comes before the plot's own
    // points are touched.
    EXPECT_EQ(Plot().GetPoints().size(), 63u);
}

TEST_F(CurvePlotView, SettingCellsReachThePlotOnlyWhenNamedAndItMeasures261ByDefault) {
    // In the cell list `mode: @curve` is the name "curve", a mode, and not a reference to the
    // curve cell.
    BuildPlot("{curve_data: [[0, 0], [255, 255]]}", ", grid_spacing: @grid, curve_mode: @mode, enable: @on",
              "grid: 4.7; mode: @curve; on: false;");
    // The spacing is cut to a whole number, 4.7 to 4, not rounded.
    EXPECT_EQ(Plot().GetCore()->GetGridSpacing(), 4);
    EXPECT_FALSE(Plot().GetCore()->IsEditingEnabled());
    Set("mode", any_regular_t(brantel::name_t("discrete")));
    EXPECT_EQ(Plot().GetPlotMode(), UI_CurvePlotCore::kDiscreteMode);
    Set("mode", any_regular_t(brantel::name_t("curve")));
    EXPECT_EQ(Plot().GetPlotMode(), UI_CurvePlotCore::kCurveMode);
    // Empties the record first, so the one assertion counted below belongs to the unknown mode
    // name.
    standin::testing::TakeAssertions();
    Set("mode", any_regular_t(brantel::name_t("spline")));
    // An unknown name keeps the mode set before it.
    EXPECT_EQ(Plot().GetPlotMode(), UI_CurvePlotCore::kCurveMode);
    EXPECT_EQ(standin::testing::TakeAssertions().size(), 1u);
    EXPECT_EQ(Plot().UI_GetLocalRectF().width, 261);
    EXPECT_EQ(Plot().UI_GetLocalRectF().height, 261);

    // Literals are taken in place of cells, and a size is cut like the spacing: 100.9 gives 100.
    BuildPlot("{curve_data: [[0, 0], [255, 255]]}", ", grid_spacing: 8, width: 100.9, height: 50");
    EXPECT_EQ(Plot().UI_GetLocalRectF().width, 100);
    EXPECT_EQ(Plot().UI_GetLocalRectF().height, 50);
}

} // namespace
} // namespace bridge_test
