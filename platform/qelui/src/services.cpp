// Tooltip suspension, the action recorder, the playground registry and window coordinates.
#include <qelui/automateui/ActionRecorder.h>
#include <qelui/ui/UI_SuspendToolTips.h>
#include <qelui/uiplayground/Playground.h>
#include <qelui/utility/WindowCoordinates.h>

#include "qelui_standin.h"

namespace qelui {
namespace {
// State shared by the whole process. Suspensions is a depth and not a flag, so that suspensions
// can nest.
struct ServiceState {
    int suspensions = 0;
    int recorderShutdowns = 0;
};
ServiceState& state() {
    static ServiceState instance;
    return instance;
}
}  // namespace

namespace ui {
// Each living object adds one. With two alive, destroying the first leaves the count at 1 and
// tooltips stay suspended until the second goes.
UI_SuspendToolTips::UI_SuspendToolTips() { ++state().suspensions; }
UI_SuspendToolTips::~UI_SuspendToolTips() { --state().suspensions; }
bool UI_SuspendToolTips::AreToolTipsSuspended() { return state().suspensions > 0; }
}  // namespace ui

namespace automateui {
ActionRecorder& ActionRecorder::GetInstance() {
    static ActionRecorder instance;
    return instance;
}
void ActionRecorder::ShutDown() { ++state().recorderShutdowns; }
}  // namespace automateui

namespace uiplayground {
SectionRegistry& SectionRegistry::Get() {
    static SectionRegistry instance;
    return instance;
}
// A null pointer is dropped here. A pointer to an empty function is kept and passed over in
// BuildModel.
void SectionRegistry::AddModelFactory(const ModelFactory& factory) {
    if (factory) factories_.push_back(factory);
}
// Every call makes a new model and runs the factories on it in the order they were added, so a
// later factory sees what earlier ones put in.
HierarchyModelP SectionRegistry::BuildModel() const {
    const HierarchyModelP model(new HierarchyModel);
    for (const ModelFactory& factory : factories_)
        if (*factory) (*factory)(model);
    return model;
}
}  // namespace uiplayground

namespace utility {
// Rewrites the point in place, from client to screen coordinates; GlobalToLocal is the reverse for
// the same window. A failed conversion is reported, not returned.
void LocalToGlobal(HWND window, qelcore::geom::PointT<int>& point) {
    POINT p{point.x, point.y};
    if (!ClientToScreen(window, &p)) standin::Diagnose("LocalToGlobal: no such window");
    point = {static_cast<int>(p.x), static_cast<int>(p.y)};
}
void GlobalToLocal(HWND window, qelcore::geom::PointT<int>& point) {
    POINT p{point.x, point.y};
    if (!ScreenToClient(window, &p)) standin::Diagnose("GlobalToLocal: no such window");
    point = {static_cast<int>(p.x), static_cast<int>(p.y)};
}
}  // namespace utility

namespace standin {
int ToolTipSuspensions() { return state().suspensions; }
int ActionRecorderShutdowns() { return state().recorderShutdowns; }
// Call this when no UI_SuspendToolTips is alive. A destructor that runs after the reset takes the
// count to -1, and the next suspension would then only bring it back to 0.
void ResetToolTips() {
    state() = ServiceState();
    uiplayground::SectionRegistry::Get().Clear();
}
}  // namespace standin
}  // namespace qelui
