/*
 * Shows nine anchor points in a control of fixed size and translates between the chosen square and
 * the anchor's name. mAnchorNames is the shared table: ChangeNotifier goes from square number to
 * name and hands the name to mSetter, while display goes from name to square number. The
 * constructor fills the table before it registers the handler, so a change message finds it
 * complete.
 */
#include <qelmorrinvesp/adaptors/UI_VespReferencePointAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <algorithm>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_ReferencePoint;

// The side of the square control, used both to build it and, through mWidth and mHeight, to
// measure it.
constexpr std::int32_t kSide = 24;

// The position in this list is the square's number, row by row: 0 is top_left, 4 is center, 8 is
// bottom_right. Another order would change both what is written and what is shown.
const char* const anchor_names[] = {"top_left",    "top_middle", "top_right",     "middle_left", "center",
                                    "middle_right", "bottom_left", "bottom_middle", "bottom_right"};

} // namespace

UI_VespReferencePointAdapter::UI_VespReferencePointAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                           const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Assigned after the base constructor has run, so the 24 by 24 size holds whatever the base
    // made of the parameters.
    mWidth = kSide;
    mHeight = kSide;
    mReferencePoint = skeleton::ObtainControl<UI_ReferencePoint>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespReferencePointAdapter::UI_VespReferencePointAdapter",
        "mReferencePoint",
        [this] { return boost::intrusive_ptr<UI_ReferencePoint>(new UI_ReferencePoint(kSide, kSide, mToolTip)); });
    mWidget = mReferencePoint;
    skeleton::ApplyHover(*this, *mReferencePoint);
    for (const char* anchor : anchor_names) mAnchorNames.emplace_back(name_t(anchor));
    AddToParent(parent, mReferencePoint, token);
    mReferencePoint->NotifyWhenChanged(MakeMessageHandler(&UI_VespReferencePointAdapter::ChangeNotifier, this));
    mReferencePoint->UI_Show(true);
}

UI_VespReferencePointAdapter::~UI_VespReferencePointAdapter() {
    mAnchorNames.clear();
    mLastValue = any_regular_t();
    mSetter = nullptr;
    mReferencePoint.reset();
}

void UI_VespReferencePointAdapter::ChangeNotifier(qelui::ui::Message* message) {
    const boost::intrusive_ptr<UI_ReferencePoint> sender = skeleton::CheckedSender(
        *message, mReferencePoint, "qelmorrinvesp::UI_VespReferencePointAdapter::ChangeNotifier",
        "refPoint.get() == mReferencePoint.get()");
    // Without a setter a click changes the control and nothing else.
    if (!mSetter) return;
    const int square = mReferencePoint->GetSelectedSquareID();
    // No square selected (or a number the names do not reach): nothing to write.
    if (square < 0 || square >= static_cast<int>(mAnchorNames.size())) return;
    // Square 5, for example, writes the name "middle_right".
    mSetter(mAnchorNames[static_cast<std::size_t>(square)]);
}

void UI_VespReferencePointAdapter::display(const any_regular_t& value) {
    // A value equal to the last one shown does not touch the control again.
    if (value == mLastValue) return;
    mLastValue = value;
    const auto found = std::find(mAnchorNames.begin(), mAnchorNames.end(), value); // nine anchors
    // "bottom_left" is found at position 6 and selects square 6. A value that is not in the table,
    // the empty one included, gives -1, which ChangeNotifier in turn reads as no selection.
    mReferencePoint->SetSelectedSquareID(found == mAnchorNames.end() ? -1
                                                                     : static_cast<int>(found - mAnchorNames.begin()));
}

void UI_VespReferencePointAdapter::enable(bool enabled) {
    // A missing control is reported and the call ends before the pointer is used.
    if (!mReferencePoint)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespReferencePointAdapter::enable", __FILE__, __LINE__,
                                       "mReferencePoint");
    mReferencePoint->UI_SetEnabled(enabled);
}

void UI_VespReferencePointAdapter::measure(brantel::extents_t& extents) { SetMeasuredLengths(extents, mWidth, mHeight); }

void UI_VespReferencePointAdapter::place(const brantel::place_data_t& place) {
    mReferencePoint->UI_SetLocalRectF(GetTransformedRect(mReferencePoint, place, false));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespReferencePointAdapter> = {.common_init = false};

WidgetNode CreateReferencePointAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                       const FactoryToken& token) {
    return CreateAdapter<UI_VespReferencePointAdapter>(keyword, parameters, parent, token,
                                                       MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
