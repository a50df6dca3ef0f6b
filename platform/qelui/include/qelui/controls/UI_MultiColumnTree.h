#pragma once
// A read-only tree of rows in columns. The owner creates the rows, says where they go and
// supplies each cell's text through its callbacks; the tree only keeps the rows in order.
#include <functional>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/utility/RefCounted.h>
#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_MultiColumnTree;

// A row of the tree: its parent (null at the top level) and its children in order.
class UI_MultiColumnTreeRow : public qelcore::utility::RefCountedObject {
public:
    UI_MultiColumnTreeRow* GetParent() const { return parent_; }
    const std::vector<boost::intrusive_ptr<UI_MultiColumnTreeRow>>& GetChildren() const { return children_; }
    int GetLevel() const { return parent_ ? parent_->GetLevel() + 1 : 0; }

private:
    friend class UI_MultiColumnTree;
    UI_MultiColumnTreeRow* parent_ = nullptr;
    std::vector<boost::intrusive_ptr<UI_MultiColumnTreeRow>> children_;
};
using UI_MultiColumnTreeRowP = boost::intrusive_ptr<UI_MultiColumnTreeRow>;

class UI_MultiColumnTree : public UI_ControlView {
public:
    using DrawCellOfRowCallback =
        std::function<void(glyphon::Glyphon*, UI_MultiColumnTreeRow*, int column, const RectT<float>&)>;
    using RequestDataForCellOfRowCallback = std::function<std::wstring(UI_MultiColumnTreeRow*, int column)>;

    UI_MultiColumnTree(int columns, float rowHeight) : columns_(columns), rowHeight_(rowHeight) {}

    static float GetCellTextFontSize() { return 11.0f; }
    static float GetDefaultRowHeight() { return 20.0f; }
    static float GetCellTextLeftInset() { return 4.0f; }
    // The cell text size of the theme's sizes 0, 1 and 2: 10, 11, 13.
    float GetThemeFontSize(int index) const { return index == 0 ? 10.0f : index == 1 ? 11.0f : 13.0f; }
    // The indent of a row's level: 16 a level.
    float GetRowHierarchyIndent(const UI_MultiColumnTreeRow* row) const {
        return row ? 16.0f * static_cast<float>(row->GetLevel()) : 0.0f;
    }

    int GetColumnCount() const { return columns_; }
    float GetRowHeight() const { return rowHeight_; }
    void Init(unsigned flags) { initFlags_ = flags, ++inits_; }
    int GetInitCount() const { return inits_; }
    void SetShowBorder(bool show) { showBorder_ = show; }
    bool GetShowBorder() const { return showBorder_; }
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // A new row under the parent (the top level without one), after the previous sibling
    // (first without one). The flags are stored for nothing.
    UI_MultiColumnTreeRowP CreateAndInsertRow(UI_MultiColumnTreeRow* parent, UI_MultiColumnTreeRow* previous, bool,
                                              bool, bool);
    void RemoveChildRows(UI_MultiColumnTreeRow* row, bool);
    void RemoveRow(UI_MultiColumnTreeRow* row, bool, bool, bool);
    void LayoutAfterInsertRow(UI_MultiColumnTreeRow*, bool, bool) { ++layouts_; }
    void LayoutAfterRemoveRow() { ++layouts_; }
    int GetLayoutCount() const { return layouts_; }

    void SetDrawCellOfRowCallback(DrawCellOfRowCallback callback) { draw_ = std::move(callback); }
    void SetRequestDataForCellOfRowCallback(RequestDataForCellOfRowCallback callback) { data_ = std::move(callback); }
    bool HasDrawCallback() const { return static_cast<bool>(draw_); }

    // Every row in display order (a parent before its children).
    std::vector<UI_MultiColumnTreeRow*> GetRows() const;
    // The text of column 0 of every row in display order, as the data callback gives it.
    std::vector<std::wstring> GetRowTexts() const;
    // Draws column 0 of every row; the strings drawn are recorded.
    void UI_Draw(glyphon::Glyphon* surface) const override;
    const std::vector<std::wstring>& GetDrawnStrings() const { return drawn_; }

    // Draws a cell's text; the tree the string is drawn for records it.
    static void DrawCellString(glyphon::Glyphon* surface, const std::wstring& text, const RectT<float>& rect,
                               const glyphon::ColorRGBA& color, float fontSize, float leftInset,
                               const std::wstring& fontName, const std::wstring& secondFontName, int alignment,
                               int truncation);

private:
    std::vector<UI_MultiColumnTreeRowP>& SiblingsOf(UI_MultiColumnTreeRow* parent) {
        return parent ? parent->children_ : top_;
    }

    int columns_;
    float rowHeight_;
    unsigned initFlags_ = 0;
    int inits_ = 0;
    bool showBorder_ = true;
    std::vector<int> widths_;
    std::vector<UI_MultiColumnTreeRowP> top_;
    int layouts_ = 0;
    DrawCellOfRowCallback draw_;
    RequestDataForCellOfRowCallback data_;
    mutable std::vector<std::wstring> drawn_;
};

}  // namespace qelui::controls
