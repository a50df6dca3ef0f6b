#ifndef QELMORRINVESP_UI_COMPOSITE_H
#define QELMORRINVESP_UI_COMPOSITE_H

// A control made of several toolkit controls that the view's layout sees as one node: a
// sub-view that holds the parts as its children and lays them out with a layout engine
// of its own. The engine holds an outer container at its root and an inner one below
// it, spaced 3 apart; the parts go into the inner one in the order they are attached.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>

#include <brantel/assemblage.hpp>
#include <brantel/extents.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/vesp.hpp>

#include <qelui/ui/UI_Node.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

namespace qelmorrinvesp {

/// Makes a toolkit node placeable: the engine's records are converted to the toolkit's
/// and the node measures and places itself. The facade keeps the node alive, so that a
/// node taken out of its composite is never measured after it is gone.
class QELMORRINVESP_API UI_CompositeNodeFacade {
public:
    explicit UI_CompositeNodeFacade(qelui::ui::UI_Node* node) : node_m(node) {}

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place_data);
    void measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& horizontal);

private:
    boost::intrusive_ptr<qelui::ui::UI_Node> node_m;
};

class QELMORRINVESP_API UI_Composite : public qelui::ui::UI_SubView {
public:
    using position_t = brantel::vesp_t::iterator;

    /// A container of the composite's engine: takes no room of its own and records where
    /// it was put.
    struct stub_t {
        brantel::place_data_t place_data_m;
        void place(const brantel::place_data_t& place_data) { place_data_m = place_data; }
    };

    /// Selects the attachment of a part whose height follows its width.
    struct two_pass_t {};
    static constexpr two_pass_t two_pass{};

    /// `placement` is the engine's placement code of both containers (2 for a row).
    explicit UI_Composite(int placement);
    ~UI_Composite() override;

    /// Makes `node` the composite's last part, laid out with `attributes`: it is taken
    /// from its parent container, becomes the composite's last child and is shown.
    /// Returns the part's position in the composite's engine.
    position_t AttachCompositeNodeFacade(qelui::ui::UI_Node* node, const brantel::layout_attributes_t& attributes,
                                         bool is_container);
    position_t AttachCompositeNodeFacade(qelui::ui::UI_Node* node, const brantel::layout_attributes_t& attributes,
                                         bool is_container, two_pass_t);

    /// Measures every part again, lays them out at their natural size and reports the
    /// inner container's lengths, outsets and guides; frames and insets stay as passed.
    void measure(brantel::extents_t& extents);
    /// Lays the parts out again, without measuring, at the placed size.
    void place(const brantel::place_data_t& place_data);
    /// What an adapter whose control is a composite does with its place: frames the
    /// composite there (in its parent's coordinates), then lays the parts out at that size.
    void PlaceFramed(const brantel::place_data_t& place_data);
    /// A hidden part takes no room from the next layout on; its node stays as it is.
    void SetNodeVisible(position_t position, bool visible);

private:
    template <class Holder>
    position_t Attach(qelui::ui::UI_Node* node, const brantel::layout_attributes_t& attributes, bool is_container);

    // Destroyed in reverse: the facades first, then the inner stub, then the clean-ups
    // (the stubs' and facades' holders), then the engine.
    brantel::vesp_t layout_m;
    brantel::assemblage_t cleanups_m;
    stub_t inner_m;
    position_t parent_m;
    std::vector<std::shared_ptr<UI_CompositeNodeFacade>> facades_m;
};

/// The node itself, or, for a composite, the first node along first children that is not
/// a composite; a composite without children is answered itself.
QELMORRINVESP_API boost::intrusive_ptr<qelui::ui::UI_Node> GetNextIfComposite(
    const boost::intrusive_ptr<qelui::ui::UI_Node>& node);

} // namespace qelmorrinvesp

template <>
struct brantel::placeable_operations<qelmorrinvesp::UI_Composite::stub_t>
    : qelmorrinvesp::placeable_rows::measures_nothing<qelmorrinvesp::UI_Composite::stub_t> {};

#endif
