/*
 * Turns a dictionary of parameters into a button whose action, value and cells can depend on the
 * modifier keys held. The constructor parses one or more states; finish_button then gives each
 * state its `fire` function and connects its cell. A click or an Enter or Escape key picks the
 * state for the current modifiers and fires it, which ends in ApplyButtonStateToSheet: a cell is
 * written or the action handler is called. The states must be complete before finish_button runs,
 * since later callbacks look them up by their modifiers.
 */
#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>

#include <qelmorrinvesp/Behavior.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>
#include <brantel/sheet.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/skins/Skins.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

const static_name_t key_default("default");
const static_name_t key_cancel("cancel");
const static_name_t key_invariant_immune("invariant_immune");
const static_name_t key_menu_item("menu_item");
const static_name_t key_items("items");
const static_name_t key_image("image");
const static_name_t key_picture_text_both("picture_text_both");
const static_name_t key_chrome_type("chrome_type");
const static_name_t key_variant("variant");
const static_name_t key_style("style");
const static_name_t key_static_color("static_color");
const static_name_t key_is_quiet("is_quiet");
const static_name_t key_is_emphasized("is_emphasized");
const static_name_t key_is_selected("is_selected");
const static_name_t key_button_inner_bevel("button_inner_bevel");
const static_name_t key_button_outer_bevel("button_outer_bevel");
const static_name_t key_inset_undrawn_space("inset_undrawn_space");
const static_name_t key_value("value");
const static_name_t key_contributing("contributing");
const static_name_t key_layout_state("layout_state");

// The appearance tables: a text of the parameters -> the toolkit's code.
using code_table_t = std::unordered_map<std::string, int>;

const code_table_t& chrome_types() {
    // Built on the first call, so no other static object has to exist earlier. ApplyAppearance
    // tests for 9 and its quiet form 10 by number, so those codes have to change together.
    static const code_table_t table = {
        {"call to action", 0}, // no quiet form
        {"primary", 1},
        {"secondary", 3},
        {"negative", 5},
        {"overbackground", 7},
        {"action", 9},
    };
    return table;
}

// Chrome type -> its quiet form.
const std::unordered_map<int, int>& quiet_chrome_types() {
    // Code 0 is left out on purpose of the lookup: ApplyAppearance finds no entry for it and keeps
    // the type.
    static const std::unordered_map<int, int> table = {
        {1, 2}, // primary
        {3, 4}, // secondary
        {5, 6}, // negative
        {7, 8}, // over background
        {9, 10}, // action
    };
    return table;
}

const code_table_t& variants() {
    // A separate numbering from the chrome types: "secondary" is 2 here and 3 there, "negative" 4
    // here and 5 there, so the codes cannot be exchanged.
    static const code_table_t table = {
        {"action", 0}, {"primary", 1}, {"secondary", 2}, {"accent", 3}, {"negative", 4},
    };
    return table;
}

const code_table_t& styles() {
    static const code_table_t table = {{"fill", 0}, {"outline", 1}};
    return table;
}

const code_table_t& static_colors() {
    static const code_table_t table = {{"black", 1}, {"white", 2}};
    return table;
}

// The code of the parameter's text in the table, when it has one.
bool lookup_code(const dictionary_t& parameters, name_t key, const code_table_t& table, int& code) {
    std::string text;
    // `code` is written only on success. An absent key and an unknown text both return false and
    // leave the caller's number as it was.
    if (!brantel::get_value(parameters, key, text)) return false;
    const auto found = table.find(text);
    if (found == table.end()) return false;
    code = found->second;
    return true;
}

bool read_flag(const dictionary_t& parameters, name_t key, bool& out) { return brantel::get_value(parameters, key, out); }

bool is_enter(int key) { return key == 13 || key == -13; }
bool is_escape(int key) { return key == 27; }

} // namespace

UI_VespButtonAdapter::UI_VespButtonAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                           const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // A missing flag leaves the member at its initial value.
    read_flag(parameters, key_default, mIsDefault);
    read_flag(parameters, key_cancel, mIsCancel);
    read_flag(parameters, key_invariant_immune, mInvariantImmune);
    read_flag(parameters, key_menu_item, mMenuItem);

    ButtonStateEntry own;
    // The state described by the button's own parameters. It is the button's only state when there
    // are no items, and otherwise the base each item is parsed against.
    ParseButtonStateSet(own, parameters, ButtonStateEntry());
    array_t items;
    if (brantel::get_value(parameters, key_items, items)) {
        // Each item must be a dictionary. With two items there are two states; `own` is not added
        // as a third.
        for (const any_regular_t& item : items) {
            ButtonStateEntry state;
            mStates.push_back(ParseButtonStateSet(state, item.cast<dictionary_t>(), own));
        }
    }
    mStatesFromItems = !mStates.empty();
    // An empty item list counts as none, so mStates holds at least one state from here on.
    // GetDefaultButtonState and StateForModifiers depend on that.
    if (!mStatesFromItems) mStates.push_back(own);
    // The union of the modifiers the states use, which the lookup needs along with the keys held.
    // States with the sets 0, 2 and 8 give a mask of 10.
    for (const ButtonStateEntry& state : mStates) mStateModifierMask |= state.modifier_set;
    // Refers into mStates, so no state may be added while it is in use.
    const ButtonStateEntry& first = *GetDefaultButtonState(mStates);
    if (mStatesFromItems) {
        // With items, the button starts with the name and tooltip of its default state.
        mDynamicName = qelcore::string::UTF8to16(first.name);
        mToolTip = qelcore::string::UTF8to16(first.alt);
    }
    if (!mLabelString.empty()) CreateLocalizedLabel(parent, token, mLabelString);
}

UI_VespButtonAdapter::~UI_VespButtonAdapter() = default;

boost::intrusive_ptr<qelui::controls::UI_Button> UI_VespButtonAdapter::GetControl() { return mControl; }

ButtonStateEntry& UI_VespButtonAdapter::StateForModifiers(std::uint32_t modifiers) {
    const auto found = FindButtonStateForModifiers(mStates, mStateModifierMask, modifiers);
    // Falls back to the default state, so there is always a result. It is a reference into
    // mStates: callers change the stored state through it, and adding or removing states would
    // invalidate it.
    return found == mStates.end() ? *GetDefaultButtonState(mStates) : *found;
}

void UI_VespButtonAdapter::ChangeNotifier(qelui::controls::UI_ButtonChangedMessage* message) {
    // The modifiers come from the click itself, so a key change that handle_key never saw cannot
    // pick the wrong state.
    mCurrentModifiers = ModKeyFlagsToModifiers(message->GetModKeys().Value());
    const ButtonStateEntry& state = StateForModifiers(mCurrentModifiers);
    // `fire` is empty until finish_button has filled it, and a click before that does nothing.
    if (state.fire) state.fire(state.value, state.contributing);
}

bool UI_VespButtonAdapter::handle_key(int key, bool pressed, brantel::modifiers_t modifiers) {
    mCurrentModifiers = modifiers;
    const ButtonStateEntry& state = StateForModifiers(mCurrentModifiers);
    // Shown for a press and a release of whatever key arrives, before any test, so the button
    // changes its look when a modifier goes down and changes back when it comes up.
    ShowState(state);
    if (!pressed) return false;
    // Enter belongs to the default button and Escape to the cancel button. Returning false leaves
    // the key to other handlers.
    if (!((is_enter(key) && mIsDefault) || (is_escape(key) && mIsCancel))) return false;
    // Only a button the user could press takes its key: a disabled or hidden one (an invariant
    // that fails disables it) leaves the key to the dialog.
    const boost::intrusive_ptr<qelui::controls::UI_Button> control = GetControl();
    if (!control || !control->UI_IsEnabled() || !control->UI_IsVisible()) return false;
    // From here the key counts as handled, even when there is nothing to fire.
    if (state.fire) state.fire(state.value, state.contributing);
    return true;
}

any_regular_t UI_VespButtonAdapter::underlying_handler() {
    // Converted to the node type first, because the any value records the exact pointer type: a
    // reader has to ask for a UI_Node pointer, not a button pointer. It holds no reference to the
    // control.
    qelui::ui::UI_Node* control = GetControl().get();
    return any_regular_t(control);
}

void UI_VespButtonAdapter::enable(bool enabled) {
    const boost::intrusive_ptr<qelui::controls::UI_Button> control = GetControl();
    if (!control) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespButtonAdapter::enable", __FILE__, __LINE__, "GetControl()");
        return;
    }
    control->SetDisabled(!enabled);
}

void UI_VespButtonAdapter::SetContributing(brantel::modifiers_t modifiers, const dictionary_t& contributing) {
    // Kept in the state so that the next `fire` sends the latest contributing values.
    StateForModifiers(modifiers).contributing = contributing;
}

void UI_VespButtonAdapter::DisplayStateValue(brantel::modifiers_t modifiers, const any_regular_t& value) {
    ButtonStateEntry& state = StateForModifiers(modifiers);
    // The stored value is what `fire` passes on; an equal one is not assigned again.
    if (!(state.value == value)) state.value = value;
}

std::size_t UI_VespButtonAdapter::AddInvariant() {
    // A new slot counts as holding until its monitor says otherwise. Slots are only ever appended,
    // so the returned index stays valid for the callback that keeps it.
    mInvariantHolds.push_back(true);
    return mInvariantHolds.size() - 1;
}

void UI_VespButtonAdapter::SetInvariantState(std::size_t slot, bool holds) {
    mInvariantHolds.at(slot) = holds;
    // The button is enabled only while every invariant holds: with the slots true and false it is
    // disabled, and it comes back when the second turns true. The whole list is read each time, so
    // one good report cannot hide another's failure. An unknown slot makes at() throw.
    enable(std::all_of(mInvariantHolds.begin(), mInvariantHolds.end(), [](bool h) { return h; }));
}

void UI_VespButtonAdapter::ApplyAppearance(const dictionary_t& parameters, qelui::controls::UI_Button* control) {
    bool isDefault = false;
    read_flag(parameters, key_default, isDefault);
    int chrome = 0;
    // Without a known type the skin decides: on V7 or later the default button gets 0 and others
    // get 4, and on earlier skins all get 1.
    if (!lookup_code(parameters, key_chrome_type, chrome_types(), chrome)) {
        if (qelui::skins::core::SkinManager::IsRunningV7OrBeyond()) chrome = isDefault ? 0 : 4;
        else chrome = 1;
    }
    control->SetButtonChromeType(chrome);
    if (isDefault) control->SetDefaultAppearance(true);
    control->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    // For the action type both flags are written even when their keys are absent, which sets them
    // to false. The reads at the end of the method apply to all types but only for keys that are
    // present.
    if (chrome == 9 || chrome == 10) {
        bool emphasized = false, selected = false;
        read_flag(parameters, key_is_emphasized, emphasized);
        read_flag(parameters, key_is_selected, selected);
        control->SetIsEmphasized(emphasized);
        control->SetIsSelected(selected);
    }
    bool quiet = false;
    if (read_flag(parameters, key_is_quiet, quiet) && quiet) {
        // A type with a quiet form is switched to it, 3 to 4 for instance. Types 0 and 4 have no
        // entry and stay, but the quiet flag is set for them too.
        const auto counterpart = quiet_chrome_types().find(chrome);
        if (counterpart != quiet_chrome_types().end()) control->SetButtonChromeType(counterpart->second);
        control->SetIsQuiet(true);
    } else if (dynamic_cast<qelui::controls::UI_PictureButton*>(control)) {
        // A picture button is made quiet even when the key is absent or false, though its chrome
        // type is not changed.
        control->SetIsQuiet(true);
    }
    qelui::controls::ButtonComponents& components = control->GetButtonComponents();
    int code = 0;
    // The three lookups share `code`, so each result is used only when its own lookup succeeds; an
    // unknown text leaves that component as it is.
    if (lookup_code(parameters, key_variant, variants(), code)) components.SetVariant(code);
    if (lookup_code(parameters, key_style, styles(), code)) components.SetStyle(code);
    if (lookup_code(parameters, key_static_color, static_colors(), code)) components.SetStaticColor(code);
    bool flag = false;
    if (read_flag(parameters, key_is_emphasized, flag)) control->SetIsEmphasized(flag);
    if (read_flag(parameters, key_is_selected, flag)) control->SetIsSelected(flag);
}

void UI_VespButtonAdapter::ApplyButtonOptions(const dictionary_t& parameters) {
    // Works on the adapter's own control, so calling it before that control exists has no effect.
    const boost::intrusive_ptr<qelui::controls::UI_Button> control = GetControl();
    if (!control) return;
    bool flag = false;
    if (read_flag(parameters, key_button_inner_bevel, flag)) control->SetDrawInnerBevelOutline(flag);
    if (read_flag(parameters, key_button_outer_bevel, flag)) control->SetDrawOuterBevelOutline(flag);
    if (read_flag(parameters, key_inset_undrawn_space, flag)) control->SetInsetUndrawnSpace(flag);
}

void UI_VespButtonAdapter::place(const brantel::place_data_t& place) {
    // The label is placed even when there is no control. The result is the width it takes from the
    // button.
    const int x = PlaceLabel(place);
    const boost::intrusive_ptr<qelui::controls::UI_Button> control = GetControl();
    if (!control) return;
    // With a position of 10, a length of 100 and a label taking 30, the button starts at 40 and is
    // 70 wide. A negative position is raised to 0 before the label's share is added, and the
    // lengths do not change for it.
    const int left = std::max(place.horizontal().position_m, 0) + x;
    const int top = std::max(place.vertical().position_m, 0);
    control->UI_SetLocalRectF({static_cast<float>(left), static_cast<float>(top),
                               static_cast<float>(place.horizontal().length_m - x),
                               static_cast<float>(place.vertical().length_m)});
}

void ApplyButtonStateToSheet(ActionHandler handler, brantel::sheet_t* modelSheet, brantel::sheet_t* layoutSheet,
                             name_t bind, name_t bindOutput, name_t action, const any_regular_t& value,
                             const dictionary_t& contributing, brantel::behavior_t* rootBehavior) {
    // An output cell takes precedence: the value is written and the method returns, so the action
    // handler is not called.
    if (!bindOutput.empty()) {
        // The cell is set as an edit is: its sheet recalculates, its monitors see the new
        // value and the views follow.
        brantel::sheet_t* sheet =
            layoutSheet && HasInputAndOutput(*layoutSheet, bindOutput) ? layoutSheet : modelSheet;
        // The order matters: the root behaviour runs only after update, when the sheet has been
        // recalculated with the new value.
        sheet->set(bindOutput, value);
        sheet->update();
        if (rootBehavior) (*rootBehavior)();
        return;
    }
    if (!handler) return;
    // Without a bound cell the handler gets the bare value. With one it gets a dictionary holding
    // the value, the contributing values and the layout state, so a handler must know which form
    // to expect.
    if (bind.empty()) {
        handler(action, value);
        return;
    }
    dictionary_t sent;
    sent.insert({key_value, value});
    sent.insert({key_contributing, any_regular_t(contributing)});
    // Without a layout sheet an empty dictionary is sent, so the key is present either way.
    sent.insert({key_layout_state, any_regular_t(layoutSheet ? layoutSheet->contributing() : dictionary_t())});
    handler(action, any_regular_t(sent));
}

void AttachButtonState(UI_VespButtonAdapter& adapter, brantel::sheet_t& modelSheet, UI_VespViewHolder& holder,
                       const ButtonStateEntry& state) {
    // A state without a cell has nothing to follow, and takes no invariant slot either.
    if (state.bind.empty()) return;
    brantel::assemblage_t& cleanups = holder.GetAssemblage();
    const brantel::modifiers_t modifiers = static_cast<brantel::modifiers_t>(state.modifier_set);
    using compositor_t = brantel::display_compositor_t<UI_VespButtonAdapter, brantel::modifiers_t>;
    // Carries this state's modifiers along with the adapter, so that a value from this cell lands
    // in this state and not in another one of the same button.
    auto* compositor = new compositor_t(adapter, modifiers);
    brantel::assemblage_cleanup_ptr(cleanups, compositor);
    // The callbacks below belong to the holder's cleanups and keep a plain pointer to the adapter.
    // The weak token lets them notice that it has gone before they use that pointer.
    const std::weak_ptr<const void> alive = adapter.GetLivenessToken();
    UI_VespButtonAdapter* button = &adapter;
    if (!adapter.IsInvariantImmune()) {
        // Taken before the monitor is connected, because the callback needs its slot number from
        // the first report on. A button with three bound states has three slots.
        const std::size_t slot = adapter.AddInvariant();
        brantel::assemblage_cleanup_connection(
            cleanups, modelSheet.monitor_invariant_state(state.bind, [button, slot, alive](bool holds) {
                if (!alive.expired()) button->SetInvariantState(slot, holds);
            }));
    }
    attach_view(cleanups, state.bind, *compositor, modelSheet);
    // The model's present contributing values are passed as the starting point of the monitor.
    brantel::assemblage_cleanup_connection(
        cleanups, modelSheet.monitor_contributing(state.bind, modelSheet.contributing(),
                                                  [button, modifiers, alive](const dictionary_t& contributing) {
                                                      if (!alive.expired()) button->SetContributing(modifiers, contributing);
                                                  }));
}

namespace {

// Where a button's key handler goes: under the handler of the nearest enclosing element
// that has one (a dialog, a host adapter). Rows and columns have none, and a button in
// the row of a dialog must still hear the dialog's Enter and Escape.
brantel::keyboard_t::iterator KeyHandlerPosition(const WidgetNode& parent) {
    // A default-constructed iterator marks a node without a handler. The walk starts at the parent
    // itself and stops at the first node that has one; if none has, the same default value is
    // returned.
    for (const WidgetNode* node = &parent; node; node = node->mParent)
        if (node->mKeyboardPosition != brantel::keyboard_t::iterator()) return node->mKeyboardPosition;
    return brantel::keyboard_t::iterator();
}

// What both button factories do once the kind is made: register it, place it, bind each
// state and register its key handler under the parent's.
WidgetNode finish_button(UI_VespButtonAdapter* adapter, const dictionary_t& parameters, const WidgetNode& parent,
                         const FactoryToken& token) {
    UI_VespViewHolder& holder = token.mViewHolder;
    holder.InsertAdapter(adapter);
    const brantel::vesp_t::iterator position = PlaceAdapter<brantel::placeable>(
        adapter, MakeControlAdapterLayoutAttributes(), false, parameters, parent, token);
    brantel::assemblage_t& cleanups = holder.GetAssemblage();
    // std::ref makes the handler call this adapter and not a copy, so it works on the states
    // filled below.
    auto* handler = NewHolder<brantel::poly_key_handler_t>(cleanups, std::ref(*adapter));
    brantel::sheet_t* model = token.mMorrinSheet.get();
    brantel::sheet_t* layout = token.mLayoutSheet.get();
    brantel::behavior_t* root = &holder.GetRootBehavior();
    // By reference, since `fire` has to be stored in the adapter's own state.
    for (ButtonStateEntry& state : adapter->GetStates()) {
        // The names are copied, so the function does not depend on the state it is stored in,
        // while sheets and root behaviour are plain pointers that must outlive the button. Value
        // and contributing values come as arguments, which makes each call use what the state
        // holds at that moment.
        state.fire = [handler = token.mActionHandler, model, layout, bind = state.bind, output = state.bind_output,
                      action = state.action, root](const any_regular_t& value, const dictionary_t& contributing) {
            ApplyButtonStateToSheet(handler, model, layout, bind, output, action, value, contributing, root);
        };
        AttachButtonState(*adapter, *model, holder, state);
    }
    brantel::keyboard_t& keyboard = brantel::keyboard_t::get();
    const brantel::keyboard_t::iterator keyPosition = keyboard.insert_at(KeyHandlerPosition(parent), *handler);
    // Takes the handler out of the keyboard when the view is cleaned up; otherwise the keyboard
    // would keep an entry for a button that no longer exists.
    cleanups.push_back([keyPosition] { brantel::keyboard_t::get().erase(keyPosition); });
    return MakeWidgetNode(cleanups, position, adapter->GetIdentifier(), parent, ReadReverse(parameters), true,
                          keyPosition);
}

template <class Kind>
WidgetNode make_button(const char* kind, const dictionary_t& parameters, const WidgetNode& parent,
                       const FactoryToken& token) {
    auto* adapter = new Kind(static_name_t(kind), parameters, parent, token);
    return finish_button(adapter, parameters, parent, token);
}

} // namespace

WidgetNode CreateButtonAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    // An image given for the whole button decides at once; the items are looked at only without
    // one.
    bool hasImage = parameters.count(key_image) != 0;
    bool pictureTextBoth = false;
    read_flag(parameters, key_picture_text_both, pictureTextBoth);
    array_t items;
    // Only the first item is asked, and the size test guards that access. An image that appears
    // just in the second item still gives a text button.
    if (!hasImage && brantel::get_value(parameters, key_items, items) && items.size() > 0)
        hasImage = items[0].cast<dictionary_t>().count(key_image) != 0;
    // Tested before the image, so this flag gives a picture and text button even when no image was
    // found.
    if (pictureTextBoth)
        return make_button<UI_VespPictureTextButtonAdapter>("picture_text_button", parameters, parent, token);
    if (hasImage) return make_button<UI_VespPictureButtonAdapter>("picture_button", parameters, parent, token);
    return make_button<UI_VespTextButtonAdapter>("text_button", parameters, parent, token);
}

WidgetNode CreateHotTextButtonAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    // The kind is fixed here, so no image test is made; the rest is the same finish_button path as
    // for the other kinds.
    auto* adapter = new UI_VespHotTextButtonAdapter(keyword, parameters, parent, token);
    return finish_button(adapter, parameters, parent, token);
}

} // namespace qelmorrinvesp
