// The four button kinds: the control each makes, the steps of its set-up, how it shows a
// state and supplies its pictures, and how it measures.
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Dialog.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::PointT;
using qelcore::geom::RectT;
namespace controls = qelui::controls;

const static_name_t key_items("items");
const static_name_t key_modifiers("modifiers");
const static_name_t key_name("name");
const static_name_t key_alt("alt");
const static_name_t key_font_size("font_size");
const static_name_t key_show_border("show_border");
const static_name_t key_min_characters("min_characters");
const static_name_t key_auto_fit("auto_fit");
const static_name_t key_text_alignment("text_alignment");
const static_name_t key_image("image");
const static_name_t key_is_icon_coloring_from_skin("is_icon_coloring_from_skin");
const static_name_t key_show_hold_icon("show_hold_icon");
const static_name_t key_width("width");
const static_name_t key_height("height");

// The smallest size of a button that commits a dialog, unless it fits its text.
constexpr float kCommitButtonWidth = 92.0f;
// Both minimums are applied in measure_text_like, after the allowance for a missing border is
// taken off.
constexpr float kCommitButtonHeight = 26.0f;
// How much lower a text button without border is.
constexpr float kBorderAllowance = 4.0f;

std::wstring localized(const std::string& utf8) {
    std::wstring text = qelcore::string::UTF8to16(utf8);
    LocalizeString(text);
    return text;
}

// Takes its text by value, so the caller's string, often a stored name or the control's text, is
// not changed by the translation.
std::wstring localized(std::wstring text) {
    LocalizeString(text);
    return text;
}

// The control of a button kind: the host's, when of the kind's class, else a new one.
template <class Control>
boost::intrusive_ptr<Control> make_control(const name_t& kind, const dictionary_t& parameters,
                                           const WidgetNode& parent, const FactoryToken& token, const char* member) {
    return skeleton::ObtainControl<Control>(kind, parameters, parent, token, "qelmorrinvesp::UI_VespButtonAdapter",
                                            member);
}

// The elements of "items": an array of dictionaries (brantel::bad_cast otherwise), or none.
std::vector<dictionary_t> item_dictionaries(const dictionary_t& parameters) {
    std::vector<dictionary_t> result;
    const auto found = parameters.find(key_items);
    // No "items" gives an empty list, so the callers' loops simply do nothing.
    if (found == parameters.end()) return result;
    for (const any_regular_t& item : found->second.cast<array_t>()) result.push_back(item.cast<dictionary_t>());
    return result;
}

controls::ModifierFlags item_flags(const dictionary_t& item) {
    const auto found = item.find(key_modifiers);
    // An item without modifiers gets the flags for 0, which stand for no modifier key held.
    return controls::ModifierFlags(
        ModifiersToModKeyFlags(found == item.end() ? 0u : brantel::value_to_modifiers(found->second)));
}

std::wstring item_text(const dictionary_t& item, name_t key) {
    std::string text;
    // A missing key leaves the text empty, and the empty text is what gets localized and returned.
    brantel::get_value(item, key, text);
    return localized(text);
}

// Step C: the names and tooltips shown while an item's modifier keys are held.
void insert_modified_texts(controls::UI_TextButton& button, const dictionary_t& parameters) {
    for (const dictionary_t& item : item_dictionaries(parameters)) {
        const controls::ModifierFlags flags = item_flags(item);
        // Name and tooltip go in under the same flags, even when one of them is empty.
        button.InsertModifiedName(flags, item_text(item, key_name));
        button.InsertModifiedToolTip(flags, item_text(item, key_alt));
    }
}

// Step C': the tooltips and pictures of a picture button.
void insert_modified_pictures(controls::UI_PictureButton& button, const dictionary_t& parameters) {
    for (const dictionary_t& item : item_dictionaries(parameters)) {
        const controls::ModifierFlags flags = item_flags(item);
        button.InsertModifiedToolTip(flags, item_text(item, key_alt));
        // Only the flags are registered here. The picture itself comes later from the adapter's
        // GetImage, which picks the state by the modifier keys in the supply message.
        button.InsertModifiedPicture(flags);
    }
}

// Steps D, E, F: theme text size, custom font size, font style.
void apply_font(controls::UI_TextControlBase& text, const UI_VespNodeAdapterBase& adapter,
                const dictionary_t& parameters, bool style) {
    // A negative mThemeFontSize means that no theme size was chosen, so the control keeps its own;
    // the id is checked before it is used.
    if (adapter.mThemeFontSize >= 0 && UI_VespNodeAdapterBase::IsTextIDValid(adapter.mThemeFontSize))
        text.SetFontSizeId(adapter.mThemeFontSize);
    double size = 0;
    // Comes after the theme size, and only when the layout gives a font_size.
    if (brantel::get_value(parameters, key_font_size, size)) text.SetCustomFontSize(static_cast<float>(size));
    // The hot text kind passes false here and so keeps the control's font style.
    if (style) text.SetFontStyleName(GetFontStyleName(parameters));
}

// Step H for the text kinds: only a "show_border" false changes the border.
void apply_text_border(controls::UI_Button& button, const dictionary_t& parameters) {
    // Starts as true so that a missing parameter counts as "leave the border alone", the same as
    // an explicit true.
    bool show = true;
    if (brantel::get_value(parameters, key_show_border, show) && !show) button.SetDisplayBorderNever(true);
}

// Step I: a "cancel" button cancels the dialog (or the dialog view container, for the
// text kinds) that the view's root stands for; a picture button with "default" is also
// the dialog's OK button.
void register_dialog_roles(UI_VespButtonAdapter& adapter, controls::UI_Button& button, const FactoryToken& token,
                           bool containers, bool okButton) {
    UI_QELVespRoot* root = token.mViewHolder.GetQELVespRoot();
    // A view without a root has no dialog to register with. A root without a container passes as
    // well: both casts below then give null.
    if (!root) return;
    const boost::intrusive_ptr<qelui::ui::UI_Node> container = root->GetContainerNode();
    if (auto* dialog = dynamic_cast<qelui::ui::UI_Dialog*>(container.get())) {
        // The two roles are tested separately, so a picture button that is both cancel and default
        // takes both.
        if (adapter.IsCancel()) dialog->SetCancelButton(&button);
        if (okButton && adapter.IsDefault()) dialog->SetOkButton(&button);
    } else if (auto* view = dynamic_cast<qelui::ui::UI_DialogViewContainer*>(container.get());
               view && containers && adapter.IsCancel()) {
        view->SetCancelButton(&button, true);
    }
}

// Steps L, M, N: identifier, tooltip, hover.
void apply_identity(UI_VespButtonAdapter& adapter, controls::UI_Button& button) {
    // The picture kind does not use this helper: it has to insert its modified tooltips and
    // pictures between the identifier and the tooltip.
    skeleton::ApplyNodeID(adapter, button);
    skeleton::ApplyToolTipAndHover(adapter, button);
}

// Step O: the name, localized, with its mnemonic taken out, is the stored name and the text.
template <class TextButton>
void apply_name(UI_VespButtonAdapter& adapter, TextButton& button) {
    std::wstring processed;
    button.UI_ProcessStringAndSetMnemonic(localized(adapter.mDynamicName), processed);
    // The stored name is replaced too, so later measuring works on the text as shown, without the
    // mnemonic mark.
    adapter.mDynamicName = processed;
    button.SetText(processed);
}

// Step P: clicks reach the button adapter.
void notify_clicks(UI_VespButtonAdapter& adapter, controls::UI_Button& button) {
    // The handler is bound to the common base class, so all four kinds report clicks through the
    // same ChangeNotifier.
    button.NotifyWhenChanged(MakePropagatingMessageHandler(&UI_VespButtonAdapter::ChangeNotifier, &adapter));
}

// Step U: into the parent's container and the view's controls.
void insert_control(UI_VespButtonAdapter& adapter, const boost::intrusive_ptr<controls::UI_Button>& button,
                    const WidgetNode& parent, const FactoryToken& token) {
    // The constructors call this after the control's texts, font and handlers are set, so the
    // parent receives a control that is already set up.
    adapter.AddToParent(parent, button, token);
    skeleton::RegisterControl(adapter, token, button);
}

// Step S: the default state's images, and the control asks the adapter for its pictures.
template <class Adapter, class PictureButton>
void supply_pictures(Adapter& adapter, PictureButton& button) {
    // Needs the adapter's states to be in place already, since the default one is read here. It
    // gives the images to use until a state is shown or a picture is asked for.
    adapter.mImageStates = GetDefaultButtonState(adapter.GetStates())->image_states;
    // The cast names the exact signature, so that the GetImage taking a supply message is bound
    // and no other function of that name.
    button.SetImageSupplyFunction(MakeMessageHandler<Adapter, controls::UI_PictureSupplyMessage>(
        static_cast<void (Adapter::*)(controls::UI_PictureSupplyMessage*)>(&Adapter::GetImage), &adapter));
}

// Step K.
void apply_focus(UI_VespButtonAdapter& adapter, const boost::intrusive_ptr<controls::UI_Button>& button,
                 const FactoryToken& token, bool defaultFocus) {
    // Two separate requests: mSetDefaultFocus asks for the focus itself, while a default button
    // becomes the view's default focus. Only the text and picture-text kinds ask for the second.
    if (adapter.mSetDefaultFocus) token.mViewHolder.SetFocusedNode(button);
    if (defaultFocus && adapter.IsDefault()) token.mViewHolder.SetFocusedNodeDefault(button, true);
}

// Showing a state: its text (for the text kinds), its tooltip when it has one, a redraw.
template <class TextButton>
void show_text(TextButton& button, const ButtonStateEntry& state) {
    // Works like apply_name, but leaves mDynamicName as it is: a state's name is shown without
    // becoming the button's own name.
    std::wstring processed;
    button.UI_ProcessStringAndSetMnemonic(localized(state.name), processed);
    button.SetText(processed);
}

void show_tooltip(controls::UI_Button& button, const ButtonStateEntry& state) {
    // A state without alt keeps the tooltip shown before. The redraw happens either way, because
    // the text or the images may have changed.
    if (!state.alt.empty()) button.UI_SetToolTip(localized(state.alt), 400);
    button.UI_Invalidate();
}

// The lengths measured, held to the node's minimum size and rounded up; then the guides.
void finish_measure(UI_VespButtonAdapter& adapter, brantel::extents_t& extents, float w, float h,
                    RectT<float> rect, float fontSize, bool roundUp) {
    // For example, a text 80.3 wide with a minimum of 60 is reported as 81, and one 40.5 wide as
    // 60. Rounding up keeps the text from being cut off; the picture kind truncates instead.
    w = std::max(w, static_cast<float>(adapter.mPositiveWidth));
    h = std::max(h, static_cast<float>(adapter.mPositiveHeight));
    if (roundUp) SetMeasuredLengths(extents, RoundUpToInt(w), RoundUpToInt(h));
    else SetMeasuredLengths(extents, TruncateToInt(w), TruncateToInt(h));
    // The baselines are worked out from the unrounded size, with the position the caller's
    // rectangle had.
    rect.width = w;
    rect.height = h;
    adapter.CalculateBaselines(extents, rect, fontSize);
}

// Steps B to F of the text kinds: notification, modified texts, font.
void text_steps_to_font(UI_VespButtonAdapter& adapter, controls::UI_TextButton& button,
                        const dictionary_t& parameters) {
    button.SetNotificationOnMouseUp(adapter.IsMenuItem()); // B
    insert_modified_texts(button, parameters);            // C
    apply_font(button, adapter, parameters, true);        // D, E, F
}

// Steps G to R of the text kinds: focus, border, dialog roles, commit look, identity,
// name, clicks, shown, tab weight.
void text_steps_to_tab_weight(UI_VespButtonAdapter& adapter, const boost::intrusive_ptr<controls::UI_Button>& control,
                              controls::UI_TextButton& button, const dictionary_t& parameters,
                              const FactoryToken& token) {
    button.SetWantsKeyboardFocus(adapter.mWantsFocus);                         // G
    apply_text_border(button, parameters);                                     // H
    register_dialog_roles(adapter, button, token, true, false);               // I
    // Either flag gives the commit look, but the commit minimum size in measure depends on
    // mCommitButton alone.
    button.SetCommitAppearance(adapter.mCommitButton || adapter.mCommitAppearance); // J
    apply_focus(adapter, control, token, true);                                // K
    apply_identity(adapter, button);                                           // L, M, N
    apply_name(adapter, button);                                               // O
    notify_clicks(adapter, button);                                            // P
    button.UI_Show(true);                                                      // Q
    // A weight of 0 means none was given, and the control keeps its own place in the tab order.
    if (adapter.mTabWeight != 0) button.SetTabWeight(adapter.mTabWeight);      // R
}

// The measure of the text kinds: the widest of the text and the states' names by the
// kind's recommended size, at least `minimum` wide; lower without a border; a commit
// button held to the commit minimum when `commitMinimum`.
template <class Recommended>
void measure_text_like(UI_VespButtonAdapter& adapter, controls::UI_TextButton& button, brantel::extents_t& extents,
                       const Recommended& recommended, float minimum, bool commitMinimum) {
    // Measures what the control shows now; the stored name stands in while the control has no
    // text.
    const PointT<float> size =
        recommended(localized(button.GetText().empty() ? adapter.mDynamicName : button.GetText()));
    float w = std::max(size.x, minimum), h = size.y;
    // Counting the states' names makes the button wide enough for each of them, so switching
    // states need not move the layout. Only their widths count; the height stays that of the
    // present text.
    for (const ButtonStateEntry& state : adapter.GetStates()) {
        const std::wstring name = localized(state.name);
        if (!name.empty()) w = std::max(w, recommended(name).x);
    }
    // The order matters: a text of 70 by 24 without border drops to a height of 20, and the commit
    // minimum then raises the button to 92 by 26. Taking the allowance off last would leave it at
    // 22.
    if (button.ShouldDisplayBorderNever()) h -= kBorderAllowance;
    if (commitMinimum) {
        w = std::max(w, kCommitButtonWidth);
        h = std::max(h, kCommitButtonHeight);
    }
    finish_measure(adapter, extents, w, h, button.UI_GetLocalRectF(false), button.GetFontSize(), true);
}

float theme_font_size(const controls::UI_Button& button) {
    // A picture button has no text of its own, so its baselines use the theme's default text size.
    return button.UI_GetCurrentTheme().GetFontSize(controls::UI_ControlView::DefaultTextSizeId());
}

} // namespace

// ---------------------------------------------------------------------------------- text

UI_VespTextButtonAdapter::UI_VespTextButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespButtonAdapter(kind, parameters, parent, token) {
    // Adopt stores the control in the member and returns it as a reference, which the remaining
    // steps use.
    controls::UI_TextButton& button =
        Adopt(mTextButton, make_control<controls::UI_TextButton>(kind, parameters, parent, token, "mTextButton"));
    text_steps_to_font(*this, button, parameters);              // B to F
    // The member's present value is passed as the default, so a layout without min_characters
    // leaves it unchanged.
    mMinCharacters = skeleton::ReadCharacters(parameters, key_min_characters.c_str(), mMinCharacters);
    brantel::get_value(parameters, key_auto_fit, mAutoFit);
    text_steps_to_tab_weight(*this, mTextButton, button, parameters, token); // G to R
    insert_control(*this, mTextButton, parent, token);          // U
    skeleton::ApplyScale(*this, button);                                 // V
    ApplyAppearance(parameters, &button);                       // W
}

UI_VespTextButtonAdapter::~UI_VespTextButtonAdapter() { mTextButton.reset(); }

void UI_VespTextButtonAdapter::ShowState(const ButtonStateEntry& state) {
    // The text is set first because show_tooltip ends with the redraw.
    show_text(*mTextButton, state);
    show_tooltip(*mTextButton, state);
}

// Takes a new name at run time and asks for a new layout only when the width needed has changed
// enough for ShouldRelayout.
void UI_VespTextButtonAdapter::SetDynamicName(const any_regular_t& value) {
    UI_VespNodeAdapterBase::SetDynamicName(value);
    // Without a control only the stored name changes; apply_name puts it on the button later in
    // the set-up.
    if (!mTextButton) return;
    const int oldWidth = TruncateToInt(mTextButton->UI_GetLocalRectF(false).width);
    mTextButton->SetText(mDynamicName);
    brantel::extents_t extents;
    // Works out the width the new text needs; the result is compared with the present width and is
    // not kept.
    measure(extents);
    if (ShouldRelayout(extents.horizontal().length_m, oldWidth)) ReEvaluateVespView();
}

void UI_VespTextButtonAdapter::measure(brantel::extents_t& extents) {
    controls::UI_TextButton& button = *mTextButton;
    const qelui::glyphon::SupplierInterface* supplier = MeasuringSupplier();
    auto recommended = [&](const std::wstring& text) {
        return controls::UI_TextButton::UI_GetRecommendedSize(supplier, text, button.GetFontSize(),
                                                              button.GetFontStyleName(), button.GetButtonComponents());
    };
    // The minimum is the width of a row of zeros: with mMinCharacters at 10 the button is at least
    // as wide as one reading "0000000000".
    const float minimum = controls::UI_TextButton::UI_GetMinimumWidth(
        supplier, std::wstring(static_cast<std::size_t>(mMinCharacters), L'0'), button.GetFontSize(), // 0..100
        button.GetFontStyleName(), button.GetButtonComponents());
    // auto_fit lifts the commit minimum, so such a button may be narrower than 92.
    measure_text_like(*this, button, extents, recommended, minimum, mCommitButton && !mAutoFit);
}

// --------------------------------------------------------------------------- picture-text

UI_VespPictureTextButtonAdapter::UI_VespPictureTextButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespButtonAdapter(kind, parameters, parent, token) {
    controls::UI_PictureTextButton& button =
        Adopt(mPictureTextButtonP,
              make_control<controls::UI_PictureTextButton>(kind, parameters, parent, token, "mPictureTextButtonP"));
    text_steps_to_font(*this, button, parameters);              // B to F
    name_t alignment;
    // A missing text_alignment leaves the control's alignment as it is. Otherwise left gives 0,
    // center and default give 1, and right gives 2.
    if (brantel::get_value(parameters, key_text_alignment, alignment)) {
        if (alignment == static_name_t("left")) {
            button.SetImageAndTextAlignment(0);
            // Only left alignment also moves the picture, 4 units to the left.
            button.SetImageOffsetAdjustment({-4.0f, 0.0f});
        } else if (alignment == static_name_t("right")) {
            button.SetImageAndTextAlignment(2);
        } else {
            if (alignment != static_name_t("center") && alignment != static_name_t("default"))
                detail::ReportAssertion(
                    "qelmorrinvesp::UI_VespPictureTextButtonAdapter::UI_VespPictureTextButtonAdapter", __FILE__,
                    __LINE__, "false",
                    "UI_VespPictureTextButtonAdapter::UI_VespPictureTextButtonAdapter() - Unknown alignment specified");
            // An unknown name is reported above and then treated like center.
            button.SetImageAndTextAlignment(1);
        }
    }
    text_steps_to_tab_weight(*this, mPictureTextButtonP, button, parameters, token); // G to R
    // Comes before the control is inserted, so a supplier is in place once the parent holds it.
    supply_pictures(*this, button);                             // S
    insert_control(*this, mPictureTextButtonP, parent, token);  // U
    skeleton::ApplyScale(*this, button);                                 // V
    ApplyAppearance(parameters, &button);                       // W
    bool coloring = false;
    // The control's own setting stays when the parameter is missing.
    if (brantel::get_value(parameters, key_is_icon_coloring_from_skin, coloring))
        button.SetIsIconColoringFromSkin(coloring);
}

UI_VespPictureTextButtonAdapter::~UI_VespPictureTextButtonAdapter() { mPictureTextButtonP.reset(); }

void UI_VespPictureTextButtonAdapter::ShowState(const ButtonStateEntry& state) {
    show_text(*mPictureTextButtonP, state);
    // The images must be set before show_tooltip, whose redraw makes the control ask for them.
    mImageStates = state.image_states;
    show_tooltip(*mPictureTextButtonP, state);
}

void UI_VespPictureTextButtonAdapter::GetImage(controls::UI_PictureSupplyMessage* message) {
    mCurrentModifiers = ModKeyFlagsToModifiers(message->GetModKeys().Value());
    // The state is chosen again at each request from the modifier keys in the message, so the
    // images set by ShowState are replaced here before the base class reads them.
    mImageStates = StateForModifiers(mCurrentModifiers).image_states;
    // The icon type comes from the control; the picture kind leaves it as the message brings it.
    message->SetIconType(mPictureTextButtonP->GetIconType());
    UI_VespNodeAdapterBase::GetImage(message);
}

void UI_VespPictureTextButtonAdapter::measure(brantel::extents_t& extents) {
    controls::UI_PictureTextButton& button = *mPictureTextButtonP;
    const qelui::glyphon::SupplierInterface* supplier = MeasuringSupplier();
    // This pointer holds the image for the whole measurement, as the lambda hands out only the raw
    // pointer.
    const qelui::glyphon::ImageP image = button.GetImage();
    auto recommended = [&](const std::wstring& text) {
        return controls::UI_PictureTextButton::UI_GetRecommendedSize(
            supplier, image.get(), text, button.GetFontSize(), controls::UI_PictureTextButton::GetDefaultSpacing(),
            button.GetFontStyleName(), button.GetButtonComponents());
    };
    // There is no minimum by characters here, and since this kind does not read auto_fit, a commit
    // button is held to the commit minimum in every case.
    measure_text_like(*this, button, extents, recommended, 0.0f, mCommitButton);
}

// -------------------------------------------------------------------------------- picture

UI_VespPictureButtonAdapter::UI_VespPictureButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespButtonAdapter(kind, parameters, parent, token) {
    controls::UI_PictureButton& button =
        Adopt(mPictButton, make_control<controls::UI_PictureButton>(kind, parameters, parent, token, "mPictButton"));
    button.SetNotificationOnMouseUp(mMenuItem);                 // B
    bool show = false;                                          // H
    // Three outcomes: a missing parameter leaves the control's usual border, true shows it always,
    // false never. The text kinds react to false alone.
    if (brantel::get_value(parameters, key_show_border, show)) {
        if (show) button.SetDisplayBorderAlways(true);
        else button.SetDisplayBorderNever(true);
    }
    std::string baseName;
    if (brantel::get_value(parameters, key_image, baseName)) button.SetImageBaseName(baseName);
    ApplyButtonOptions(parameters);
    skeleton::ApplyIdentity(*this, button);                     // G, L
    insert_modified_pictures(button, parameters);               // C'
    skeleton::ApplyToolTipAndHover(*this, button);              // M, N
    notify_clicks(*this, button);                               // P
    button.UI_Show(true);                                       // Q
    // The last argument is false, so a default picture button is not made the default focus; the
    // next step makes it the dialog's OK button instead.
    apply_focus(*this, mPictButton, token, false);              // K
    register_dialog_roles(*this, button, token, false, true);  // I
    supply_pictures(*this, button);                             // S
    // Both stay 0 when the layout does not give them, and that 0 is what the size calculation
    // receives.
    double width = 0, height = 0;                               // T
    brantel::get_value(parameters, key_width, width);
    brantel::get_value(parameters, key_height, height);
    const RectT<int> image = button.GetImageRect();
    // measure starts from this local rectangle and does not ask the picture again, so the size
    // must be set during set-up.
    button.UI_SetLocalRectF(controls::UI_PictureButton::GetMorrinVespAdapterSize(
        RectT<float>(static_cast<float>(image.left), static_cast<float>(image.top), static_cast<float>(image.width),
         static_cast<float>(image.height)),
        8.0f, static_cast<float>(width), static_cast<float>(height)));
    insert_control(*this, mPictButton, parent, token);          // U
    skeleton::ApplyScale(*this, button);                                 // V
    ApplyAppearance(parameters, &button);                       // W
    bool holdIcon = false;
    brantel::get_value(parameters, key_show_hold_icon, holdIcon);
    // Called in every case: a missing parameter turns the hold icon off rather than leaving the
    // control's setting.
    button.SetHasHoldIcon(holdIcon);
}

UI_VespPictureButtonAdapter::~UI_VespPictureButtonAdapter() { mPictButton.reset(); }

void UI_VespPictureButtonAdapter::ShowState(const ButtonStateEntry& state) {
    // A picture button shows no text, so a state's name is not used here; the redraw in
    // show_tooltip brings up the new images.
    mImageStates = state.image_states;
    show_tooltip(*mPictButton, state);
}

void UI_VespPictureButtonAdapter::GetImage(controls::UI_PictureSupplyMessage* message) {
    mCurrentModifiers = ModKeyFlagsToModifiers(message->GetModKeys().Value());
    mImageStates = StateForModifiers(mCurrentModifiers).image_states;
    UI_VespNodeAdapterBase::GetImage(message);
}

void UI_VespPictureButtonAdapter::measure(brantel::extents_t& extents) {
    const RectT<float> rect = mPictButton->UI_GetLocalRectF(false);
    // The rectangle set in the constructor is raised to the node's minimum and truncated: 24.7 is
    // reported as 24.
    finish_measure(*this, extents, rect.width, rect.height, rect, theme_font_size(*mPictButton), false);
}

// ------------------------------------------------------------------------------- hot text

UI_VespHotTextButtonAdapter::UI_VespHotTextButtonAdapter(const name_t& kind, const dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespButtonAdapter(kind, parameters, parent, token) {
    // A shorter set-up than the other kinds have: no modified texts, border, commit look or dialog
    // roles, and no scale or appearance step at the end.
    controls::UI_HotTextButton& button =
        Adopt(mHotTextButton, make_control<controls::UI_HotTextButton>(kind, parameters, parent, token, "mHotTextButton"));
    button.SetWantsKeyboardFocus(mWantsFocus);                  // G
    // Being the default changes only the look here; the focus step below passes false and sets no
    // default focus.
    if (IsDefault()) button.SetDefaultAppearance(true);         // I
    apply_focus(*this, mHotTextButton, token, false);           // K
    apply_identity(*this, button);                              // L, M, N
    apply_name(*this, button);                                  // O
    // The name is set before the font in this kind. The font style is left out, but theme and
    // custom sizes apply.
    apply_font(button, *this, parameters, false);               // E
    notify_clicks(*this, button);                               // P
    button.UI_Show(true);                                       // Q
    insert_control(*this, mHotTextButton, parent, token);       // U
}

UI_VespHotTextButtonAdapter::~UI_VespHotTextButtonAdapter() { mHotTextButton.reset(); }

void UI_VespHotTextButtonAdapter::ShowState(const ButtonStateEntry& state) {
    show_text(*mHotTextButton, state);
    show_tooltip(*mHotTextButton, state);
}

void UI_VespHotTextButtonAdapter::measure(brantel::extents_t& extents) {
    controls::UI_HotTextButton& button = *mHotTextButton;
    const qelui::glyphon::SupplierInterface* supplier = MeasuringSupplier();
    const qelui::ui::Theme& theme = button.UI_GetCurrentTheme();
    const float fontSize = button.GetFontSize();
    const RectT<float> rect = button.UI_GetLocalRectF(false);
    // This kind's recommended size also needs the theme, so it has its own loop in place of
    // measure_text_like. It measures the stored name, not the control's text.
    const PointT<float> size =
        controls::UI_HotTextButton::UI_GetRecommendedSize(supplier, theme, localized(mDynamicName), fontSize);
    // The height never falls below the control's present one.
    float w = size.x, h = std::max(size.y, rect.height);
    for (const ButtonStateEntry& state : mStates) {
        const std::wstring name = localized(state.name);
        if (name.empty()) continue;
        const PointT<float> s = controls::UI_HotTextButton::UI_GetRecommendedSize(supplier, theme, name, fontSize);
        // Unlike the other text kinds, a state may also raise the height: a name of 50 by 14 in a
        // control 16 high with a state of 64 by 18 gives 64 by 18.
        w = std::max(w, s.x);
        h = std::max(h, s.y);
    }
    finish_measure(*this, extents, w, h, rect, fontSize, true);
}

} // namespace qelmorrinvesp
