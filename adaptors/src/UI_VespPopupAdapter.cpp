/*
 * Runs a popup menu control from a parameters dictionary and keeps it in step with a cell. The
 * constructor makes and configures the control, then loads the items from an array or from a cell
 * of mMorrinSheet. Each item becomes a record in mItems, and the control's own list is built from
 * those records in the same order, so one index serves both; selecting, disabling and the per-item
 * cell connections all depend on that. A cell value comes in through display, and a user's choice
 * goes out through ChangeNotifier, either to mSetter or to the function stored in the item's
 * record. Replacing the items rebuilds records and connections together.
 */
#include <qelmorrinvesp/adaptors/UI_VespPopupAdapter.h>

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespPicturePopupListboxAdapter.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>

#include <brantel/serialization.hpp>
#include <brantel/sheet.hpp>
#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_Popup;

const static_name_t key_name("name");
const static_name_t key_value("value");
const static_name_t key_icon("icon");
const static_name_t key_color("color");
const static_name_t key_action("action");
const static_name_t key_bind("bind");
const static_name_t key_bind_output("bind_output");
const static_name_t key_items("items");
const static_name_t key_disabled_items("disabled_items");
const static_name_t key_popup_type("popup_type");
const static_name_t key_title("title");
const static_name_t key_custom_item_name("custom_item_name");

// These widths stand in for mWidth depending on the kind of control; the padding is added to a
// width computed from a number of characters.
constexpr int kDefaultWidth = 60, kDefaultHeight = 21, kButtonViewWidth = 11, kImageWidth = 20;
constexpr int kMenuWidthPadding = 30;

// Keeps "not given" apart from a given false or 0, so that callers can leave the control's own
// setting alone when the result is empty.
template <class T>
std::optional<T> ReadOptional(const dictionary_t& parameters, const char* key) {
    T value{};
    if (brantel::get_value(parameters, static_name_t(key), value)) return value;
    return std::nullopt;
}

// The "iconpopup_" keys: a present key of another type is refused.
template <class T>
std::optional<T> ReadStrict(const dictionary_t& parameters, const char* key) {
    const auto found = parameters.find(static_name_t(key));
    if (found == parameters.end()) return std::nullopt;
    return found->second.cast<T>();
}

std::wstring Localized(const std::string& text) { return skeleton::LocalizedWide(text); }

// The result of get_value is ignored on purpose: without the key the name stays empty, which
// MakeRecord takes as "no action" or "no bind".
name_t NameOf(const dictionary_t& entry, name_t key) {
    name_t name;
    brantel::get_value(entry, key, name);
    return name;
}

// The menu's height is a 16-bit integer: the number truncated, kept to that range (NaN is 0).
short MenuHeight(double height) {
    // Clamping comes before the narrowing cast: 40000.7 becomes 40000 and then 32767, where a bare
    // cast would not keep the value.
    return static_cast<short>(std::clamp(TruncateToInt(height), int{SHRT_MIN}, int{SHRT_MAX})); // within short
}

// A colour component of an item (0..1; NaN is 0) as a byte.
std::uint8_t ColorByte(float component) {
    // The test is written as "greater than 0" because it is false for NaN too, which then takes
    // the 0 branch. A component of 0.5 gives 127.5 and rounds to 128.
    const float kept = component > 0 ? std::min(component, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(std::lround(kept * 255.0f)); // 0..255
}

// A separator is a full record and so takes up an index like any other item. It is given no
// item_function, so ChangeNotifier has nothing to call for it.
PopupItemRecord Separator() {
    PopupItemRecord record;
    record.kind = PopupItemRecord::separator;
    return record;
}

} // namespace

// The order of steps matters. The flags are read before ChooseControl, which branches on them;
// ReadParameters needs the control and may change mWidth, so the rectangle is set after it; the
// custom item's settings must be known before ApplyItems uses them; and the items come before the
// disabled list, which is matched against their records.
UI_VespPopupAdapter::UI_VespPopupAdapter(const name_t& keyword, const dictionary_t& parameters,
                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true), mActionHandler(token.mActionHandler),
      mMorrinSheet(token.mMorrinSheet), mLayoutSheet(token.mLayoutSheet),
      mRootBehavior(&token.mViewHolder.GetRootBehavior()) {
    if (mWidth == 0) mWidth = kDefaultWidth;
    if (mHeight == 0) mHeight = kDefaultHeight;

    // "searchable", read in ChooseControl, can also turn searching on. Neither key can turn it off
    // once the other has asked for it.
    const int popupType = skeleton::ReadParameter(parameters, "is_searchable", false) ? qelui::controls::kPopupSearchable
                                                                                       : qelui::controls::kPopupPlain;
    mButtonView = skeleton::ReadParameter(parameters, "button_view", false);
    mDynamicLayout = skeleton::ReadParameter(parameters, "dynamic_layout", false);
    ChooseControl(keyword, parameters, parent, token, popupType);
    mWidget = mPopup;

    mPopup->SetPopupVariantType(skeleton::ReadParameter(parameters, "is_quiet", false) ? 1 : 0);
    AddToParent(parent, mPopup, token);
    ReadParameters(parameters);

    mPopup->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, *mPopup);
    skeleton::ApplyToolTipAndHover(*this, *mPopup);

    // Read into a local first, so that mCustomItemName keeps its present value when the key is
    // absent.
    std::string customName;
    if (brantel::get_value(parameters, key_custom_item_name, customName)) mCustomItemName = customName;
    mIncludeCustomItem = skeleton::ReadParameter(parameters, "include_custom_item", true);

    const auto items = parameters.find(key_items);
    if (items != parameters.end()) {
        // An array is a fixed set of items. A name stands for a cell of mMorrinSheet, and each
        // value that arrives from it replaces the whole set. With a value of another type no items
        // are loaded at all, not even the custom one.
        if (items->second.type_info() == brantel::type_info<array_t>()) {
            ApplyItems(items->second.cast<array_t>());
        } else if (items->second.type_info() == brantel::type_info<name_t>()) {
            skeleton::ConnectCellView(*this, token, *mMorrinSheet, items->second.cast<name_t>(),
                                      [this](const any_regular_t& value) { ApplyItems(value.cast<array_t>()); });
        }
    }

    name_t disabled;
    if (brantel::get_value(parameters, key_disabled_items, disabled)) {
        // mMorrinSheet is asked first, so it wins if both sheets know the name. If neither does,
        // nothing is connected and the items keep their state.
        brantel::sheet_t* sheet = mMorrinSheet->has_output(disabled)                 ? mMorrinSheet.get()
                                  : HasInputAndOutput(*mLayoutSheet, disabled) ? mLayoutSheet.get()
                                                                                     : nullptr;
        if (sheet) {
            // This connection belongs to the view holder's assemblage rather than to this adapter,
            // so its lifetime is not tied to ours. The callback therefore checks the weak token
            // before it touches the captured this.
            const std::weak_ptr<const void> alive = GetLivenessToken();
            brantel::assemblage_cleanup_connection(
                token.mViewHolder.GetAssemblage(),
                sheet->monitor_value(disabled, [this, alive](const any_regular_t& value) {
                    if (!alive.expired()) SetDisabledItems(value);
                }));
        }
    }

    mPopup->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    mPopup->NotifyWhenChanged(MakeMessageHandler(&UI_VespPopupAdapter::ChangeNotifier, this));
    // The token's resource manager is preferred, with the node manager's as a fallback. Both may
    // be missing, and then a null pointer is passed on.
    const qelui::utility::ResourceManager* resources = token.mResourceManager;
    if (!resources) {
        if (qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false))
            resources = manager->GetResourceManager();
    }
    mPopup->BindResourceManager(resources, token.mViewHolder.GetImageCache());

    // Set again here because "popup_minimum_width_chars" may have replaced the width that
    // ChooseControl gave the button.
    if (mButtonView) {
        mWidth = kButtonViewWidth;
        mPopup->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    }
    mPopup->SetPopupMinimumWidth(static_cast<float>(mWidth));
    // Index 0 exists only if there are items; with a custom item included, it is that one.
    // mLastValue is not touched, so this preselection does not make display skip a value from the
    // cell.
    if (!mPopup->GetItems().empty()) mPopup->SetValue(0);
    skeleton::FinishControlConstruction(*this, mPopup, parent, token);
}

// Builds a plain popup from bare names. Only the control's list is filled: mItems stays empty and
// no change handler is installed, so choices made here do not pass through ChangeNotifier.
UI_VespPopupAdapter::UI_VespPopupAdapter(const std::vector<std::string>& names, const WidgetNode& parent,
                                         const FactoryToken& token)
    : UI_VespNodeAdapterBase(dictionary_t(), token, true), mActionHandler(token.mActionHandler),
      mMorrinSheet(token.mMorrinSheet), mLayoutSheet(token.mLayoutSheet),
      mRootBehavior(&token.mViewHolder.GetRootBehavior()) {
    mWidth = kDefaultWidth;
    mHeight = kDefaultHeight;
    mPopup = new UI_Popup(qelui::controls::kPopupPlain, false);
    mWidget = mPopup;
    mPopup->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, *mPopup);
    for (const std::string& name : names) mPopup->AddItem(Localized(name));
    mPopup->SetValue(0);
    mPopup->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mPopup);
    AddToParent(parent, mPopup, token);
    skeleton::RegisterControl(*this, token, mPopup);
}

// The item connections go first, while the popup, the records and the sheet they refer to still
// exist, since their callbacks capture this. The records go before the sheets because each
// item_function holds plain pointers to them.
UI_VespPopupAdapter::~UI_VespPopupAdapter() {
    mItemCells.reset();
    mPopup.reset();
    mItems.clear();
    mMorrinSheet.reset();
    mLayoutSheet.reset();
    mActionHandler = nullptr;
    mSetter = nullptr;
    mLastValue.reset();
}

// The first match decides: button view, then image, then an ordinary or touch popup. The first two
// return early, so the general border handling and "select_on_key" at the end apply to the last
// group only.
void UI_VespPopupAdapter::ChooseControl(const name_t& keyword, const dictionary_t& parameters,
                                        const WidgetNode& parent, const FactoryToken& token, int popupType) {
    constexpr const char* function = "qelmorrinvesp::UI_VespPopupAdapter::UI_VespPopupAdapter";
    if (mButtonView) {
        mWidth = kButtonViewWidth;
        auto* button = new qelui::controls::UI_PopupButton();
        button->SetDrawStyle(2);
        mPopup = button;
        return;
    }
    if (mHasImage) {
        mWidth = kImageWidth;
        const boost::intrusive_ptr<qelui::controls::UI_PicturePopup> picture =
            skeleton::ObtainControl<qelui::controls::UI_PicturePopup>(static_name_t("picture_popup"), parameters,
                                                                      parent, token, function, "mPopup");
        // The cast spells out the GetImage signature that is meant, the one taking a picture
        // supply message.
        picture->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            static_cast<void (UI_VespNodeAdapterBase::*)(qelui::controls::UI_PictureSupplyMessage*)>(
                &UI_VespNodeAdapterBase::GetImage),
            this));
        picture->SetDrawPopupArrow(skeleton::ReadParameter(parameters, "show_popup_arrow", false));
        // Three cases: without the key the border and divider keep the control's own settings,
        // true always shows both, and false shows neither.
        if (const auto border = ReadOptional<bool>(parameters, "show_border")) {
            if (*border) picture->SetDisplayBorderAlways(true);
            else picture->SetDisplayBorderNever(true);
            picture->SetDrawDivider(*border);
        }
        mPopup = picture;
        return;
    }
    const auto searchable = ReadOptional<bool>(parameters, "searchable");
    if (searchable && *searchable) popupType = qelui::controls::kPopupSearchable;
    // Each return names intrusive_ptr<UI_Popup> explicitly because a lambda with a deduced return
    // type needs the same type on every path. popupType reaches only the last one; the touch
    // controls are built without it.
    mPopup = skeleton::ObtainControl<UI_Popup>(keyword, parameters, parent, token, function, "mPopup", [&] {
        std::string kind;
        brantel::get_value(parameters, key_popup_type, kind);
        if (kind == "touch_popup") return boost::intrusive_ptr<UI_Popup>(new qelui::controls::UI_TouchPopup());
        if (kind == "touch_menu") {
            std::string title;
            brantel::get_value(parameters, key_title, title);
            return boost::intrusive_ptr<UI_Popup>(new qelui::controls::UI_TouchMenu(Localized(title)));
        }
        return boost::intrusive_ptr<UI_Popup>(new UI_Popup(popupType, false));
    });
    // Here a missing key counts as true, so only an explicit false changes the control.
    if (!skeleton::ReadParameter(parameters, "show_border", true)) {
        mPopup->SetDisplayBorderNever(true);
        mPopup->SetDrawDivider(false);
    }
    // The control's current setting serves as the default, so a missing key changes nothing.
    mPopup->SetKeyboardSearchableWhenNotEditable(skeleton::ReadParameter(
        parameters, "select_on_key", mPopup->GetKeyboardSearchableWhenNotEditable()));
}

// Needs mPopup to exist, and has to run before the constructor sets the control's rectangle, as it
// may replace mWidth.
void UI_VespPopupAdapter::ReadParameters(const dictionary_t& parameters) {
    if (const auto allow = ReadOptional<bool>(parameters, "allow_mouse_scroll")) mPopup->SetAllowMouseScroll(*allow);
    if (const auto height = ReadOptional<double>(parameters, "popup_max_height"))
        mPopup->SetMaximumMenuHeight(MenuHeight(*height));
    if (const auto custom = ReadOptional<bool>(parameters, "custom_draw")) mPopup->SetShouldUseCustomDrawnMenu(*custom);
    // Off by default; "iconpopup_include_vertical_separator" further down may turn it on, so this
    // line has to come first.
    mPopup->SetIconMenuParameter(6, false);
    if (const auto always = ReadOptional<bool>(parameters, "always_notify")) mPopup->SetAlwaysNotify(*always);
    const float fontSize = mPopup->GetFontSize();
    // Counts of characters: a negative one or NaN is none, one past kMaximumCharacters stops there.
    if (const std::int32_t chars = skeleton::ReadCharacters(parameters, "popup_maximum_width_chars", 0)) {
        // With a count of 0 this block is skipped, and measure likewise reads 0 as "no maximum".
        // If 20 characters came to 140 pixels in this font, the limit would be 170 with the
        // padding.
        mMaximumWidthChars = static_cast<unsigned>(chars); // 1..kMaximumCharacters
        mPopup->SetPopupMaximumWidth(
            static_cast<float>(ConvertCharWidthToPixelWidth(mMaximumWidthChars, fontSize) + kMenuWidthPadding));
    }
    // Overrides any width set so far. The constructor then uses the result both for the control's
    // rectangle and for the popup's minimum width.
    if (const std::int32_t chars = skeleton::ReadCharacters(parameters, "popup_minimum_width_chars", 0))
        mWidth = static_cast<std::int32_t>( // the width of at most 200 zeros
            ConvertCharWidthToPixelWidth(static_cast<unsigned>(chars), fontSize) + kMenuWidthPadding); // 1..100
    // Fractions are dropped, and a missing key leaves that parameter of the control as it is. The
    // second argument is the control's own number for the parameter.
    const auto number = [&](const char* key, int parameter) {
        if (const auto v = ReadStrict<double>(parameters, key)) mPopup->SetIconMenuParameter(parameter, TruncateToInt(*v));
    };
    number("iconpopup_selection_column_width", 0);
    number("iconpopup_icon_column_width", 1);
    number("iconpopup_item_height", 2);
    if (const auto v = ReadStrict<bool>(parameters, "iconpopup_include_vertical_separator"))
        mPopup->SetIconMenuParameter(6, *v);
    if (const auto v = ReadStrict<brantel::string_t>(parameters, "iconpopup_selection_icon_name"))
        mPopup->SetIconMenuParameter(4, qelcore::string::UTF8to16(v->view()));
    if (const auto v = ReadStrict<brantel::string_t>(parameters, "iconpopup_selection_icon_dark_name"))
        mPopup->SetIconMenuParameter(5, qelcore::string::UTF8to16(v->view()));
    number("iconpopup_font_size", 3);
}

// The records must exist before the cells are bound: binding writes into mItems by index, and at()
// throws for an index that is not there yet.
void UI_VespPopupAdapter::ApplyItems(const array_t& items) {
    SetItemSet(items);
    BindItemCells(items);
}

// Turns one entry of the item array into a record. It changes nothing in the adapter, and the
// caller decides where the record goes.
PopupItemRecord UI_VespPopupAdapter::MakeRecord(const dictionary_t& entry) const {
    PopupItemRecord record;
    const auto name = entry.find(key_name);
    // A missing name is replaced by an empty value, so it meets the same cast as a name of the
    // wrong type instead of quietly becoming blank text.
    record.text = (name == entry.end() ? any_regular_t() : name->second).cast<brantel::string_t>().to_std_string();
    brantel::get_value(entry, key_value, record.value);
    const auto icon = entry.find(key_icon);
    if (icon != entry.end() && (icon->second.type_info() == brantel::type_info<name_t>() ||
                                icon->second.type_info() == brantel::type_info<brantel::string_t>())) {
        // Serializing lets names and strings share one way to text. The text "none" means no icon
        // and leaves record.icon unset.
        std::ostringstream text;
        brantel::serialize(text, icon->second);
        if (text.str() != "none") record.icon = text.str();
    }
    const auto color = entry.find(key_color);
    if (color != entry.end() && color->second.type_info() == brantel::type_info<dictionary_t>()) {
        const dictionary_t& rgba = color->second.cast<dictionary_t>();
        // Red, green and blue are needed together, while a missing alpha means opaque. The reads
        // stop at the first missing key, so an entry with only r = 0.5 has already stored its red;
        // the reset to 0 below clears such leftovers.
        record.has_color = brantel::get_value(rgba, static_name_t("r"), record.red) &&
                           brantel::get_value(rgba, static_name_t("b"), record.blue) &&
                           brantel::get_value(rgba, static_name_t("g"), record.green);
        if (record.has_color && !brantel::get_value(rgba, static_name_t("a"), record.alpha)) record.alpha = 1.0f;
        if (!record.has_color) record.red = record.green = record.blue = 0;
    }
    record.action = NameOf(entry, key_action);
    record.bind = NameOf(entry, key_bind);
    record.bind_output = NameOf(entry, key_bind_output);
    // Captures copies and plain pointers, but neither the record nor this, so a copy of the
    // function still works after the record is destroyed. The sheets must outlive any call; the
    // adapter holds them through its own members.
    record.item_function = [handler = mActionHandler, model = mMorrinSheet.get(), layout = mLayoutSheet.get(),
                            bind = record.bind, output = record.bind_output, action = record.action,
                            root = mRootBehavior](const any_regular_t& value, const dictionary_t& contributing) {
        ApplyButtonStateToSheet(handler, model, layout, bind, output, action, value, contributing, root);
    };
    // One of the three names is enough to make an action item. Such an item's value does not go to
    // mSetter, and SetDisabledItems passes over it.
    const bool acts = !record.action.empty() || !record.bind.empty() || !record.bind_output.empty();
    record.kind = acts ? PopupItemRecord::action_item : PopupItemRecord::value_item;
    return record;
}

// Replaces all records and refills the control. The last value is set aside and mLastValue
// cleared, because display would otherwise return early on an equal value and leave the selection
// at its old index, though the same value may now sit elsewhere.
void UI_VespPopupAdapter::SetItemSet(const array_t& items) {
    const std::optional<any_regular_t> kept = mLastValue;
    mItems.clear();
    mLastValue.reset();
    // The custom item and its separator take indices 0 and 1, so the first entry of the array
    // lands at 2. BindItemCells starts counting from the same number, and the two must change
    // together.
    if (mIncludeCustomItem) {
        PopupItemRecord custom;
        custom.kind = PopupItemRecord::custom_item;
        custom.text = mCustomItemName;
        mItems.push_back(std::move(custom));
        mItems.push_back(Separator());
    }
    for (const any_regular_t& element : items) {
        const dictionary_t& entry = element.cast<dictionary_t>();
        std::string name;
        // An entry named "-" becomes a separator whatever else it contains. It still uses one
        // index, which keeps positions in step with the array.
        if (brantel::get_value(entry, key_name, name) && name == "-") mItems.push_back(Separator());
        else mItems.push_back(MakeRecord(entry));
    }
    mPopup->DeleteAllItems();
    // One AddItem for each record, separators included, keeps the control's indices equal to those
    // of mItems. A record with a colour is added by colour alone; its icon is not passed on.
    for (const PopupItemRecord& record : mItems) {
        const std::wstring text = Localized(record.text);
        if (record.has_color)
            mPopup->AddItem(text, qelui::glyphon::ColorRGBA{ColorByte(record.red), ColorByte(record.green),
                                                            ColorByte(record.blue), ColorByte(record.alpha)});
        else mPopup->AddItem(text, qelcore::string::UTF8to16(record.icon));
    }
    // The custom item is there for display to fall back on, not to be offered as a choice.
    if (mIncludeCustomItem) mPopup->DisableItem(0, true);
    if (kept) display(*kept);
}

void UI_VespPopupAdapter::BindItemCells(const array_t& items) {
    // The cells of the set before are let go: their indices belong to items that are gone.
    mItemCells = std::make_unique<brantel::assemblage_t>();
    brantel::sheet_t& sheet = *mMorrinSheet;
    // Has to match the layout made by SetItemSet: 2 after a custom item and its separator,
    // otherwise 0.
    std::size_t index = mIncludeCustomItem ? 2 : 0;
    for (const any_regular_t& element : items) {
        const dictionary_t& entry = element.cast<dictionary_t>();
        name_t bind;
        if (brantel::get_value(entry, key_bind, bind)) {
            // A bound entry follows its cell in three ways: the value and the contributing
            // dictionary are stored for the item's function, and the invariant state enables or
            // disables the item. A name that is no output of this sheet gets no connection.
            if (sheet.has_output(bind)) {
                brantel::assemblage_cleanup_connection(
                    *mItemCells, sheet.monitor_value(bind, [this, index](const any_regular_t& value) {
                        SetItemBoundValue(index, value);
                    }));
                brantel::assemblage_cleanup_connection(
                    *mItemCells, sheet.monitor_contributing(bind, sheet.contributing(),
                                                            [this, index](const dictionary_t& contributing) {
                                                                SetItemContributing(index, contributing);
                                                            }));
                brantel::assemblage_cleanup_connection(
                    *mItemCells,
                    sheet.monitor_invariant_state(bind, [this, index](bool holds) { SetItemEnabled(index, holds); }));
            }
        } else {
            // Without a bind the entry's own value is stored as the bound value, so ChangeNotifier
            // can call every item's function in the same way.
            any_regular_t value;
            brantel::get_value(entry, key_value, value);
            SetItemBoundValue(index, value);
            SetItemContributing(index, dictionary_t());
        }
        // Advances for every entry, including separators and unconnected ones. Skipping one would
        // send later callbacks to the wrong record.
        ++index;
    }
}

// The array is the complete list of disabled values, not an addition to the last one: after [2]
// and then [3], the item with value 2 is enabled again. Only value items are touched, so the
// custom item stays disabled and action items keep the state set through their cells. A value that
// is no array changes nothing.
void UI_VespPopupAdapter::SetDisabledItems(const any_regular_t& value) {
    if (value.type_info() != brantel::type_info<array_t>()) return;
    // Indices into the popup's own items: far below INT_MAX.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].kind == PopupItemRecord::value_item) mPopup->DisableItem(static_cast<int>(i), false);
    for (const any_regular_t& disabled : value.cast<array_t>()) {
        // Stops at the first match, so of two value items with equal values only the earlier one
        // is disabled. A listed value without an item is ignored.
        const auto found = std::find_if(mItems.begin(), mItems.end(), [&](const PopupItemRecord& record) {
            return record.kind == PopupItemRecord::value_item && record.value == disabled;
        });
        if (found != mItems.end()) mPopup->DisableItem(static_cast<int>(found - mItems.begin()), true);
    }
}

void UI_VespPopupAdapter::SetItemBoundValue(std::size_t index, const any_regular_t& value) {
    // at() checks the index and throws std::out_of_range, where operator[] would write outside the
    // vector.
    mItems.at(index).bound_value = value;
}

void UI_VespPopupAdapter::SetItemContributing(std::size_t index, const dictionary_t& contributing) {
    mItems.at(index).contributing = contributing;
}

void UI_VespPopupAdapter::SetItemEnabled(std::size_t index, bool enabled) {
    mPopup->DisableItem(static_cast<int>(index), !enabled); // an index of the popup's own items
}

// Shows a cell's value; a repeat of the last one is skipped. The first record with an equal value
// is selected, whatever its kind. Without a match the popup falls back to the custom item at index
// 0 or, if there is none, shows the custom name as text without choosing an item.
void UI_VespPopupAdapter::display(const any_regular_t& value) {
    if (mLastValue && *mLastValue == value) return;
    mLastValue = value;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [&](const PopupItemRecord& record) { return record.value == value; });
    // An index into the popup's own items.
    if (found != mItems.end()) mPopup->SetValue(static_cast<int>(found - mItems.begin()));
    else if (mIncludeCustomItem) mPopup->SetValue(0);
    else mPopup->SetValueString(Localized(mCustomItemName), false, true);
}

// Carries a choice from the control to the program. A value item hands its value to mSetter, if
// one is set; an action item runs its own function with the bound value and contributing
// dictionary last stored for it. mLastValue is left for display to update.
void UI_VespPopupAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    skeleton::CheckedSender(*message, mPopup, "qelmorrinvesp::UI_VespPopupAdapter::ChangeNotifier",
                            "popup.get() == mPopup.get()");
    const int index = mPopup->GetValue();
    // The control may report an index without a record, such as a negative one; it is ignored
    // before mItems is accessed.
    if (index < 0 || static_cast<std::size_t>(index) >= mItems.size()) return;
    const PopupItemRecord& item = mItems[index];
    if (item.kind == PopupItemRecord::value_item) {
        if (mSetter) mSetter(item.value);
    } else if (item.item_function) {
        // Copies: the function may rebuild the items.
        const auto function = item.item_function;
        function(any_regular_t(item.bound_value), dictionary_t(item.contributing));
    }
}

// Sizes the popup by kind: a button view keeps its rectangle, a picture popup follows its image,
// and the others are measured from their texts. mWidth may change here, so the call has a lasting
// effect.
void UI_VespPopupAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::RectT<float> rect = mPopup->UI_GetLocalRectF(false);
    qelcore::geom::PointT<float> size{rect.width, rect.height};
    if (mButtonView) {
        // the control's own rectangle
    } else if (mHasImage) {
        mWidth = 0;
        // The static cast relies on ChooseControl, which makes a UI_PicturePopup when mHasImage is
        // set and mButtonView is not.
        const auto picture = boost::static_pointer_cast<qelui::controls::UI_PicturePopup>(mPopup);
        const qelcore::geom::RectT<int> image = picture->GetImageRect();
        // For an image of 32 by 24 this gives 42 by 30 without the arrow and 58 by 30 with it.
        size = {static_cast<float>(image.width + 6 + (picture->ShouldDrawPopupArrow() ? 20 : 4)),
                static_cast<float>(image.height + 6)};
    } else {
        qelui::controls::PopupItemList measured;
        // A dynamic layout fits only the text now showing; otherwise all items are measured, so
        // the size does not depend on the selection.
        if (mDynamicLayout) {
            std::wstring shown = mPopup->GetValueString();
            LocalizeString(shown);
            measured.push_back(qelui::controls::PopupItem{shown, {}, std::nullopt, false});
        } else {
            measured = mPopup->GetItems();
        }
        // display may show the custom name even when it is not in the list, so its width has to be
        // counted as well.
        if (!mIncludeCustomItem) measured.push_back(qelui::controls::PopupItem{Localized(mCustomItemName), {}, std::nullopt, false});
        if (mPositiveWidth > mWidth) mWidth = mPositiveWidth;
        size = mPopup->UI_GetRecommendedSize(MeasuringSupplier(), measured, static_cast<float>(mWidth));
        // The maximum is applied last and wins over the minimum width: a recommended 300 with a
        // limit of 170 gives 170.
        if (mMaximumWidthChars != 0)
            size.x = std::min(size.x, static_cast<float>(ConvertCharWidthToPixelWidth(mMaximumWidthChars,
                                                                                      mPopup->GetFontSize()) +
                                                         kMenuWidthPadding));
        // The height may grow with the text but does not fall below that of the control's current
        // rectangle.
        size.y = std::max(size.y, rect.height);
    }
    SetMeasuredLengths(extents, RoundUpToInt(size.x), RoundUpToInt(size.y));
    CalculateBaselines(extents, rect, mPopup->GetFontSize());
}

void UI_VespPopupAdapter::place(const brantel::place_data_t& place) {
    mPopup->UI_SetLocalRectF(GetTransformedRect(mPopup, place, false));
}

float UI_VespPopupAdapter::GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const {
    return mPopup->GetTextBaselineExplicit(MeasuringSupplier(), controlRect, fontSize);
}

// Stands above CreatePopupAdapter because an explicit specialization has to be declared before the
// first use that would instantiate the general template.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespPopupAdapter> = {.common_init = false};

WidgetNode CreatePopupAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                              const FactoryToken& token) {
    // A first item that is no dictionary is refused here, before anything is built; a first
    // item with an image makes the popup a list of pictures.
    const auto items = parameters.find(key_items);
    // Only a literal array can be inspected at this point. Items named through a cell are not
    // looked at, so they lead to the ordinary popup.
    if (items != parameters.end() && items->second.type_info() == brantel::type_info<array_t>()) {
        const array_t& list = items->second.cast<array_t>();
        // The empty check comes first because list[0] needs an element. Only the first item
        // decides; images on later items have no influence.
        if (!list.empty() && !skeleton::ReadParameter(list[0].cast<dictionary_t>(), "image", std::string()).empty())
            return CreatePicturePopupListboxAdapter(keyword, parameters, parent, token);
    }
    return CreateAdapter<UI_VespPopupAdapter>(keyword, parameters, parent, token, MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
