/*
 * Lets the user pick a row with a picture and a label from a list in a popup window placed next to
 * the control. DoPopupMenu sizes and shows the window; while mOpen is set, the list's selection
 * callback updates the value or the face. Outside presses, keys and deactivation end in
 * ClosePopup, which keeps or cancels the choice and redraws the face. The window calls back into
 * its owner, so the owner detaches it on destruction.
 */
#include <qelmorrinvesp/controls/UI_PicturePopupListBox.h>

#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelui/ui/Events.h>
#include <qelui/ui/Monitor.h>

#include <algorithm>
#include <cmath>

namespace qelui::controls {

namespace {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
using qelmorrinvesp::controls::IsConfirmKey;
using qelmorrinvesp::controls::IsPlainKeyPress;
using qelmorrinvesp::controls::RoundToInt;

constexpr int kSearchable = 2;
constexpr int kDeactivated = 2;
// Picture size assumed by GetItemCellSize when no picture is selected.
constexpr float kNoImageWidth = 20, kNoImageHeight = 15;

} // namespace

UI_PicturePopupListBoxItem::UI_PicturePopupListBoxItem(const std::wstring& label, const std::wstring& imageName)
    : UI_ListBoxItem(false), mImageName(imageName), mLabel(label), mImage(new UI_StaticImage()),
      mText(new UI_StaticText(label)) {
    // The picture is looked up when the image asks for it, not in the constructor, because
    // AppendItem hands over the lookup only after the row exists.
    mImage->SetImageSupplyFunction(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message* message) {
        if (auto* supply = dynamic_cast<UI_PictureSupplyMessage*>(message)) supply->SetImage(LookUp());
    }));
    mImage->UI_Show(true);
    mText->UI_Show(true);
    ChildPushBack(mImage);
    ChildPushBack(mText);
}

// Sizes the row from its picture and text. A 32 by 32 picture with text 50 wide gives a row of 97
// by 36: 5 before the picture, 5 between picture and text, and 5 to spare. The text then starts at
// x 42.
void UI_PicturePopupListBoxItem::Arrange() {
    const RectT<float> image = mImage->GetImageRect();
    const int iw = qelmorrinvesp::TruncateToInt(image.width), ih = qelmorrinvesp::TruncateToInt(image.height);
    UI_SetLocalRectF({0, 0, static_cast<float>(mText->GetTextWidth() + iw + 15), static_cast<float>(ih + 4)});
    const RectT<float> row = UI_GetLocalRectF(false);
    // Read again after the row is resized, so the children are placed by what the image reports at
    // its new size.
    const RectT<float> again = mImage->GetImageRect();
    mImage->UI_SetLocalRectF({5, 2, again.width, std::min(row.height - 4, again.height)});
    mText->UI_SetLocalRectF({again.width + 10, 2, row.width - (again.left + again.width) - 10, row.height - 4});
}

UI_PicturePopupListboxWindow::UI_PicturePopupListboxWindow(UI_PicturePopupListBox* owner)
    : OS_PopupWindow(owner->UI_GetDrawSupplier(), nullptr, true, true, true, nullptr, false), mOwner(owner),
      mMouseFilter(ui::UI_NodeManager::Get(false), this), mContainer(new ui::UI_Container()) {
    UI_SetNodeID("UI_PicturePopupListboxWindow");
    mContainer->UI_Show(true);
    ChildPushBack(mContainer);
}

UI_PicturePopupListboxWindow::~UI_PicturePopupListboxWindow() { mMouseFilter.Reset(); }

void UI_PicturePopupListboxWindow::DetachOwner() {
    // The owner is cleared before hiding, so an activation change raised by UI_Show(false) can't
    // call into an owner that is being destroyed.
    mOwner = nullptr;
    mMouseFilter.Reset();
    OS_PopupWindow::UI_Show(false);
}

// Sees mouse events aimed at other nodes too. A press or wheel turn outside this window closes it
// and keeps the selected row, while events inside it, or while it is hidden, pass untouched.
bool UI_PicturePopupListboxWindow::UI_DoPreMouseEvent(ui::UI_Node* target, const ui::MouseEvent& event) {
    if (UI_IsHidden() || qelmorrinvesp::controls::EnclosingWindow<UI_PicturePopupListboxWindow>(target) == this) return false;
    if (event.IsAction(ui::MouseEvent::kPress) || event.IsAction(ui::MouseEvent::kWheel)) {
        if (mOwner) mOwner->ClosePopup(false);
        OS_PopupWindow::UI_Show(false);
    }
    return false; // the press goes on to where it was aimed
}

// A press or release that gets as far as the window accepts the selected row and closes; other
// mouse events are left unhandled.
bool UI_PicturePopupListboxWindow::UI_DoMouseEvent(const ui::MouseEvent& event) {
    if (!event.IsAction(ui::MouseEvent::kPress) && !event.IsAction(ui::MouseEvent::kRelease)) return false;
    if (mOwner) mOwner->ClosePopup(false);
    OS_PopupWindow::UI_Show(false);
    return true;
}

bool UI_PicturePopupListboxWindow::UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) {
    if (IsPlainKeyPress(event) && (IsConfirmKey(event) || event.CompareShortcut(ui::kShortcutEscape))) {
        // ClosePopup takes "cancelled", so a confirm key passes false and Escape passes true.
        if (mOwner) mOwner->ClosePopup(!IsConfirmKey(event));
        OS_PopupWindow::UI_Show(false);
        return true;
    }
    return OS_PopupWindow::UI_DoKeyboardEvent(target, event);
}

void UI_PicturePopupListboxWindow::UI_ActivationChanged(int state) {
    if (state != kDeactivated) return;
    // Harmless after another handler has closed the popup: ClosePopup returns at once when mOpen
    // is already false, so the choice isn't committed twice.
    if (mOwner) mOwner->ClosePopup(false);
    OS_PopupWindow::UI_Show(false);
}

// listWidth and listHeight are starting sizes: AppendItem adds each row's height and widens the
// list when a row needs it.
UI_PicturePopupListBox::UI_PicturePopupListBox(int listWidth, int listHeight)
    : mList(new UI_ListBox(false, false, true, false)), mListWidth(listWidth), mListHeight(listHeight) {
    mList->Init();
    mList->SetSupportNoneSelected(false);
    mList->SetSupportDeselectAllOnEmptyListClick(false);
    mList->SetSupportMultipleSelections(false);
    mList->SetItemSelectedCallback(
        std::make_shared<std::function<void(UI_ListBox::SelectionFlags)>>([this](UI_ListBox::SelectionFlags) {
            OnItemSelected();
        }));
    UI_SetNodeID("UI_PicturePopupListBox");
    SetImageSupplyFunction(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message* message) {
        if (auto* supply = dynamic_cast<UI_PictureSupplyMessage*>(message)) supply->SetImage(GetSelectedImage().get());
    }));
}

UI_PicturePopupListBox::~UI_PicturePopupListBox() {
    if (mWindow) mWindow->DetachOwner();
}

// Gives -1 when nothing is selected; callers test for a negative index before they fetch a row.
int UI_PicturePopupListBox::SelectedIndex() const {
    const UI_ListBox::ItemSet selected = mList->GetSelectedItems();
    return selected.empty() ? -1 : static_cast<int>(*selected.begin()); // an index of the list's own rows
}

// Null when nothing is selected or when the selected row isn't a picture row.
glyphon::ImageP UI_PicturePopupListBox::GetSelectedImage() const {
    const int index = SelectedIndex();
    if (index < 0) return nullptr;
    const auto* row = dynamic_cast<const UI_PicturePopupListBoxItem*>(mList->GetItem(index).get());
    return row ? glyphon::ImageP(row->LookUp()) : nullptr;
}

void UI_PicturePopupListBox::AppendItem(const std::wstring& label, const std::wstring& imageName) {
    boost::intrusive_ptr<UI_PicturePopupListBoxItem> row(new UI_PicturePopupListBoxItem(label, imageName));
    mList->AppendItem(row);
    // The lookup has to be set before Arrange, which measures the picture.
    row->SetLookup(mLookup);
    row->Arrange();
    const RectT<float> r = row->UI_GetLocalRectF(false);
    // A row's size follows its picture and its text's font size.
    mListHeight = qelmorrinvesp::SaturatingAdd(mListHeight, qelmorrinvesp::RoundUpToInt(r.height));
    // Heights add up but the width is that of the widest row plus 4, so a row 97 wide needs a list
    // of at least 101.
    mListWidth = std::max(mListWidth, qelmorrinvesp::SaturatingAdd(qelmorrinvesp::RoundUpToInt(r.width), 4));
}

// A 32 by 32 picture gives a cell of 52 by 36; without a picture it is 40 by 19.
RectT<float> UI_PicturePopupListBox::GetItemCellSize() const {
    const glyphon::ImageP image = GetSelectedImage();
    const float w = image ? static_cast<float>(image->GetWidth()) : kNoImageWidth;
    const float h = image ? static_cast<float>(image->GetHeight()) : kNoImageHeight;
    return {0, 0, w + 20, h + 4};
}

RectT<int> UI_PicturePopupListBox::WindowRect() const {
    const RectT<float> local = UI_GetLocalRectF(false);
    const PointT<float> origin = UI_LocalToGlobalF({0, 0});
    // Both edges are rounded and then subtracted, so the size agrees with the rounded position.
    // With x 10.4 and width 20.3 the edges are 10 and 31, giving 21, where rounding the width
    // alone would give 20.
    const RectT<int> g{RoundToInt(origin.x), RoundToInt(origin.y), RoundToInt(origin.x + local.width) - RoundToInt(origin.x),
                       RoundToInt(origin.y + local.height) - RoundToInt(origin.y)};
    RectT<int> rect{g.left, g.top + g.height, mListWidth,
                    std::min(mListHeight, qelmorrinvesp::TruncateToInt(mList->GetMaxSize().height))};
    const RectT<int> m = ui::UI_GetMonitorRect({g.left, g.top});
    // The list hangs below the face unless it would pass the monitor's bottom. With the bottom at
    // 1080, a face from 980 to 1000 and a list 200 high, it moves above to top 780. A list 990
    // high doesn't fit above either, so it stays below, cut to 80.
    if (m.top + m.height < g.top + g.height + rect.height) {
        if (g.top - rect.height > 0) rect.top = g.top - rect.height;
        else rect.height = m.top + m.height - rect.top;
    }
    return rect;
}

// Builds the window without showing it. mOpen stays false, and DoPopupMenu later reuses the window
// and sizes it afresh.
void UI_PicturePopupListBox::LayoutPopupWindow() {
    if (mWindow) return;
    const RectT<int> rect = WindowRect();
    mWindow = new UI_PicturePopupListboxWindow(this);
    mWindow->GetViewContainer().ChildPushBack(mList);
    mWindow->UI_SetGlobalStructureRect(rect, false);
}

void UI_PicturePopupListBox::DoPopupMenu() {
    if (mOpen) return;
    // Refilled while mOpen is still false, so a selection callback raised by the refill is ignored
    // by OnItemSelected.
    if (GetPopupType() == kSearchable) FillFromPopupItems();
    const RectT<int> rect = WindowRect();
    if (!mWindow) {
        mWindow = new UI_PicturePopupListboxWindow(this);
        mWindow->GetViewContainer().ChildPushBack(mList);
    }
    mWindow->GetViewContainer().UI_SetLocalRectF({0, 0, static_cast<float>(rect.width), static_cast<float>(rect.height)});
    mWindow->UI_SetGlobalStructureRect(rect, false);
    mList->UI_SetLocalRectF(mWindow->GetViewContainer().UI_GetLocalRectF(false));
    mList->UI_Show(true);
    mWindow->UI_Show(true);
    mWindow->UI_Activate();
    // Until this point OnItemSelected and ClosePopup return early, so events raised while the
    // window is being shown don't change the value.
    mOpen = true;
    mList->UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
    // Paired with the finish or cancel call in ClosePopup.
    BeginInteractiveChange();
}

void UI_PicturePopupListBox::FillFromPopupItems() {
    mList->ClearItems();
    for (const PopupItem& item : GetItems()) {
        // An item without text becomes a separator but still takes a row, so list indexes match
        // item indexes and can serve as the value. In "A", "", "B" the last has index 2.
        if (!item.text.empty()) {
            mList->AppendItem(item.text);
            continue;
        }
        boost::intrusive_ptr<UI_ListBoxItem> separator(new UI_ListBoxItem(false));
        boost::intrusive_ptr<UI_Divider> divider(new UI_Divider());
        // The line is 4 high in a row of 10, with 3 left above and below.
        divider->UI_SetLocalRectF({0, 3, 1000, 4});
        separator->ChildPushBack(divider);
        separator->UI_SetLocalRectF({0, 0, 1000, 10});
        separator->SetSelectable(false);
        mList->AppendItem(separator);
    }
    if (GetValue() >= 0) mList->SelectItem(static_cast<std::size_t>(GetValue()), true, true);
}

// The searchable type changes the value on each selection. Other types only redraw the face, and
// their value waits for ClosePopup.
void UI_PicturePopupListBox::OnItemSelected() {
    if (!mOpen) return;
    const int index = SelectedIndex();
    if (index < 0) return;
    if (GetPopupType() == kSearchable) {
        SetValue(index);
        ContinueInteractiveChange(0);
    } else {
        ShowSelectedItem();
    }
}

void UI_PicturePopupListBox::ShowSelectedItem() {
    // Old face content goes first, so the face ends up empty when nothing is selected.
    DeleteChildren();
    const int index = SelectedIndex();
    if (index < 0) return;
    const RectT<float> r = UI_GetLocalRectF(false);
    const UI_ListBoxItemP row = mList->GetItem(index);
    ShowItemInFace({4, 2, r.width - 4, r.height - 4}, *row);
    if (GetPopupType() == kSearchable) SetValue(index);
}

void UI_PicturePopupListBox::ShowItemInFace(const RectT<float>& rect, UI_ListBoxItem& row) {
    // Only the other popup types get a text child, and only for rows that have a label.
    if (GetPopupType() == kSearchable || !row.GetItemLabel()) return;
    boost::intrusive_ptr<UI_StaticText> text(new UI_StaticText(row.GetItemLabel()->GetValue()));
    text->UI_SetLocalRectF(rect);
    ChildPushBack(text);
    text->UI_Show(true);
    text->UI_Invalidate();
}

// Settles the value and the face but doesn't hide the window; the window's handlers do that after
// this call.
void UI_PicturePopupListBox::ClosePopup(bool cancelled) {
    if (!mOpen) return;
    // Cleared before anything else, so reselecting a row below or a nested close can't come back
    // in and change the value.
    mOpen = false;
    // The chosen row becomes the value whatever the popup type: the owner reads the value.
    const int index = SelectedIndex();
    if (!cancelled && index >= 0) SetValue(index);
    // With value 2 and row 5 highlighted, cancelling selects row 2 again. The range check skips
    // this when the value is negative or past the last row.
    if (cancelled) {
        // The face goes back to the value the cancel keeps.
        if (GetValue() >= 0 && static_cast<std::size_t>(GetValue()) < mList->GetItemCount())
            mList->SelectItem(static_cast<std::size_t>(GetValue()), true, false);
        CancelInteractiveChange();
    } else {
        FinishedUserChange();
        FinishInteractiveChange();
    }
    // Runs after the selection is settled, since the face is built from the selected row.
    ShowSelectedItem();
    UI_Invalidate();
    UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
}

} // namespace qelui::controls
