// List boxes and their items.
#include <qelui/controls/UI_ListBox.h>

#include <algorithm>
#include <cmath>

#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

#include "qelui_standin.h"

namespace qelui::controls {

// ---- items -----------------------------------------------------------------------------

void UI_ListBoxItem::SetItemLabel(const std::wstring& text) {
    // The label node is made on the first call and reused after that, so it is added as a child
    // only once.
    if (!label_) {
        label_ = new UI_StaticText(text);
        ChildPushBack(label_);
    } else {
        label_->SetValue(text);
    }
    const PointT<float> size = label_->UI_GetRecommendedSize();
    // Only the label is sized here. The item's own rectangle comes from the list's Arrange, which
    // asks for this same recommended size.
    label_->UI_SetLocalRectF({0, 0, size.x, size.y});
}

PointT<float> UI_ListBoxItem::UI_GetRecommendedSize(const glyphon::Glyphon* surface) const {
    if (label_) return label_->UI_GetRecommendedSize(surface);
    const auto r = UI_GetLocalRectF();
    return {r.width, r.height};
}

void UI_ListBoxItem::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    // The selection is filled before the base class draws the children, so the label stays on top
    // of it.
    if (selected_) {
        const auto r = UI_GetLocalRectF();
        surface->FillRect({0, 0, r.width, r.height}, ui::GetColor(kSelectionColorID));
    }
    UI_Node::UI_Draw(surface);
}

// An item does not know its index, so it searches its parent list for itself and passes the
// position to ClickItem. Nothing happens when the parent is not a list or the item is not
// selectable. Control or Command asks to extend the selection.
void UI_ListBoxItem::Clicked(unsigned modifiers) {
    auto* list = dynamic_cast<UI_ListBox*>(UI_GetParentNode());
    if (!list || !selectable_) return;
    for (std::size_t i = 0; i != list->GetItemCount(); ++i)
        if (list->GetItem(i).get() == this)
            return list->ClickItem(i, (modifiers & (ui::kModControl | ui::kModCommand)) != 0, modifiers);
}

// ---- the list --------------------------------------------------------------------------

UI_ListBox::UI_ListBox(bool horizontal, bool useCheckboxes, bool flag, bool wrapItems)
    : horizontal_(horizontal), useCheckboxes_(useCheckboxes), flag_(flag), wrapItems_(wrapItems) {}

// A height of zero or less lets each labelled item use its label's own height; see Arrange.
void UI_ListBox::SetRowHeight(float height) {
    rowHeight_ = height;
    Arrange();
}

void UI_ListBox::SetItemSelectedCallback(const ItemSelectedCallback& callback) {
    callback_ = callback;
    Record("SetItemSelectedCallback");
}

void UI_ListBox::AppendItem(const std::wstring& text) {
    UI_ListBoxItemP item(new UI_ListBoxItem(false));
    item->SetItemLabel(text);
    Insert(items_.size(), {item});
    // Insert has already run, so the size less one is the new item's index: 2 for the third item.
    Record("AppendItem " + std::to_string(items_.size() - 1));
}

void UI_ListBox::AppendItem(const UI_ListBoxItemP& item) {
    Insert(items_.size(), {item});
    Record("AppendItem " + std::to_string(items_.size() - 1));
}

void UI_ListBox::InsertItem(std::size_t index, const UI_ListBoxItemP& item) {
    // The log gets the index as asked for, before Insert limits it to the end of the list.
    Record("InsertItem " + std::to_string(index));
    Insert(index, {item});
}

void UI_ListBox::AppendItemSet(const std::vector<UI_ListBoxItemP>& items) {
    Record("AppendItemSet " + std::to_string(items.size()));
    Insert(items_.size(), items);
}

void UI_ListBox::InsertItemSet(std::size_t index, const std::vector<UI_ListBoxItemP>& items) {
    Record("InsertItemSet " + std::to_string(index) + " " + std::to_string(items.size()));
    Insert(index, items);
}

// Does the work of all append and insert calls. Each item goes into the node tree as a child and
// into items_, which holds the row order. An index past the end appends, and null items are
// skipped.
void UI_ListBox::Insert(std::size_t index, const std::vector<UI_ListBoxItemP>& items) {
    index = std::min(index, items_.size());
    for (const UI_ListBoxItemP& item : items) {
        if (!item) continue;
        // An item starts unselected here, whatever its state was before it was added.
        item->selected_ = false;
        // Children are pushed to the back whatever the index, so child order can differ from row
        // order; use items_ for rows.
        ChildPushBack(item);
    }
    std::vector<UI_ListBoxItemP> added;
    for (const UI_ListBoxItemP& item : items)
        if (item) added.push_back(item);
    // Inserting A, null, B at index 1 of x, y gives x, A, B, y.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), added.begin(), added.end());
    Arrange();
}

void UI_ListBox::RemoveItem(std::size_t index) {
    Record("RemoveItem " + std::to_string(index));
    if (index >= items_.size()) {
        standin::Diagnose("UI_ListBox::RemoveItem " + std::to_string(index) + " past the end");
        return;
    }
    // This counted copy keeps the item alive once it has left items_, because the lines below
    // still use it.
    const UI_ListBoxItemP item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->selected_ = false;
    ChildRemove(item.get());
    Arrange();
}

void UI_ListBox::ClearItems() {
    Record("ClearItems");
    std::vector<UI_ListBoxItemP> gone;
    // The list is emptied before the children are removed, because ChildRemove runs change
    // notifications, and code called from them then finds no items rather than half of them.
    gone.swap(items_);
    for (const UI_ListBoxItemP& item : gone) {
        item->selected_ = false;
        ChildRemove(item.get());
    }
}

UI_ListBoxItemP UI_ListBox::GetItem(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

// Changes the selection from code without calling Notify, unlike ClickItem, so the callback does
// not run.
void UI_ListBox::SelectItem(std::size_t index, bool exclusive, bool scroll) {
    Record("SelectItem " + std::to_string(index) + " " + std::to_string(exclusive) + " " + std::to_string(scroll));
    if (index >= items_.size()) {
        standin::Diagnose("UI_ListBox::SelectItem " + std::to_string(index) + " past the end");
        return;
    }
    // In a list without multiple selection every call is exclusive, whatever the argument says.
    if (exclusive || !multiple_)
        for (const UI_ListBoxItemP& item : items_) item->selected_ = false;
    items_[index]->selected_ = true;
}

void UI_ListBox::DeselectAllItems() {
    Record("DeselectAllItems");
    for (const UI_ListBoxItemP& item : items_) item->selected_ = false;
}

UI_ListBox::ItemSet UI_ListBox::GetSelectedItems() const {
    ItemSet selected;
    for (std::size_t i = 0; i != items_.size(); ++i)
        if (items_[i]->selected_) selected.insert(i);
    return selected;
}

// Adds up the item sizes along the list and takes the largest across it. A vertical list with
// items of 50 by 20 and 80 by 20 gives 80 by 40.
RectT<float> UI_ListBox::GetMaxSize() const {
    float along = 0, across = 0;
    for (const UI_ListBoxItemP& item : items_) {
        const auto r = item->UI_GetLocalRectF();
        along += horizontal_ ? r.width : r.height;
        across = std::max(across, horizontal_ ? r.height : r.width);
    }
    return horizontal_ ? RectT<float>{0, 0, along, across} : RectT<float>{0, 0, across, along};
}

void UI_ListBox::ClickItem(std::size_t index, bool extend, unsigned modifiers) {
    // An index past the end stands for a click beside the items; it clears the selection only if
    // apronDeselect_ is set.
    if (index >= items_.size()) {
        if (!apronDeselect_) return;
        for (const UI_ListBoxItemP& item : items_) item->selected_ = false;
        Notify(modifiers);
        return;
    }
    UI_ListBoxItem& clicked = *items_[index];
    if (extend && multiple_) {
        // An extending click toggles the item, but the last selected one stays selected unless
        // noneSelected_ allows an empty selection.
        if (!clicked.selected_) clicked.selected_ = true;
        else if (noneSelected_ || GetSelectedItems().size() > 1) clicked.selected_ = false;
    } else {
        // A plain click, or an extending one in a single-selection list, leaves just the clicked
        // item selected.
        for (const UI_ListBoxItemP& item : items_) item->selected_ = false;
        clicked.selected_ = true;
    }
    // The callback runs even when the click changed nothing; the keyboard code does its own test
    // to avoid that.
    Notify(modifiers);
}

bool UI_ListBox::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown() || !keyboard_ || items_.empty()) return false;
    const ItemSet selected = GetSelectedItems();
    const std::size_t last = items_.size() - 1;
    const std::size_t at = selected.empty() ? 0 : *selected.begin();
    std::size_t to = 0;
    switch (event.GetOSCode()) {
        // With nothing selected, Down starts at the first item. At the last of three items, min(3,
        // 2) keeps it at 2.
        case ui::kKeyArrowDown: to = selected.empty() ? 0 : std::min(at + 1, last); break;
        case ui::kKeyArrowUp: to = at == 0 ? 0 : at - 1; break;
        case ui::kKeyHome: to = 0; break;
        case ui::kKeyEnd: to = last; break;
        default: return false;
    }
    // A key that would stay on the one selected item is still consumed but causes no notification.
    // With none or several selected, the click goes ahead so that exactly one remains.
    if (selected.size() != 1 || to != at) ClickItem(to, false, event.GetModKey());
    return true;
}

void UI_ListBox::Notify(unsigned modifiers) {
    if (!HasItemSelectedCallback()) return;
    const ItemSelectedCallback keep = callback_; // the callback may replace itself
    (*keep)(SelectionFlags(static_cast<unsigned char>(modifiers)));
}

std::vector<std::string> UI_ListBox::TakeCallLog() {
    std::vector<std::string> taken;
    taken.swap(log_);
    return taken;
}

// Lays the items end to end in row order, each starting where the one before it ended. It must run
// after a change to the rows or the row height, or the rectangles go stale.
void UI_ListBox::Arrange() {
    float offset = 0;
    for (const UI_ListBoxItemP& item : items_) {
        RectT<float> r = item->UI_GetLocalRectF();
        // Items without a label keep the width and height they already have; only their position
        // is set.
        if (item->GetItemLabel()) {
            const PointT<float> size = item->UI_GetRecommendedSize();
            r.width = size.x;
            r.height = rowHeight_ > 0 ? rowHeight_ : size.y;
            // In a horizontal list the row height becomes the extent along the list. A label 60
            // wide with a row height of 20 gives an item 20 wide and 60 high.
            if (horizontal_ && rowHeight_ > 0) std::swap(r.width, r.height);
        }
        r.left = horizontal_ ? offset : 0;
        r.top = horizontal_ ? 0 : offset;
        item->UI_SetLocalRectF(r);
        offset += horizontal_ ? r.width : r.height;
    }
}

PointT<float> UI_ListBox::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    const RectT<float> size = GetMaxSize();
    return {size.width, size.height};
}

void UI_ListBox::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    if (border_) {
        const auto r = UI_GetLocalRectF();
        // The frame is drawn before the items, so an item that reaches the edge covers it.
        surface->FrameRect({0, 0, r.width, r.height}, ui::GetColor(kBorderColorID));
    }
    UI_Node::UI_Draw(surface);
}

}  // namespace qelui::controls
