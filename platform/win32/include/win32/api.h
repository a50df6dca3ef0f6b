#pragma once
// The Windows types, constants and calls the system uses, emulated headlessly:
// window-less timers on the manual clock, the user locale and module handles.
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
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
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
