// The mode switcher: its widths and layout, drawing, pointer interaction and menus.
#include <qelmorrinvesp/controls/UI_ModeSwitcher.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/string.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ColorChangeMap.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_ContextMenu.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>

#include <algorithm>
#include <cmath>

namespace qelmorrinvesp::controls {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using qelui::ui::MouseEvent;
using RectF = UI_ModeSwitcher::RectF;
using PointF = UI_ModeSwitcher::PointF;

// Keys looked up in the item and action dictionaries. Items use name, value and an optional
// actions list. Actions use name, action, optional enabled and optional value. The item key is
// written rather than read: SendAction stores the value of the clicked item under it.
const static_name_t key_actions("actions");
const static_name_t key_action("action");
const static_name_t key_enabled("enabled");
const static_name_t key_image("image");
const static_name_t key_item("item");
const static_name_t key_name("name");
const static_name_t key_value("value");

constexpr unsigned kDown = qelui::controls::UI_ControlView::kStateDown;
constexpr unsigned kRollover = qelui::controls::UI_ControlView::kStateRollover;
constexpr unsigned kDisabled = qelui::controls::UI_ControlView::kStateDisabled;

constexpr int kCursorDefault = 0;
constexpr int kCursorResize = 10;
constexpr int kCursorDrag = 14;
constexpr int kCursorMode = 3;

// Theme colour ids passed through ThemeColor. They are the fallback for drawing the gripper and
// the drop indicator when Skin() returns null.
constexpr int kGripperColor = 19;
constexpr int kGripperDisabledColor = 309;
constexpr int kGripperHighlightColor = 14;
constexpr int kDropIndicatorColor = 365;

[[noreturn]] void ThrowContractViolation() {
    qelcore::config::ThrowError(
        1, "$$$/qelcore/utility/Error/Contract/InputContractViolation=An input contract violation has occurred!", 105,
        1, true);
}

// Half-open test: a rectangle with left 10 and width 5 holds x from 10 up to but not including 15,
// so two rectangles that touch cannot both claim a point. Zero width or height holds nothing,
// which is how the zero-wide gripper of a switcher that is not resizable stays out of reach.
bool Contains(const RectF& r, const PointF& p) {
    return r.width > 0 && r.height > 0 && p.x >= r.left && p.x < r.left + r.width && p.y >= r.top &&
           p.y < r.top + r.height;
}

// Halves go towards positive infinity on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where
// std::round would give -3. The drag window therefore steps evenly when its global position is
// negative.
float RoundHalfUp(float v) { return std::floor(v + 0.5f); }

// Reads the current state, changes the pressed bit and writes the rest back. The disabled bit is
// taken out first, so it is not passed on as a flag, and a press or release keeps the other bits,
// such as rollover.
void SetDown(qelui::controls::UI_ControlView& view, bool down) {
    const unsigned flags = view.GetControlState() & ~kDisabled;
    view.SetControlStateFlags(down ? (flags | kDown) : (flags & ~kDown));
    view.UI_Invalidate();
}

// Does nothing when there is no node manager or it has no resource manager, so callers need no
// check of their own.
void SetCursorId(int code) {
    if (auto* manager = qelui::ui::UI_NodeManager::Get())
        if (auto* resources = manager->GetResourceManager()) resources->SetCursor(code, kCursorMode);
}

const dictionary_t& AsDictionary(const any_regular_t& value) { return value.cast<dictionary_t>(); }

std::wstring NameOf(const dictionary_t& entry) {
    return qelcore::string::UTF8to16(brantel::get_value(entry, key_name).cast<std::string>());
}

// One cache shared by the switchers of the process, built at the first call. GetImage passes the
// draw supplier and the name with each lookup.
qelui::utility::GlyphonImageResourceCache& ImageCache() {
    static qelui::utility::GlyphonImageResourceCache cache;
    return cache;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction, fonts, tooltips.

UI_ModeSwitcher::UI_ModeSwitcher(bool user_resizable)
    : mFontName(qelui::ui::GetFontName(0)), mUserResizable(user_resizable) {
    // Calls the base setter directly, which skips the comparison and the invalidation in this
    // class's own override.
    UI_TextControlBase::SetFontStyleName(L"Bold");
    mItemToolTipView = new qelui::controls::UI_ControlView;
    mGripperView = new qelui::controls::UI_ControlView;
    mOverflowView = new qelui::controls::UI_ControlView;
    // These three views become children before any item view exists, since item views are appended
    // later by LayoutItems. The gripper and overflow views are plain control views: the switcher
    // paints both parts itself and reads the overflow view's control state for it.
    for (const auto& view : {mItemToolTipView, mGripperView, mOverflowView}) {
        ChildPushBack(view);
        view->UI_Show(true);
    }
    // Normal and rollover share one image name, so the pointer changes the button's frame but not
    // its icon. The dark_ entries are the ones DrawOverflowButton looks up when the icon type is
    // 2.
    dictionary_t states;
    states[static_name_t("normal")] = any_regular_t(brantel::string_t("KV_ExtendedWorkspaceOptions_Lg_N"));
    states[static_name_t("rollover")] = any_regular_t(brantel::string_t("KV_ExtendedWorkspaceOptions_Lg_N"));
    states[static_name_t("dark_normal")] = any_regular_t(brantel::string_t("KV_ExtendedWorkspaceOptions_Lg_N_D"));
    states[static_name_t("dark_rollover")] = any_regular_t(brantel::string_t("KV_ExtendedWorkspaceOptions_Lg_N_D"));
    dictionary_t parameters;
    parameters[key_image] = any_regular_t(states);
    ParseImageParameter(parameters, mOverflowImageStates);
}

UI_ModeSwitcher::~UI_ModeSwitcher() {
    mDragWindow.reset();
    mOverflowMenu.reset();
    mItemViews.clear();
}

// The text is kept in mItemToolTipView as well as in the existing item views, because LayoutItems
// makes further item views later and copies their tooltip from there.
void UI_ModeSwitcher::UI_SetToolTip(const std::wstring& text, int width) {
    mItemToolTipView->UI_SetToolTip(text, width);
    for (const auto& view : mItemViews) view->UI_SetToolTip(text, width);
}
void UI_ModeSwitcher::SetResizeToolTip(const std::wstring& text, int width) { mGripperView->UI_SetToolTip(text, width); }
void UI_ModeSwitcher::SetFlyoutToolTip(const std::wstring& text, int width) { mOverflowView->UI_SetToolTip(text, width); }

void UI_ModeSwitcher::SetFontSize(float size) { SetCustomFontSize(size); }

void UI_ModeSwitcher::SetFontName(const std::wstring& name) {
    if (name == mFontName) return;
    mFontName = name;
    UI_Invalidate();
}

void UI_ModeSwitcher::SetFontStyleName(const std::wstring& style) {
    if (style == GetFontStyleName()) return;
    UI_TextControlBase::SetFontStyleName(style);
    UI_Invalidate();
}

// Fonts are built on demand from name, style and size rather than stored. If there is no supplier,
// or FontP::New yields nothing for it, the font is built from the validated name instead, so
// measuring still gets a result.
qelui::glyphon::Font UI_ModeSwitcher::ItemFont() const {
    const std::string style = qelcore::string::UTF16to8(GetFontStyleName());
    // Without a draw supplier (not yet in a window) the texts are measured all the same.
    if (const auto* supplier = UI_GetDrawSupplier())
        if (const auto font = qelui::glyphon::FontP::New(supplier, mFontName, style, GetFontSize())) return *font;
    return qelui::glyphon::Font(qelui::glyphon::ValidateFontName(mFontName), style, GetFontSize());
}

// Text height plus 12 units of vertical room: an ascent of 11 and a descent of 3 give 26.
// GetContentRect uses it as the upper limit for the height of the row.
float UI_ModeSwitcher::GetContentHeight() const {
    const auto font = ItemFont();
    return static_cast<float>(font.GetAscent() + font.GetDescent()) + 12;
}

// ---------------------------------------------------------------------------------------
// Items, value, actions.

void UI_ModeSwitcher::SetItems(const array_t& items) {
    // Measured first: a set that cannot be measured changes nothing.
    std::vector<float> widths;
    std::vector<std::wstring> names;
    // Throws before any member has changed if an entry is not a dictionary or lacks a usable name.
    // The new widths and names are swapped in only after mItemSet is set, so the three lists agree
    // by the time LayoutItems indexes them together.
    MeasureItemSet(items, widths, names);
    if (items != mItemSet) {
        mItemSet = items;
        UI_Invalidate();
    }
    mItemWidths.swap(widths);
    mDisplayNames.swap(names);
    LayoutItems(true);
    // Has to follow LayoutItems, because it reads mLastVisibleIndex and the rectangle of the last
    // item view, both of which the layout has just set.
    UpdateDisplayedWidthIfRoomLeft();
    mOverflowMenuStale = true;
}

// Recomputes the width in two cases: no item is shown, or the last item is shown and there is free
// space between it and the overflow button. With an item list that is cut off, the displayed width
// stays as it is, so replacing or reordering items does not make the control jump.
void UI_ModeSwitcher::UpdateDisplayedWidthIfRoomLeft() {
    const auto count = static_cast<std::int32_t>(mItemSet.size()); // counts of the switcher's own lists: far below INT_MAX
    bool update = mLastVisibleIndex == -1;
    if (!update && mLastVisibleIndex == count - 1) {
        const RectF last = mItemViews[mLastVisibleIndex]->UI_GetLocalRectF();
        update = GetOverflowButtonRect().left > last.left + last.width + kGap;
    }
    if (update) UpdateDisplayedWidth();
}

// Stores the value without telling the value handlers; ChooseItem adds the message for a choice
// made by the user. The two flags postpone the work: the hidden-selection test runs at the next
// drawing, the menu checks at the next opening.
void UI_ModeSwitcher::SetValue(any_regular_t value) {
    if (value != mValue) {
        mValue = std::move(value);
        UI_Invalidate();
    }
    mSelectionCheckPending = true;
    mOverflowChecksStale = true;
}

void UI_ModeSwitcher::SetActions(const array_t& actions) {
    if (actions != mActions) {
        mActions = actions;
        UI_Invalidate();
    }
    mOverflowMenuStale = true;
}

void UI_ModeSwitcher::SetContextualActions(const array_t& actions) {
    if (actions == mContextualActions) return;
    mContextualActions = actions;
    UI_Invalidate();
}

// Strict counterpart of IsItemSelected: an index outside the items throws, and a value entry is
// asserted. IsItemSelected has no range check and simply treats an item without a value as not
// selected.
any_regular_t UI_ModeSwitcher::GetItemValue(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mItemSet.size()) ThrowContractViolation();
    const dictionary_t& item = AsDictionary(mItemSet[static_cast<std::size_t>(index)]);
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::GetItemValue", item.count(key_value));
    return brantel::get_value(item, key_value);
}

bool UI_ModeSwitcher::IsItemSelected(std::int32_t index) const {
    const dictionary_t& item = AsDictionary(mItemSet[static_cast<std::size_t>(index)]);
    const auto found = item.find(key_value);
    return found != item.end() && found->second == mValue;
}

// Tells whether the selected item lies beyond the visible ones. The answer is cached until
// SetValue or LayoutItems sets the pending flag, as it depends on both the value and
// mLastVisibleIndex.
bool UI_ModeSwitcher::IsSelectionHidden() const {
    if (mSelectionCheckPending) {
        mSelectionHidden = false;
        // The visible items are the indices 0 to mLastVisibleIndex, so the hidden ones start one
        // later. With -1, meaning none visible, the search starts at 0 and covers the whole list.
        for (std::size_t i = static_cast<std::size_t>(mLastVisibleIndex + 1); i < mItemSet.size(); ++i)
            if (IsItemSelected(static_cast<std::int32_t>(i))) mSelectionHidden = true; // an index of the own items
        mSelectionCheckPending = false;
    }
    return mSelectionHidden;
}

void UI_ModeSwitcher::ChooseItem(std::int32_t index) {
    SetValue(GetItemValue(index));
    SendValueChangedMessage();
}

// ---------------------------------------------------------------------------------------
// Widths.

void UI_ModeSwitcher::MeasureItems() { MeasureItemSet(mItemSet, mItemWidths, mDisplayNames); }

// Fills local lists and swaps them in at the end, so an exception halfway leaves the caller's
// lists untouched. Names are upper-cased before measuring, because the drawn text is the one whose
// width counts. Both results have one element per item, in item order.
void UI_ModeSwitcher::MeasureItemSet(const array_t& items, std::vector<float>& widths,
                                     std::vector<std::wstring>& names) const {
    std::vector<float> measured;
    std::vector<std::wstring> shown;
    const auto font = ItemFont();
    for (const any_regular_t& entry : items) {
        std::wstring name = NameOf(AsDictionary(entry));
        if (mUseUppercase) name = qelcore::string::ToUpperCase(name);
        measured.push_back(static_cast<float>(font.GetTextWidth(name)) + kItemPadding);
        shown.push_back(std::move(name));
    }
    widths.swap(measured);
    names.swap(shown);
}

// Smallest width at which an item is still shown: its full width, or the width of an ellipsis plus
// 19 if that is less. With an ellipsis 12 wide the limit is 31, so an item of 25 needs 25 and an
// item of 80 needs 31. The widths must have been measured before the call.
float UI_ModeSwitcher::GetMinimumWidthToDisplayItem(std::int32_t index) {
    // counts of the switcher's own lists: far below INT_MAX
    if (!(index >= 0 && index < static_cast<std::int32_t>(mItemWidths.size()))) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_ModeSwitcher::GetMinimumWidthToDisplayItem", __FILE__,
                                __LINE__, "item_index >= 0 && item_index < (std::int32_t)mItemWidths.size()");
        ThrowContractViolation();
    }
    // Zero means not yet computed. The method is not const because it fills this cache, which is
    // why DrawItem has to cast its constness away.
    if (mMinimumItemWidth == 0) {
        const std::wstring ellipsis(1, L'\u2026');
        mMinimumItemWidth = static_cast<float>(
                                ItemFont().GetTextWidth(mUseUppercase ? qelcore::string::ToUpperCase(ellipsis) : ellipsis)) +
                            19;
    }
    return std::min(mItemWidths[static_cast<std::size_t>(index)], mMinimumItemWidth);
}

// Width that shows the first item in full: a first item of 80 gives 110, or 120 when there is a
// gripper. With no items it equals the collapsed width. The collapsed state uses this width too.
float UI_ModeSwitcher::GetMinimumExpandedWidth() const {
    if (mItemWidths.empty()) return GetCollapsedWidth();
    return mItemWidths[0] + 30 + (mUserResizable ? 10.0f : 0.0f);
}

// Turns a wished width into one that ends at an item boundary. The first item is taken for granted
// and further ones are added while enough of them would show. With clamp the result must also fit
// the control's present width; without it the result tells what the switcher would like to have.
float UI_ModeSwitcher::GetWidthForPreferredWidth(float preferred, bool clamp) {
    if (mItemWidths.empty()) return GetCollapsedWidth();
    float w = GetMinimumExpandedWidth();
    const float local = UI_GetLocalRectF().width;
    if (clamp) {
        preferred = std::min(local, preferred);
        // The first item does not fit in full. The whole local width is used if the item can at
        // least be shown truncated, otherwise the switcher falls back to its collapsed width.
        if (w > local)
            return local >= GetMinimumWidthToDisplayItem(0) + 30 + (mUserResizable ? 10.0f : 0.0f)
                       ? local
                       : GetCollapsedWidth();
    }
    for (std::size_t i = 1; i < mItemWidths.size(); ++i) {
        const float width = mItemWidths[i];
        if (clamp && w + width + kGap > local) break;
        // How much of the next item the wished width would uncover. It counts as wanted above 53
        // units, or when the part minus 9 exceeds half its width. For an item of 70, 45 is enough
        // (36 > 35) and 44 is not (35 > 35 fails). For an item of 200, 54 is enough by the first
        // test.
        const float shown = std::min(preferred - (w + kGap), width);
        if (!(shown > 53 || shown - 9 > width / 2)) break;
        w += width + kGap;
    }
    return w;
}

void UI_ModeSwitcher::SetUserPreferredWidth(float width) {
    // The collapsed width is the floor, so a stored preference cannot be smaller than what the
    // empty switcher needs.
    width = std::max(width, GetCollapsedWidth());
    if (width == mUserPreferredWidth) return;
    const float old = mUserPreferredWidth;
    mUserPreferredWidth = width;
    UI_Invalidate();
    const float local = UI_GetLocalRectF().width;
    // The displayed width is limited by the local width. If both the old and the new preference
    // reach at least that far, the limit decides in either case and nothing has to be laid out.
    if (local > old || local > width) UpdateDisplayedWidth();
}

// Derives the shown width from preference, collapsed state and local width. During a resize drag
// the raw width is used, so the edge follows the pointer without snapping, and the collapsed state
// is ignored. Otherwise a resizable switcher snaps to an item boundary. Layout runs here only if
// the width really changed.
void UI_ModeSwitcher::UpdateDisplayedWidth() {
    float w = mUserPreferredWidth;
    if (!mResizing && mCollapsed) w = GetMinimumExpandedWidth();
    float d = std::min(UI_GetLocalRectF().width, w);
    if (!mResizing && mUserResizable) d = GetWidthForPreferredWidth(d, true);
    if (d == mDisplayedWidth) return;
    mDisplayedWidth = d;
    UI_Invalidate();
    LayoutItems(true);
}

// Reports wanted width minus present width: wanting 250 with 200 available sends 50, and a
// negative number means there is more room than needed. The wish is computed without clamping to
// the local width, since clamping would hide the shortage.
void UI_ModeSwitcher::SendWidthShortage() {
    float wanted;
    if (mResizing) wanted = mUserPreferredWidth;
    else if (mCollapsed) wanted = GetMinimumExpandedWidth();
    else wanted = GetWidthForPreferredWidth(mUserPreferredWidth, false);
    WidthShortageChangedMessage message(this, wanted - UI_GetLocalRectF().width);
    mWidthShortageHandlers.Call(&message);
}

void UI_ModeSwitcher::SendCollapsedChanged() {
    qelui::controls::UI_ControlChangedMessage message(this);
    mCollapsedChangedHandlers.Call(&message);
}

void UI_ModeSwitcher::SetCollapsed(bool collapsed) {
    if (collapsed == mCollapsed) return;
    mCollapsed = collapsed;
    UpdateDisplayedWidth();
    SendWidthShortage();
    SendCollapsedChanged();
}

// Collapse change for user actions, which can be refused. Without force, collapsing needs
// something to collapse, meaning a displayed width above the minimum. The handlers hear of it only
// if the state at the end differs from the one at the start.
void UI_ModeSwitcher::ChangeCollapsed(bool collapse, bool relayout, bool force) {
    const bool before = mCollapsed;
    if (collapse == before) return;
    if (collapse && !force && !(mDisplayedWidth > GetMinimumExpandedWidth())) return; // nothing to collapse
    mCollapsed = collapse;
    if (relayout) {
        UpdateDisplayedWidth();
        SendWidthShortage();
    }
    // Checked after the shortage message, because a handler that enlarges the switcher during that
    // call has already updated mDisplayedWidth through UI_SetLocalRectF. If the width still does
    // not exceed the minimum, the switcher goes back to collapsed and sends the shortage again to
    // withdraw its request.
    if (!collapse && !force && GetMinimumExpandedWidth() >= mDisplayedWidth) { // expanding gained nothing
        mCollapsed = true;
        SendWidthShortage();
    }
    if (mCollapsed != before) SendCollapsedChanged();
}

void UI_ModeSwitcher::SetUseUppercase(bool uppercase) {
    if (uppercase == mUseUppercase) return;
    mUseUppercase = uppercase;
    MeasureItems();
    UpdateDisplayedWidth();
    UI_Invalidate();
}

// ---------------------------------------------------------------------------------------
// Layout.

RectF UI_ModeSwitcher::GetContentRect() const {
    const RectF local = UI_GetLocalRectF();
    // The content hangs on the right edge: local width 300 and displayed width 200 give a left of
    // 100. Surplus height is split evenly, so 40 available for 26 of content gives a top of 7.
    RectF content{local.width - mDisplayedWidth, 0, mDisplayedWidth, local.height};
    const float height = GetContentHeight();
    if (content.height > height) {
        content.top += (content.height - height) / 2;
        content.height = height;
    }
    return content;
}

RectF UI_ModeSwitcher::GetOverflowButtonRect() const {
    const RectF c = GetContentRect();
    return {c.left + c.width - kOverflowWidth, c.top, kOverflowWidth, c.height};
}

RectF UI_ModeSwitcher::GetGripperRect() const {
    const RectF c = GetContentRect();
    return {c.left, c.top, mUserResizable ? kGripperWidth : 0.0f, c.height};
}

void UI_ModeSwitcher::UI_SetLocalRectF(const RectF& rect) {
    const RectF current = UI_GetLocalRectF();
    if (rect.left == current.left && rect.top == current.top && rect.width == current.width &&
        rect.height == current.height)
        return;
    UI_InteractiveControlView::UI_SetLocalRectF(rect);
    // Marks the layout as due even if the displayed width stays the same, since the right-aligned
    // content still moves. UpdateDisplayedWidth lays out and clears the flag when the width
    // changes, and the following LayoutItems(false) then returns at once; otherwise that call does
    // the work.
    mLayoutPending = true;
    UpdateDisplayedWidth();
    LayoutItems(false);
    mOverflowView->UI_SetLocalRectF(GetOverflowButtonRect());
    SendWidthShortage();
}

// Places the child views and decides how many items are visible. Item view i stands for item i.
// Views are made the first time an item fits and later hidden rather than destroyed, so there can
// be more views than items.
void UI_ModeSwitcher::LayoutItems(bool force) {
    if (!mLayoutPending && !force) return;
    const RectF c = GetContentRect();
    mItemToolTipView->UI_SetLocalRectF(c);
    mGripperView->UI_SetLocalRectF(GetGripperRect());
    mOverflowView->UI_SetLocalRectF(GetOverflowButtonRect());

    mLastVisibleIndex = -1;
    // Space for the overflow button and a gap is held back even when the whole list fits.
    // DoMoveItemScrub repeats this limit and the starting x, and the two must stay in step or the
    // drop position would not match what is on screen.
    const float limit = c.left + c.width - kOverflowWidth - kGap;
    float x = c.left + (mUserResizable ? 2 * kGripperWidth : 0.0f);
    std::size_t i = 0;
    for (; i < mItemSet.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i); // an index of the own items
        const float room = limit - x;
        if (GetMinimumWidthToDisplayItem(index) > room) {
            // Without a view for this index there is none for later ones either, so the loop can
            // stop. Existing views are hidden one by one.
            if (i >= mItemViews.size()) break;
            mItemViews[i]->UI_Show(false);
        } else {
            if (i >= mItemViews.size()) {
                mItemViews.emplace_back(new UI_ItemSubview(this, index));
                mItemViews.back()->UI_SetToolTip(mItemToolTipView->UI_GetToolTip(),
                                                 mItemToolTipView->UI_GetToolTipWidth());
                ChildPushBack(mItemViews.back());
            }
            // The last visible item may get less than its full width, down to its minimum.
            // DrawItem recognises this by comparing the rectangle with the measured width.
            mItemViews[i]->UI_SetLocalRectF(
                {std::floor(x), c.top, std::ceil(std::min(mItemWidths[i], room)), c.height});
            mItemViews[i]->UI_Show(true);
            mLastVisibleIndex = index;
        }
        // x also advances past a hidden item. The room was below that item's minimum, which is at
        // most its width, so the room for the next one is negative. The visible items therefore
        // form an unbroken run from index 0 to mLastVisibleIndex.
        x += mItemWidths[i] + kGap;
    }
    // Hides views left over from a longer item list.
    for (; i < mItemViews.size(); ++i) mItemViews[i]->UI_Show(false);

    // Both the hidden-selection answer and the menu's separator depend on mLastVisibleIndex, which
    // may have changed above.
    mSelectionCheckPending = true;
    mLayoutPending = false;
    mOverflowMenuStale = true;
    UI_Invalidate();
}

// Moves an item to stand before the one now at position to, where to counts in the old order and
// may equal the number of items to mean the end. For A B C D, from 0 to 2 gives B A C D, and from
// 0 to 4 gives B C D A.
void UI_ModeSwitcher::MoveItem(std::int32_t from, std::int32_t to) {
    if (to == from) return;
    const auto count = static_cast<std::int32_t>(mItemSet.size()); // the own items: far below INT_MAX
    if (from < 0 || from >= count || to < 0 || to > count) ThrowContractViolation();
    array_t moved;
    moved.reserve(mItemSet.size());
    for (std::int32_t i = 0; i < count; ++i) {
        if (i == to) moved.push_back(mItemSet[static_cast<std::size_t>(from)]);
        if (i != from) moved.push_back(mItemSet[static_cast<std::size_t>(i)]);
    }
    if (to == count) moved.push_back(mItemSet[static_cast<std::size_t>(from)]);
    if (moved != mItemSet) {
        mItemSet = std::move(moved);
        UI_Invalidate();
    }
    // Widths and names are matched to items by index, so they must be measured again in the new
    // order before the layout reads them.
    MeasureItems();
    LayoutItems(true);
    UpdateDisplayedWidthIfRoomLeft();
    mOverflowMenuStale = true;
    qelui::controls::UI_ControlChangedMessage message(this);
    mChangedHandlers.Call(&message);
    UI_Invalidate();
}

// ---------------------------------------------------------------------------------------
// Drawing.

qelui::glyphon::ImageP UI_ModeSwitcher::GetImage(const std::string& name) const {
    const auto* supplier = UI_GetDrawSupplier();
    if (!supplier) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_ModeSwitcher::GetImage", __FILE__, __LINE__, "supplier");
        return nullptr;
    }
    auto& cache = ImageCache();
    // The cache is asked first. After a miss, the image is requested from the resources only if
    // HasResourceImage confirms the name. A null result makes DrawOverflowButton leave out the
    // icon.
    if (auto found = cache.FindImage(supplier, name, 1, nullptr)) return found;
    const auto* manager = qelui::ui::UI_NodeManager::Get();
    if (!manager || !manager->GetResourceManager()) return nullptr;
    if (!cache.HasResourceImage(manager->GetResourceManager(), name, 1)) return nullptr;
    return cache.GetImage(manager->GetResourceManager(), supplier, name, 1, nullptr, true);
}

qelui::glyphon::ColorRGBA UI_ModeSwitcher::ThemeColor(int colorId) const {
    return UI_GetCurrentTheme().GetColor(qelui::controls::UI_GetColorFromChangeMap(this, colorId));
}

const qelui::skins::core::SkinInterface<UI_ModeSwitcher>* UI_ModeSwitcher::Skin() const {
    const auto set = UI_GetCurrentSkinSet();
    return set ? set->GetSkinInstance<UI_ModeSwitcher>() : nullptr;
}

void UI_ModeSwitcher::DrawButtonFrame(qelui::glyphon::Glyphon* surface, const RectF& rect, unsigned state,
                                      bool selected) const {
    qelui::controls::DrawButtonParameters parameters;
    parameters.SetControlState(state);
    // The frame is drawn for a selected button in any state, but for an unselected one only while
    // it is pressed or under the pointer and not disabled.
    parameters.SetDrawContainer(selected || (!(state & kDisabled) && (state & (kDown | kRollover))));
    parameters.SetSelectedAppearance(selected);
    parameters.SetRect(rect);
    parameters.SetColorChangeMap(this);
    parameters.SetTheme(UI_GetCurrentTheme());
    qelui::controls::UI_Button::Draw(parameters, surface);
}

void UI_ModeSwitcher::DrawItem(std::int32_t index, const RectF& rect, unsigned state,
                               qelui::glyphon::Glyphon* surface) const {
    // `index` is one of the control's own items (its item views are made one per item), so
    // it is a position in the item lists below.
    auto& self = const_cast<UI_ModeSwitcher&>(*this);
    // Leaves the item blank when even its shortest form does not fit the rectangle. The call may
    // fill the cached minimum width, hence the non-const reference.
    if (self.GetMinimumWidthToDisplayItem(index) > rect.width) return;
    DrawButtonFrame(surface, rect, state, IsItemSelected(index));
    const int color = (state & kDisabled) ? qelui::skins::core::utilities::kDefaultTextDisabledColorID
                                          : qelui::skins::core::utilities::kDefaultTextColorID;
    const bool truncated = mItemWidths[static_cast<std::size_t>(index)] > rect.width;
    // The text is inset by 9 on each side, so a rectangle 60 wide leaves 42 for it. The maximum
    // with zero keeps a very narrow rectangle from giving a negative width. Truncated names are
    // aligned left so that their beginning stays readable; complete ones are centred.
    const RectF text{rect.left + 9, rect.top, std::max(0.0f, rect.width - 18), rect.height};
    surface->DrawText(mDisplayNames[static_cast<std::size_t>(index)], text, ItemFont(), ThemeColor(color),
                      truncated ? qelui::controls::kAlignLeft : qelui::controls::kAlignCenter);
}

void UI_ModeSwitcher::DrawOverflowButton(qelui::glyphon::Glyphon* surface, const RectF& rect, unsigned state) const {
    // A selected item that is out of sight is shown on the button instead: it gets the selected
    // frame and its own icon name, whatever the pointer does.
    const bool hidden = IsSelectionHidden();
    DrawButtonFrame(surface, rect, state, hidden);
    float opacity = 1.0f;
    // Comes after the frame is drawn, so it affects only the icon: a disabled button does not use
    // the rollover image and is painted at reduced opacity.
    if (state & kDisabled) {
        state &= ~kRollover;
        opacity = 0.45f;
    }
    std::string name;
    if (hidden) {
        name = "P_ExtendedWorkspaceOptions_Lg_E";
    } else {
        const bool down = state & kDown, rollover = state & kRollover;
        // The key is put together from the state: pressed under the pointer gives down_rollover,
        // and icon type 2 turns that into dark_down_rollover.
        std::string key = down && rollover ? "down_rollover" : down ? "down" : rollover ? "rollover" : "normal";
        if (qelui::ui::GetIconType() == 2) key = "dark_" + key;
        brantel::get_value(mOverflowImageStates, brantel::name_t(key.c_str())).cast(name);
    }
    const auto image = GetImage(name);
    if (!image) return;
    const float x = rect.left + (rect.width - static_cast<float>(image->GetWidth())) / 2;
    const float y = rect.top + (rect.height - static_cast<float>(image->GetHeight())) / 2 + 1;
    surface->DrawImage(*image, {x, y, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())},
                       opacity);
}

void UI_ModeSwitcher::DrawResizeGripper(qelui::glyphon::Glyphon* surface) const {
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::DrawResizeGripper", mUserResizable);
    qelui::glyphon::ColorRGBA first, second;
    if (const auto* skin = Skin()) {
        first = skin->GetGripperColor(UI_GetCurrentTheme(), GetControlState());
        second = skin->GetGripperHighlightColor(UI_GetCurrentTheme(), GetControlState());
    } else {
        first = ThemeColor(IsDisabled() ? kGripperDisabledColor : kGripperColor);
        second = ThemeColor(kGripperHighlightColor);
    }
    const RectF c = GetContentRect();
    const float top = c.top + 4, bottom = c.top + c.height - 3;
    // Four vertical lines one unit apart, alternating between the two colours. The half offsets
    // put one-unit lines on the middle of a pixel column, provided the content starts on a whole
    // one.
    for (float dx : {1.5f, 3.5f}) surface->DrawLine({c.left + dx, top}, {c.left + dx, bottom}, first);
    for (float dx : {2.5f, 4.5f}) surface->DrawLine({c.left + dx, top}, {c.left + dx, bottom}, second);
}

void UI_ModeSwitcher::DrawDropIndicator(qelui::glyphon::Glyphon* surface) const {
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::DrawDropIndicator", mDoingMoveItemScrub);
    // The marker goes before the item at mDropIndex if that item is visible, otherwise behind the
    // last visible one. With no item visible it stands at the left edge of the content.
    const RectF c = GetContentRect();
    float x = c.left;
    if (mDropIndex <= mLastVisibleIndex) {
        x = mItemViews[static_cast<std::size_t>(mDropIndex)]->UI_GetLocalRectF().left;
    } else if (mLastVisibleIndex >= 0) {
        const RectF last = mItemViews[static_cast<std::size_t>(mLastVisibleIndex)]->UI_GetLocalRectF();
        x = last.left + last.width + kGap;
    }
    const auto* skin = Skin();
    // The 3-wide bar is placed left of x at a half position: x of 50.3 gives floor(46.8) + 0.5,
    // which is 46.5, so it spans 46.5 to 49.5.
    surface->FillRect({std::floor(x - 4 + 0.5f) + 0.5f, c.top, 3, c.height},
                      skin ? skin->GetDropIndicatorColor(UI_GetCurrentTheme()) : ThemeColor(kDropIndicatorColor));
}

void UI_ModeSwitcher::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    if (!surface) return;
    surface->Save();
    const RectF local = UI_GetLocalRectF();
    surface->Clip({0, 0, local.width, local.height});
    if (mUserResizable) DrawResizeGripper(surface);
    // The overflow view supplies the state while the switcher does the painting. The drop
    // indicator is drawn last, on top of the rest, and Restore undoes the clipping set by the
    // matching Save.
    DrawOverflowButton(surface, GetOverflowButtonRect(), mOverflowView->GetControlState());
    UI_InteractiveControlView::UI_Draw(surface);
    if (mDoingMoveItemScrub) DrawDropIndicator(surface);
    surface->Restore();
}

// ---------------------------------------------------------------------------------------
// Pointer.

bool UI_ModeSwitcher::UI_HitTest(const PointF& point) const {
    if (!UI_InteractiveControlView::UI_HitTest(point)) return false;
    // A point counts as hit on the gripper, the overflow button or a visible item. The gaps
    // between items and the empty area left of the content are reported as not hit.
    if (mUserResizable && Contains(GetGripperRect(), point)) return true;
    if (Contains(GetOverflowButtonRect(), point)) return true;
    for (std::int32_t i = 0; i <= mLastVisibleIndex; ++i)
        if (Contains(mItemViews[static_cast<std::size_t>(i)]->UI_GetLocalRectF(), point)) return true;
    return false;
}

bool UI_ModeSwitcher::UI_DoCursor(const MouseEvent& event) {
    if (IsDisabled() || !mUserResizable || !Contains(GetGripperRect(), event.GetPosition())) return false;
    SetCursorId(kCursorResize);
    return true;
}

// Handles presses on the overflow button and the gripper; item presses go to UI_ItemSubview. The
// overflow menu opens with whichever button was pressed, the gripper needs the primary one.
bool UI_ModeSwitcher::UI_DoMouseEvent(const MouseEvent& event) {
    if (!event.IsAction(MouseEvent::kPress) || IsDisabled()) return false;
    const PointF point = event.GetPosition();
    const RectF overflow = GetOverflowButtonRect();
    if (Contains(overflow, point)) {
        RunReportingErrors([&] { DoOverflowMenu({overflow.left, overflow.top + overflow.height}); });
        return true;
    }
    if (!(event.IsButton(MouseEvent::kPrimary) && mUserResizable && Contains(GetGripperRect(), point))) return false;
    if (event.GetClickCount() == 1) {
        // The anchor is the global position the right edge appears to have, so width is the anchor
        // minus the pointer's x. Pressing at 500 with a content width of 200 gives 700, and
        // dragging to 450 asks for 250. It is set before the capture starts, because the moves
        // that follow rely on it.
        mResizeAnchor = UI_LocalToGlobalF(point).x + GetContentRect().width;
        if (auto* manager = qelui::ui::UI_NodeManager::Get())
            manager->BeginInputCapture(std::make_shared<ModeSwitcherCapture>(this, event, 0));
    } else if (event.GetClickCount() == 2) {
        // The second click of a double click toggles the collapsed state without force, so the
        // change is refused when it would gain nothing. The first click has already run a resize
        // capture, which leaves no trace if the pointer did not move.
        RunReportingErrors([&] { ChangeCollapsed(!mCollapsed, true, false); });
        SetCursorId(kCursorDefault);
    }
    return true;
}

// Called for moves while mResizing is set, so the displayed width follows the pointer unsnapped.
// Global coordinates are used because the switcher itself may be moved or resized by its owner in
// answer to the shortage message.
void UI_ModeSwitcher::DoResizeScrub(const PointF& point) {
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::DoResizeScrub", mUserResizable);
    const float width = mResizeAnchor - UI_LocalToGlobalF(point).x;
    SetUserPreferredWidth(std::max(GetMinimumExpandedWidth(), width));
    SendWidthShortage();
}

void UI_ModeSwitcher::EndResizeScrub(bool cancelled, float saved_preferred, float saved_displayed) {
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::EndResizeScrub", mUserResizable);
    if (cancelled) {
        // Cleared before the old preference is restored, so that the width and the shortage are
        // computed by the normal rules and not by those of a running drag.
        mResizing = false;
        SetUserPreferredWidth(saved_preferred);
        SendWidthShortage();
        return;
    }
    const float preferred = mUserPreferredWidth;
    // The owner sees the snapped wish before the width settles.
    mUserPreferredWidth = GetWidthForPreferredWidth(preferred, false);
    SendWidthShortage();
    mUserPreferredWidth = preferred;
    mResizing = false;

    const float snapped = GetWidthForPreferredWidth(preferred, true);
    const float minimum = GetMinimumExpandedWidth();
    // Dragging down to the minimum means collapsing. With a minimum of 110, a preference of 300
    // and a drag to 110, the preference returns to 300, so expanding later brings back the old
    // width. The collapse is forced because the displayed width has already shrunk and the
    // ordinary check would refuse it.
    if (snapped <= minimum) {
        SetUserPreferredWidth(saved_preferred);
        if (saved_displayed > minimum && !mCollapsed) ChangeCollapsed(true, true, true);
        else UpdateDisplayedWidth();
    } else if (mCollapsed) {
        QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::EndResizeScrub", snapped > GetCollapsedWidth());
        // The new preference has to be stored before expanding, since ChangeCollapsed computes the
        // displayed width from it.
        SetUserPreferredWidth(snapped);
        ChangeCollapsed(false, true, false);
    } else {
        SetUserPreferredWidth(snapped);
    }
    SendWidthShortage();
}

void UI_ModeSwitcher::BeginMoveItemScrub(std::int32_t index, const PointF& point) {
    mDoingMoveItemScrub = true;
    mDragSourceIndex = index;
    if (!mDragWindow) {
        mDragWindow = new UI_ModeSwitcherDFW(UI_GetDrawSupplier());
        mDragWindow->UI_SetOpacity(0.5f);
    }
    const float width = mItemWidths[static_cast<std::size_t>(index)];
    const float height = GetContentHeight();
    // The drag window gets a separate view for the same item, at the item's full width even if the
    // one in the row is truncated. The view in the row stays where it is during the drag.
    const boost::intrusive_ptr<UI_ItemSubview> view(new UI_ItemSubview(this, index));
    view->UI_SetLocalRectF({0, 0, width, height});
    SetDown(*view, true);
    mDragWindow->InstallDrawView(view, {1, 1, width - 2, height - 2});
    const RectF source = mItemViews[static_cast<std::size_t>(index)]->UI_GetLocalRectF();
    // Distance from the pointer to the item's top left corner. Adding it to each later pointer
    // position keeps the window under the pointer at the spot where the item was grabbed.
    mDragOffset = {source.left - point.x, source.top - point.y};
    // Positions the window before it is shown, so it does not appear at its previous place first.
    // It also sets mDropIndex, which the drop indicator needs at the next drawing.
    DoMoveItemScrub(point);
    mDragWindow->UI_Show(true);
}

void UI_ModeSwitcher::DoMoveItemScrub(const PointF& point) {
    const PointF global = UI_LocalToGlobalF(point);
    const RectF window = mDragWindow->UI_GetLocalRectF();
    mDragWindow->UI_SetGlobalStructureRect({TruncateToInt(RoundHalfUp(global.x + mDragOffset.x)),
                                            TruncateToInt(RoundHalfUp(global.y + mDragOffset.y)),
                                            TruncateToInt(window.width), TruncateToInt(window.height)},
                                           true);
    const RectF c = GetContentRect();
    const float limit = GetOverflowButtonRect().left - kGap;
    float x = c.left + (mUserResizable ? 2 * kGripperWidth : 0.0f);
    // counts of the switcher's own lists: far below INT_MAX
    std::size_t i = 0;
    for (; i < mItemWidths.size(); ++i) {
        const float room = limit - x;
        // Stops at the first hidden item, so a drop far to the right puts the item directly behind
        // the visible ones, not at the end of the list, unless the whole list is visible.
        if (GetMinimumWidthToDisplayItem(static_cast<std::int32_t>(i)) > room) break;
        // An item's middle decides. For one starting at 20 and 80 wide the middle is 60: a pointer
        // at 59 drops before it, a pointer at 60 goes on to the next. For a truncated item the
        // middle of the visible part counts. If no item stops the loop, the index equals the item
        // count, which MoveItem accepts as the end.
        if (x + std::min(mItemWidths[i], room) / 2 > point.x) break;
        x += mItemWidths[i] + kGap;
    }
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::DoMoveItemScrub", i <= mItemWidths.size());
    mDropIndex = static_cast<std::int32_t>(i);
    UI_Invalidate();
}

void UI_ModeSwitcher::EndMoveItemScrub(bool cancelled) {
    // The drag ends in every case, also when the reorder fails.
    struct End {
        UI_ModeSwitcher& self;
        ~End() {
            if (self.mDragWindow) self.mDragWindow->UI_Show(false);
            self.mDoingMoveItemScrub = false;
            self.UI_Invalidate();
        }
    } end{*this};
    if (!cancelled) MoveItem(mDragSourceIndex, mDropIndex);
}

// ---------------------------------------------------------------------------------------
// Menus and actions.

void UI_ModeSwitcher::AddActionsToContextMenu(const qelui::utility::OS_MenuP& menu, const array_t& actions,
                                              int& counter) const {
    if (!menu) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_ModeSwitcher::AddActionsToContextMenu", __FILE__,
                                __LINE__, "menu");
        ThrowContractViolation();
    }
    for (const any_regular_t& entry : actions) {
        const dictionary_t& action = AsDictionary(entry);
        const std::wstring name = NameOf(action);
        // The id goes up for disabled actions too, so it stays equal to the action's position plus
        // one, offset by the entries before the group. The counter is passed by reference to let
        // the next group continue the numbering. An action without an enabled entry counts as
        // enabled.
        ++counter;
        menu->AppendItem(name, counter);
        const auto enabled = action.find(key_enabled);
        if (enabled != action.end() && !enabled->second.cast<bool>()) menu->EnableItem(counter, false);
    }
}

// Passes the action name and a dictionary of parameters to the handler. The item entry is present
// only for actions from an item's context menu; those from the overflow menu pass null.
void UI_ModeSwitcher::SendAction(const dictionary_t& action, const any_regular_t* item) const {
    QMV_ASSERT("qelmorrinvesp::controls::UI_ModeSwitcher::SendAction",
               !action.count(key_enabled) || (get_value(action, key_enabled).cast<bool>() == true));
    dictionary_t parameters;
    if (item) parameters[key_item] = *item;
    const auto value = action.find(key_value);
    if (value != action.end()) parameters[key_value] = value->second;
    const brantel::name_t name = brantel::get_value(action, key_action).cast<brantel::name_t>();
    // A switcher nobody gave a handler has nobody to tell.
    if (mActionHandler) mActionHandler(name, any_regular_t(parameters));
}

// Rebuilds the menu after items, actions or the visible range have changed. If only the value
// changed, the existing menu is kept and the loop merely updates the check marks.
void UI_ModeSwitcher::BuildOverflowMenu() {
    const bool rebuild = mOverflowMenuStale || !mOverflowMenu;
    if (!rebuild && !mOverflowChecksStale) return;
    if (rebuild) mOverflowMenu = qelui::utility::CreateOSMenu();
    // counts of the switcher's own lists: far below INT_MAX
    for (std::size_t i = 0; i < mItemSet.size(); ++i) {
        const dictionary_t& item = AsDictionary(mItemSet[i]);
        const any_regular_t& value = brantel::get_value(item, key_value);
        // Ids start at 1 because DoOverflowMenu treats lower results as no choice. With 3 items
        // the items have ids 1 to 3 and the first action has 4, and DoOverflowMenu relies on that
        // order to decode the result.
        const int id = static_cast<int>(i) + 1;
        if (rebuild) {
            // Separates visible from hidden items: with mLastVisibleIndex 2 the line comes before
            // the item at index 3. If the whole list is visible no index matches, and if none is
            // visible the check on i avoids a line at the very top.
            if (i >= 1 && static_cast<std::int32_t>(i) - 1 == mLastVisibleIndex) mOverflowMenu->AppendSeparator(0);
            mOverflowMenu->AppendItem(NameOf(item), id);
        }
        mOverflowMenu->CheckItem(id, value == mValue);
    }
    if (rebuild && !mActions.empty()) {
        mOverflowMenu->AppendSeparator(0);
        int counter = static_cast<int>(mItemSet.size());
        AddActionsToContextMenu(mOverflowMenu, mActions, counter);
    }
    mOverflowMenuStale = false;
    mOverflowChecksStale = false;
}

void UI_ModeSwitcher::DoOverflowMenu(const PointF& point) {
    BuildOverflowMenu();
    if (!mOverflowMenu || mOverflowMenu->GetItems().empty()) return;
    // The button looks pressed for as long as the menu call runs and is released before the choice
    // is carried out.
    SetDown(*mOverflowView, true);
    const int chosen = qelui::ui::UI_DoContextMenu(mOverflowMenu, this, point);
    SetDown(*mOverflowView, false);
    // counts of the switcher's own lists: far below INT_MAX
    const auto items = static_cast<int>(mItemSet.size());
    const auto actions = static_cast<int>(mActions.size());
    // Reverses the numbering of BuildOverflowMenu: with 3 items and 2 actions, 5 leads to the
    // action at index 5 - 3 - 1 = 1. Results outside both ranges are ignored.
    if (chosen >= 1 && chosen <= items) ChooseItem(chosen - 1);
    else if (chosen > items && chosen <= items + actions)
        SendAction(AsDictionary(mActions[static_cast<std::size_t>(chosen - items - 1)]), nullptr);
}

void UI_ModeSwitcher::DoItemContextMenu(const PointF& point, std::int32_t index) {
    // counts of the switcher's own lists: far below INT_MAX
    const auto count = static_cast<std::int32_t>(mItemSet.size());
    if (!((index >= 0) && (index < count))) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_ModeSwitcher::DoItemContextMenu", __FILE__, __LINE__,
                                "(item_index >=0) && (item_index < (std::int32_t)mItemSet.size())");
        ThrowContractViolation();
    }
    const dictionary_t& item = AsDictionary(mItemSet[static_cast<std::size_t>(index)]);
    array_t own;
    if (const auto found = item.find(key_actions); found != item.end()) own = found->second.cast<array_t>();

    const auto menu = qelui::utility::CreateOSMenu();
    int counter = 0;
    // A separator is added only when another group follows, so the menu does not end with one. The
    // list of items for inserting needs at least two items to be offered.
    if (!own.empty()) {
        AddActionsToContextMenu(menu, own, counter);
        if (!mContextualActions.empty() || count >= 2) menu->AppendSeparator(0);
    }
    if (!mContextualActions.empty()) {
        AddActionsToContextMenu(menu, mContextualActions, counter);
        if (count >= 2) menu->AppendSeparator(0);
    }
    const bool header = count >= 2 && !mInsertHeaderName.empty();
    if (count >= 2) {
        if (header) {
            menu->AppendItem(mInsertHeaderName, ++counter);
            menu->EnableItem(counter, false);
        }
        for (std::int32_t j = 0; j < count; ++j) {
            // The whole item list is shown in order, and the clicked item is disabled but still
            // takes an id, so the id can be turned back into an item index by subtraction.
            menu->AppendItem(L"   " + NameOf(AsDictionary(mItemSet[static_cast<std::size_t>(j)])), ++counter);
            if (j == index) menu->EnableItem(counter, false);
        }
    }

    const int chosen = qelui::ui::UI_DoContextMenu(menu, this, point);
    if (chosen <= 0) return;
    // counts of the switcher's own lists: far below INT_MAX
    const auto ownCount = static_cast<int>(own.size());
    const auto contextualCount = static_cast<int>(mContextualActions.size());
    if (chosen <= ownCount) {
        // A local copy of the value is handed over by address, so it stays valid even if the
        // handler replaces the items during the call.
        const any_regular_t value = GetItemValue(index);
        SendAction(AsDictionary(own[static_cast<std::size_t>(chosen - 1)]), &value);
    } else if (chosen <= ownCount + contextualCount) {
        const any_regular_t value = GetItemValue(index);
        SendAction(AsDictionary(mContextualActions[static_cast<std::size_t>(chosen - ownCount - 1)]), &value);
    } else if (count >= 2) {
        // Undoes the numbering. With 2 own actions, 1 contextual action, a header and 3 items, the
        // header has id 4 and the items 5 to 7, so 6 gives 6 - 2 - 1 - 1 - 1 = 1. A negative j is
        // the header itself. MoveItem then places item j directly before the clicked one.
        const int j = chosen - ownCount - contextualCount - 1 - (header ? 1 : 0);
        if (j >= 0 && j < count) MoveItem(j, index);
    }
}

// ---------------------------------------------------------------------------------------
// The item view.

UI_ModeSwitcher::UI_ItemSubview::UI_ItemSubview(UI_ModeSwitcher* owner, std::int32_t index)
    : mOwner(owner), mIndex(index) {
    if (!mOwner) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_ModeSwitcher::UI_ItemSubview::UI_ItemSubview", __FILE__,
                                __LINE__, "mOwner");
        ThrowContractViolation();
    }
}

// The tooltip is read from the switcher's shared view, not from this one, so it reflects the last
// text given to UI_SetToolTip.
const std::wstring& UI_ModeSwitcher::UI_ItemSubview::UI_GetItemToolTip() const {
    return mOwner->mItemToolTipView->UI_GetToolTip();
}

void UI_ModeSwitcher::UI_ItemSubview::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    // Skips views whose item is no longer visible, including those kept from a longer list. This
    // also guarantees that DrawItem gets an index inside the item lists.
    if (!surface || mIndex < 0 || mIndex > mOwner->mLastVisibleIndex) return;
    const RectF local = UI_GetLocalRectF();
    mOwner->DrawItem(mIndex, {0, 0, local.width, local.height}, GetControlState(), surface);
}

bool UI_ModeSwitcher::UI_ItemSubview::UI_DoMouseEvent(const MouseEvent& event) {
    if (mIndex < 0 || mIndex > mOwner->mLastVisibleIndex || IsDisabled() || !event.IsAction(MouseEvent::kPress))
        return false;
    // The capture and the context menu work in the switcher's coordinates, while the event arrives
    // in those of the item view. The conversion goes through global coordinates.
    const PointF at = mOwner->UI_GlobalToLocalF(UI_LocalToGlobalF(event.GetPosition()));
    if (event.IsButton(MouseEvent::kPrimary)) {
        if (auto* manager = qelui::ui::UI_NodeManager::Get())
            manager->BeginInputCapture(std::make_shared<ModeSwitcherCapture>(mOwner, event.MovedTo(at), 1, mIndex));
        return true;
    }
    if (event.IsButton(MouseEvent::kSecondary)) {
        // Holds a reference to the switcher for the length of the menu call, so an action handler
        // that lets go of the control does not destroy it while its own method is still running.
        const boost::intrusive_ptr<UI_ModeSwitcher> keep(mOwner);
        RunReportingErrors([&] { keep->DoItemContextMenu(at, mIndex); });
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// The capture. Its events arrive in the switcher's coordinates.

ModeSwitcherCapture::ModeSwitcherCapture(UI_ModeSwitcher* switcher, const MouseEvent& event, unsigned mode,
                                         std::int32_t item_index)
    : InputCapture(switcher, event), mMode(mode), mItemIndex(item_index) {
    // The press is remembered in global coordinates, so distances stay correct if the switcher
    // itself moves during the drag. Mode 0 is a resize with the gripper; the other mode is a press
    // on an item, which may turn into a drag.
    if (switcher) mPressGlobal = switcher->UI_LocalToGlobalF(event.GetPosition());
}

ModeSwitcherCapture::~ModeSwitcherCapture() = default;

// The captured node is looked up again for each use. A node that is gone or of another type gives
// an exception, which the calling event methods handle inside RunReportingErrors.
UI_ModeSwitcher& ModeSwitcherCapture::GetModeSwitcher() const {
    auto* switcher = dynamic_cast<UI_ModeSwitcher*>(GetNode());
    if (!switcher)
        qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105,
                                    21, true);
    return *switcher;
}

void ModeSwitcherCapture::CaptureStarted() {
    RunReportingErrors([this] {
        UI_ModeSwitcher& switcher = GetModeSwitcher();
        if (mMode == 0) {
            // Both widths are needed at the end: the preferred one to undo a cancelled drag or
            // remember the width before a collapse, the displayed one to tell whether there was
            // anything to collapse.
            mSavedPreferredWidth = switcher.GetUserPreferredWidth();
            mSavedDisplayedWidth = switcher.GetDisplayedWidth();
        } else if (auto* view = switcher.GetItemView(static_cast<std::size_t>(mItemIndex))) {
            SetDown(*view, true);
        }
    });
}

bool ModeSwitcherCapture::DoMouseEvent(const MouseEvent& event) {
    if (!event.IsAction(MouseEvent::kMove)) return false;
    RunReportingErrors([&] {
        UI_ModeSwitcher& switcher = GetModeSwitcher();
        const PointF global = switcher.UI_LocalToGlobalF(event.GetPosition());
        const unsigned modifiers = event.GetModKey();
        if (mMode == 0) {
            // A resize starts after one unit of horizontal movement. BeginInteractiveChange runs
            // once, at that moment, and CaptureEnded calls FinishInteractiveChange only if mMoved
            // was set, which keeps the two paired.
            if (!mMoved && std::fabs(global.x - mPressGlobal.x) >= 1) {
                mMoved = true;
                switcher.mResizing = true;
                switcher.BeginInteractiveChange();
            }
            if (mMoved) {
                switcher.DoResizeScrub(event.GetPosition());
                switcher.ContinueInteractiveChange(modifiers);
            }
            return;
        }
        // An item needs 5 units in one direction before it is dragged, so a slightly unsteady
        // click still selects: 4 to the right and 4 down is not yet a drag. Once set, mMoved stays
        // set, and returning to the start does not turn the drag back into a click.
        if (!mMoved && (std::fabs(global.x - mPressGlobal.x) >= 5 || std::fabs(global.y - mPressGlobal.y) >= 5)) {
            mMoved = true;
            switcher.BeginMoveItemScrub(mItemIndex, event.GetPosition());
            // The view in the row is released here, since the copy in the drag window now shows
            // the pressed look.
            if (auto* view = switcher.GetItemView(static_cast<std::size_t>(mItemIndex))) SetDown(*view, false);
        }
        if (mMoved) switcher.DoMoveItemScrub(event.GetPosition());
    });
    return true;
}

bool ModeSwitcherCapture::DoCursor(const MouseEvent&) {
    if (mMode == 0) {
        SetCursorId(kCursorResize);
        return true;
    }
    // Before the threshold is passed, the press may still be a click, so the cursor is left alone.
    if (mMoved) {
        SetCursorId(kCursorDrag);
        return true;
    }
    return false;
}

void ModeSwitcherCapture::CaptureEnded() {
    // Read once at the start, as it decides between undoing and completing for both modes.
    const bool cancelled = HasBeenCancelled();
    RunReportingErrors([&] {
        UI_ModeSwitcher& switcher = GetModeSwitcher();
        if (mMode == 0) {
            if (!mMoved) return;
            // The interactive change is finished also when the snapping fails.
            struct Finish {
                UI_ModeSwitcher& switcher;
                ~Finish() {
                    SetCursorId(kCursorDefault);
                    switcher.FinishInteractiveChange();
                    switcher.FinishedUserChange();
                }
            } finish{switcher};
            switcher.EndResizeScrub(cancelled, mSavedPreferredWidth, mSavedDisplayedWidth);
            return;
        }
        // After a drag, the end of the capture performs or drops the reorder and does not select
        // the item. A press that stayed below the threshold falls through to the lines below,
        // which release the view and choose the item unless the capture was cancelled.
        if (mMoved) return switcher.EndMoveItemScrub(cancelled);
        auto* view = switcher.GetItemView(static_cast<std::size_t>(mItemIndex));
        if (view) SetDown(*view, false);
        if (!cancelled) switcher.ChooseItem(mItemIndex);
    });
}

// ---------------------------------------------------------------------------------------
// The drag window.

UI_ModeSwitcherDFW::UI_ModeSwitcherDFW(const qelui::glyphon::SupplierInterface* supplier)
    : OS_PopupWindow(supplier, nullptr, true, true, true, nullptr, false) {
    mViewContainer = new qelui::ui::OS_ViewContainer(false);
    UI_SetNodeID("UI_ModeSwitcherDFW");
    mViewContainer->UI_Show(true);
    ChildPushBack(mViewContainer);
}

UI_ModeSwitcherDFW::~UI_ModeSwitcherDFW() {
    mDrawView.reset();
    mViewContainer.reset();
}

void UI_ModeSwitcherDFW::InstallDrawView(const boost::intrusive_ptr<qelui::ui::UI_Node>& view, const RectF& rect) {
    if (!view) {
        detail::ReportAssertion("qelmorrinvesp::controls::UI_ModeSwitcherDFW::InstallDrawView", __FILE__, __LINE__,
                                "draw_view != 0");
        ThrowContractViolation();
    }
    // The window is reused from drag to drag, so the previous item's view has to leave the
    // container before the new one enters.
    if (mDrawView) mViewContainer->ChildRemove(mDrawView);
    mDrawView = view;
    const RectF r = view->UI_GetLocalRectF();
    // rect names the part of the view to show. Shifting the view by its corner brings that part to
    // the origin: with a corner of 1, 1 the view starts at -1, -1, and the smaller container
    // leaves out a one-unit border.
    view->UI_SetLocalRectF({r.left - rect.left, r.top - rect.top, r.width, r.height});
    // The window takes whole units while the container keeps the exact size: a width of 79.4 gives
    // a window of 80 and a container of 79.4.
    UI_SetLocalRectF({0, 0, std::ceil(rect.width), std::ceil(rect.height)});
    mViewContainer->UI_SetLocalRectF({0, 0, rect.width, rect.height});
    view->UI_Show(true);
    mViewContainer->ChildPushBack(view);
}

} // namespace qelmorrinvesp::controls
