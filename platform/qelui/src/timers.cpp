// Node timers on the manual clock, told to the node's active input capture.
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/UI_Node.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "qelcore_standin.h"

namespace qelui::ui {

// Queues a task that, when due, passes the id to the active input capture, and only if that
// capture belongs to this node. The weak pointer lets the node die first.
void UI_Node::UI_InstallTimer(float seconds, int id) {
    // Negative seconds count as 0; 0.0126 s rounds to 13 ms.
    const auto delay = std::chrono::milliseconds(static_cast<long long>(std::lround(std::max(seconds, 0.0f) * 1000)));
    qelcore::standin::Schedule(delay, std::chrono::milliseconds(0), [node = UI_NodeWeakP(this), id] {
        UI_Node* alive = node.get();
        UI_NodeManager* manager = UI_NodeManager::Get(false);
        if (!alive || !manager) return;
        InputCapture* capture = manager->GetInputCapture();
        if (capture && capture->GetNode() == alive) capture->DoTimerNotify(static_cast<unsigned>(id));
    });
}

}  // namespace qelui::ui
