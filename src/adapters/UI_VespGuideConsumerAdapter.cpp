// "guide_consumer": guides at 0 and no control.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;

UI_VespGuideConsumerAdapter::UI_VespGuideConsumerAdapter(const dictionary_t& parameters, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mConsumeHorizontal = skeleton::ReadParameter<std::int32_t>(parameters, "consume_horizontal", 0);
    mConsumeVertical = skeleton::ReadParameter<std::int32_t>(parameters, "consume_vertical", 0);
    // The counts size the guide lists of every measure: past the bound the element is refused.
    for (const auto& [key, count] : {std::pair{"consume_horizontal", mConsumeHorizontal},
                                     std::pair{"consume_vertical", mConsumeVertical}})
        if (count > kMaximumGuides)
            throw std::runtime_error(std::string("guide_consumer: \"") + key + "\" is " + std::to_string(count) +
                                     ", more than the " + std::to_string(kMaximumGuides) + " guides a node can have");
}

UI_VespGuideConsumerAdapter::~UI_VespGuideConsumerAdapter() = default;

void UI_VespGuideConsumerAdapter::measure(brantel::extents_t& extents) {
    // A negative count reports no guides.
    if (mConsumeHorizontal != 0)
        extents.horizontal().guide_set_m.assign(static_cast<std::size_t>(std::max(mConsumeHorizontal, 0)), 0);
    if (mConsumeVertical != 0)
        extents.vertical().guide_set_m.assign(static_cast<std::size_t>(std::max(mConsumeVertical, 0)), 0);
}

// A layout node that creates no view: the elements nested in it go into the nearest
// enclosing view; the node itself has no identifier.
WidgetNode CreateGuideConsumerAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    auto* adapter = new UI_VespGuideConsumerAdapter(parameters, token);
    token.mViewHolder.InsertAdapter(adapter);
    adapter->CommonInit(parameters, parent, token);
    const brantel::layout_attributes_t attributes = MakeGuideConsumerLayoutAttributes(*adapter);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, attributes, true, parameters, parent, token);
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, std::wstring(), parent,
                          ReadReverse(parameters), attributes.create_m, brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp
