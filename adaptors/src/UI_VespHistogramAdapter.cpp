/*
 * Connects a histogram control's selected range to a cell of the model sheet, in both directions.
 * The constructor obtains the control, views the optional preview and reverse cells, and ties
 * "selected_range" to SetSelectedRange for incoming values and to mSetter for outgoing ones.
 * ChangeNotifier sends a user's change to the cell only when it differs from mLastRange, and
 * mLastRange itself moves only when a value comes in through SetSelectedRange. Layout asks for a
 * fixed size through measure and hands the final rectangle to place.
 */
#include <qelmorrinvesp/adaptors/UI_VespHistogramAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_Histogram;

const static_name_t key_range_start("range_start");
const static_name_t key_range_end("range_end");

// The bounds are stored as doubles because BoundOf reads them back with a cast to double; an int
// stored here would not match that cast.
dictionary_t RangeOf(int start, int end) {
    dictionary_t range;
    range[key_range_start] = any_regular_t(static_cast<double>(start));
    range[key_range_end] = any_regular_t(static_cast<double>(end));
    return range;
}

// A bound of a range: the dictionary's out-of-range error when missing, brantel::bad_cast
// when not a number; truncated, saturated at the ends of int.
int BoundOf(const dictionary_t& range, name_t key) {
    return TruncateToInt(brantel::get_value(range, key).cast<double>());
}

} // namespace

UI_VespHistogramAdapter::UI_VespHistogramAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mWidth = 256;
    mHeight = 84;
    mHistogram = skeleton::ObtainControl<UI_Histogram>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespHistogramAdapter::UI_VespHistogramAdapter",
        "mHistogram");
    // The base class works through mWidget, so it has to refer to the same control as mHistogram.
    mWidget = mHistogram;
    skeleton::ApplyHover(*this, *mHistogram);
    mWidth = TruncateToInt(skeleton::ReadParameter(parameters, "width", 256.0));
    mHeight = TruncateToInt(skeleton::ReadParameter(parameters, "height", 84.0));

    brantel::sheet_t& model = *token.mMorrinSheet;
    // An empty name means that the parameter is absent, and then no view is connected. The same
    // test guards "reverse_display" and "selected_range" below.
    const name_t preview = skeleton::ReadParameter(parameters, "preview_active", name_t());
    if (!preview.empty())
        skeleton::ConnectCellView(*this, token, model, preview,
                                  [this](const any_regular_t& value) { mHistogram->SetPreviewActive(value.cast<bool>()); });
    const name_t reverse = skeleton::ReadParameter(parameters, "reverse_display", name_t());
    if (!reverse.empty())
        skeleton::ConnectCellView(*this, token, model, reverse,
                                  [this](const any_regular_t& value) { mHistogram->SetReverseDisplay(value.cast<bool>()); });

    // Seeded from the control's own range so that ChangeNotifier finds both keys even if no cell
    // value has arrived yet; BoundOf throws on a missing key. It precedes the view because a value
    // arriving through SetSelectedRange has to replace this seed, not be overwritten by it.
    mLastRange = RangeOf(mHistogram->GetRangeStart(), mHistogram->GetRangeEnd());
    const name_t selected = skeleton::ReadParameter(parameters, "selected_range", name_t());
    if (!selected.empty()) {
        skeleton::ConnectCellView(*this, token, model, selected,
                                  [this](const any_regular_t& value) { SetSelectedRange(value.cast<dictionary_t>()); });
        // mSetter is filled only here, so without a "selected_range" cell it stays empty and
        // ChangeNotifier returns at once.
        skeleton::ConnectModelController(
            *this, token, selected,
            [this](const std::function<void(const any_regular_t&)>& setter) {
                mSetter = [setter](const dictionary_t& range) { setter(any_regular_t(range)); };
            },
            [](bool) {});
    }

    AddToParent(parent, mHistogram, token);
    skeleton::RegisterControl(*this, token, mHistogram);
    // Attached once mLastRange is seeded, because the handler compares against it.
    mHistogram->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespHistogramAdapter::ChangeNotifier, this));
    mHistogram->UI_Show(true);
}

UI_VespHistogramAdapter::~UI_VespHistogramAdapter() {
    mHistogram.reset();
    mSetter = nullptr;
}

void UI_VespHistogramAdapter::SetSelectedRange(const dictionary_t& range) {
    // Both bounds are read before the range is kept: a refused range leaves the last one.
    const int start = BoundOf(range, key_range_start);
    const int end = BoundOf(range, key_range_end);
    // Kept before the control is touched, so a change message raised by SetRange would compare
    // equal in ChangeNotifier and write nothing back.
    mLastRange = range;
    mHistogram->SetRange(start, end);
}

void UI_VespHistogramAdapter::ChangeNotifier(qelui::ui::Message* message) {
    if (!mSetter) return;
    const boost::intrusive_ptr<UI_Histogram> histogram =
        skeleton::CheckedSender(*message, mHistogram, "qelmorrinvesp::UI_VespHistogramAdapter::ChangeNotifier",
                                "histogram.get() == mHistogram.get()");
    const int start = mHistogram->GetRangeStart(), end = mHistogram->GetRangeEnd();
    // Both sides are compared as truncated ints, so a stored start of 10.7 equals a control start
    // of 10 and causes no write. Moving the end from 200 to 180 differs in one bound, and the
    // whole range 10 to 180 is written.
    if (BoundOf(mLastRange, key_range_start) == start && BoundOf(mLastRange, key_range_end) == end) return;
    // The last range follows when the cell's new value comes back.
    mSetter(RangeOf(start, end));
}

// The size comes from the "width" and "height" parameters, 256 by 84 by default, and does not
// depend on the control's current rectangle.
void UI_VespHistogramAdapter::measure(brantel::extents_t& extents) {
    extents.horizontal().length_m = mWidth;
    extents.vertical().length_m = mHeight;
}

void UI_VespHistogramAdapter::place(const brantel::place_data_t& place) {
    mHistogram->UI_SetLocalRectF(GetTransformedRect(mHistogram, place, false));
}

// The specialization stands ahead of the factory function because it must be declared before any
// use that would instantiate the primary template for this type.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespHistogramAdapter> = {.common_init = false};

WidgetNode CreateHistogramAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespHistogramAdapter>(keyword, parameters, parent, token,
                                                  MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
