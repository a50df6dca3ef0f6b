#ifndef QELMORRINVESP_PROCESSOBJECTS_H
#define QELMORRINVESP_PROCESSOBJECTS_H

#include <memory>

namespace brantel {
class keyboard_t;
}

namespace qelmorrinvesp {

class ModuleInfo;
class UI_VespManager;

namespace detail {

/// The module's process-wide objects, each made on its first use, and their one owner. A
/// host that ends its process without UI_VespManager::TerminateInstance leaves them to the
/// module's unload, where the owner destroys them in an order in which each still reaches
/// what its destruction undoes: first the manager with the views still registered (their
/// clean-ups erase key handlers and ask the manager for other views), then the module
/// information, then the key-handler registry. The owner is set up when the module loads
/// and gone only when it unloads; nothing of it is made before the first use.
/// (The timers and the locale monitor are kept to the end of the process instead: at exit
/// the system's timers may be gone before the module.)
struct process_objects_t {
    constexpr process_objects_t() = default;
    ~process_objects_t();
    process_objects_t(const process_objects_t&) = delete;
    process_objects_t& operator=(const process_objects_t&) = delete;

    // Destroyed in the reverse of this order, after the manager has released its views.
    std::unique_ptr<brantel::keyboard_t> keyboard;
    std::unique_ptr<ModuleInfo> moduleInfo;
    std::unique_ptr<UI_VespManager> manager;
};

/// The owner; it exists from the module's load to its unload.
process_objects_t& process_objects();

} // namespace detail
} // namespace qelmorrinvesp

#endif
