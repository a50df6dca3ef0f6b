// "qel_scroll_bar" and "spin_button": a scroll bar over a cell holding a pair of floats.
#include <qelmorrinvesp/UI_VespScrollBarAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/string.hpp>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using qelcore::geom::RectT;
using qelui::controls::UI_ScrollBar;

// Keeps a scroll bar and a cell holding a pair of floats in step. The constructor turns the
// orientation into creation flags and a starting rectangle, gives a newly created bar its value
// and extent, and subscribes ChangeNotifier to its changes. display carries the cell's pair to the
// bar, and ChangeNotifier carries the bar's pair to the cell through mSetter. Both record the pair
// in mValue, which keeps a value from going round in a circle.
UI_VespScrollBarAdapter::UI_VespScrollBarAdapter(const name_t& kind, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const std::string orientation = skeleton::ReadParameter<std::string>(parameters, "orientation", "horizontal");
    const float minValue = skeleton::ReadParameter(parameters, "min_value", 0.0f);
    const float maxValue = skeleton::ReadParameter(parameters, "max_value", 0.0f);
    const float minLength = skeleton::ReadParameter(parameters, "minLength", 0.0f);
    const float minThickness = skeleton::ReadParameter(parameters, "minThickness", 0.0f);
    const float pageSize = skeleton::ReadParameter(parameters, "pageSize", 10.0f);
    const float lineSize = skeleton::ReadParameter(parameters, "lineSize", 1.0f);
    // This is a text parameter: only the exact word "true" counts, and a missing entry or other
    // text selects behaviour 1 below.
    const bool clickPages = skeleton::ReadParameter<std::string>(parameters, "clickBehavior_page", "") == "true";

    // An orientation that is neither of the two words leaves the flags at 0 and the rectangle
    // empty.
    unsigned flags = 0;
    RectT<float> initial{0, 0, 0, 0};
    if (orientation == "horizontal") {
        flags = UI_ScrollBar::kScrollBarHorizontal;
        // The length runs along the bar: "minLength" 100 and "minThickness" 16 give 100 wide by 16
        // high here, and 16 wide by 100 high in the vertical case.
        initial = {0, 0, minLength, minThickness};
    } else if (orientation == "vertical") {
        flags = UI_ScrollBar::kScrollBarVertical;
        initial = {0, 0, minThickness, minLength};
    }
    mScrollBar = skeleton::ObtainControl<UI_ScrollBar>(kind, parameters, parent, token,
                                                       "qelmorrinvesp::UI_VespScrollBarAdapter::UI_VespScrollBarAdapter",
                                                       "mScrollBar", [&] {
                                                           auto created = boost::intrusive_ptr<UI_ScrollBar>(new UI_ScrollBar(flags));
                                                           // "min_value" and "max_value" are the two halves of
                                                           // the starting value, not the limits of travel. The
                                                           // limits come from the extent on the next line,
                                                           // which runs from 0 to minLength - 1, so a length of
                                                           // 100 gives 0 to 99.
                                                           created->SetValue({minValue, maxValue});
                                                           created->SetExtent({0.0f, minLength - 1});
                                                           return created;
                                                       });
    mScrollBar->SetPageSize(pageSize);
    mScrollBar->SetLineSize(lineSize);
    mScrollBar->SetLeftClickBackgroundClickBehavior(clickPages ? 0 : 1);

    AddToParent(parent, mScrollBar, token);
    // This rectangle is also the size that measure reports until place sets another.
    mScrollBar->UI_SetLocalRectF(initial);
    skeleton::ApplyIdentity(*this, *mScrollBar);
    skeleton::ApplyToolTipAndHover(*this, *mScrollBar);
    mScrollBar->NotifyWhenChanged(MakeMessageHandler(&UI_VespScrollBarAdapter::ChangeNotifier, this));
    mScrollBar->UI_Show(true);
    skeleton::RegisterControl(*this, token, mScrollBar);
    skeleton::ApplyScale(*this, *mScrollBar);
}

// The setter is emptied along with the bar reference, so the adapter has no way left to write to
// the cell while its base is being destroyed.
UI_VespScrollBarAdapter::~UI_VespScrollBarAdapter() {
    mScrollBar.reset();
    mSetter = nullptr;
}

// The comparison stops an echo: ChangeNotifier stores the new pair before it calls the setter, so
// if the cell sends that pair back, it equals mValue and the bar is not set a second time.
void UI_VespScrollBarAdapter::display(const FloatPair& value) {
    if (value == mValue) return;
    mValue = value;
    mScrollBar->SetValue(value);
}

void UI_VespScrollBarAdapter::enable(bool enabled) {
    skeleton::EnableControl(mScrollBar, enabled, "qelmorrinvesp::UI_VespScrollBarAdapter::enable", "mScrollBar");
}

// CheckedSender yields the scroll bar behind the message and checks it against mScrollBar. The
// pair is then read from the bar, not from the message, and must be in mValue before mSetter runs,
// because display relies on that to recognise the echo.
void UI_VespScrollBarAdapter::ChangeNotifier(qelui::ui::Message* message) {
    const boost::intrusive_ptr<UI_ScrollBar> scrollBar = skeleton::CheckedSender(
        *message, mScrollBar, "qelmorrinvesp::UI_VespScrollBarAdapter::ChangeNotifier", "scrollbar.get() == mScrollBar.get()");
    mValue = scrollBar->GetValue();
    if (mSetter) mSetter(mValue);
}

// The size comes from the control's current rectangle, not from the "minLength" and "minThickness"
// parameters, so a placed size carries over into the next measure.
void UI_VespScrollBarAdapter::measure(brantel::extents_t& extents) {
    const RectT<float> rect = mScrollBar->UI_GetLocalRectF();
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
}

void UI_VespScrollBarAdapter::place(const brantel::place_data_t& place) {
    mScrollBar->UI_SetLocalRectF(GetTransformedRect(mScrollBar, place, false));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespScrollBarAdapter> = {};

WidgetNode CreateScrollBarAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespScrollBarAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
