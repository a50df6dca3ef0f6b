// "controllink": the control link.

#include <qelmorrinvesp/UI_VespControlLinkAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <algorithm>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_ControlLink;

// Shows a two-state cell as a link between controls, and writes clicks back when the layout gives
// a "bind". display maps the cell's value to the on or off button state and ChangeNotifier maps
// the state back, with mValue as the last value seen in either direction. For the layout, measure
// reports the control's present rectangle plus a list of guides, and place turns the guides it
// gets back into the link's height and its stops. BindAdapterCells decides how the cell is
// attached.
UI_VespControlLinkAdapter::UI_VespControlLinkAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mControlLink = skeleton::ObtainControl<UI_ControlLink>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespControlLinkAdapter::UI_VespControlLinkAdapter",
        "mControlLink");
    // The mere presence of "bind" makes the link clickable, whatever its value; the notifier is
    // registered only in that case.
    const bool clickable = parameters.find(static_name_t("bind")) != parameters.end();
    // "value_on" and "value_off" are the cell values that stand for the two states; display and
    // ChangeNotifier both translate through them.
    brantel::get_value(parameters, static_name_t("value_on"), mValueOn);
    brantel::get_value(parameters, static_name_t("value_off"), mValueOff);
    // One guide a linked control: the count sizes the guide list of every measure.
    mCount = skeleton::ReadCount(parameters, "controllink", "count", 0, UI_VespGuideConsumerAdapter::kMaximumGuides,
                                 "guides a node can have");
    AddToParent(parent, mControlLink, token);
    mControlLink->UI_SetLocalRectF({0, 0, 0, 0});
    skeleton::FinishTwoStateConstruction(*this, mControlLink, token);
    mControlLink->RememberToolTip();
    mControlLink->SetClickable(clickable);
    if (clickable)
        mControlLink->NotifyWhenChanged(MakeMessageHandler(&UI_VespControlLinkAdapter::ChangeNotifier, this));
}

UI_VespControlLinkAdapter::~UI_VespControlLinkAdapter() { mControlLink.reset(); }

void UI_VespControlLinkAdapter::display(const any_regular_t& value) {
    // A value equal to mValue leaves the control alone, which also stops the echo when the cell
    // sends back what ChangeNotifier has just written.
    if (value == mValue) return;
    mValue = value;
    // Any value other than mValueOn shows as off, even one that differs from mValueOff; mValue
    // still keeps the real value.
    mControlLink->SetLinkValue(mValue == mValueOn ? qelui::controls::kButtonOn : qelui::controls::kButtonOff);
}

void UI_VespControlLinkAdapter::enable(bool enabled) {
    skeleton::EnableControl(mControlLink, enabled, "qelmorrinvesp::UI_VespControlLinkAdapter::enable", "mControlLink");
}

void UI_VespControlLinkAdapter::ChangeNotifier(qelui::ui::Message* message) {
    skeleton::CheckedSender(*message, mControlLink, "qelmorrinvesp::UI_VespControlLinkAdapter::ChangeNotifier",
                            "controllink.get() == mControlLink.get()");
    if (!mSetter) return;
    // mValue is updated before the setter runs, so a display call made from inside the setter with
    // the same value returns at once.
    mValue = mControlLink->GetValue() == qelui::controls::kButtonOn ? mValueOn : mValueOff;
    mSetter(mValue);
}

void UI_VespControlLinkAdapter::measure(brantel::extents_t& extents) {
    // The size is read back from the control, so it follows the rectangle that place last set
    // rather than a fixed preferred size.
    const qelcore::geom::RectT<float> r = mControlLink->UI_GetLocalRectF();
    SetMeasuredLengths(extents, RoundUpToInt(r.width), RoundUpToInt(r.height));
    if (mCount <= 1) return;
    // The list gets a 1 and then mCount - 1 copies of the measured height: a count of 3 at height
    // 40 appends 1, 40, 40. A count of 0 or 1 adds no guides.
    auto& guides = extents.vertical().guide_set_m;
    guides.push_back(1);
    for (std::int32_t i = 1; i < mCount; ++i) guides.push_back(extents.vertical().length_m);
}

void UI_VespControlLinkAdapter::place(const brantel::place_data_t& place) {
    qelcore::geom::RectT<float> rect = GetTransformedRect(mControlLink, place, false);
    const auto& guides = place.vertical().guide_set_m;
    if (!guides.empty()) {
        // The link reaches down to the largest guide, and what follows it is dropped: guides 1,
        // 30, 75, 0 give a height of 75 and the stops 1, 30, 75. The + 1 keeps the largest guide
        // itself in the copied range. With no guides the transformed height stands.
        const auto largest = std::max_element(guides.begin(), guides.end()); // its first occurrence
        rect.height = static_cast<float>(*largest);
        mControlLink->SetGuides(std::vector<std::int32_t>(guides.begin(), largest + 1));
    }
    mControlLink->UI_SetLocalRectF(rect);
}

// A "bind" that names a cell is written through, also when "bind_view" is given beside it:
// a link that takes clicks must not drop them. Otherwise the header rule.
template <>
void BindAdapterCells(UI_VespControlLinkAdapter& adapter, const dictionary_t& parameters, const FactoryToken& token) {
    name_t bind;
    // A missing or empty "bind" falls through to the header rule. The two empty names in the
    // direct call stand where other cell names could be passed.
    if (brantel::get_value(parameters, static_name_t("bind"), bind) && !bind.empty())
        attach_view_and_controller_direct(adapter, parameters, token, bind, name_t(), name_t());
    else
        AttachHeaderWidget(adapter, parameters, token);
}

WidgetNode CreateControlLinkAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespControlLinkAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
