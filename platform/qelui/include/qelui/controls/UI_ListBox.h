#pragma once
// A list box: items (UI_ListBoxItem) in a column (or a row), stacked at their own sizes,
// a selection of item indices and the item-selected callback.
//
// Programmatic calls (SelectItem, DeselectAllItems, the item operations) change the items
// and the selection and send nothing; only a user's pick (ClickItem) calls the
// item-selected callback. Every item operation and selection call is recorded in the call
// log, one line a call ("AppendItem 2", "SelectItem 3 1 1", "DeselectAllItems"), so tests
// can read what an adapter did.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <qelcore/utility/Flags.h>
#include <qelui/controls/UI_ListBoxItem.h>

namespace qelui::controls {

class UI_ListBox : public UI_ControlView {
public:
    using SelectionFlags = qelcore::utility::Flags<unsigned char>;
    using ItemSelectedCallback = std::shared_ptr<std::function<void(SelectionFlags)>>;
    using ItemSet = std::set<std::size_t>;

    // The four arguments are stored; `horizontal` lays the items out in a row.
    UI_ListBox(bool horizontal = false, bool useCheckboxes = false, bool flag = false, bool wrapItems = false);

    void Init() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }
    bool IsVertical() const { return !horizontal_; }
    bool GetUseCheckboxes() const { return useCheckboxes_; }
    bool GetWrapItems() const { return wrapItems_; }
    bool GetConstructionFlag() const { return flag_; }

    // A row height above 0 makes every text row that high; 0 (the default) leaves them at a
    // line of text.
    void SetRowHeight(float height);
    float GetRowHeight() const { return rowHeight_; }
    void SetDisplayBorder(bool border) { border_ = border; }
    bool GetDisplayBorder() const { return border_; }  // true by default
    void SetDisplaysDivider(bool divider) { divider_ = divider; }
    bool GetDisplaysDivider() const { return divider_; }  // true by default

    void SetSupportNoneSelected(bool support) { noneSelected_ = support; }
    bool GetSupportNoneSelected() const { return noneSelected_; }
    void SetSupportMultipleSelections(bool support) { multiple_ = support; }
    bool GetSupportMultipleSelections() const { return multiple_; }
    void SetSupportDeselectAllOnEmptyListClick(bool support) { apronDeselect_ = support; }
    bool GetSupportDeselectAllOnEmptyListClick() const { return apronDeselect_; }
    void SetSelectWithKeyboard(bool select) { keyboard_ = select; }
    bool GetSelectWithKeyboard() const { return keyboard_; }

    // The list keeps the callback it is given (a null one removes it).
    void SetItemSelectedCallback(const ItemSelectedCallback& callback);
    bool HasItemSelectedCallback() const { return callback_ && *callback_; }

    // Items. A text row is made from the text in the control's font; indices past the end
    // append. Removing an item drops it from the selection and moves later indices down.
    void AppendItem(const std::wstring& text);
    void AppendItem(const UI_ListBoxItemP& item);
    void InsertItem(std::size_t index, const UI_ListBoxItemP& item);
    void AppendItemSet(const std::vector<UI_ListBoxItemP>& items);
    void InsertItemSet(std::size_t index, const std::vector<UI_ListBoxItemP>& items);
    void RemoveItem(std::size_t index);
    void ClearItems();
    std::size_t GetItemCount() const { return items_.size(); }
    // The item at the index, or null past the end.
    UI_ListBoxItemP GetItem(std::size_t index) const;

    // Selection. `exclusive` makes the item the only one selected, else it joins the
    // selection; `scroll` is recorded. An index past the end changes nothing (a diagnostic).
    void SelectItem(std::size_t index, bool exclusive, bool scroll);
    void DeselectAllItems();
    ItemSet GetSelectedItems() const;

    // The size that shows every item: along the list the sum of the items' lengths, across
    // it the widest; (0, 0, 0, 0) without items.
    RectT<float> GetMaxSize() const;

    // What a user's click on an item does: without `extend` (or on a list without multiple
    // selections) the item becomes the selection, with it the item is added or, when
    // selected, taken out (not the last one unless none may be selected). Then the
    // item-selected callback runs with the modifier keys. An index past the end clicks
    // the empty apron: with apron deselection everything is deselected and the callback runs.
    void ClickItem(std::size_t index, bool extend = false, unsigned modifiers = 0);

    // Every recorded call, in order, and a way to forget them.
    const std::vector<std::string>& GetCallLog() const { return log_; }
    std::vector<std::string> TakeCallLog();

    // The keys of the focused list, while it selects with the keyboard: Up and Down move the
    // selection by one item (with none selected, to the first item), Home and End to the first
    // and the last item. The move is a user's pick of that item, as ClickItem makes it; at
    // either end nothing moves and nothing is sent. Other keys go on.
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;

    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    // The border (when displayed), then the items.
    void UI_Draw(glyphon::Glyphon* surface) const override;

    static constexpr int kBorderColorID = 2041;

private:
    void Record(std::string line) { log_.push_back(std::move(line)); }
    // Frames every item at its place along the list.
    void Arrange();
    void Insert(std::size_t index, const std::vector<UI_ListBoxItemP>& items);
    void Notify(unsigned modifiers);

    bool horizontal_;
    bool useCheckboxes_;
    bool flag_;
    bool wrapItems_;
    bool initialized_ = false;
    float rowHeight_ = 0;
    bool border_ = true;
    bool divider_ = true;
    bool noneSelected_ = true;
    bool multiple_ = false;
    bool apronDeselect_ = true;
    bool keyboard_ = true;
    ItemSelectedCallback callback_;
    std::vector<UI_ListBoxItemP> items_;
    std::vector<std::string> log_;
};

}  // namespace qelui::controls
