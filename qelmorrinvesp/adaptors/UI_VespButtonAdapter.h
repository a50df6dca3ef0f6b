#ifndef QELMORRINVESP_ADAPTORS_UI_VESPBUTTONADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPBUTTONADAPTER_H

// "button" and "link_button": push buttons with states.
//
// A button has one or more states (its own, or one per element of "items"); the first is
// the default. The state used is the first whose modifier keys include every key held that
// some state names, else the default. A press fires the state: it sets the "bind_output"
// cell, or calls the view's action handler with the state's action and its value (a state
// with "bind" sends {value, contributing, layout_state}, where value follows the cell).
// Enter presses a "default" button and Escape a "cancel" button. Unless "invariant_immune",
// the button is enabled only while every invariant its bound cells depend on holds.
//
// The kinds: a text button, a picture button ("image"), a picture-text button
// ("picture_text_both") and, for "link_button", a hot-text button.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/Modifiers.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Buttons.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace brantel {
class behavior_t;
class sheet_t;

/// The view through which a button state's "bind" cell reaches the state's value: the
/// state is the one the adapter chooses for `key_m`.
template <class Adapter, class Key>
struct display_compositor_t {
    display_compositor_t(Adapter& adapter, Key key) : adapter_m(adapter), key_m(key) {}
    void display(const any_regular_t& value) { adapter_m.DisplayStateValue(key_m, value); }
    std::weak_ptr<const void> GetLivenessToken() const { return adapter_m.GetLivenessToken(); }

    Adapter& adapter_m;
    Key key_m;
};
} // namespace brantel

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespButtonAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespButtonAdapter() override;

    /// Measures the button wide enough for its widest state.
    virtual void measure(brantel::extents_t& extents) = 0;
    /// The control of the kind; null only while a kind has not made it yet.
    virtual boost::intrusive_ptr<qelui::controls::UI_Button> GetControl();
    /// Shows a state's text, tooltip and image on the control.
    virtual void ShowState(const ButtonStateEntry& state) = 0;
    /// "button_inner_bevel", "button_outer_bevel" and "inset_undrawn_space", when present.
    virtual void ApplyButtonOptions(const brantel::dictionary_t& parameters);

    void place(const brantel::place_data_t& place);
    /// A click: fires the state for the modifier keys held.
    void ChangeNotifier(qelui::controls::UI_ButtonChangedMessage* message);
    /// Shows the state for the modifiers of every key event; Enter (13, -13) presses a
    /// "default" button, Escape (27) a "cancel" button, while the button is enabled and
    /// shown (else the key is not the button's). Answers whether it pressed.
    bool handle_key(int key, bool pressed, brantel::modifiers_t modifiers);
    /// The control, as the pointer the key registry compares.
    brantel::any_regular_t underlying_handler();
    void enable(bool enabled);
    /// Keeps the contributing values of the state chosen for the modifiers.
    void SetContributing(brantel::modifiers_t modifiers, const brantel::dictionary_t& contributing);
    /// The new value of the bound cell of the state chosen for the modifiers.
    void DisplayStateValue(brantel::modifiers_t modifiers, const brantel::any_regular_t& value);
    /// Follows one more invariant: returns the slot its state is reported under.
    std::size_t AddInvariant();
    /// One followed invariant changed; the button is enabled while all of them hold.
    void SetInvariantState(std::size_t slot, bool holds);
    /// Chrome type, default look, size variation, quiet, emphasized and selected looks,
    /// variant, style and static colour.
    void ApplyAppearance(const brantel::dictionary_t& parameters, qelui::controls::UI_Button* control);

    /// The state for the modifier keys: the first whose keys include every held key that
    /// some state names, else the default state.
    ButtonStateEntry& StateForModifiers(std::uint32_t modifiers);
    ButtonStateList& GetStates() { return mStates; }
    bool IsDefault() const { return mIsDefault; }
    bool IsCancel() const { return mIsCancel; }
    bool IsMenuItem() const { return mMenuItem; }
    bool IsInvariantImmune() const { return mInvariantImmune; }

protected:
    /// Makes the kind's control the adapter's: its own member, the button's and the node's.
    template <class Control>
    Control& Adopt(boost::intrusive_ptr<Control>& member, boost::intrusive_ptr<Control> control) {
        member = control;
        mControl = control;
        mWidget = control;
        return *member;
    }
    boost::intrusive_ptr<qelui::controls::UI_Button> mControl;
    std::uint32_t mStateModifierMask = 0;
    std::uint32_t mCurrentModifiers = 0;
    bool mInvariantImmune = false;
    bool mIsDefault = false;
    bool mIsCancel = false;
    bool mMenuItem = false;
    bool mStatesFromItems = false;
    ButtonStateList mStates;

private:
    std::vector<bool> mInvariantHolds;
};

class QELMORRINVESP_API UI_VespTextButtonAdapter : public UI_VespButtonAdapter {
public:
    UI_VespTextButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespTextButtonAdapter() override;
    void SetDynamicName(const brantel::any_regular_t& value) override;
    void measure(brantel::extents_t& extents) override;
    void ShowState(const ButtonStateEntry& state) override;

    boost::intrusive_ptr<qelui::controls::UI_TextButton> mTextButton;
    std::int32_t mMinCharacters = 8;
    bool mAutoFit = false;
};

class QELMORRINVESP_API UI_VespPictureButtonAdapter : public UI_VespButtonAdapter {
public:
    UI_VespPictureButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPictureButtonAdapter() override;
    void GetImage(qelui::controls::UI_PictureSupplyMessage* message) override;
    using UI_VespNodeAdapterBase::GetImage;
    void measure(brantel::extents_t& extents) override;
    void ShowState(const ButtonStateEntry& state) override;

    boost::intrusive_ptr<qelui::controls::UI_PictureButton> mPictButton;
};

class QELMORRINVESP_API UI_VespPictureTextButtonAdapter : public UI_VespButtonAdapter {
public:
    UI_VespPictureTextButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                    const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPictureTextButtonAdapter() override;
    void GetImage(qelui::controls::UI_PictureSupplyMessage* message) override;
    using UI_VespNodeAdapterBase::GetImage;
    void measure(brantel::extents_t& extents) override;
    void ShowState(const ButtonStateEntry& state) override;

    boost::intrusive_ptr<qelui::controls::UI_PictureTextButton> mPictureTextButtonP;
};

class QELMORRINVESP_API UI_VespHotTextButtonAdapter : public UI_VespButtonAdapter {
public:
    UI_VespHotTextButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespHotTextButtonAdapter() override;
    void measure(brantel::extents_t& extents) override;
    void ShowState(const ButtonStateEntry& state) override;

    boost::intrusive_ptr<qelui::controls::UI_HotTextButton> mHotTextButton;
};

/// What a press of a state does. With `bindOutput`, that cell is set (in the layout sheet
/// when it has it as input and output, else in the model sheet), the sheet updated and the
/// root behaviour run; the handler is not called. Otherwise, with a handler: (action,
/// value), or for a state with `bind` (action, {value, contributing, layout_state}).
QELMORRINVESP_API void ApplyButtonStateToSheet(ActionHandler handler, brantel::sheet_t* modelSheet,
                                               brantel::sheet_t* layoutSheet, brantel::name_t bind,
                                               brantel::name_t bindOutput, brantel::name_t action,
                                               const brantel::any_regular_t& value,
                                               const brantel::dictionary_t& contributing,
                                               brantel::behavior_t* rootBehavior);

/// The cells of one state with a "bind" cell, in the model sheet: the state's value and
/// contributing values follow the cell, and unless the button is invariant-immune its
/// enabled state follows the cell's invariant state.
QELMORRINVESP_API void AttachButtonState(UI_VespButtonAdapter& adapter, brantel::sheet_t& modelSheet,
                                         UI_VespViewHolder& holder, const ButtonStateEntry& state);

/// The widget factory of "button": a picture-text, picture or text button.
QELMORRINVESP_API WidgetNode CreateButtonAdapter(const brantel::name_t& keyword,
                                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                 const FactoryToken& token);
/// The widget factory of "link_button".
QELMORRINVESP_API WidgetNode CreateHotTextButtonAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
