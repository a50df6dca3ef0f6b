/*
 * Builds a button bar from a layout's parameters and keeps its chosen button in step with a model
 * cell. The constructor makes and registers the bar, then SetButtonList fills it, once from a
 * literal array or again when a connected cell delivers one. SetButtonList gives the buttons
 * running numbers and records each number with its model value in mValueTable; display searches
 * that table by value, ChangeNotifier by number. Both keep mLastValue, which stops a value from
 * being handled twice and lets a rebuilt bar show its choice again. Sizes are taken when the list
 * is built, and measure and place reuse them.
 */
#include <qelmorrinvesp/adaptors/UI_VespButtonBarAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>

#include <exception>
#include <memory>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_ButtonBar;

const static_name_t key_items("items");
const static_name_t key_value("value");
const static_name_t key_name("name");
const static_name_t key_alt("alt");

constexpr const char* kNoMatch = "false && \"Invalid value. No match found in model\"";

} // namespace

UI_VespButtonBarAdapter::UI_VespButtonBarAdapter(const name_t&, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // The template argument picks the orientation: 1 when is_vertical is true, 0 otherwise, also
    // when the parameter is missing.
    if (skeleton::ReadParameter(parameters, "is_vertical", false)) mButtonBar = new qelui::controls::UI_ButtonBarT<1>();
    else mButtonBar = new qelui::controls::UI_ButtonBarT<0>();
    mWidget = mButtonBar;
    CreateLabel(parent, token, mDynamicName);
    mLabelString = mDynamicName;

    mButtonBar->SetInnerBevel(skeleton::ReadParameter(parameters, "button_inner_bevel", true));
    mButtonBar->SetOuterBevel(skeleton::ReadParameter(parameters, "button_outer_bevel", true));
    mButtonBar->SetInnerGradient(skeleton::ReadParameter(parameters, "button_inner_gradient", true));
    mButtonBar->SetSeparators(skeleton::ReadParameter(parameters, "hasSeparators", true));
    mButtonBar->SetWidthMargin(static_cast<float>(skeleton::ReadParameter(parameters, "width_margin", 0.0)));
    mButtonBar->SetHeightMargin(static_cast<float>(skeleton::ReadParameter(parameters, "height_margin", 0.0)));

    skeleton::ApplyNodeID(*this, *mButtonBar);
    AddToParent(parent, mButtonBar, token);
    skeleton::RegisterControl(*this, token, mButtonBar);
    mButtonBar->UI_Show(true);
    mButtonBar->SetWantsKeyboardFocus(skeleton::ReadParameter(parameters, "wants_focus", true));
    // From here on a change of the bar reaches ChangeNotifier. The value table is still empty, but
    // so is the bar, as buttons are added further down.
    mButtonBar->NotifyWhenChanged(MakeMessageHandler(&UI_VespButtonBarAdapter::ChangeNotifier, this));
    std::wstring label = mLabelString;
    AdapterLabelInit(*this, parent, token, label, mButtonBar);

    const auto items = parameters.find(key_items);
    // Without items the bar stays empty and no cell is connected.
    if (items == parameters.end()) return;
    if (items->second.is<array_t>()) {
        // A literal array is read once, so these buttons do not follow the model.
        SetButtonList(items->second.cast<array_t>());
    } else if (items->second.is<name_t>()) {
        // Always the model sheet's cell; its value must be an array.
        skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, items->second.cast<name_t>(),
                                  [this](const any_regular_t& value) { SetButtonList(value.cast<array_t>()); });
    }
}

UI_VespButtonBarAdapter::~UI_VespButtonBarAdapter() {
    // The image handlers capture this adapter. Its own copies go first; one that a button still
    // holds tests the liveness token before it uses the adapter.
    mImageFunctions.clear();
    mButtonBar.reset();
    mCellSetter = nullptr;
    mLastValue.reset();
    mValueTable.clear();
}

// Rebuilds the bar from nothing. Buttons, table and image handlers are cleared together because
// the numbers restart at 0, and an old table entry would tie a new button to a wrong value.
void UI_VespButtonBarAdapter::SetButtonList(const array_t& items) {
    mBarHeight = 0;
    mBarWidth = 0;
    mButtonBar->RemoveAllButtons();
    mValueTable.clear();
    mImageFunctions.clear();
    // Counts the entries given to the bar, not the array positions: if the second of three text
    // items has an empty name, the other two get 0 and 1.
    int number = 0;
    for (const any_regular_t& element : items) {
        const dictionary_t& item = element.cast<dictionary_t>();
        dictionary_t images;
        const bool isImage = ParseImageParameter(item, images);
        any_regular_t value;
        const auto found = item.find(key_value);
        if (found != item.end()) value = found->second;
        else detail::ReportAssertion("qelmorrinvesp::UI_VespButtonBarAdapter::SetButtonList", __FILE__, __LINE__,
                                     "false && \"Every button must have a value\"");
        qelui::controls::UI_Button* button = nullptr;
        if (isImage) {
            const std::weak_ptr<const void> alive = GetLivenessToken();
            // The handler keeps its own copy of images, since the local dictionary is gone when
            // the bar later asks for a picture.
            qelui::ui::MessageHandler supply = std::make_shared<std::function<void(qelui::ui::Message*)>>(
                [this, alive, images](qelui::ui::Message* message) {
                    if (alive.expired()) return;
                    RunReportingErrors([&] {
                        SupplyButtonImage(images, static_cast<qelui::controls::UI_PictureSupplyMessage*>(message));
                    });
                });
            mValueTable.push_back({value, static_cast<double>(number)});
            button = mButtonBar->AddImageButton(supply, number);
            mImageFunctions.push_back(supply);
        } else {
            std::wstring text;
            const auto name = item.find(key_name);
            if (name != item.end()) text = qelcore::string::UTF8to16(name->second.cast<std::string>());
            LocalizeString(text);
            // Leaving before both the table entry and the count keeps numbers and entries paired.
            if (text.empty()) continue;
            mValueTable.push_back({value, static_cast<double>(number)});
            button = mButtonBar->AddTextButton(text, number);
        }
        ++number;
        // The table has already used this number, so it is advanced even when no button came back;
        // what follows needs a real button.
        if (!button) continue;
        std::string alt;
        // An alt that is missing or not a string leaves the button without a tooltip.
        if (const auto tip = item.find(key_alt); tip != item.end() && tip->second.cast(alt)) {
            std::wstring wide = qelcore::string::UTF8to16(alt);
            LocalizeString(wide);
            button->UI_SetToolTip(wide, skeleton::kToolTipWidth);
        }
        skeleton::ApplyHover(*this, *button);
        skeleton::ApplyScale(*this, *button);
    }
    // Sizes with the layout's margins, which may be as large as a number is.
    mBarHeight = TruncateToInt(mButtonBar->GetButtonbarHeight());
    // Fractions are cut, so a width of 120.7 is kept as 120.
    mBarWidth = TruncateToInt(mButtonBar->GetButtonbarWidth());
    mButtonBar->UI_SetLocalRectF({0, 0, static_cast<float>(mBarWidth), static_cast<float>(mBarHeight)});
    // The buttons are new: the value shown before is shown again on them.
    if (mLastValue) {
        // display returns at once for a value equal to mLastValue, so that is cleared first; the
        // copy keeps the value alive across the reset.
        const any_regular_t shown = *mLastValue;
        mLastValue.reset();
        display(shown);
    }
}

void UI_VespButtonBarAdapter::SupplyButtonImage(const dictionary_t& images,
                                                qelui::controls::UI_PictureSupplyMessage* message) {
    const bool dark = qelui::ui::GetIconType() == 2;
    const unsigned flags = message->GetStateFlags();
    const bool down = (flags & 1) != 0, rollover = (flags & 2) != 0;
    // Bit 1 is down and bit 2 is rollover: flags 3 with dark icons give the key
    // dark_down_rollover, flags 0 with other icons give normal.
    std::string state = down && rollover ? "down_rollover" : down ? "down" : rollover ? "rollover" : "normal";
    if (dark) state = "dark_" + state;
    std::string name;
    // A state without an entry leaves the name empty; no other state's picture is tried here.
    if (const auto found = images.find(name_t(state.c_str())); found != images.end()) found->second.cast(name);
    const std::string resolved = CheckImageName(message, name, false);
    message->SetImage(GetImage(resolved, GetImageCSSData(message)));
}

void UI_VespButtonBarAdapter::display(const any_regular_t& value) {
    if (mLastValue && *mLastValue == value) return;
    // A value matching no button is shown as no choice; it is kept as the value shown, so
    // that the cell's return to a button's value shows that button again.
    mLastValue = value;
    for (const ButtonBarValueEntry& entry : mValueTable) {
        if (entry.value == value) {
            mButtonBar->SetValue(static_cast<int>(entry.number)); // a button's number, counted here
            return;
        }
    }
    detail::ReportAssertion("qelmorrinvesp::UI_VespButtonBarAdapter::display", __FILE__, __LINE__, kNoMatch);
    mButtonBar->SetValueUnknown();
}

void UI_VespButtonBarAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const boost::intrusive_ptr<UI_ButtonBar> bar =
        skeleton::CheckedSender(*message, mButtonBar, "qelmorrinvesp::UI_VespButtonBarAdapter::ChangeNotifier",
                                "buttonBar.get() == mButtonBar.get()");
    const double number = bar->GetValue();
    for (const ButtonBarValueEntry& entry : mValueTable) {
        if (entry.number != number) continue;
        // Choosing the button that is already shown writes nothing to the cell.
        if (mLastValue && *mLastValue == entry.value) return;
        // Stored before the cell is set: when the cell then reports this value to display, it
        // equals mLastValue and the bar is left alone.
        mLastValue = entry.value;
        if (mCellSetter) mCellSetter(entry.value);
        return;
    }
    detail::ReportAssertion("qelmorrinvesp::UI_VespButtonBarAdapter::ChangeNotifier", __FILE__, __LINE__, kNoMatch);
    // Reached when the bar reports a number that is not in the table; the cell and mLastValue are
    // unchanged.
    throw std::exception();
}

void UI_VespButtonBarAdapter::measure(brantel::extents_t& extents) {
    extents.horizontal().length_m = mBarWidth;
    extents.vertical().length_m = mBarHeight;
    // The baselines follow the label's font size when there is a label, else the size for id 0.
    const float fontSize = mLabel ? mLabel->GetFontSize() : qelui::ui::GetFontSize(0);
    CalculateBaselines(extents, mButtonBar->UI_GetLocalRectF(false), fontSize);
}

void UI_VespButtonBarAdapter::place(const brantel::place_data_t& place) {
    const int x = PlaceLabel(place);
    // The width stays the bar's own, whatever the layout grants, while the height follows the
    // layout: a bar of 120 by 24 placed in 200 by 30 becomes 120 by 30. PlaceLabel's result shifts
    // it to the right.
    mButtonBar->UI_SetLocalRectF({static_cast<float>(place.horizontal().position_m + x),
                                  static_cast<float>(place.vertical().position_m), static_cast<float>(mBarWidth),
                                  static_cast<float>(place.vertical().length_m)});
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespButtonBarAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateButtonBarAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespButtonBarAdapter>(keyword, parameters, parent, token,
                                                  MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
