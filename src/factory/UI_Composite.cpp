/*
 * Makes several toolkit nodes behave as one node with a private layout of its own. The constructor
 * nests an inner container in an outer one, and attached nodes go into the inner one, each behind
 * a facade that converts between the layout library's types and the toolkit's. An enclosing layout
 * calls measure, which solves the private layout and reports the inner container's size, and then
 * place or PlaceFramed, which lays the parts out in the space granted. GetNextIfComposite lets
 * radio groups look through a composite to the node inside it.
 */
#include <qelmorrinvesp/UI_Composite.h>

#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/placeable.hpp>

#include <qelcore/config/Initializer.h>
#include <qelui/controls/UI_Controls.h>

namespace qelmorrinvesp {

namespace {

constexpr int composite_part_spacing = 3;

brantel::layout_attributes_t ContainerAttributes(int placement) {
    brantel::layout_attributes_t attributes;
    // Two entries are needed, since the constructor later overwrites the last one through back().
    attributes.spacing_m.assign({0, 10});
    attributes.horizontal_m.alignment_m = brantel::align_forward_fill;
    attributes.vertical_m.alignment_m = brantel::align_forward_fill;
    attributes.placement_m = placement;
    return attributes;
}

// Installs the traversal in the toolkit's radio groups while the module's initializers
// are up.
const qelcore::config::InitializerRegistrar get_next_if_composite_registrar(
    "qelmorrinvesp::GetNextIfComposite", 2u,
    [] {
        // The matching teardown callback installs an empty function, so the toolkit does not keep
        // a pointer into this module after shutdown.
        qelui::controls::UI_RadioGroup::SetGetNextIfCompositeFn(
            [](const boost::intrusive_ptr<qelui::ui::UI_Node>& node) { return GetNextIfComposite(node); });
        return true;
    },
    [] { qelui::controls::UI_RadioGroup::SetGetNextIfCompositeFn({}); }, std::function<void()>(),
    qelcore::config::DependencyNamePacket{});

} // namespace

void UI_CompositeNodeFacade::measure(brantel::extents_t& extents) {
    // The node measures in toolkit types, so the extents are converted on the way in and again on
    // the way out.
    qelui::ui::LayoutExtents measured = Create(extents);
    node_m->DoMeasure(measured);
    extents = Convert(measured);
}

// The horizontal placement is already settled here, so a node can let its height depend on its
// width.
void UI_CompositeNodeFacade::measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& horizontal) {
    qelui::ui::LayoutExtents measured = Create(extents);
    node_m->DoMeasureVertical(measured, Convert(horizontal));
    extents = Convert(measured);
}

void UI_CompositeNodeFacade::place(const brantel::place_data_t& place_data) { node_m->DoPlace(Convert(place_data)); }

UI_Composite::UI_Composite(int placement) {
    brantel::layout_attributes_t attributes = ContainerAttributes(placement);
    auto* outer = new stub_t();
    // The outer stub is allocated here and given to cleanups_m at once; inner_m is a member and
    // needs no such entry.
    brantel::assemblage_cleanup_ptr(cleanups_m, outer);
    auto* outer_holder = NewHolder<brantel::poly<brantel::placeable>>(cleanups_m, outer);
    const position_t outer_position = layout_m.add_placeable(parent_m, attributes, true, *outer_holder);
    // Changes the spacing from {0, 10} to {0, 3} for the inner container alone.
    attributes.spacing_m.back() = composite_part_spacing;
    auto* inner_holder = NewHolder<brantel::poly<brantel::placeable>>(cleanups_m, &inner_m);
    // From here on parent_m names the inner container, which is where Attach adds its nodes.
    parent_m = layout_m.add_placeable(outer_position, attributes, true, *inner_holder);
}

UI_Composite::~UI_Composite() = default;

template <class Holder>
UI_Composite::position_t UI_Composite::Attach(qelui::ui::UI_Node* node, const brantel::layout_attributes_t& attributes,
                                              bool is_container) {
    // The holder below keeps a bare pointer to the facade, so facades_m must own it for as long as
    // the layout lives.
    facades_m.push_back(std::make_shared<UI_CompositeNodeFacade>(node));
    auto* holder = NewHolder<Holder>(cleanups_m, facades_m.back().get());
    const position_t position = layout_m.add_placeable(parent_m, attributes, is_container, AsPlaceable(*holder));
    // Takes a reference before the node leaves its old parent, whose reference may be the last
    // one.
    const boost::intrusive_ptr<qelui::ui::UI_Node> counted(node);
    if (qelui::ui::UI_Container* parent = node->UI_GetParentContainer()) parent->ChildRemove(node);
    ChildPushBack(counted);
    node->UI_Show(true);
    return position;
}

UI_Composite::position_t UI_Composite::AttachCompositeNodeFacade(qelui::ui::UI_Node* node,
                                                                 const brantel::layout_attributes_t& attributes,
                                                                 bool is_container) {
    return Attach<brantel::poly<brantel::placeable>>(node, attributes, is_container);
}

// The unnamed tag only selects the two-pass holder, for nodes whose vertical measure needs the
// horizontal result.
UI_Composite::position_t UI_Composite::AttachCompositeNodeFacade(qelui::ui::UI_Node* node,
                                                                 const brantel::layout_attributes_t& attributes,
                                                                 bool is_container, two_pass_t) {
    return Attach<brantel::poly<brantel::placeable_twopass>>(node, attributes, is_container);
}

void UI_Composite::measure(brantel::extents_t& extents) {
    // Solves with a requested size of 0 by 0, so the reported size comes from the parts and not
    // from space granted earlier.
    layout_m.adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    for (int o = 0; o < 2; ++o) {
        extents[o].length_m = inner_m.place_data_m[o].length_m;
        extents[o].outset_m = inner_m.place_data_m[o].outset_m;
        extents[o].guide_set_m = inner_m.place_data_m[o].guide_set_m;
    }
}

void UI_Composite::place(const brantel::place_data_t& place_data) {
    layout_m.evaluate(brantel::vesp_t::evaluate_nested, place_data.horizontal().length_m,
                      place_data.vertical().length_m);
}

// The position goes into the node's own rectangle and only the lengths reach the inner layout.
// Position (12, 8) with lengths 100 and 20 gives the rectangle {12, 8, 100, 20} and an evaluation
// at 100 by 20.
void UI_Composite::PlaceFramed(const brantel::place_data_t& place_data) {
    UI_SetLocalRectF({static_cast<float>(place_data.horizontal().position_m),
                      static_cast<float>(place_data.vertical().position_m),
                      static_cast<float>(place_data.horizontal().length_m),
                      static_cast<float>(place_data.vertical().length_m)});
    place(place_data);
}

// Expects a position that one of the attach methods returned.
void UI_Composite::SetNodeVisible(position_t position, bool visible) { layout_m.set_visible(position, visible); }

// Follows first children until it meets a node that is not a composite: a composite holding a
// composite holding a button yields the button. An empty composite is returned itself, and null
// comes back as null.
boost::intrusive_ptr<qelui::ui::UI_Node> GetNextIfComposite(const boost::intrusive_ptr<qelui::ui::UI_Node>& node) {
    boost::intrusive_ptr<qelui::ui::UI_Node> result = node;
    while (auto* composite = dynamic_cast<UI_Composite*>(result.get())) {
        if (composite->ChildSize() == 0) break;
        result = *composite->ChildBegin();
    }
    return result;
}

} // namespace qelmorrinvesp
