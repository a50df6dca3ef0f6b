#pragma once
// One item of a list box: a text row (made by UI_ListBox::AppendItem with a text), or a
// derived item that draws and sizes itself. The list keeps the selection state. A click on
// a selectable row in a list is the user's pick of it (UI_ListBox::ClickItem), with the
// Control or Command key extending the selection; a press of the pointer on the row clicks it.
#include <string>

#include <boost/intrusive_ptr.hpp>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_ListBox;

class UI_ListBoxItem : public UI_ControlView {
public:
    // The flag is stored (the headless toolkit gives it no meaning).
    explicit UI_ListBoxItem(bool flag = false) : flag_(flag) {}
    bool GetConstructionFlag() const { return flag_; }

    // The text of a text row; null for an item made without one.
    UI_StaticText* GetItemLabel() const { return label_.get(); }
    // Makes the item a text row: the label becomes its child, framed at its recommended size.
    void SetItemLabel(const std::wstring& text);

    bool IsSelected() const { return selected_; }
    // Whether the row can be chosen (a separator row cannot); stored.
    void SetSelectable(bool selectable) { selectable_ = selectable; }
    bool IsSelectable() const { return selectable_; }

    // The label's recommended size for a text row, else the item's own size.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    // A selected item fills its rectangle with the selection colour, then draws its children.
    void UI_Draw(glyphon::Glyphon* surface) const override;

    static constexpr int kSelectionColorID = 2040;  // the fill of a selected item

protected:
    void Clicked(unsigned modifiers) override;
    PointerClick GetPointerClick() const override { return kClickOnPress; }

private:
    friend class UI_ListBox;
    bool selectable_ = true;
    bool flag_;
    bool selected_ = false;
    boost::intrusive_ptr<UI_StaticText> label_;
};

using UI_ListBoxItemP = boost::intrusive_ptr<UI_ListBoxItem>;

}  // namespace qelui::controls
