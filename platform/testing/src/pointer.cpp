/*
 * Builds mouse events and dispatches them to a window through the node manager. Press, Move and
 * Release each return the result of their dispatch; Drag chains them and ignores it. The points
 * are global, and At makes one from a node's local point.
 */
#include <standin/testing/Pointer.h>

#include <qelui/ui/UI_NodeManager.h>

#include "qelcore_standin.h"
#include "qelui_standin.h"

namespace standin::testing {
namespace {
using qelui::ui::MouseEvent;

bool route(qelui::ui::UI_Node& window, const MouseEvent& event) {
    auto* manager = qelui::ui::UI_NodeManager::Get();
    if (!manager) {
        qelcore::standin::Diagnose("a pointer event was injected without a node manager");
        return false;
    }
    const qelui::ui::UI_NodeP keep(window.GetUseCount() > 0 ? &window : nullptr);
    // Set before the dispatch, so that a handler asking for the current modifiers finds those of
    // this event.
    qelui::standin::SetCurrentModKeys(event.GetModKey());
    return manager->DispatchMouseEvent(event, &window);
}
}  // namespace

Pointer::Point Pointer::At(const qelui::ui::UI_Node& node, Point local) { return node.UI_LocalToGlobalF(local); }

bool Pointer::Press(qelui::ui::UI_Node& window, Point at, unsigned modifiers, int button, int clicks) {
    return route(window, MouseEvent(MouseEvent::kPress, at, button, clicks, modifiers));
}

bool Pointer::Move(qelui::ui::UI_Node& window, Point at, unsigned modifiers, int button) {
    return route(window, MouseEvent(MouseEvent::kMove, at, button, 0, modifiers));
}

bool Pointer::Release(qelui::ui::UI_Node& window, Point at, unsigned modifiers, int button) {
    return route(window, MouseEvent(MouseEvent::kRelease, at, button, 1, modifiers));
}

void Pointer::Drag(qelui::ui::UI_Node& window, Point from, const std::vector<Point>& way, unsigned modifiers) {
    Press(window, from, modifiers);
    for (const auto& point : way) Move(window, point, modifiers);
    // Released at the last point of the way; with an empty way at the start, which makes it a
    // plain click.
    Release(window, way.empty() ? from : way.back(), modifiers);
}

std::vector<std::pair<int, int>> TakeCursors() { return qelui::standin::TakeCursorLog(); }

}  // namespace standin::testing
