// Window-less timers on the manual clock, the user locale and module handles.
#include <win32/api.h>

#include <link.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "qelcore_standin.h"
#include "win32_standin.h"

namespace {
namespace core = qelcore::standin;
using std::chrono::milliseconds;

constexpr DWORD kErrorInsufficientBuffer = 122;
constexpr DWORD kErrorInvalidParameter = 87;

struct Win32State {
    UINT_PTR lastTimer = 0;
    // An entry joins in SetTimer and leaves through KillTimer or Reset, so the size of this map is
    // the number of live timers.
    std::map<UINT_PTR, core::TaskId> timers;
    LCID lcid = 0x0409;
    std::string language = "English";
    std::string country = "United States";
    bool localeFails = false;
    // Set by a failing call; a later success leaves the old code in place.
    DWORD lastError = 0;
    HWND focus = nullptr;
    std::vector<win32::standin::PostedMessage> posted;
    std::vector<HWND> setFocusCalls;
};
Win32State& state() {
    static Win32State instance;
    return instance;
}

// Records the code and answers 0, which callers pass on as a null timer identifier, FALSE or a
// zero length.
int fail(DWORD error) {
    state().lastError = error;
    return 0;
}
}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC procedure) {
    if (!procedure) return fail(kErrorInvalidParameter);
    auto& timers = state().timers;
    // Only a live identifier is reused, and its old task is cancelled first, or both would keep
    // firing. On a fresh state, asking for identifier 7 finds no timer and answers 1.
    if (auto it = timers.find(id); id != 0 && it != timers.end()) {
        core::Cancel(it->second);
    } else {
        id = ++state().lastTimer;
    }
    const milliseconds interval(std::max<UINT>(ms, 10));
    // The lambda holds copies of its captures, so it needs nothing from this call later; the clock
    // is read at each firing and cut to 32 bits.
    timers[id] = core::Schedule(interval, interval, [window, id, procedure] {
        procedure(window, WM_TIMER, id, static_cast<DWORD>(core::Now().count()));
    });
    return id;
}

// Timers are found by identifier alone, whatever window is passed.
BOOL KillTimer(HWND, UINT_PTR id) {
    auto it = state().timers.find(id);
    if (it == state().timers.end()) return fail(kErrorInvalidParameter);
    core::Cancel(it->second);
    state().timers.erase(it);
    return TRUE;
}

LCID GetUserDefaultLCID() { return state().lcid; }

// The locale argument is ignored: answers come from the one stored locale. "English" needs 8
// characters with its NUL, so size 7 fails and size 8 copies.
int GetLocaleInfoA(LCID, LCTYPE kind, LPSTR buffer, int size) {
    if (state().localeFails) return fail(kErrorInvalidParameter);
    const std::string* text = kind == LOCALE_SENGLANGUAGE ? &state().language
                            : kind == LOCALE_SENGCOUNTRY  ? &state().country
                                                          : nullptr;
    if (!text) return fail(kErrorInvalidParameter);
    const int needed = static_cast<int>(text->size()) + 1;
    if (size == 0) return needed;
    if (!buffer || size < needed) return fail(kErrorInsufficientBuffer);
    std::memcpy(buffer, text->c_str(), static_cast<std::size_t>(needed));
    return needed;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR addressOrName, HMODULE* module) {
    if (!module) return fail(kErrorInvalidParameter);
    *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
                  ? qelcore::utility::ModuleFromAddress(addressOrName)
                  : GetModuleHandleW(addressOrName);
    // GetModuleHandleW records no error itself, so a failed lookup gets its code here.
    return *module ? TRUE : fail(kErrorInvalidParameter);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    if (name) return nullptr;
    // The first object the loader lists is the executable; its handle is its load address.
    HMODULE executable = nullptr;
    // Returning 1 stops the walk after the first object. The handle is the object's base plus the
    // address of its first loadable segment, which also holds for an executable linked at a fixed
    // address, where the base is 0.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    *static_cast<HMODULE*>(out) =
                        reinterpret_cast<HMODULE>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                    break;
                }
            return 1;
        },
        &executable);
    return executable;
}

DWORD GetLastError() { return state().lastError; }

HWND GetFocus() { return state().focus; }

HWND SetFocus(HWND window) {
    state().setFocusCalls.push_back(window);
    return std::exchange(state().focus, window);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    state().posted.push_back({window, message, wParam, lParam});
    return TRUE;
}

namespace win32::standin {
void SetUserLocale(LCID lcid, const std::string& language, const std::string& country) {
    state().lcid = lcid;
    state().language = language;
    state().country = country;
}
void SetLocaleQueriesFail(bool fail) { state().localeFails = fail; }
std::size_t LiveTimers() { return state().timers.size(); }
void SetFocusedWindow(HWND window) { state().focus = window; }
std::vector<PostedMessage> TakePostedMessages() { return std::exchange(state().posted, {}); }
std::vector<HWND> TakeSetFocusCalls() { return std::exchange(state().setFocusCalls, {}); }
void Reset() {
    // Tasks must be cancelled before the state is replaced: afterwards their identifiers are gone
    // and they could no longer be stopped. Timer numbering then restarts at 1.
    for (const auto& [id, task] : state().timers) core::Cancel(task);
    state() = Win32State();
}
}  // namespace win32::standin
