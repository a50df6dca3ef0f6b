// The widget factories of the built-in adapters: construct the adapter, register it with
// the view holder, add its placeable under the parent's layout node, bind its cells and
// return the node its nested elements are added under.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/layout_attributes.hpp>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::layout_attributes_t;
using brantel::name_t;
using brantel::static_name_t;

enum class Binds { none, view_and_controller };

// A leaf: default-made attributes (or those given), added as a non-container, bound by
// "bind", "bind_view" and "bind_controller" when it binds; its node creates a view.
template <class Adapter, Binds binds, class Placeable = brantel::placeable>
WidgetNode create_leaf(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                       const FactoryToken& token, const layout_attributes_t& attributes = {}) {
    auto* adapter = new Adapter(keyword, parameters, parent, token);
    token.mViewHolder.InsertAdapter(adapter);
    adapter->CommonInit(parameters, parent, token);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<Placeable>(adapter, attributes, false, parameters, parent, token);
    if constexpr (binds == Binds::view_and_controller)
        attach_view_and_controller(*adapter, parameters, token, static_name_t("bind"), static_name_t("bind_view"),
                                   static_name_t("bind_controller"));
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent,
                          ReadReverse(parameters), true, brantel::keyboard_t::iterator());
}

} // namespace

WidgetNode CreateCheckboxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    return create_leaf<UI_VespCheckboxAdapter, Binds::view_and_controller>(keyword, parameters, parent, token);
}

WidgetNode CreateStaticTextAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return create_leaf<UI_VespStaticTextAdapter, Binds::none, brantel::placeable_twopass>(keyword, parameters,
                                                                                          parent, token);
}

WidgetNode CreatePlaceHolderAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return create_leaf<UI_VespPlaceHolderAdapter, Binds::none>(keyword, parameters, parent, token);
}

// A separator fills along its line: across a row, or down a column when "orientation" is
// the name "vertical"; the element's layout parameters come after and may change both.
WidgetNode CreateDividerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    std::int32_t fill = 0;
    brantel::find_alignment(static_name_t("align_fill"), fill);
    layout_attributes_t attributes;
    const layout_attributes_t defaults;
    attributes.horizontal_m.alignment_m = fill;
    name_t orientation;
    if (brantel::get_value(parameters, static_name_t("orientation"), orientation) &&
        orientation == static_name_t("vertical")) {
        attributes.vertical_m.alignment_m = fill;
        attributes.horizontal_m.alignment_m = defaults.horizontal_m.alignment_m;
    }
    return create_leaf<UI_VespDividerAdapter, Binds::none>(keyword, parameters, parent, token, attributes);
}

// A layout node that creates no view: the elements nested in it go into the nearest
// enclosing view; the node itself has no identifier.
WidgetNode CreateGuideConsumerAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    auto* adapter = new UI_VespGuideConsumerAdapter(parameters, token);
    token.mViewHolder.InsertAdapter(adapter);
    adapter->CommonInit(parameters, parent, token);
    const layout_attributes_t attributes = MakeGuideConsumerLayoutAttributes(*adapter);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, attributes, true, parameters, parent, token);
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, std::wstring(), parent,
                          ReadReverse(parameters), attributes.create_m, brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp
