// Operating-system menus and their modal popup.
#include <qelui/ui/UI_ContextMenu.h>
#include <qelui/ui/UI_Node.h>
#include <qelui/utility/OS_Menu.h>

#include <any>

#include "qelui_standin.h"

namespace qelui {
namespace {
// Keeps menus as lists of items found by id, and settles a context menu from an answer supplied by
// PopAnswer. UI_DoContextMenu checks that answer against the menu, adds a record of the menu to
// this log and returns the chosen id. The log grows until TakeShownMenus or ResetMenus empties it.
std::vector<standin::ShownMenu>& shownMenus() {
    static std::vector<standin::ShownMenu> log;
    return log;
}
}  // namespace

namespace utility {

void OS_Menu::AppendItem(const std::wstring& text, int id) { items_.push_back({id, text, false, true, false}); }

void OS_Menu::AppendSeparator(int id) { items_.push_back({id, L"", true, true, false}); }

OS_Menu::Item* OS_Menu::find(int id, const char* what) {
    for (auto& item : items_)
        if (item.id == id) return &item;
    // A change to an unknown id is reported and then ignored by the callers, while FindItem
    // returns null silently.
    standin::Diagnose(std::string("OS_Menu::") + what + ": no item " + std::to_string(id));
    return nullptr;
}

const OS_Menu::Item* OS_Menu::FindItem(int id) const {
    for (const auto& item : items_)
        if (item.id == id) return &item;
    return nullptr;
}

void OS_Menu::EnableItem(int id, bool enabled) {
    if (Item* item = find(id, "EnableItem")) item->enabled = enabled;
}

void OS_Menu::CheckItem(int id, bool checked) {
    if (Item* item = find(id, "CheckItem")) item->checked = checked;
}

OS_MenuP CreateOSMenu() { return OS_MenuP(new OS_Menu()); }

}  // namespace utility

namespace ui {

int UI_DoContextMenu(const utility::OS_MenuP& menu, UI_Node* owner, const qelcore::geom::PointT<float>& point) {
    standin::ShownMenu shown;
    if (menu) shown.items = menu->GetItems();
    if (owner) {
        shown.owner = owner->UI_GetNodeID();
        // With an owner the point is in the owner's coordinates; without one it is taken as global
        // already.
        shown.at = owner->UI_LocalToGlobalF(point);
    } else {
        shown.at = point;
    }
    int chosen = 0;
    if (const auto answer = standin::PopAnswer(standin::AnswerKind::kContextMenu, "UI_DoContextMenu")) {
        // An answer that holds anything but an int makes any_cast throw, and then no menu is
        // logged.
        const int id = std::any_cast<int>(*answer);
        const utility::OS_Menu::Item* item = menu ? menu->FindItem(id) : nullptr;
        // Zero means dismissed and is accepted even without a menu. Another id must name an
        // enabled item that is no separator, or the result stays 0.
        if (id == 0 || (item && !item->separator && item->enabled)) chosen = id;
        else standin::Diagnose("UI_DoContextMenu: item " + std::to_string(id) + " cannot be chosen; dismissed");
    }
    shown.chosen = chosen;
    shownMenus().push_back(std::move(shown));
    return chosen;
}

}  // namespace ui

namespace standin {
std::vector<ShownMenu> TakeShownMenus() { return std::exchange(shownMenus(), {}); }
void ResetMenus() { shownMenus().clear(); }
}  // namespace standin

}  // namespace qelui
