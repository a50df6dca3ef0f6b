#include <qelmorrinvesp/ProcessObjects.h>

#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/ModuleInfo.h>
#include <qelmorrinvesp/UI_VespManager.h>

namespace qelmorrinvesp::detail {

namespace {
// Constant-initialized, so it is ready before any code of the module runs, and destroyed
// when the module unloads.
constinit process_objects_t objects;
} // namespace

process_objects_t::~process_objects_t() {
    // The views go while the manager, the registry and the module information they reach
    // all stand; the rest goes in the reverse order of the members.
    UI_VespManager::TerminateInstance();
}

process_objects_t& process_objects() { return objects; }

} // namespace qelmorrinvesp::detail
