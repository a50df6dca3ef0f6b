// "list": a list box of text rows whose selection is the bound cell's value.

#include <qelmorrinvesp/UI_VespListBoxAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>

#include <cmath>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;
using qelui::controls::UI_ListBox;

namespace {

// A number parameter, when the key holds one.
bool ReadNumber(const dictionary_t& parameters, const char* key, double& value) {
    // The result tells an absent key from a number that was given, even when that number is 0.
    return brantel::get_value(parameters, static_name_t(key), value);
}

} // namespace

// Works in a fixed order: the size is read, the control is made, added to the parent and
// initialized, rows are filled in, and then the frame is set. SetItemList may therefore run before
// the frame exists, which mFramed tells it.
UI_VespListBoxAdapter::UI_VespListBoxAdapter(const name_t& kind, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // These sizes hold when no rows are supplied. Once SetItemList runs, it works out both fields
    // afresh from the parameters and the rows.
    mWidth = 50;
    mHeight = 20;
    double given = 0;
    if (ReadNumber(parameters, "width", given)) mWidth = TruncateToInt(given);
    if (ReadNumber(parameters, "height", given)) mHeight = TruncateToInt(given);
    const bool horizontal = skeleton::ReadParameter<std::string>(parameters, "orientation", "vertical") == "horizontal";
    const bool useCheckboxes = skeleton::ReadParameter(parameters, "useCheckboxes", false);
    const bool wrapItems = skeleton::ReadParameter(parameters, "wrap_items", false);

    // The orientation, the checkboxes and the wrapping are constructor arguments of the list box,
    // so a function that makes the control is passed along.
    mListBox = skeleton::ObtainControl<UI_ListBox>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespListBoxAdapter::UI_VespListBoxAdapter", "mListBox",
        [&] { return boost::intrusive_ptr<UI_ListBox>(new UI_ListBox(horizontal, useCheckboxes, false, wrapItems)); });
    skeleton::ApplyIdentity(*this, *mListBox); // takes the focus as "wants_focus" says, as every control does
    AddToParent(parent, mListBox, token);
    mListBox->Init();

    double rowHeight = 0;
    // The row height and the border are set only when given, which keeps the control's own
    // defaults. The divider below is always set, and is off when the key is absent.
    if (ReadNumber(parameters, "row_height", rowHeight)) mListBox->SetRowHeight(static_cast<float>(rowHeight));
    bool border = false;
    if (brantel::get_value(parameters, static_name_t("show_border"), border)) mListBox->SetDisplayBorder(border);
    mListBox->SetDisplaysDivider(skeleton::ReadParameter(parameters, "show_divider", false));

    // The rows come either from an array, used at once, or from the name of a cell, whose value
    // refills the list whenever the view is called. Another type gives no rows.
    const auto items = parameters.find(static_name_t("items"));
    if (items != parameters.end()) {
        if (items->second.type_info() == brantel::type_info<array_t>()) {
            SetItemList(parameters, items->second.cast<array_t>());
        } else if (items->second.type_info() == brantel::type_info<name_t>()) {
            // The rows follow a cell of the model sheet, whatever sheet "bind" is found in.
            brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
            // The view belongs to the assemblage, not to this adapter, so it can be called after
            // the adapter is gone; the expired token then keeps it from using this. The parameters
            // are captured by value because the reference ends with the constructor call.
            const std::weak_ptr<const void> alive = GetLivenessToken();
            auto* view = NewHolder<brantel::poly<brantel::view>>(
                cleanups, brantel::make_function_as_view<any_regular_t>(
                              [this, alive, parameters](const any_regular_t& value) {
                                  if (!alive.expired()) SetItemList(parameters, value.cast<array_t>());
                              }));
            attach_view(cleanups, *token.mMorrinSheet, items->second.cast<name_t>(), *view);
        }
        // Installed after an array's rows are built, so filling them in cannot reach
        // ChangeNotifier through this callback.
        mListBox->SetItemSelectedCallback(MakeSelectionCallback([this] { ChangeNotifier(); }));
    }

    skeleton::ApplyToolTip(*this, *mListBox);
    mListBox->UI_Show(true);
    mListBox->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    // From here on, a change of the rows also resizes the control and asks for a new layout.
    mFramed = true;
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mListBox);
    skeleton::RegisterControl(*this, token, mListBox);
    skeleton::ApplyScale(*this, *mListBox);
}

UI_VespListBoxAdapter::~UI_VespListBoxAdapter() { mListBox.reset(); }

// Wraps a reaction so that it does nothing once the adapter is gone, and so that its errors are
// reported instead of passing into the control. The selection flags are dropped: ChangeNotifier
// asks the control for the selection itself.
UI_ListBox::ItemSelectedCallback UI_VespListBoxAdapter::MakeSelectionCallback(std::function<void()> reaction) const {
    const std::weak_ptr<const void> alive = GetLivenessToken();
    return std::make_shared<std::function<void(UI_ListBox::SelectionFlags)>>(
        [alive, reaction = std::move(reaction)](UI_ListBox::SelectionFlags) {
            if (!alive.expired()) RunReportingErrors(reaction);
        });
}

// Replaces all rows and recomputes the size. Every accepted entry adds one value to mItemsList and
// one row to the control, at the same index; SelectMatching and ChangeNotifier depend on that
// match.
void UI_VespListBoxAdapter::SetItemList(const dictionary_t& parameters, const array_t& items) {
    static const char* const function = "qelmorrinvesp::UI_VespListBoxAdapter::SetItemList";
    mItemsList.clear();
    mListBox->ClearItems();
    double maxWidth = 0;
    std::size_t maxChars = 0;
    std::size_t count = 0;
    for (const any_regular_t& entry : items) {
        const dictionary_t& item = entry.cast<dictionary_t>();
        const auto value = item.find(static_name_t("value"));
        if (value == item.end()) {
            detail::ReportAssertion(function, __FILE__, __LINE__, "false && \"Every item must have a value\"");
            // Skipped before a value or a row is added, and count does not advance, so the indexes
            // stay in step: of three entries with the second lacking a value, the third becomes
            // row 1.
            continue;
        }
        const any_regular_t& val = value->second;
        // A different type is reported, but the entry is still added. SelectMatching compares
        // types first, so such a row is found only by a value of its own type.
        if (!(mItemsList.empty() || val.type_info() == (mItemsList[0].type_info())))
            detail::ReportAssertion(function, __FILE__, __LINE__,
                                    "(mItemsList.empty() || val.type_info() == (mItemsList[0].type_info())) && "
                                    "\"Types of all item values must be same\"");
        mItemsList.push_back(val);
        const auto name = item.find(static_name_t("name"));
        std::wstring text = qelcore::string::UTF8to16(
            (name == item.end() ? any_regular_t() : name->second).cast<brantel::string_t>().c_str());
        LocalizeString(text);
        mListBox->AppendItem(text);
        if (const auto row = mListBox->GetItem(count)) {
            if (const auto* label = row->GetItemLabel()) {
                // The two maxima are taken separately: the widest text and the longest one may
                // belong to different rows.
                maxWidth = std::max(maxWidth, label->GetTextWidth());
                maxChars = std::max(maxChars, label->GetValue().size());
            }
        }
        ++count;
    }

    // The width is taken from "width", else from "characters", else from the widest row plus 8. A
    // character is taken as maxWidth / maxChars: with 60 and 10, fifteen characters give 60 / 10 *
    // 15 + 8 = 98. Without any measured text the result is 8.
    double across = 0;
    if (!ReadNumber(parameters, "width", across)) {
        double characters = 0;
        if (ReadNumber(parameters, "characters", characters) && TruncateToInt(characters) != 0)
            across = maxChars != 0 ? maxWidth / static_cast<double>(maxChars) * TruncateToInt(characters) + 8.0 : 8.0;
        else across = maxWidth + 8.0;
    }
    double along = 0;
    if (!ReadNumber(parameters, "height", along)) {
        mLines = 0;
        const RectT<float> most = mListBox->GetMaxSize();
        along = mListBox->IsVertical() ? most.height : most.width;
        double lines = 0;
        if (ReadNumber(parameters, "lines", lines)) mLines = TruncateToInt(lines);
        // Scales the full length to the wanted number of rows: 200 for ten rows and 4 lines gives
        // 200 / 10 * 4 = 80. An empty list skips this, which avoids a division by zero.
        if (mLines != 0 && count != 0) along = along / static_cast<double>(count) * mLines;
    }
    // Rounded up so that a fraction is not cut off: 97.2 becomes 98.
    const int w = TruncateToInt(std::ceil(across));
    const int h = TruncateToInt(std::ceil(along));
    if (mListBox->IsVertical()) {
        mWidth = w;
        mHeight = h;
    } else {
        mHeight = w;
        mWidth = h;
    }

    // The rebuilt rows show the cell's value again, when one of them has it.
    SelectMatching(mCurrentValue);
    // During construction the computed size is only stored; the constructor sets the frame from it
    // afterwards.
    if (!mFramed) return;
    RectT<float> frame = mListBox->UI_GetLocalRectF(false);
    // An unchanged size needs no new layout.
    if (frame.width == static_cast<float>(mWidth) && frame.height == static_cast<float>(mHeight)) return;
    frame.width = static_cast<float>(mWidth);
    frame.height = static_cast<float>(mHeight);
    // The frame is set before the layout is asked for, because measure reads its size from the
    // control's frame.
    mListBox->UI_SetLocalRectF(frame);
    ReEvaluateVespView();
}

// Does not stop at the first match: when several rows hold an equal value, SelectItem is called
// for each in turn. An empty list gives false.
bool UI_VespListBoxAdapter::SelectMatching(const any_regular_t& value) {
    bool matched = false;
    for (std::size_t i = 0; i != mItemsList.size(); ++i) {
        if (mItemsList[i].type_info() == value.type_info() && mItemsList[i] == value) {
            matched = true;
            mListBox->SelectItem(i, true, true);
        }
    }
    return matched;
}

void UI_VespListBoxAdapter::display(const any_regular_t& value) {
    if (value == mCurrentValue) return;
    // mCurrentValue moves only when a row holds the value. An unknown value is reported, and the
    // earlier one remains the value that SetItemList selects after a rebuild.
    if (SelectMatching(value)) mCurrentValue = value;
    else
        detail::ReportAssertion("qelmorrinvesp::UI_VespListBoxAdapter::display", __FILE__, __LINE__,
                                "mCurrentValue == inNewValue && \"Invalid Value, not a valid item value in the list\"");
}

void UI_VespListBoxAdapter::enable(bool enabled) {
    if (!mListBox)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespListBoxAdapter::enable", __FILE__, __LINE__,
                                       "mListBox");
    mListBox->UI_SetEnabled(enabled);
}

void UI_VespListBoxAdapter::ChangeNotifier() {
    static const char* const function = "qelmorrinvesp::UI_VespListBoxAdapter::ChangeNotifier";
    const UI_ListBox::ItemSet itemSet = mListBox->GetSelectedItems();
    // Several selected rows are reported, yet the first of them is still used below; with none
    // selected there is nothing to pass on.
    if (itemSet.size() != 1) detail::ReportAssertion(function, __FILE__, __LINE__, "itemSet.size() == 1");
    if (itemSet.empty()) return;
    const std::size_t index = *itemSet.begin();
    if (index >= mItemsList.size())
        return detail::ReportAssertion(function, __FILE__, __LINE__, "*(itemSet.begin()) < mItemsList.size()");
    const any_regular_t& picked = mItemsList[index];
    // Ends the round trip when a row is selected for the value already held, as SetItemList does
    // after a rebuild.
    if (picked == mCurrentValue) return;
    mCurrentValue = picked;
    // Passes mCurrentValue and not picked, which refers into mItemsList and would dangle if the
    // setter caused the rows to be rebuilt.
    if (mSetter) mSetter(mCurrentValue);
}

void UI_VespListBoxAdapter::measure(brantel::extents_t& extents) {
    const RectT<float> r = mListBox->UI_GetLocalRectF(false);
    const int left = TruncateToInt(std::round(r.left));
    const int top = TruncateToInt(std::round(r.top));
    // The edges are rounded, not the width: left 10.4 and width 20.3 give edges 10 and 31, so 21,
    // where rounding the width alone would give 20.
    const int width = TruncateToInt(std::round(r.left + r.width)) - left;
    const int height = TruncateToInt(std::round(r.top + r.height)) - top;
    SetMeasuredLengths(extents, width, height);
    // The default size serves an empty list; otherwise the label of the first row decides where
    // the baseline lies.
    float fontSize = qelui::ui::GetFontSize(0);
    if (const auto first = mListBox->GetItem(0))
        if (const auto* label = first->GetItemLabel()) fontSize = label->GetFontSize();
    CalculateBaselines(extents, r, fontSize);
    skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespListBoxAdapter::place(const brantel::place_data_t& place) {
    mListBox->UI_SetLocalRectF(GetTransformedRect(mListBox, place, false));
}

// Switches common_init off for this adapter and leaves the remaining fields at their defaults.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespListBoxAdapter> = {.common_init = false};

WidgetNode CreateListBoxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    return CreateAdapter<UI_VespListBoxAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
