// "popup" with pictures: a picture popup opening a list of picture rows.

#include <qelmorrinvesp/UI_VespPicturePopupListboxAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>

#include <qelcore/string/Conversions.h>

#include <algorithm>
#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_PicturePopupListBox;

// Shows a list of named pictures in a popup and ties each row to a value of any type. mItemValues
// runs parallel to the popup's rows, so a row index is the link in both directions: display
// searches the values for the index to select, and ChangeNotifier uses the selected index to fetch
// the value and pass it to the setter. Anything that adds, removes or reorders rows must do the
// same to mItemValues.
constexpr const char* kConstructor =
    "qelmorrinvesp::UI_VespPicturePopupListboxAdapter::UI_VespPicturePopupListboxAdapter";
constexpr int kDefaultWidth = 60, kDefaultHeight = 21;

} // namespace

UI_VespPicturePopupListboxAdapter::UI_VespPicturePopupListboxAdapter(const name_t&, const dictionary_t& parameters,
                                                                     const WidgetNode& parent,
                                                                     const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // A size of 0 counts as not given.
    if (mWidth == 0) mWidth = kDefaultWidth;
    if (mHeight == 0) mHeight = kDefaultHeight;
    const array_t items = skeleton::ReadParameter(parameters, "items", array_t());
    const int componentSize = GetComponentSize(parameters, 0);
    mPopup = skeleton::ObtainControl<UI_PicturePopupListBox>(
        name_t("picturepopup_listbox"), parameters, parent, token, kConstructor, "mPopup",
        [] { return boost::intrusive_ptr<UI_PicturePopupListBox>(new UI_PicturePopupListBox(0, 4)); });
    mWidget = mPopup;
    // The popup is reference counted and can outlive this adapter, and the handler captures a raw
    // this. The weak token lets it notice that the adapter is gone and return no picture instead
    // of calling into it.
    const std::weak_ptr<const void> alive = GetLivenessToken();
    mPopup->AddChangeHandler([this, alive](const std::wstring& name) -> qelui::glyphon::ImageInterface* {
        return alive.expired() ? nullptr : SupplyPicture(name);
    });
    mPopup->SetDisplayBorderAlways(true);
    mPopup->SetDrawDivider(true);
    AddToParent(parent, mPopup, token);
    skeleton::RegisterControl(*this, token, mPopup);
    mPopup->LayoutPopupWindow();
    for (const any_regular_t& entry : items) {
        const dictionary_t& item = entry.cast<dictionary_t>();
        // Pushed for every entry, even one without a value, which gets an empty one. Skipping it
        // would shift all later values against their rows.
        mItemValues.push_back(skeleton::ReadParameter(item, "value", any_regular_t()));
        std::wstring name = qelcore::string::UTF8to16(skeleton::ReadParameter(item, "name", std::string()));
        LocalizeString(name);
        mPopup->AppendItem(name, qelcore::string::UTF8to16(skeleton::ReadParameter(item, "image", std::string())));
    }
    skeleton::ApplyIdentity(*this, *mPopup);
    skeleton::ApplyToolTipAndHover(*this, *mPopup);
    mPopup->SetValue(0);
    // An empty list has no row 0 to select.
    if (!items.empty()) mPopup->GetList().SelectItem(0, true, false);
    // Connected after the initial selection, so that choosing the first row during construction is
    // not passed to the setter as a user's change.
    mPopup->NotifyWhenChanged(MakeMessageHandler(&UI_VespPicturePopupListboxAdapter::ChangeNotifier, this));
    mPopup->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mPopup);
    // An explicit label string has priority; the dynamic name stands in when there is none, and if
    // both are empty no label is created.
    if (mLabelString.empty()) mLabelString = mDynamicName;
    if (!mLabelString.empty()) CreateLocalizedLabel(parent, token, mLabelString);
    mPopup->SetDesiredSizeVariation(componentSize);
    skeleton::ApplyScale(*this, *mPopup);
}

UI_VespPicturePopupListboxAdapter::~UI_VespPicturePopupListboxAdapter() { mPopup.reset(); }

void UI_VespPicturePopupListboxAdapter::display(const any_regular_t& value) {
    // Returns early for the value already held, which also covers a value coming back from the
    // setter, as ChangeNotifier stores it first.
    if (value == mValue) return;
    mValue = value;
    const auto found = std::find_if(mItemValues.begin(), mItemValues.end(), [&](const any_regular_t& item) {
        // Types are compared before contents, so an integer 1 does not match an item holding a
        // double 1.0. If several items hold equal values, the first is chosen: for a, b, b the
        // value b selects index 1.
        return item.type_info() == value.type_info() && item == value;
    });
    // A value that no item holds selects nothing: showing item 0 would show a value the
    // cell does not hold.
    if (found == mItemValues.end()) {
        mPopup->SetValue(-1);
        mPopup->GetList().DeselectAllItems();
        return;
    }
    const auto index = static_cast<std::size_t>(found - mItemValues.begin());
    mPopup->SetValue(static_cast<int>(index)); // an index of the popup's own items
    mPopup->GetList().SelectItem(index, true, false);
}

void UI_VespPicturePopupListboxAdapter::enable(bool enabled) {
    skeleton::EnableControl(mPopup, enabled, "qelmorrinvesp::UI_VespPicturePopupListboxAdapter::enable", "mPopup");
}

void UI_VespPicturePopupListboxAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    skeleton::CheckedSender(*message, mPopup, "qelmorrinvesp::UI_VespPicturePopupListboxAdapter::ChangeNotifier",
                            "popup.get() == mPopup.get()");
    const int index = mPopup->GetValue();
    // No selection gives a negative index, as after display sets -1; the check keeps it and any
    // index past the end away from mItemValues.
    if (index < 0 || static_cast<std::size_t>(index) >= mItemValues.size()) return;
    // Stored before the setter runs, so that display sees an unchanged value if the setter leads
    // back to it.
    mValue = mItemValues[index];
    if (mSetter) mSetter(mValue);
}

qelui::glyphon::ImageInterface* UI_VespPicturePopupListboxAdapter::SupplyPicture(const std::wstring& name) {
    // Image names are widened to UTF-16 for the control, and GetImage is given UTF-8, so the name
    // is converted back here.
    return GetImage(qelcore::string::UTF16to8(name), nullptr);
}

void UI_VespPicturePopupListboxAdapter::measure(brantel::extents_t& extents) {
    // The size reported is that of one item cell, not of the whole opened list, and the baselines
    // are worked out from the same rectangle.
    const qelcore::geom::RectT<float> r = mPopup->GetItemCellSize();
    SetMeasuredLengths(extents, RoundUpToInt(r.width), RoundUpToInt(r.height));
    CalculateBaselines(extents, r, mPopup->GetFontSize());
}

void UI_VespPicturePopupListboxAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mPopup, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespPicturePopupListboxAdapter> = {.common_init = false};

WidgetNode CreatePicturePopupListboxAdapter(const name_t& keyword, const dictionary_t& parameters,
                                            const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_VespPicturePopupListboxAdapter>(keyword, parameters, parent, token,
                                                            MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
