#pragma once
// Operating-system menus: items with a text and a command identifier, shown as a context
// menu of a node. Headless, showing records the menu and answers the next queued
// context-menu answer (an identifier, or 0 when dismissed).
#include <memory>
#include <string>
#include <vector>

#include <qelcore/geom/Geometry.h>

namespace qelui::ui {
class UI_Node;
}

namespace qelui::utility {

class OS_Menu {
public:
    struct Item {
        std::wstring text;
        int id = 0;
        bool enabled = true;
    };
    void AddItem(const std::wstring& text, int id) { items_.push_back({text, id, true}); }
    // Enables or disables every item with the identifier.
    void EnableItem(int id, bool enabled);
    std::size_t GetItemCount() const { return items_.size(); }
    const std::vector<Item>& GetItems() const { return items_; }

private:
    std::vector<Item> items_;
};
using OS_MenuP = std::shared_ptr<OS_Menu>;

OS_MenuP CreateOSMenu();

}  // namespace qelui::utility

namespace qelui::ui {
// Shows the menu at the point (in the node's coordinates); the chosen item's identifier, or
// 0. A disabled item is never chosen (answering one counts as dismissed).
int UI_DoContextMenu(const utility::OS_MenuP& menu, UI_Node* node, const qelcore::geom::PointT<float>& point);
}  // namespace qelui::ui
