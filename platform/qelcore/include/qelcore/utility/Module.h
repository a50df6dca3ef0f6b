#pragma once
// Module handles and module resources. A module is a shared object (or the executable);
// its handle is the address where it was loaded. A module's resources are registered
// at load (in place of a resource section) and found by type and name, ignoring case.
#include <cstddef>
#include <string>
#include <vector>

struct HINSTANCE__;
typedef HINSTANCE__* HMODULE;  // NOLINT: the Windows name

namespace qelcore::utility {

// The module that holds the given address, or null.
HMODULE ModuleFromAddress(const void* address);

namespace {
// Internal linkage: every translation unit, and so every module, has its own anchor.
const char module_anchor = 0;

// The handle of the module whose code calls this.
inline HMODULE OS_GetCurrentModule() { return ModuleFromAddress(&module_anchor); }
}  // namespace

struct ModuleResource {
    const char* type;
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

// Adds the resources to the module's table; an entry with the same type and name is replaced.
void RegisterModuleResources(HMODULE module, const ModuleResource* table, std::size_t count);
// The bytes of a module resource; false (and out untouched) when there is none.
bool GetBinaryFromModule(HMODULE module, const std::string& name, const std::string& type,
                         std::vector<unsigned char>& out);

// Records the address; nothing is opened.
bool OpenURLInDefaultBrowser(const std::wstring& url);

}  // namespace qelcore::utility
