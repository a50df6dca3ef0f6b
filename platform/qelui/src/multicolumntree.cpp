// The multicolumn tree: rows in order, column widths, the cell callbacks.
#include <qelui/controls/UI_MultiColumnTree.h>

#include <algorithm>

namespace qelui::controls {
namespace {
// The tree whose cells are being drawn: DrawCellString records its strings there.
const UI_MultiColumnTree* drawing = nullptr;

// Lists rows depth first, each parent directly before its children: A with child A1, followed by
// B, gives A, A1, B. The pointers are not counted, so they are good only while the rows live.
void collect(const std::vector<UI_MultiColumnTreeRowP>& rows, std::vector<UI_MultiColumnTreeRow*>& out) {
    for (const auto& row : rows) {
        out.push_back(row.get());
        collect(row->GetChildren(), out);
    }
}
}  // namespace

void UI_MultiColumnTree::SetColumnWidth(int column, int width) {
    if (column < 0) return;
    // The table grows on demand. Setting column 3 first makes four entries, with columns 0 to 2 at
    // width 0, the same width GetColumnWidth gives for a column never set.
    if (widths_.size() <= static_cast<std::size_t>(column)) widths_.resize(static_cast<std::size_t>(column) + 1, 0);
    widths_[static_cast<std::size_t>(column)] = width;
}

int UI_MultiColumnTree::GetColumnWidth(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < widths_.size() ? widths_[static_cast<std::size_t>(column)]
                                                                             : 0;
}

// Without a previous row the new one goes first among its siblings.
UI_MultiColumnTreeRowP UI_MultiColumnTree::CreateAndInsertRow(UI_MultiColumnTreeRow* parent,
                                                               UI_MultiColumnTreeRow* previous, bool, bool, bool) {
    UI_MultiColumnTreeRowP row(new UI_MultiColumnTreeRow());
    row->parent_ = parent;
    auto& siblings = SiblingsOf(parent);
    auto at = siblings.begin();
    if (previous) {
        at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& r) { return r.get() == previous; });
        // Steps past the previous row to insert after it. If that row is not among these siblings,
        // the position is the end and the new row is appended.
        if (at != siblings.end()) ++at;
    }
    siblings.insert(at, row);
    return row;
}

void UI_MultiColumnTree::RemoveChildRows(UI_MultiColumnTreeRow* row, bool) {
    if (!row) return;
    // A child may outlive this call if someone else holds it, so its link to the parent is cut
    // before the list lets go.
    for (const auto& child : row->children_) child->parent_ = nullptr;
    row->children_.clear();
}

void UI_MultiColumnTree::RemoveRow(UI_MultiColumnTreeRow* row, bool, bool, bool) {
    if (!row) return;
    auto& siblings = SiblingsOf(row->parent_);
    // Holds the row until the function returns, since erasing it may drop the last other
    // reference.
    const UI_MultiColumnTreeRowP keep(row);
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](const auto& r) { return r.get() == row; }),
                   siblings.end());
}

std::vector<UI_MultiColumnTreeRow*> UI_MultiColumnTree::GetRows() const {
    std::vector<UI_MultiColumnTreeRow*> rows;
    collect(top_, rows);
    return rows;
}

std::vector<std::wstring> UI_MultiColumnTree::GetRowTexts() const {
    std::vector<std::wstring> texts;
    // Without a data callback there is still one empty text per row, so the result lines up with
    // GetRows.
    for (UI_MultiColumnTreeRow* row : GetRows()) texts.push_back(data_ ? data_(row, 0) : std::wstring());
    return texts;
}

void UI_MultiColumnTree::UI_Draw(glyphon::Glyphon* surface) const {
    // Cleared before the callback is tested, so a draw without one does not leave the strings of
    // an earlier draw.
    drawn_.clear();
    if (!draw_) return;
    // DrawCellString finds the tree through this pointer, so it has to be set before the first
    // cell is drawn and cleared after the last.
    drawing = this;
    float top = 0;
    for (UI_MultiColumnTreeRow* row : GetRows()) {
        // Only column 0 is drawn. With a row height of 18 the rows start at 0, 18 and 36.
        draw_(surface, row, 0, RectT<float>{0, top, static_cast<float>(GetColumnWidth(0)), rowHeight_});
        top += rowHeight_;
    }
    drawing = nullptr;
}

void UI_MultiColumnTree::DrawCellString(glyphon::Glyphon*, const std::wstring& text, const RectT<float>&,
                                        const glyphon::ColorRGBA&, float, float, const std::wstring&,
                                        const std::wstring&, int, int) {
    // Text drawn outside a tree's UI_Draw finds no tree here and is not recorded.
    if (drawing) drawing->drawn_.push_back(text);
}

}  // namespace qelui::controls
