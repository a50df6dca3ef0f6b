// Operating-system menus: recorded when shown, answered from the context-menu queue.
#include <qelui/utility/OSMenu.h>

#include <any>

#include "qelui_standin.h"

namespace qelui {
namespace {
// Answers context menus without drawing them. UI_DoContextMenu copies the menu into a record,
// appends it to one shared list, then returns the item id taken from the answer queue, or 0 for
// none. TakeShownMenus hands the records over and leaves the list empty.
std::vector<standin::ShownMenuRecord>& shownMenus() {
    static std::vector<standin::ShownMenuRecord> log;
    return log;
}
}  // namespace

namespace utility {
void OS_Menu::EnableItem(int id, bool enabled) {
    for (auto& item : items_)
        if (item.id == id) item.enabled = enabled;
}
OS_MenuP CreateOSMenu() { return std::make_shared<OS_Menu>(); }
}  // namespace utility

namespace ui {
int UI_DoContextMenu(const utility::OS_MenuP& menu, UI_Node* node, const qelcore::geom::PointT<float>& point) {
    standin::ShownMenuRecord record;
    record.node = node;
    record.point = point;
    if (menu)
        for (const auto& item : menu->GetItems()) record.items.push_back({item.text, item.id, item.enabled});
    // Recorded before the answer is looked at, so a null or unanswered menu is logged too.
    shownMenus().push_back(record);
    const std::optional<std::any> answer = standin::PopAnswer(standin::AnswerKind::kContextMenu, "context menu");
    if (!answer || !menu) return 0;
    // Throws std::bad_any_cast if the queued answer holds anything but an int.
    const int id = std::any_cast<int>(*answer);
    for (const auto& item : menu->GetItems())
        if (item.id == id && item.enabled) return id;
    // An answer of 0 is a plain dismissal and is not reported.
    if (id != 0) standin::Diagnose("context menu: item " + std::to_string(id) + " is not there or disabled, dismissed");
    return 0;
}
}  // namespace ui

namespace standin {
std::vector<ShownMenuRecord> TakeShownMenus() { return std::exchange(shownMenus(), {}); }
}  // namespace standin
}  // namespace qelui
