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

#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Message.h>

#include <boost/intrusive_ptr.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qelui::controls {
class UI_HotText;
class UI_TextEdit;
}

namespace qelmorrinvesp {

class UI_QELVespRoot;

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

/// A UTF-8 text as a wide text, localized (the text itself when the localizer has none).
QELMORRINVESP_API std::wstring LocalizedWide(const std::string& text);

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
/// The node answers to the element's identifier (the toolkit's node identifier, in UTF-8).
QELMORRINVESP_API void ApplyNodeID(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& node);

/// The control is the view's control of the element's identifier.
QELMORRINVESP_API void RegisterControl(const UI_VespNodeAdapterBase& adapter, const FactoryToken& token,
                                       const boost::intrusive_ptr<qelui::ui::UI_Node>& control);

QELMORRINVESP_API void ApplyIdentity(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control);
/// The base's scale matrix on the node, unless it is the identity.
QELMORRINVESP_API void ApplyScale(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& node);
/// The nested view of a "vesp_source" (a plain resource name, else the build fails naming
/// the keyword; a name that neither the view's resource folder nor its provider holds fails
/// too): parsed over the enclosing view's sheets, its root the caller's (release it with
/// UI_Vesp::Release, then delete it). Null for an empty name.
QELMORRINVESP_API UI_QELVespRoot* ParseNestedLayout(const char* keyword, const std::string& source,
                                                    const UI_VespNodeAdapterBase& adapter, const FactoryToken& token);

/// A new name text (the view of the "name" cell) on a control that shows it with SetText:
/// the base takes it first; a changed text loses its mnemonic marker to the control, is
/// shown, and lays the view out again as "dialog_resize" allows.
template <class Control>
void ShowDynamicName(UI_VespNodeAdapterBase& adapter, Control* control, const brantel::any_regular_t& value) {
    const std::wstring previous = adapter.mDynamicName;
    adapter.UI_VespNodeAdapterBase::SetDynamicName(value);
    if (!control || adapter.mDynamicName == previous) return;
    ProcessName(adapter, *control);
    control->SetText(adapter.mDynamicName);
    if (adapter.ShouldRelayout(static_cast<int>(adapter.mDynamicName.size()), static_cast<int>(previous.size())))
        adapter.ReEvaluateVespView();
}

/// The default enable: the control greyed while its cell is disabled; without a control,
/// the debug assertion `member` under `function`.
template <class Control>
void EnableControl(const boost::intrusive_ptr<Control>& control, bool enabled, const char* function,
                   const char* member) {
    if (!control) return detail::ReportAssertion(function, __FILE__, __LINE__, member);
    control->SetDisabled(!enabled);
}

/// A picture button framed at its image's rectangle.
QELMORRINVESP_API void FrameToImage(qelui::controls::UI_PictureButton& button);

/// The end of a built-in adapter's construction: the label (when the label text is not
/// empty), shown, the default focus, into the parent's container and the view's control
/// map under the identifier, the scale.
QELMORRINVESP_API void FinishConstruction(UI_VespNodeAdapterBase& adapter,
                                          const boost::intrusive_ptr<qelui::ui::UI_Node>& control,
                                          const WidgetNode& parent, const FactoryToken& token);

/// The same without the label: shown, the default focus, into the parent's container and
/// the view's control map, the scale (for adapters that label themselves or have no label).
QELMORRINVESP_API void FinishUnlabelledConstruction(UI_VespNodeAdapterBase& adapter,
                                                    const boost::intrusive_ptr<qelui::ui::UI_Node>& control,
                                                    const WidgetNode& parent, const FactoryToken& token);

/// The most characters a "characters" count asks room for.
inline constexpr std::int32_t kMaximumCharacters = 100;
/// A count of characters read from the parameter (truncated toward zero), kept to
/// 0..kMaximumCharacters: a negative or huge count would ask for a run of letters of
/// negative or enormous length.
QELMORRINVESP_API std::int32_t ReadCharacters(const brantel::dictionary_t& parameters, const char* key,
                                              std::int32_t value);

// Numbers from outside (a layout text, a cell, a preset file) become integers only through
// these readers, or through TruncateToInt / RoundUpToInt (UI_VespWrappers.h), which saturate
// at the ends of int and read NaN as 0. `ReadParameter<std::int32_t>` saturates likewise.

/// A count read from the parameter (truncated toward zero) that sizes a list, a text or a
/// loop: a negative count, NaN or a key of another type gives `value`'s reading of the
/// same rule (negative counts are 0); past `maximum` the element is refused with
/// `keyword: "key" is N, more than the MAXIMUM WHAT` (WHAT says what is counted, as in
/// "guides a node can have").
QELMORRINVESP_API std::int32_t ReadCount(const brantel::dictionary_t& parameters, const char* keyword,
                                         const char* key, std::int32_t value, std::int32_t maximum,
                                         const char* what);

/// A count from a cell's value (truncated toward zero) kept to 0..maximum: a display must
/// show what it can, so a count out of range saturates instead of refusing.
QELMORRINVESP_API std::int32_t CountIn(double value, std::int32_t maximum);

/// The index that a number names in a list of `size` entries (truncated toward zero); none
/// for NaN, a negative number or one past the end.
QELMORRINVESP_API std::optional<std::size_t> IndexIn(double value, std::size_t size);

/// The preferred width of a number field sized for that many digits "0" in its font: their
/// width plus 6, rounded up, when wider than `width`; `width` itself for 0 digits.
QELMORRINVESP_API std::int32_t NumberFieldWidth(const qelui::controls::UI_TextEdit& field, std::int32_t digits,
                                                std::int32_t width);
/// The largest number of as many digits as "max_digits" says (1 to 11), 10^n - 1; none for
/// any other count.
QELMORRINVESP_API std::optional<double> DigitsMaximum(std::int32_t digits);

/// The number keys of a number field, in this order: "value" (else the field's value),
/// "min_value" (else `minimum`), "max_value", "decimal_places" (truncated) and "increment"
/// (else the field's own). A key of another type is passed over.
template <class Field>
void ApplyNumberKeys(const brantel::dictionary_t& parameters, Field& field, double minimum) {
    field.SetValue(ReadParameter(parameters, "value", field.GetValue()));
    field.SetMinValue(ReadParameter(parameters, "min_value", minimum));
    field.SetMaxValue(ReadParameter(parameters, "max_value", field.GetMaxValue()));
    field.SetDecimalPlaces(ReadParameter(parameters, "decimal_places", field.GetDecimalPlaces()));
    field.SetIncrement(ReadParameter(parameters, "increment", field.GetIncrement()));
}

/// The layout theme's label-to-widget spacing for the element kind "": 0 without a theme.
QELMORRINVESP_API std::int32_t ThemeLabelSpacing(const UI_VespNodeAdapterBase& adapter);

/// The text after a hot text: the "label" text when not empty, else the "postLabel"
/// string; localized.
QELMORRINVESP_API std::wstring HotTextLabel(const UI_VespNodeAdapterBase& adapter,
                                            const brantel::dictionary_t& parameters);

/// Shows a cell's text on a hot text (not localized: cell data), unless it is the text
/// shown last.
QELMORRINVESP_API void ShowHotText(qelui::controls::UI_HotText& control, std::string& last, const std::string& text);

/// The default size of a hot text: its skin's, else 21 by 21; a "width" or "height" of 0
/// takes it.
QELMORRINVESP_API void ApplyHotTextDefaultSize(UI_VespNodeAdapterBase& adapter,
                                               const qelui::controls::UI_HotText& control);

/// The end of a control adapter's construction (its control already in the parent):
/// shown, the default focus, into the view's control map, the scale, then the label
/// ("label", else "name") tied to the control.
QELMORRINVESP_API void FinishControlConstruction(UI_VespNodeAdapterBase& adapter,
                                                 const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                                                 const WidgetNode& parent, const FactoryToken& token);

/// The construction of a container's control once it is obtained: into the parent's
/// container, the base's size as its rectangle, the node identifier, tooltip and hover,
/// shown, into the view's control map (where its nested elements find it), the scale.
QELMORRINVESP_API void FinishContainerConstruction(UI_VespNodeAdapterBase& adapter,
                                                   const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                                                   const WidgetNode& parent, const FactoryToken& token);

/// The end of a two-state picture button's construction (lock, link, disclosure triangle;
/// its control already in the parent, its change handler registered): the node identifier,
/// tooltip and hover, shown, into the view's control map, the scale. No label, no focus.
QELMORRINVESP_API void FinishTwoStateConstruction(UI_VespNodeAdapterBase& adapter,
                                                  const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                                                  const FactoryToken& token);

/// Measures a picture button as its image, rounded up, with the baseline of the theme's
/// default text size in it; the rectangle it was placed at does not count.
QELMORRINVESP_API void MeasureImageRect(UI_VespNodeAdapterBase& adapter, brantel::extents_t& extents,
                                        const qelui::controls::UI_PictureButton& button);

/// Refuses a keyword whose adapter this build does not have (a std::runtime_error).
[[noreturn]] QELMORRINVESP_API void ThrowNotAvailable(const brantel::name_t& keyword);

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

/// A number the cell shows: true, and it becomes the last value, when it differs from the
/// last value.
inline bool TakeShown(double value, double& last) {
    if (!Differs(value, last)) return false;
    last = value;
    return true;
}

/// A number the user committed: when it differs from the last value, it becomes the last
/// value and goes to the setter (when one is installed).
inline void CommitNumber(double value, double& last, const std::function<void(const double&)>& setter) {
    if (!Differs(value, last)) return;
    last = value;
    if (setter) setter(value);
}

/// The numbers of a number field, where NaN is the field that reads as no number: empty, or
/// a number still being typed ("-", "-."). NaN equals NaN there, so that the display of
/// what the field itself just wrote leaves its text as the user typed it.
inline bool SameFieldNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

/// TakeShown of a number field (NaN equals NaN).
inline bool TakeShownField(double value, double& last) {
    if (SameFieldNumber(value, last)) return false;
    last = value;
    return true;
}

/// The writes of a number field as the user types into it. A keystroke (a change in
/// progress) writes its number when it differs from the last value; one whose text reads as
/// no number ("", "-", ".", a text being corrected) writes nothing, so that a sheet that
/// cannot take the empty value reports nothing half-way. The cell's answers to a keystroke's
/// write (also its value shown again when the sheet refuses it) are kept as the last value,
/// not shown: the field's text and caret are the user's. The end of the edit writes the
/// field's number when it differs from the last value (NaN as the empty value; a field that
/// may not be left empty has shown its number again by then), and the field then shows the
/// cell's value as it shows it anywhere else: ".5" typed ends as "0.5", "1e2" as "100", a
/// text that wrote nothing new as the cell's value. A display of the cell from elsewhere is
/// shown at any time.
class FieldEdit {
public:
    /// A change message of the field, which now reads `typed`: when it writes, the number
    /// becomes the last value and `write` receives it; at the end of the edit `show` shows
    /// the cell's value, unless the cell's answer to the end's write was shown already.
    QELMORRINVESP_API void Change(const qelui::ui::Message& message, double typed, double& last,
                                  const std::function<void(double)>& write, const std::function<void()>& show);
    /// A display of the cell: the number becomes the last value when it differs; true when
    /// the field is to show it now (it answers no keystroke).
    QELMORRINVESP_API bool Show(double value, double& last);

private:
    bool mAnswering = false;
    bool mEnding = false;
    bool mShownAtEnd = false;
};

/// The bounds of a {min_value, max_value} dictionary (brantel::bad_cast for another value);
/// nothing when either is missing or not a number. A maximum below the minimum is reported
/// as the debug assertion "min_value <= max_value" under `function` and answered as given.
QELMORRINVESP_API std::optional<std::pair<double, double>> ReadValueRange(const brantel::any_regular_t& value,
                                                                          const char* function);

/// A range parameter ("value_range", "min_max_filter"): a name makes `member` a view of
/// that cell, a dictionary goes to `member` at once, any other value is ignored.
QELMORRINVESP_API void ConnectRange(const brantel::dictionary_t& parameters, brantel::name_t key,
                                    const FactoryToken& token,
                                    const std::function<void(const brantel::any_regular_t&)>& member);

/// A notification without arguments for the toolkit to call: it runs the adapter's member
/// only while the adapter lives, and what the member throws is reported
/// (RunReportingErrors), never let out into the toolkit.
template <class Adapter>
std::function<void()> ReportingNotification(Adapter& adapter, void (Adapter::*member)()) {
    const std::weak_ptr<const void> alive = adapter.GetLivenessToken();
    return [&adapter, member, alive] {
        if (!alive.expired()) RunReportingErrors([&] { (adapter.*member)(); });
    };
}

/// The theme's size of the toolkit's default text for the control.
QELMORRINVESP_API float ThemeTextSize(const qelui::controls::UI_ControlView& control);

/// Measures a dial (the angle picker and its kinds): the square of the smaller side of its
/// rectangle, widened as the dial says (its edit box); the control's rectangle takes that
/// size, at least `minWidth` by `minHeight`, while the extents keep the dial's own; then the
/// label's guides.
QELMORRINVESP_API void MeasureDial(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_AnglePicker& dial,
                                   brantel::extents_t& extents, int minWidth = 0, int minHeight = 0);

/// Measures a control as its local rectangle, each side rounded up, then the label's guides
/// with that rectangle and the font size given.
QELMORRINVESP_API void MeasureLocalRect(UI_VespNodeAdapterBase& adapter, const qelui::ui::UI_Node& control,
                                        brantel::extents_t& extents, float fontSize);

/// Places a control whose label stands on its left: the label framed and centred on the
/// control, the control at the label's offset with the size of its local rectangle, through
/// its DoPlace.
QELMORRINVESP_API void PlaceBesideLabel(UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& control,
                                        const brantel::place_data_t& place);

/// Frames a control whose label stands on its left: the label framed, the control over the
/// rest of the place given (its position at least 0).
QELMORRINVESP_API void FrameBesideLabel(UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& control,
                                        const brantel::place_data_t& place);
/// The enabled states of the two cells one control follows: the control is disabled only
/// while both cells are (both start disabled until their first reports).
class EitherCellEnabled {
public:
    void SetFirst(bool enabled, qelui::ui::UI_Node& control) {
        mFirst = enabled;
        Apply(control);
    }
    void SetSecond(bool enabled, qelui::ui::UI_Node& control) {
        mSecond = enabled;
        Apply(control);
    }
    bool First() const { return mFirst; }
    bool Second() const { return mSecond; }

private:
    void Apply(qelui::ui::UI_Node& control) const { control.UI_SetEnabled(mFirst || mSecond); }
    bool mFirst = false;
    bool mSecond = false;
};

/// Connects `member` as a view of the cell that the parameter names (in the sheet the
/// binding rule picks); the holder and the connection belong to the view's clean-up list.
/// Nothing when the key is missing; a dictionary (or whatever else the key holds) is
/// handed to `immediate` when one is given.
QELMORRINVESP_API void ConnectMemberView(const brantel::dictionary_t& parameters, brantel::name_t key,
                                         const FactoryToken& token,
                                         const std::function<void(const brantel::any_regular_t&)>& member,
                                         const std::function<void(const brantel::any_regular_t&)>& immediate = {});

/// The horizontal guide of a control that lines up with its neighbours' label columns by its
/// own left edge (one without a label of its own): that edge within its own frame, 0, at
/// every layout as at the first. A guide is measured from the element's origin; where the
/// control was placed last is no part of it (taken in, it shifts the control at every layout).
QELMORRINVESP_API void AddLeftEdgeGuide(brantel::extents_t& extents);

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

/// Connects `member` as a view of the cell of that sheet (the model sheet where a Part
/// says "always the model sheet"), called while the owner lives; the holder and the
/// connection belong to the view's clean-up list. The sheet's "Attempt to monitor
/// nonexistent cell: " error for a cell it does not have.
QELMORRINVESP_API void ConnectCellView(const UI_VespNodeAdapterBase& owner, const FactoryToken& token,
                                       brantel::sheet_t& sheet, brantel::name_t cell,
                                       const std::function<void(const brantel::any_regular_t&)>& member);

/// The controller of a model-sheet cell made of two functions: `monitor` is handed at once
/// a setter that sets the cell and updates the sheet, `enable` follows the cell's enabled
/// state while the owner lives. Without `edit` the setter touches no cells and runs no root
/// behaviour, and the enabled state watches the cell alone; with `edit` (the element's
/// parameters) a write is an edit of the view: the element's "touch" cells are touched
/// first (and watched with the cell), and the root behaviour runs after it.
QELMORRINVESP_API void ConnectModelController(
    const UI_VespNodeAdapterBase& owner, const FactoryToken& token, brantel::name_t cell,
    const std::function<void(const std::function<void(const brantel::any_regular_t&)>&)>& monitor,
    const std::function<void(bool)>& enable, const brantel::dictionary_t* edit = nullptr);

/// Connects `member` as a view of the cell in the sheet given; the holder and the
/// connection belong to the view's clean-up list.
QELMORRINVESP_API void ConnectCellView(brantel::sheet_t& sheet, brantel::name_t cell, const FactoryToken& token,
                                       const std::function<void(const brantel::any_regular_t&)>& member);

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
    /// Whether the adapter only shows its cell ("bind", else "bind_view"): no controller.
    bool view_only = false;
    /// Whether the returned node takes the element's "reverse" flag (else false).
    bool reads_reverse = true;
    /// Whether the factory applies "theme_name" through CommonInit.
    bool common_init = true;
};

/// The row of an adapter class: by default a single-pass leaf bound by "bind",
/// "bind_view" and "bind_controller", reading "reverse", with CommonInit.
template <class Adapter>
inline constexpr adapter_row_t adapter_row{};

/// How the factory binds an adapter's cells: by the keys of its row, as a view only (the
/// cell of "bind", else of "bind_view" when the row has that key), or as view and
/// controller; nothing for a row without keys. An adapter that binds in another way
/// specialises this in its unit, before its factory.
template <class Adapter>
void BindAdapterCells(Adapter& adapter, const brantel::dictionary_t& parameters, const FactoryToken& token) {
    constexpr adapter_row_t row = adapter_row<Adapter>;
    if constexpr (row.bind != nullptr && row.view_only) {
        brantel::name_t key = brantel::static_name_t(row.bind);
        brantel::name_t cell = implementation::cell_of_key(parameters, key);
        if constexpr (row.bind_view != nullptr)
            if (cell.empty()) cell = implementation::cell_of_key(parameters, key = brantel::static_name_t(row.bind_view));
        if (!cell.empty())
            implementation::show_cell_of_key(key, cell, [&] {
                attach_view(token.mViewHolder.GetAssemblage(), cell, adapter, BindingSheet(token, cell));
            });
    } else if constexpr (row.bind != nullptr) {
        attach_view_and_controller(adapter, parameters, token, brantel::static_name_t(row.bind),
                                   brantel::static_name_t(row.bind_view), brantel::static_name_t(row.bind_controller));
    }
}

/// The header binding rule, that of a group's header widget and of "controllink": with the
/// key "bind_view", a view of the cell it names only (nothing when it holds no name or the
/// empty one; never a controller); otherwise "bind", "bind_view" and "bind_controller" as
/// every widget binds.
template <class T>
void AttachHeaderWidget(T& adapter, const brantel::dictionary_t& parameters, const FactoryToken& token) {
    const brantel::static_name_t viewKey("bind_view");
    if (parameters.find(viewKey) != parameters.end()) {
        attach_view_from_parameter(adapter, parameters, token, viewKey);
        return;
    }
    attach_view_and_controller(adapter, parameters, token, brantel::static_name_t("bind"), viewKey,
                               brantel::static_name_t("bind_controller"));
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
    BindAdapterCells(*adapter, parameters, token);
    const bool reverse = row.reads_reverse ? ReadReverse(parameters) : false;
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent, reverse,
                          true, brantel::keyboard_t::iterator());
}

/// The factory's end for a container adapter already constructed and handed to the view
/// holder: its placeable under the parent's layout node as a container with the attributes
/// given and the element's layout parameters, and the node its nested elements go under
/// (their controls into the adapter's, registered under its identifier).
template <class Adapter>
WidgetNode PlaceContainerAdapter(Adapter* adapter, const brantel::layout_attributes_t& attributes,
                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, attributes, true, parameters, parent, token);
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent,
                          ReadReverse(parameters), attributes.create_m, brantel::keyboard_t::iterator());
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
    BindAdapterCells(*adapter, parameters, token);
    const bool reverse = row.reads_reverse ? ReadReverse(parameters) : false;
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent, reverse,
                          applied.create_m, brantel::keyboard_t::iterator());
}

/// The same, handing the caller the adapter it made.
template <class Adapter>
WidgetNode CreateContainerAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                  const WidgetNode& parent, const FactoryToken& token,
                                  brantel::layout_attributes_t (*attributes)(UI_VespNodeAdapterBase&), Adapter** made) {
    return CreateContainerAdapter<Adapter>(keyword, parameters, parent, token, attributes,
                                           [made](Adapter& adapter, brantel::vesp_t::iterator) { *made = &adapter; });
}

} // namespace qelmorrinvesp

#endif
