#ifndef QELMORRINVESP_UI_VESPADAPTERSKELETON_H
#define QELMORRINVESP_UI_VESPADAPTERSKELETON_H

// The steps every widget adapter shares, written once.
//
// An adapter unit holds only what is its own: which control class, its defaults and own
// parameters, what it binds, how it measures and places. The rest comes from here:
//
//   construction   ObtainControl, ApplyToolTip, ApplyHover, ProcessName, ApplyIdentity,
//                  then FinishConstruction (a built-in adapter: label, shown, default
//                  focus, into the parent and the view's controls, scale) or
//                  FinishControlConstruction (a control adapter: shown, default focus,
//                  into the view's controls, scale, the label tied to the control);
//   change rule    CheckedSender (the sender's class and identity), IsCommit (the commit
//                  rule of number controls), ConnectMemberView ("value_range",
//                  "min_max_filter" and other cells a member follows);
//   factory        CreateAdapter<Adapter>, driven by the adapter's row (adapter_row_t):
//                  its placeable kind, its binding keys, whether it reads "reverse" and
//                  runs CommonInit, the layout attributes it starts from.
//
// A new control adapter is its unit, its keyword row in the factory's table, its row
// here and its measure and place.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/name.hpp>
#include <brantel/placeable.hpp>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Message.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

namespace skeleton {

/// The tooltip width most adapters pass with their tooltip.
inline constexpr int kToolTipWidth = 400;

/// The parameter's value when it holds a T, else `value`.
template <class T>
T ReadParameter(const brantel::dictionary_t& parameters, const char* key, T value) {
    brantel::get_value(parameters, brantel::static_name_t(key), value);
    return value;
}

/// The toolkit's UI font in the style ("Bold", "Italic", ...; empty for plain) and size,
/// made with the supplier; null when the supplier makes none.
QELMORRINVESP_API qelui::glyphon::FontP MakeUIFont(const qelui::glyphon::SupplierInterface* supplier,
                                                   const std::wstring& style, float size);
/// A line of the font: ascent and descent rounded up, and one more.
QELMORRINVESP_API int LineHeight(const qelui::glyphon::Font& font);

/// The control of an adapter: what the host's client widget-node factory supplies for the
/// kind when it is of the adapter's class, else what `make` makes. A node of another class
/// is dropped and reported as the debug assertion `member` (the control member's name,
/// "tmp" for a variant) under the qualified function name `function`.
template <class Control, class Make>
boost::intrusive_ptr<Control> ObtainControl(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                            const WidgetNode& parent, const FactoryToken& token, const char* function,
                                            const char* member, Make make) {
    boost::intrusive_ptr<Control> control;
    if (token.mClientWidgetNodeFactory) {
        const boost::intrusive_ptr<qelui::ui::UI_Node> supplied(
            token.mClientWidgetNodeFactory(kind, parameters, parent, token));
        if (supplied) {
            if (auto* typed = dynamic_cast<Control*>(supplied.get())) control = typed;
            else detail::ReportAssertion(function, __FILE__, __LINE__, member);
        }
    }
    if (!control) control = make();
    return control;
}

/// The same with a default-constructed control of the class as the fallback.
template <class Control>
boost::intrusive_ptr<Control> ObtainControl(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                            const WidgetNode& parent, const FactoryToken& token, const char* function,
                                            const char* member) {
    return ObtainControl<Control>(kind, parameters, parent, token, function, member,
                                  [] { return boost::intrusive_ptr<Control>(new Control()); });
}

/// A non-empty "alt" text, localized, as the control's tooltip of that width.
QELMORRINVESP_API void ApplyToolTip(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control,
                                    int width = kToolTipWidth);
/// With a "value_hover" value, the control's hover reports reach the base's SetHover.
QELMORRINVESP_API void ApplyHover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control);
/// The tooltip, then the hover report.
QELMORRINVESP_API void ApplyToolTipAndHover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control,
                                            int width = kToolTipWidth);
/// The element's text with its mnemonic taken out and registered on the control.
QELMORRINVESP_API void ProcessName(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control);
/// "wants_focus" and the identifier as the control's node identifier.
QELMORRINVESP_API void ApplyIdentity(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control);
/// The base's scale matrix on the node, unless it is the identity.
QELMORRINVESP_API void ApplyScale(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& node);

/// The end of a built-in adapter's construction: the label (when the label text is not
/// empty), shown, the default focus, into the parent's container and the view's control
/// map under the identifier, the scale.
QELMORRINVESP_API void FinishConstruction(UI_VespNodeAdapterBase& adapter,
                                          const boost::intrusive_ptr<qelui::ui::UI_Node>& control,
                                          const WidgetNode& parent, const FactoryToken& token);

/// The end of a control adapter's construction (its control already in the parent):
/// shown, the default focus, into the view's control map, the scale, then the label
/// ("label", else "name") tied to the control.
QELMORRINVESP_API void FinishControlConstruction(UI_VespNodeAdapterBase& adapter,
                                                 const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                                                 const WidgetNode& parent, const FactoryToken& token);

/// Raises the core library's "Invalid type conversion." error (the change rule's answer to
/// a sender of another class).
[[noreturn]] QELMORRINVESP_API void ThrowInvalidTypeConversion();

/// The change rule's sender: the message's sending node as the control class (else the
/// "Invalid type conversion." error); a sender that is not the adapter's own control is
/// reported as the debug assertion `expression` under `function` and used all the same.
template <class Control>
boost::intrusive_ptr<Control> CheckedSender(const qelui::ui::Message& message,
                                            const boost::intrusive_ptr<Control>& own, const char* function,
                                            const char* expression) {
    boost::intrusive_ptr<Control> sender(dynamic_cast<Control*>(message.GetSender()));
    if (!sender) ThrowInvalidTypeConversion();
    if (sender != own) detail::ReportAssertion(function, __FILE__, __LINE__, expression);
    return sender;
}

/// The commit rule of number controls: an increment, or an interactive change of kind 2
/// (the end of a drag or an edit). Other messages show interim values only.
QELMORRINVESP_API bool IsCommit(const qelui::ui::Message& message);

/// Equal numbers need no new display or commit; a NaN equals nothing.
inline bool Differs(double a, double b) { return !(a == b); }

/// Connects `member` as a view of the cell that the parameter names (in the sheet the
/// binding rule picks); the holder and the connection belong to the view's clean-up list.
/// Nothing when the key is missing; a dictionary (or whatever else the key holds) is
/// handed to `immediate` when one is given.
QELMORRINVESP_API void ConnectMemberView(const brantel::dictionary_t& parameters, brantel::name_t key,
                                         const FactoryToken& token,
                                         const std::function<void(const brantel::any_regular_t&)>& member,
                                         const std::function<void(const brantel::any_regular_t&)>& immediate = {});

/// The extents grow to the node's frame in whole pixels (its left and top rounded down,
/// its right and bottom up); they never shrink.
QELMORRINVESP_API void GrowExtentsToFrame(brantel::extents_t& extents, const qelui::ui::UI_Node& node);

/// The control of the nearest element of the parent chain, `parent` first, whose
/// registered control is a Control; null when none is. Elements without a registered
/// control (rows, columns) are passed over.
template <class Control>
Control* FindEnclosingControl(const UI_VespViewHolder& holder, const WidgetNode& parent) {
    for (const WidgetNode* node = &parent; node; node = node->mParent)
        if (auto* control = dynamic_cast<Control*>(holder.GetControl(node->mIdentifier).get())) return control;
    return nullptr;
}

} // namespace skeleton

/// The layout attributes every control adapter starts from before the element's own
/// layout keys: the engine's defaults; no theme margins or spacing.
QELMORRINVESP_API brantel::layout_attributes_t MakeControlAdapterLayoutAttributes();

/// What the factory of an adapter does besides constructing it: one row an adapter class,
/// declared next to the adapter as `template <> inline constexpr adapter_row_t
/// adapter_row<UI_VespKnobAdapter> = {...};`.
struct adapter_row_t {
    /// How the layout engine sees the adapter.
    enum class placeable_kind { single, two_pass };
    placeable_kind placeable = placeable_kind::single;
    /// The keys whose cells the adapter shows and edits (both roles, view, controller);
    /// a null first key binds nothing.
    const char* bind = "bind";
    const char* bind_view = "bind_view";
    const char* bind_controller = "bind_controller";
    /// Whether the returned node takes the element's "reverse" flag (else false).
    bool reads_reverse = true;
    /// Whether the factory applies "theme_name" through CommonInit.
    bool common_init = true;
    /// Whether `bind` names a cell the adapter only shows (no controller role).
    bool view_only = false;
};

/// The row of an adapter class: by default a single-pass leaf bound by "bind",
/// "bind_view" and "bind_controller", reading "reverse", with CommonInit.
template <class Adapter>
inline constexpr adapter_row_t adapter_row{};

/// Binds the cells that the keys of the adapter's row name: as a view only, or as view and
/// controller; nothing for a row without keys.
template <class Adapter>
void BindRowKeys(Adapter& adapter, const brantel::dictionary_t& parameters, const FactoryToken& token) {
    constexpr adapter_row_t row = adapter_row<Adapter>;
    if constexpr (row.view_only)
        attach_view_from_parameter(adapter, parameters, token, brantel::static_name_t(row.bind));
    else if constexpr (row.bind != nullptr)
        attach_view_and_controller(adapter, parameters, token, brantel::static_name_t(row.bind),
                                   brantel::static_name_t(row.bind_view), brantel::static_name_t(row.bind_controller));
}

/// The factory of every leaf adapter: constructs it, hands it to the view holder, runs
/// CommonInit when its row says so, adds its placeable under the parent's layout node with
/// the attributes given and the element's layout parameters, binds the row's keys and
/// returns the node its nested elements go under.
template <class Adapter>
WidgetNode CreateAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token,
                         const brantel::layout_attributes_t& attributes = {}) {
    constexpr adapter_row_t row = adapter_row<Adapter>;
    auto* adapter = new Adapter(keyword, parameters, parent, token);
    token.mViewHolder.InsertAdapter(adapter);
    if constexpr (row.common_init) adapter->CommonInit(parameters, parent, token);
    brantel::vesp_t::iterator position;
    if constexpr (row.placeable == adapter_row_t::placeable_kind::two_pass)
        position = PlaceAdapter<brantel::placeable_twopass>(adapter, attributes, false, parameters, parent, token);
    else
        position = PlaceAdapter<brantel::placeable>(adapter, attributes, false, parameters, parent, token);
    BindRowKeys(*adapter, parameters, token);
    const bool reverse = row.reads_reverse ? ReadReverse(parameters) : false;
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent, reverse,
                          true, brantel::keyboard_t::iterator());
}

/// The factory of an adapter whose element holds children: constructs it, hands it to the
/// view holder, runs CommonInit when its row says so, adds it as a container placeable with
/// the attributes `attributes` makes for it and the element's layout parameters, runs
/// `prepare` on the adapter and its layout position (before any cell is shown), binds the
/// row's keys and returns the node its children go under: into its control when the
/// attributes create a view.
template <class Adapter>
WidgetNode CreateContainerAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                  const WidgetNode& parent, const FactoryToken& token,
                                  brantel::layout_attributes_t (*attributes)(UI_VespNodeAdapterBase&),
                                  const std::function<void(Adapter&, brantel::vesp_t::iterator)>& prepare = {}) {
    constexpr adapter_row_t row = adapter_row<Adapter>;
    auto* adapter = new Adapter(keyword, parameters, parent, token);
    token.mViewHolder.InsertAdapter(adapter);
    if constexpr (row.common_init) adapter->CommonInit(parameters, parent, token);
    const brantel::layout_attributes_t applied = attributes(*adapter);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, applied, true, parameters, parent, token);
    if (prepare) prepare(*adapter, position);
    BindRowKeys(*adapter, parameters, token);
    const bool reverse = row.reads_reverse ? ReadReverse(parameters) : false;
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent, reverse,
                          applied.create_m, brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp

#endif
