/*
 * Connects a popup menu to a text value of the model. SetItems stores the entries, given as an
 * array or through a cell view, in mItems and adds them to the control in the same order, so one
 * index serves both. display carries a model text to the control, ChangeNotifier carries the
 * user's choice back through mCellSetter, and both record it in mLastValue to stop repeats.
 * measure and place fit the popup and its label into the composite that the constructor assembles.
 */
#include <qelmorrinvesp/adaptors/UI_VespComboBoxAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>

#include <cmath>
#include <string>
#include <utility>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_Popup;

const static_name_t key_items("items");
const static_name_t key_name("name");
const static_name_t key_value("value");
const static_name_t key_font_size("font_size");
const static_name_t key_max_characters("max_characters");

// The popup's room for the arrow beside a width given in characters.
constexpr unsigned kArrowRoom = 30;

// A missing parameter gives 2, the same as "end_ellipsis", while a name outside the three known
// ones gives 3, so a misspelt name does not act like a missing one.
int ReadTruncation(const dictionary_t& parameters) {
    name_t truncation;
    if (!brantel::get_value(parameters, static_name_t("text_truncation"), truncation)) return 2;
    if (truncation == static_name_t("none")) return 0;
    if (truncation == static_name_t("end")) return 1;
    if (truncation == static_name_t("end_ellipsis")) return 2;
    return 3;
}

// The result of get_value is not needed: without the parameter the name stays as constructed,
// matches neither branch and gives 0, as an unknown name does.
int ReadAlignment(const dictionary_t& parameters) {
    name_t alignment;
    brantel::get_value(parameters, static_name_t("text_alignment"), alignment);
    if (alignment == static_name_t("center")) return 1;
    if (alignment == static_name_t("right")) return 2;
    return 0;
}

// The text of an entry's key: a missing key reads as the empty value, which is no text.
std::string ItemText(const dictionary_t& item, const static_name_t& key) {
    const auto found = item.find(key);
    const any_regular_t value = found == item.end() ? any_regular_t() : found->second;
    return value.cast<brantel::string_t>().to_std_string();
}

} // namespace

UI_VespComboBoxAdapter::UI_VespComboBoxAdapter(const name_t& keyword, const dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mComposite = new UI_Composite(2);
    // A size of 0 counts as not given. The width can still be replaced below by
    // popup_minimum_width_chars.
    if (mWidth == 0) mWidth = 60;
    if (mHeight == 0) mHeight = 21;

    // Set only inside the factory callback, so it tells a popup made here from one the host
    // supplied; the first selection below depends on it.
    bool madeHere = false;
    mPopup = skeleton::ObtainControl<UI_Popup>(keyword, parameters, parent, token,
                                               "qelmorrinvesp::UI_VespComboBoxAdapter::UI_VespComboBoxAdapter",
                                               "mPopup", [&madeHere] {
                                                   madeHere = true;
                                                   return boost::intrusive_ptr<UI_Popup>(new UI_Popup(1, false));
                                               });
    mWidget = mPopup;

    mNotifyInteractive = skeleton::ReadParameter(parameters, "notify_interactive", true);
    // The border is only switched off here. With show_border true or missing, the control keeps
    // its own setting.
    if (!skeleton::ReadParameter(parameters, "show_border", true)) mPopup->SetDisplayBorderNever(true);
    int maxCharacters = 0;
    if (brantel::get_value(parameters, key_max_characters, maxCharacters)) mPopup->SetMaximumCharacters(maxCharacters);
    // Both widths in pixels: the maximum is kept on the popup and is the cap measure applies.
    if (const std::int32_t count = skeleton::ReadCharacters(parameters, "popup_maximum_width_chars", 0))
        mPopup->SetPopupMaximumWidth(
            static_cast<float>(ConvertCharWidthToPixelWidth(static_cast<unsigned>(count), mPopup->GetFontSize()) +
                               kArrowRoom));
    // A count of 0 means no minimum. Any other count overwrites mWidth, which feeds both the first
    // rectangle and the recommended size in measure.
    if (const std::int32_t count = skeleton::ReadCharacters(parameters, "popup_minimum_width_chars", 0))
        mWidth = static_cast<std::int32_t>( // the width of at most 200 zeros
            ConvertCharWidthToPixelWidth(static_cast<unsigned>(count), mPopup->GetFontSize()) + kArrowRoom);

    mPopup->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, *mPopup);
    mPopup->SetSuppressFocusDrawing(!mWantsFocus);

    mPopup->SetTextTruncation(ReadTruncation(parameters));
    mPopup->SetTextAlignment(ReadAlignment(parameters));
    mPopup->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    mPopup->SetPopupVariantType(skeleton::ReadParameter(parameters, "is_quiet", false) ? 1 : 0);
    // A negative theme size leaves the control's own size alone. font_size is applied afterwards,
    // so when both are given it is the last to reach the control.
    if (mThemeFontSize >= 0) mPopup->SetFontSizeId(mThemeFontSize);
    double fontSize = 0;
    if (brantel::get_value(parameters, key_font_size, fontSize)) mPopup->SetCustomFontSize(static_cast<float>(fontSize));
    mPopup->SetShouldUseCustomDrawnMenu(skeleton::ReadParameter(parameters, "useCustomMenu", true));
    mPopup->SetIconMenuParameter(6, false);
    skeleton::ApplyToolTipAndHover(*this, *mPopup);

    // An array is used once, a name connects a cell that can call SetItems again later, and a
    // value of another type leaves the entries untouched.
    if (const auto items = parameters.find(key_items); items != parameters.end()) {
        if (items->second.is<array_t>()) {
            SetItems(items->second.cast<array_t>());
        } else if (items->second.is<name_t>()) {
            // Always the model sheet's cell; its value must be an array.
            skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, items->second.cast<name_t>(),
                                      [this](const any_regular_t& value) { SetItems(value.cast<array_t>()); });
        }
    }
    // A popup made here starts on its first entry, a host's popup with no selection. mLastValue is
    // not touched, so the first display call is not mistaken for a repeat.
    mPopup->SetValue(madeHere ? 0 : -1);

    // Attached after the entries and the first selection are in place, so setting those up does
    // not run ChangeNotifier.
    const qelui::ui::MessageHandler handler = MakeMessageHandler(&UI_VespComboBoxAdapter::ChangeNotifier, this);
    if (mNotifyInteractive) mPopup->NotifyWhenChangedInteractively(handler);
    else mPopup->NotifyWhenChanged(handler);

    mPopup->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mPopup);

    std::wstring label = mLabelString.empty() ? mDynamicName : mLabelString;
    AdapterLabelInit(*this, parent, token, label, mPopup);
    if (mLabel) mComposite->AttachCompositeNodeFacade(mLabel.get(), brantel::layout_attributes_t(), false,
                                                      UI_Composite::two_pass);
    brantel::layout_attributes_t popupAttributes;
    popupAttributes.horizontal_m.alignment_m = brantel::align_forward_fill;
    mComposite->AttachCompositeNodeFacade(mPopup.get(), popupAttributes, false);

    // The parent receives the composite, which holds label and popup, while RegisterControl gets
    // the popup itself.
    AddToParent(parent, mComposite, token);
    skeleton::RegisterControl(*this, token, mPopup);
    skeleton::ApplyScale(*this, *mComposite);
    mComposite->UI_Show(true);
}

// The composite was handed the popup as a raw pointer, so it is let go first, while mPopup still
// holds the control.
UI_VespComboBoxAdapter::~UI_VespComboBoxAdapter() {
    mComposite.reset();
    mPopup.reset();
    mItems.clear();
    mCellSetter = nullptr;
    mLastValue.reset();
}

// Replaces the whole list and selects the earlier text again. mLastValue must be cleared before
// that, or display would take the text for a repeat and return without selecting. If "b" was shown
// at index 1 and the new entries are c, a, b, display selects index 2.
void UI_VespComboBoxAdapter::SetItems(const array_t& items) {
    const std::optional<std::string> shown = mLastValue;
    mItems.clear();
    mLastValue.reset();
    for (const any_regular_t& element : items) {
        const dictionary_t& item = element.cast<dictionary_t>();
        std::string value = ItemText(item, key_value);
        mItems.push_back({ItemText(item, key_name), std::move(value)});
    }
    mPopup->DeleteAllItems();
    // Only the control gets the localized text; mItems keeps the plain name, which display
    // compares with the model's text.
    for (const ComboBoxItem& item : mItems) mPopup->AddItem(skeleton::LocalizedWide(item.name));
    if (shown) display(*shown);
}

// An unset mLastValue equals no text, so the first call passes even with an empty one. The early
// return also ends the round trip when the model sends back what ChangeNotifier just reported.
void UI_VespComboBoxAdapter::display(const std::string& text) {
    if (mLastValue == text) return;
    mLastValue = text;
    // The empty text is no choice: nothing is selected, whatever the entries' texts.
    if (text.empty()) {
        mPopup->SetValue(-1);
        return;
    }
    // The first entry that matches by name or value wins. With the entries {Low, 1} and {1, 2},
    // the text "1" selects index 0, because its value matches before the second name is reached.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].name == text || mItems[i].value == text) {
            mPopup->SetValue(static_cast<int>(i)); // an index into the control's own entries
            return;
        }
    }
    mPopup->SetValueString(qelcore::string::UTF8to16(text), true, true);
}

// Reports the value of the chosen entry, or its name when the value is empty. An index outside
// mItems, such as -1, falls back to the control's own string.
void UI_VespComboBoxAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const std::optional<std::string> previous = mLastValue;
    const boost::intrusive_ptr<UI_Popup> popup =
        skeleton::CheckedSender(*message, mPopup, "qelmorrinvesp::UI_VespComboBoxAdapter::ChangeNotifier",
                                "popup.get() == mPopup.get()");
    const int index = popup->GetValue();
    std::string text;
    if (index >= 0 && static_cast<std::size_t>(index) < mItems.size())
        text = mItems[index].value.empty() ? mItems[index].name : mItems[index].value;
    else
        text = qelcore::string::UTF16to8(popup->GetValueString());
    // Stored even without a setter, and before the setter runs, so a display call made in response
    // finds the text already recorded. The copy in previous keeps the comparison below possible.
    mLastValue = text;
    if (mCellSetter && previous != text) mCellSetter(text);
}

void UI_VespComboBoxAdapter::enable(bool enabled) {
    skeleton::EnableControl(mPopup, enabled, "qelmorrinvesp::UI_VespComboBoxAdapter::enable", "mPopup");
}

// The control recommends a size from its entries, and the width is then capped. A recommended 134
// becomes 120 under a maximum of 120 and stays 134 when the maximum is 0, which means no cap.
void UI_VespComboBoxAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::RectT<float> frame = mPopup->UI_GetLocalRectF(false);
    const float fontSize = mPopup->GetFontSize();
    const float maximum = mPopup->GetPopupMaximumWidth();
    const auto size = UI_Popup::UI_GetRecommendedSize(
        mDrawSupplier, mPopup->GetItems(), fontSize, static_cast<float>(mWidth), maximum, frame.height,
        mPopup->GetIconColumnWidth(), mPopup->GetContentOffset(), mPopup->GetShouldUseCustomDrawnMenu(), true,
        mPopup->GetPopupVariantType(), mPopup->GetDesiredSizeVariation());
    float width = size.x;
    // The maximum is in pixels already (the constructor converted the characters).
    if (maximum != 0 && width > maximum) width = maximum;
    extents.horizontal().length_m = RoundUpToInt(width);
    extents.vertical().length_m = RoundUpToInt(size.y);
    // Uses the present position but the newly computed size, so the baselines belong to the
    // extents being reported and not to the old frame.
    CalculateBaselines(extents, {frame.left, frame.top, width, size.y}, fontSize);
}

// The popup's rectangle is relative to the composite, hence the zeroed position. PlaceLabel
// returns where the popup starts: with a length of 200 and x of 70, it gets the remaining 130.
void UI_VespComboBoxAdapter::place(const brantel::place_data_t& place) {
    mComposite->PlaceFramed(place);
    brantel::place_data_t local = place;
    local.horizontal().position_m = 0;
    local.vertical().position_m = 0;
    const int x = PlaceLabel(local);
    mPopup->UI_SetLocalRectF({static_cast<float>(x), 0, static_cast<float>(place.horizontal().length_m - x),
                              static_cast<float>(place.vertical().length_m)});
}

// Has to stay above the factory function, since a specialization must be declared before a use
// that would instantiate the primary template.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespComboBoxAdapter> = {.common_init = false};

WidgetNode CreateComboBoxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    return CreateAdapter<UI_VespComboBoxAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
