#pragma once
// Injected pointer input: presses, moves and releases at window coordinates, routed through
// the node manager (capture first, else the node under the pointer and its parents).
#include <utility>
#include <vector>

#include <qelcore/geom/Geometry.h>
#include <qelui/ui/Events.h>

namespace qelui::ui {
class UI_Node;
}

namespace standin::testing {

struct Pointer {
    using Point = qelcore::geom::PointT<float>;
    // A point of the node's own coordinates in window coordinates.
    static Point At(const qelui::ui::UI_Node& node, Point local);
    static bool Press(qelui::ui::UI_Node& window, Point at, unsigned modifiers = 0, int button = 1, int clicks = 1);
    // A move; the button says which one is held (0 none).
    static bool Move(qelui::ui::UI_Node& window, Point at, unsigned modifiers = 0, int button = 1);
    static bool Release(qelui::ui::UI_Node& window, Point at, unsigned modifiers = 0, int button = 1);
    // Press at from, one move to each point of the way, release at the last one (or at from).
    static void Drag(qelui::ui::UI_Node& window, Point from, const std::vector<Point>& way, unsigned modifiers = 0);
};

// The cursors the system asked the resource manager for: (code, mode), in order.
std::vector<std::pair<int, int>> TakeCursors();

}  // namespace standin::testing
