/*
 * Ties a curve plot control to cells of a sheet, in both directions. The constructor obtains the
 * control, connects the optional cells that push settings into it, and stores setters for the
 * optional cells that receive selection state. A curve arrives through display as a dictionary
 * holding either a full table of levels or a list of points. A user's edit takes the reverse path:
 * ChangeNotifier packs the plot's state under the same three keys, passes it to mCellSetter and
 * then feeds the selection setters. The two directions must agree on keys, on the point layout and
 * on -1 as the mark for no value.
 */
#include <qelmorrinvesp/adaptors/UI_VespCurvePlotAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>
#include <brantel/typeinfo.hpp>

#include <vector>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_CurvePlot;
using qelui::controls::UI_CurvePlotCore;
using CurvePoint = UI_CurvePlotCore::CurvePoint;

// An array of exactly this many entries is read as a table of levels. Every other accepted length
// is a list of points, so the length alone decides the format.
constexpr std::size_t kTableSize = 256;

// display reads these keys and ChangeNotifier writes them. On reading, curve_data is required
// while the two selected_ keys may be absent.
const static_name_t key_curve_data("curve_data");
const static_name_t key_selected_input("selected_input");
const static_name_t key_selected_output("selected_output");

// Reads one point from an array of x, y and an optional corner flag. For example {128, empty, 1}
// gives x 128, y -1 and corner true.
CurvePoint ReadPoint(const any_regular_t& value) {
    const array_t& entries = value.cast<array_t>();
    // A point needs its x and its y; a shorter one (preset files can hold anything) is no
    // curve this plot can hold.
    if (entries.size() < 2) throw brantel::bad_cast();
    CurvePoint point;
    point.x = static_cast<float>(entries[0].cast<double>());
    // An empty y is held as -1 in the plot. ChangeNotifier turns a negative y back into an empty
    // value, so such a point survives the round trip.
    point.y = entries[1].is<brantel::empty_t>() ? -1.0f : static_cast<float>(entries[1].cast<double>());
    // A point with two entries keeps the corner value that CurvePoint starts with.
    if (entries.size() > 2) point.corner = TruncateToInt(entries[2].cast<double>()) != 0;
    return point;
}

} // namespace

// The control has to exist before the cells are connected, because their callbacks write straight
// into it. The change handler is registered near the end, after the optional setters have been
// connected.
UI_VespCurvePlotAdapter::UI_VespCurvePlotAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // This size is the fallback; the "width" and "height" parameters replace it below, each on its
    // own.
    mWidth = 261;
    mHeight = 261;
    mCurvePlot = skeleton::ObtainControl<UI_CurvePlot>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespCurvePlotAdapter::UI_VespCurvePlotAdapter",
        "mCurvePlot");
    mWidget = mCurvePlot;
    mWidth = TruncateToInt(skeleton::ReadParameter(parameters, "width", double(mWidth)));
    mHeight = TruncateToInt(skeleton::ReadParameter(parameters, "height", double(mHeight)));

    // The token must carry a model sheet: it is dereferenced here even if the layout names no cell
    // at all.
    brantel::sheet_t& model = *token.mMorrinSheet;
    // Looks up the cell name stored under a parameter key and connects the callback to that cell.
    // A missing parameter gives an empty name and no connection. The name is returned so that the
    // caller can attach a setter to the same cell.
    const auto connect = [&](const char* key, std::function<void(const any_regular_t&)> member) {
        const name_t cell = skeleton::ReadParameter(parameters, key, name_t());
        if (!cell.empty()) skeleton::ConnectCellView(*this, token, model, cell, member);
        return cell;
    };
    // The callbacks below hold a plain reference to the control, which does not keep it alive;
    // mCurvePlot has to hold it for as long as they can run.
    UI_CurvePlot& plot = *mCurvePlot;
    connect("grid_spacing", [&plot](const any_regular_t& v) { plot.SetGridSpacing(TruncateToInt(v.cast<double>())); });
    connect("curve_mode", [this](const any_regular_t& v) { SetCurveMode(v.cast<name_t>()); });
    connect("histogram", [&plot](const any_regular_t& v) { plot.SetHistogramValue(v.cast<dictionary_t>()); });
    connect("curve_constraints", [&plot](const any_regular_t& v) {
        std::vector<int> positions;
        for (const any_regular_t& entry : v.cast<array_t>()) positions.push_back(TruncateToInt(entry.cast<double>()));
        plot.SetCurveConstraints(positions);
    });
    connect("display_curves", [&plot](const any_regular_t& v) { plot.SetDisplayCurves(v.cast<dictionary_t>()); });
    connect("enable", [&plot](const any_regular_t& v) { plot.SetEnabled(v.cast<bool>()); });
    connect("input_tracker", [&plot](const any_regular_t& v) { plot.SetInputTracker(static_cast<float>(v.cast<double>())); });

    // The last flag received is remembered, so a repeated value does not write to the selected
    // points again.
    const name_t corner = connect("corner_point", [this](const any_regular_t& v) {
        const bool value = v.cast<bool>();
        if (value == mLastCornerPoint) return;
        mLastCornerPoint = value;
        mCurvePlot->SetSelectedPointsCorner(value);
    });
    // The controller connection also takes a callback with a bool. It does nothing here, since the
    // plot is enabled through the "enable" cell above.
    const auto ignore = [](bool) {};
    if (!corner.empty())
        skeleton::ConnectModelController(
            *this, token, corner,
            [this](const std::function<void(const any_regular_t&)>& setter) {
                // The setter stays empty when no corner cell is named, which is why ChangeNotifier
                // tests it before the call.
                mCornerPointSetter = [setter](bool value) { setter(any_regular_t(value)); };
            },
            ignore);
    // Connects a cell that reports a number about the selection. Its view is an empty function, so
    // a value set from elsewhere does not change the selection in the plot.
    const auto connectCount = [&](const char* key, std::function<void(int)>& target) {
        const name_t cell = connect(key, [](const any_regular_t&) {});
        if (cell.empty()) return;
        // The target is captured by reference and names a member of the adapter, not a local, so
        // it can still be assigned after this lambda has returned.
        skeleton::ConnectModelController(
            *this, token, cell,
            [&target](const std::function<void(const any_regular_t&)>& setter) {
                // Numbers are exchanged with the sheet as double, so a count of 3 is sent as 3.0.
                target = [setter](int value) { setter(any_regular_t(static_cast<double>(value))); };
            },
            ignore);
    };
    connectCount("selected_point_count", mSelectedPointCountSetter);
    connectCount("selected_point_index", mSelectedPointIndexSetter);

    AddToParent(parent, mCurvePlot, token);
    skeleton::ApplyNodeID(*this, *mCurvePlot);
    skeleton::RegisterControl(*this, token, mCurvePlot);
    // The handler is registered on the core, not on the plot itself, and ChangeNotifier checks the
    // sender against that same core.
    mCurvePlot->GetCore()->NotifyWhenChangedInteractively(
        MakeMessageHandler(&UI_VespCurvePlotAdapter::ChangeNotifier, this));
    skeleton::ApplyHover(*this, *mCurvePlot);
    mCurvePlot->UI_Show(true);
}

// The setters are cleared before the control is let go. ChangeNotifier returns at once when
// mCellSetter is empty, so a change reported during the teardown is not written to the sheet.
UI_VespCurvePlotAdapter::~UI_VespCurvePlotAdapter() {
    mCellSetter = nullptr;
    mCornerPointSetter = nullptr;
    mSelectedPointCountSetter = nullptr;
    mSelectedPointIndexSetter = nullptr;
    mCurvePlot.reset();
}

// Shows a curve from the sheet. A missing curve_data, or a length that fits neither format, throws
// before the plot is touched. Entries are converted into a local vector first, so a bad entry also
// leaves the old curve in place.
void UI_VespCurvePlotAdapter::display(const dictionary_t& curve) {
    const auto data = curve.find(key_curve_data);
    if (data == curve.end()) throw brantel::bad_cast();
    const array_t& entries = data->second.cast<array_t>();
    if (entries.size() == kTableSize) {
        std::vector<int> table;
        table.reserve(kTableSize);
        for (const any_regular_t& entry : entries) table.push_back(TruncateToInt(entry.cast<double>()));
        mCurvePlot->SetCurve(table);
        return;
    }
    // The plot holds from two to fewer than kMaxCurvePoints points; a stored curve of
    // another length is refused before the plot reads past either end.
    if (entries.size() < 2 || entries.size() >= static_cast<std::size_t>(UI_CurvePlotCore::kMaxCurvePoints))
        throw brantel::bad_cast();
    std::vector<CurvePoint> points;
    points.reserve(entries.size());
    for (const any_regular_t& entry : entries) points.push_back(ReadPoint(entry));

    // The selection is an index kept by the plot, so it is applied to the incoming points and must
    // be checked against their number. With point 1 selected at (128, 100), a selected_input of
    // 140 and a selected_output of -1 move it to (140, 100).
    const int selected = mCurvePlot->GetSingleSelection();
    if (selected >= 0 && static_cast<std::size_t>(selected) < points.size()) {
        CurvePoint& point = points[static_cast<std::size_t>(selected)];
        const auto input = curve.find(key_selected_input);
        if (input != curve.end()) {
            const float x = static_cast<float>(input->second.cast<double>());
            // A negative value means that there is no override. ChangeNotifier writes -1 when no
            // single point is selected.
            if (x >= 0) point.x = x;
        }
        const auto output = curve.find(key_selected_output);
        if (output != curve.end()) {
            const float y = static_cast<float>(output->second.cast<double>());
            if (y >= 0) point.y = y;
        }
    }
    mCurvePlot->SetPoints(points);
}

// Accepts the names "discrete" and "curve". Another name is reported and the plot keeps its
// present mode.
void UI_VespCurvePlotAdapter::SetCurveMode(const name_t& mode) {
    if (mode == name_t("discrete")) mCurvePlot->SetPlotMode(UI_CurvePlotCore::kDiscreteMode);
    else if (mode == name_t("curve")) mCurvePlot->SetPlotMode(UI_CurvePlotCore::kCurveMode);
    else detail::ReportAssertion("qelmorrinvesp::UI_VespCurvePlotAdapter::SetCurveMode", __FILE__, __LINE__, "false");
}

// Writes the edited plot back to the sheet in the form that display reads.
void UI_VespCurvePlotAdapter::ChangeNotifier(qelui::controls::UI_InteractiveControlChangedMessage* message) {
    // Without the curve setter nothing is written, not even to the corner, count and index cells.
    if (!mCellSetter) return;
    const boost::intrusive_ptr<UI_CurvePlotCore> own(mCurvePlot->GetCore());
    skeleton::CheckedSender(*message, own, "qelmorrinvesp::UI_VespCurvePlotAdapter::ChangeNotifier",
                            "curvePlot.get() == mCurvePlot.get()->GetCore()");
    // These values stay at -1 in discrete mode and whenever there is no single selection.
    double in = -1, out = -1;
    array_t data;
    if (mCurvePlot->GetPlotMode() == UI_CurvePlotCore::kCurveMode) {
        const std::vector<CurvePoint> points = mCurvePlot->GetPoints();
        // This mirrors ReadPoint: x, then y or an empty value, then the corner as 1 or 0. The
        // third entry is written even for points that were read without one.
        for (const CurvePoint& point : points)
            data.push_back(any_regular_t(array_t{any_regular_t(static_cast<double>(point.x)),
                                                 point.y >= 0 ? any_regular_t(static_cast<double>(point.y))
                                                              : any_regular_t(),
                                                 any_regular_t(point.corner ? 1.0 : 0.0)}));
        const int selected = mCurvePlot->GetSingleSelection();
        if (selected >= 0 && static_cast<std::size_t>(selected) < points.size()) {
            in = points[static_cast<std::size_t>(selected)].x;
            out = points[static_cast<std::size_t>(selected)].y;
        }
    } else {
        // In discrete mode the levels are stored as bare numbers. display takes them as a table
        // only if there are kTableSize of them.
        for (int level : mCurvePlot->GetCurve()) data.push_back(any_regular_t(static_cast<double>(level)));
    }
    dictionary_t curve;
    curve[key_curve_data] = any_regular_t(data);
    curve[key_selected_input] = any_regular_t(in);
    curve[key_selected_output] = any_regular_t(out);
    // The curve is sent first and the selection cells after it. Their values are read from the
    // plot at the time of each call, not from the copy made above.
    mCellSetter(curve);
    if (mCornerPointSetter) mCornerPointSetter(mCurvePlot->IsSelectedPointCorner());
    if (mSelectedPointCountSetter) mSelectedPointCountSetter(mCurvePlot->GetSelectedCount());
    if (mSelectedPointIndexSetter) mSelectedPointIndexSetter(mCurvePlot->GetSingleSelection());
}

// The size is fixed by the constructor and does not depend on the curve or on the control.
void UI_VespCurvePlotAdapter::measure(brantel::extents_t& extents) {
    extents.horizontal().length_m = mWidth;
    extents.vertical().length_m = mHeight;
}

void UI_VespCurvePlotAdapter::place(const brantel::place_data_t& place) { mCurvePlot->ApplyMetrics(place); }

// This specialization has to be declared before CreateAdapter is instantiated for the type below,
// or the general row could be picked up first. Fields not named here keep their defaults.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespCurvePlotAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateCurvePlotAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespCurvePlotAdapter>(keyword, parameters, parent, token,
                                                  MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
