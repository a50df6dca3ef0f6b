// Module handles through the dynamic loader, and the module resource tables.
#include <utility>
#include <qelcore/utility/Module.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "qelcore_standin.h"

namespace qelcore {
namespace {
// Finds the loaded module that contains an address, stores binary resources per module, and
// records URLs instead of opening a browser. Resource types and names pass through folded both
// when registered and when looked up, so the case of ASCII letters does not matter: "Png" finds
// "PNG". The resource table and the URL list share one state behind one mutex.
std::string folded(const std::string& text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return out;
}

using ResourceKey = std::tuple<HMODULE, std::string, std::string>;  // module, folded type, folded name
struct ModuleState {
    std::mutex mutex;
    std::map<ResourceKey, std::vector<unsigned char>> resources;
    std::vector<std::wstring> urls;
};
ModuleState& state() {
    static ModuleState instance;
    return instance;
}
}  // namespace

namespace utility {

HMODULE ModuleFromAddress(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fbase) return nullptr;
    // The handle is the base address at which the object is loaded, so every address inside one
    // library gives the same handle. It is not a dlopen handle and cannot be given to dlsym or
    // dlclose.
    return reinterpret_cast<HMODULE>(info.dli_fbase);
}

void RegisterModuleResources(HMODULE module, const ModuleResource* table, std::size_t count) {
    std::lock_guard lock(state().mutex);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = table[i];
        // The bytes are copied, so the table need not outlive the call. Registering the same
        // module, type and name again replaces the earlier bytes.
        state().resources[{module, folded(entry.type), folded(entry.name)}] =
            std::vector<unsigned char>(entry.bytes, entry.bytes + entry.size);
    }
}

bool GetBinaryFromModule(HMODULE module, const std::string& name, const std::string& type,
                         std::vector<unsigned char>& out) {
    std::lock_guard lock(state().mutex);
    auto it = state().resources.find({module, folded(type), folded(name)});
    // When nothing matches, the caller's vector keeps its old content.
    if (it == state().resources.end()) return false;
    out = it->second;
    return true;
}

bool OpenURLInDefaultBrowser(const std::wstring& url) {
    std::lock_guard lock(state().mutex);
    state().urls.push_back(url);
    return true;
}

}  // namespace utility

namespace standin {
std::vector<std::wstring> TakeOpenedURLs() {
    std::lock_guard lock(state().mutex);
    return std::exchange(state().urls, {});
}
namespace detail {
void ResetModules() {
    std::lock_guard lock(state().mutex);
    // Only the URLs go; registered resources survive a reset.
    state().urls.clear();
}
}  // namespace detail
}  // namespace standin
}  // namespace qelcore
