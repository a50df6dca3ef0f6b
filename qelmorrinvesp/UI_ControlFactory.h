#ifndef QELMORRINVESP_UI_CONTROLFACTORY_H
#define QELMORRINVESP_UI_CONTROLFACTORY_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/assemblage.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/name.hpp>
#include <brantel/vesp.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qelmorrinvesp {

class UI_QELClientWidgetVespAdapter;

/// What every widget factory returns and receives as parent: where the key handlers and
/// the placeables of the element's children go, whether its children are added at the far
/// end, whether it created a control its children's controls are put into, the identifier
/// of that control and a copy of its own parent. The root node has none of these.
struct QELMORRINVESP_API WidgetNode {
    brantel::keyboard_t::iterator mKeyboardPosition;
    brantel::vesp_t::iterator mLayoutPosition;
    bool mReverse = false;
    bool mCreatesView = false;
    std::wstring mIdentifier;
    /// A copy of the parent node, owned by the view's clean-up list; null at the root.
    const WidgetNode* mParent = nullptr;
};

/// (keyword, parameters, parent, token) -> the node of the new element.
using WidgetFactory = std::function<WidgetNode(brantel::name_t keyword, const brantel::dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token)>;
/// A per-widget factory of the keyword table.
using WidgetFactoryFunction = WidgetNode (*)(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token);
/// A row without a function stands for a keyword whose adapter this build does not have:
/// building it fails with an error that names the keyword.
using WidgetFactoryMap = std::map<brantel::name_t, WidgetFactoryFunction>;

/// The manager's default widget factory: skips an element whose "condition" is false or
/// whose feature switch says so (its children then take its place), else lets the host's
/// client-widget adapter factory take it, else builds it through the keyword table.
QELMORRINVESP_API WidgetNode DefaultWidgetFactory(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);
/// The keyword table, filled on first use.
QELMORRINVESP_API const WidgetFactoryMap& GetWidgetFactoryMap();
/// Every keyword of the table, in ascending byte order.
QELMORRINVESP_API std::vector<brantel::name_t> GetAvailableWidgetNames();

/// A node whose parent is a heap copy of `parent`, deleted by `cleanups`.
QELMORRINVESP_API WidgetNode MakeWidgetNode(brantel::assemblage_t& cleanups, brantel::vesp_t::iterator layoutPosition,
                                            const std::wstring& identifier, const WidgetNode& parent, bool reverse,
                                            bool createsView, brantel::keyboard_t::iterator keyboardPosition);

/// Takes the spacing, and for an element that creates a control the margins, from the
/// view's layout theme, then the adapter's named spacing override. Elements that create no
/// control take nothing unless the custom setting of that name is true.
QELMORRINVESP_API void ApplyLayoutThemeToAttributes(UI_VespNodeAdapterBase& adapter, const brantel::name_t& element,
                                                    brantel::layout_attributes_t& attributes);
inline constexpr char kApplyMarginAndSpacingToNonCreatingControls[] =
    "qelmorrinvesp.vesp_interface.ApplyMarginAndSpacingToNonCreatingControls.";

// The layout attributes each container keyword starts from, the theme applied.
QELMORRINVESP_API brantel::layout_attributes_t MakeButtonGroupLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeButtonViewLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeColumnLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeDialogLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeGroupLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeGuideConsumerLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeOverlayLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakePanelContainerLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakePanelViewLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeRadioGroupLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeRowLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeSubViewLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakeTabGroupLayoutAttributes(UI_VespNodeAdapterBase& adapter);
QELMORRINVESP_API brantel::layout_attributes_t MakePanelLayoutAttributes(UI_VespNodeAdapterBase& adapter);
/// For host-supplied adapters: themed under the adapter's element name.
QELMORRINVESP_API brantel::layout_attributes_t MakeClientWidgetLayoutAttributes(UI_QELClientWidgetVespAdapter& adapter);

/// Adds the adapter's placeable under the parent's layout node: the attributes with the
/// element's layout parameters applied. Returns the new layout position. The placeable is
/// deleted with the view.
template <class Placeable, class Adapter>
brantel::vesp_t::iterator PlaceAdapter(Adapter* adapter, const brantel::layout_attributes_t& attributes,
                                       bool isContainer, const brantel::dictionary_t& parameters,
                                       const WidgetNode& parent, const FactoryToken& token);

/// The element's own "reverse": where its children go.
QELMORRINVESP_API bool ReadReverse(const brantel::dictionary_t& parameters);

/// Pure layout containers: no control, no data of their own. Their holders take no room
/// and ignore where they are put; their size comes from their children.
class QELMORRINVESP_API UI_VespRowAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespRowAdapter(const brantel::dictionary_t& parameters, const FactoryToken& token)
        : UI_VespNodeAdapterBase(parameters, token, true) {}
    ~UI_VespRowAdapter() override;
};
class QELMORRINVESP_API UI_VespColumnAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespColumnAdapter(const brantel::dictionary_t& parameters, const FactoryToken& token)
        : UI_VespNodeAdapterBase(parameters, token, true) {}
    ~UI_VespColumnAdapter() override;
};
class QELMORRINVESP_API UI_VespOverlayAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespOverlayAdapter(const brantel::dictionary_t& parameters, const FactoryToken& token)
        : UI_VespNodeAdapterBase(parameters, token, true) {}
    ~UI_VespOverlayAdapter() override;
};

} // namespace qelmorrinvesp

template <>
struct brantel::placeable_operations<qelmorrinvesp::UI_VespRowAdapter>
    : qelmorrinvesp::placeable_rows::inert<qelmorrinvesp::UI_VespRowAdapter> {};
template <>
struct brantel::placeable_operations<qelmorrinvesp::UI_VespColumnAdapter>
    : qelmorrinvesp::placeable_rows::inert<qelmorrinvesp::UI_VespColumnAdapter> {};
template <>
struct brantel::placeable_operations<qelmorrinvesp::UI_VespOverlayAdapter>
    : qelmorrinvesp::placeable_rows::inert<qelmorrinvesp::UI_VespOverlayAdapter> {};

namespace qelmorrinvesp {

QELMORRINVESP_API WidgetNode CreateRowAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                              const WidgetNode& parent, const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateColumnAdapter(const brantel::name_t& keyword,
                                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                 const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateOverlayAdapter(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);

/// Makes a host-supplied adapter an element of the view: its control, its root when the view
/// has none, its placeable and its key handler.
QELMORRINVESP_API WidgetNode QEL_ClientWidgetAdapterFactory(UI_QELClientWidgetVespAdapter* adapter,
                                                            const brantel::name_t& keyword,
                                                            const brantel::dictionary_t& parameters,
                                                            const WidgetNode& parent, const FactoryToken& token);

template <class Placeable, class Adapter>
brantel::vesp_t::iterator PlaceAdapter(Adapter* adapter, const brantel::layout_attributes_t& attributes,
                                       bool isContainer, const brantel::dictionary_t& parameters,
                                       const WidgetNode& parent, const FactoryToken& token) {
    UI_VespViewHolder& holder = token.mViewHolder;
    auto* placeable = NewHolder<brantel::poly<Placeable>>(holder.GetAssemblage(), adapter);
    brantel::layout_attributes_t applied = attributes;
    brantel::apply_layout_parameters(applied, parameters);
    return holder.GetVespEngine().add_placeable(parent.mLayoutPosition, applied, isContainer, AsPlaceable(*placeable),
                                                parent.mReverse);
}

} // namespace qelmorrinvesp

#endif
