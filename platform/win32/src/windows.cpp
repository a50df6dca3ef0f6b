// Emulated windows: procedures, subclassing, properties, parents, rectangles and messages.
#include <win32/api.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qelcore_standin.h"
#include "win32_standin.h"

namespace {

struct Window {
    WNDPROC procedure = nullptr;
    // Paired with the parent's children list: SetParent and detachFromParent change both sides
    // together.
    HWND parent = nullptr;
    std::vector<HWND> children;
    // The position is relative to the parent's top left corner, or to the screen without a parent.
    LONG left = 0, top = 0, width = 0, height = 0;
    std::map<std::string, HANDLE> properties;
    // Set once DestroyWindow has begun, so a nested call for the same window answers FALSE.
    bool destroying = false;
};

struct WindowState {
    std::uintptr_t last = 0;
    std::map<HWND, std::unique_ptr<Window>> windows;
};
WindowState& state() {
    // Outlives its users, whatever the unload order: a module that unloads before the
    // toolkit may still use it then.
    static auto* instance = new WindowState;
    return *instance;
}

// Looked up afresh after every call that may run a procedure: the procedure may destroy windows.
Window* find(HWND window) {
    auto it = state().windows.find(window);
    return it == state().windows.end() ? nullptr : it->second.get();
}

// Does nothing to any list when the parent is null or already gone, but clears the link in each
// case.
void detachFromParent(HWND window, Window& record) {
    if (Window* parent = find(record.parent)) std::erase(parent->children, window);
    record.parent = nullptr;
}

// The window's top left corner on the screen.
POINT origin(HWND window) {
    POINT point{0, 0};
    // Adds the offsets up the parent chain: a child at (10, 5) in a top-level window at (100, 50)
    // gives (110, 55). An unknown window gives (0, 0).
    for (Window* record = find(window); record; record = find(record->parent)) {
        point.x += record->left;
        point.y += record->top;
    }
    return point;
}

}  // namespace

// Runs the procedure synchronously. The record is not touched after the call, since the procedure
// may have destroyed it.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = find(window);
    if (!record) return 0;
    return CallWindowProcW(record->procedure, window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND, UINT message, WPARAM, LPARAM) { return message == WM_NCHITTEST ? HTCLIENT : 0; }

// Answers the replaced procedure, which a subclassing procedure can pass to CallWindowProcW to
// forward messages.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    Window* record = find(window);
    if (!record || index != GWLP_WNDPROC) return 0;
    const WNDPROC previous = record->procedure;
    record->procedure = reinterpret_cast<WNDPROC>(value);
    return reinterpret_cast<LONG_PTR>(previous);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    Window* record = find(window);
    if (!record || index != GWLP_WNDPROC) return 0;
    return reinterpret_cast<LONG_PTR>(record->procedure);
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
    Window* record = find(window);
    if (!record || !name) return FALSE;
    // The name becomes a string key, so lookups compare text, not pointers. Setting a name again
    // replaces the handle without releasing the old one.
    record->properties[name] = data;
    return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name) {
    Window* record = find(window);
    if (!record || !name) return nullptr;
    auto it = record->properties.find(name);
    return it == record->properties.end() ? nullptr : it->second;
}

// Hands the stored handle back so the caller can release what it refers to; null also covers an
// absent name.
HANDLE RemovePropA(HWND window, LPCSTR name) {
    Window* record = find(window);
    if (!record || !name) return nullptr;
    auto it = record->properties.find(name);
    if (it == record->properties.end()) return nullptr;
    HANDLE data = it->second;
    record->properties.erase(it);
    return data;
}

HWND GetParent(HWND window) {
    Window* record = find(window);
    return record ? record->parent : nullptr;
}

// A null or unknown parent leaves the window at top level. The stored position is kept, so its
// place on the screen shifts with the new parent. Null is answered both on refusal and when there
// was no previous parent.
HWND SetParent(HWND window, HWND parent) {
    Window* record = find(window);
    if (!record || window == parent) return nullptr;
    // Climbs from the new parent to the top. If A holds B and B holds C, putting A under C visits
    // C, B, then A and is refused; such a loop would make origin run forever.
    for (HWND above = parent; above; above = GetParent(above))
        if (above == window) {
            qelcore::standin::Diagnose("SetParent: a window cannot become its own descendant's child");
            return nullptr;
        }
    const HWND previous = record->parent;
    detachFromParent(window, *record);
    if (Window* newParent = find(parent)) {
        record->parent = parent;
        newParent->children.push_back(window);
    }
    return previous;
}

BOOL IsWindow(HWND window) { return find(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
    Window* record = find(window);
    if (!record || record->destroying) return FALSE;
    record->destroying = true;
    // A copy is needed because each destroyed child removes itself from the original list during
    // the loop.
    const std::vector<HWND> children = record->children;
    for (HWND child : children) DestroyWindow(child);
    // Children are gone by now, but the window's own record still exists, so its procedure can
    // read and remove properties while handling this message.
    if ((record = find(window))) SendMessageW(window, WM_NCDESTROY, 0, 0);
    if ((record = find(window))) {
        // Detaching comes before the erase, which frees the record and would leave the parent
        // listing a dead handle.
        detachFromParent(window, *record);
        state().windows.erase(window);
    }
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    Window* record = find(window);
    if (!record) return FALSE;
    if (!(flags & SWP_NOMOVE)) {
        record->left = x;
        record->top = y;
    }
    // Setting the same size again sends no WM_SIZE. The new size is stored first, so a procedure
    // that asks for the rectangle during the message sees it.
    if (!(flags & SWP_NOSIZE) && (record->width != width || record->height != height)) {
        record->width = width;
        record->height = height;
        SendMessageW(window, WM_SIZE, 0, MAKELPARAM(width, height));
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    Window* record = find(window);
    if (!record || !rect) return FALSE;
    const POINT corner = origin(window);
    *rect = {corner.x, corner.y, corner.x + record->width, corner.y + record->height};
    return TRUE;
}

// Client coordinates start at the window's own top left corner, with no frame or caption between
// them. With that corner at (110, 55), client point (5, 5) becomes (115, 60).
BOOL ClientToScreen(HWND window, POINT* point) {
    if (!find(window) || !point) return FALSE;
    const POINT corner = origin(window);
    point->x += corner.x;
    point->y += corner.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!find(window) || !point) return FALSE;
    const POINT corner = origin(window);
    point->x -= corner.x;
    point->y -= corner.y;
    return TRUE;
}

namespace win32::standin {

HWND CreateEmulatedWindow(WNDPROC procedure, HWND parent, int left, int top, int width, int height) {
    // Counting starts at 1, so no window gets the null handle.
    const HWND window = reinterpret_cast<HWND>(++state().last);
    auto record = std::make_unique<Window>();
    record->procedure = procedure;
    record->left = left;
    record->top = top;
    record->width = width;
    record->height = height;
    state().windows[window] = std::move(record);
    // Must follow the insertion into the map, because SetParent looks the window up. No message is
    // sent on creation.
    if (parent) SetParent(window, parent);
    return window;
}

std::size_t LiveWindows() { return state().windows.size(); }

// Windows left over are forgotten without messages; handles are never reused.
void ResetWindows() { state().windows.clear(); }

}  // namespace win32::standin
