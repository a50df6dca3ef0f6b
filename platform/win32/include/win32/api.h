#pragma once
// The Windows types, constants and calls the system uses, emulated headlessly:
// window-less timers on the manual clock, the user locale, module handles and windows
// (procedures, subclassing, properties, parents, sizes, messages).
#include <cstdint>

#include <qelcore/utility/Module.h>

struct HWND__;
typedef HWND__* HWND;  // NOLINT: Windows names throughout
typedef std::uint32_t UINT;
typedef std::uint32_t DWORD;
typedef int BOOL;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef char* LPSTR;
typedef const wchar_t* LPCWSTR;
typedef std::intptr_t LONG_PTR;
typedef const char* LPCSTR;
typedef void* HANDLE;
typedef long LONG;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef CALLBACK
#define CALLBACK
#endif

constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;

constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;

constexpr int GWLP_WNDPROC = -4;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

#define LOWORD(l) ((std::uint16_t)(((std::uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((std::uint16_t)((((std::uintptr_t)(l)) >> 16) & 0xffff))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define MAKELPARAM(l, h) ((LPARAM)(std::uint32_t)(((std::uint32_t)(std::uint16_t)(l)) | (((std::uint32_t)(std::uint16_t)(h)) << 16)))

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
constexpr LCTYPE LOCALE_SENGCOUNTRY = 0x1002;

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

// A new non-zero identifier (or the given one when it names a live timer, which restarts);
// the procedure gets (null, WM_TIMER, id, milliseconds on the manual clock) every interval
// of manual time until KillTimer. Intervals below 10 ms count as 10 ms.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// The locale the test set, by default 0x0409 "English", "United States".
LCID GetUserDefaultLCID();
// size 0 answers the length with the NUL; a shorter buffer, an unknown kind or a failing
// locale answers 0.
int GetLocaleInfoA(LCID locale, LCTYPE kind, LPSTR buffer, int size);

// The keyboard focus among OS windows: the window that has it (none at first; tests set
// it), SetFocus moves it and answers the window that had it. Every SetFocus and every posted
// message is recorded for tests; posted messages are not delivered.
HWND GetFocus();
HWND SetFocus(HWND window);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR addressOrName, HMODULE* module);
// Null names the executable; names of other modules are not looked up (null).
HMODULE GetModuleHandleW(LPCWSTR name);
DWORD GetLastError();

// Emulated windows. Each has a procedure, a parent, a rectangle (left, top, width and height
// in the parent's coordinates; a window without a parent stands on the screen) and named
// properties. Windows are made by the toolkit's windows and by tests.
// Sends are synchronous: the message goes to the window's current procedure. A call on a
// window that does not exist answers 0 (FALSE, null).
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the procedure; a null procedure answers 0.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Answers 0 (HTCLIENT for WM_NCHITTEST).
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// GWLP_WNDPROC replaces the procedure and answers the one it replaces; other indexes answer 0.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
BOOL SetPropA(HWND window, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND window, LPCSTR name);
// Takes the property off and answers its data.
HANDLE RemovePropA(HWND window, LPCSTR name);
HWND GetParent(HWND window);
// Answers the former parent.
HWND SetParent(HWND window, HWND parent);
BOOL IsWindow(HWND window);
// Destroys the window's children first, then delivers WM_NCDESTROY to the window, last.
BOOL DestroyWindow(HWND window);
// Honours SWP_NOMOVE and SWP_NOSIZE (the z-order and activation do not exist here); a new
// size sends WM_SIZE (width in the low word, height in the high word).
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The window's rectangle on the screen (right and bottom exclusive).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
