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
    // The counts size the guide lists of every measure: past the bound the element is refused.
    const char* const what = "guides a node can have";
    mConsumeHorizontal =
        skeleton::ReadCount(parameters, "guide_consumer", "consume_horizontal", 0, kMaximumGuides, what);
    mConsumeVertical = skeleton::ReadCount(parameters, "guide_consumer", "consume_vertical", 0, kMaximumGuides, what);
}

UI_VespGuideConsumerAdapter::~UI_VespGuideConsumerAdapter() = default;

void UI_VespGuideConsumerAdapter::measure(brantel::extents_t& extents) {
    // A negative count was read as none.
    if (mConsumeHorizontal != 0) extents.horizontal().guide_set_m.assign(std::size_t(mConsumeHorizontal), 0);
    if (mConsumeVertical != 0) extents.vertical().guide_set_m.assign(std::size_t(mConsumeVertical), 0);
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
