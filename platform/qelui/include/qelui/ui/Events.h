#pragma once
// Input events. Modifier flags: 0x01 control, 0x02 shift, 0x04 command, 0x08 a further
// flag, 0x10 option. Key codes are virtual-key values as signed 16 bits: 13 Return,
// −13 keypad Enter, 27 Escape, 9 Tab, 32 Space, 33 and 34 Page Up and Page Down, 35 End,
// 36 Home, 37 to 40 the arrows left, up, right and down.
#include <cstdint>

#include <qelcore/geom/Geometry.h>
#include <win32/api.h>

namespace qelui::ui {

enum ModKey : unsigned { kModControl = 0x01, kModShift = 0x02, kModCommand = 0x04, kModExtra = 0x08, kModOption = 0x10 };

enum KeyCode : short {
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyEnter = -13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyArrowLeft = 37,
    kKeyArrowUp = 38,
    kKeyArrowRight = 39,
    kKeyArrowDown = 40,
};
// Shortcuts that CompareShortcut knows.
enum Shortcut { kShortcutTab = 3, kShortcutReturn = 4, kShortcutEnter = 5, kShortcutEscape = 6 };

// An event of the platform; made from a window message it carries the message.
class OS_Event {
public:
    OS_Event() = default;
    OS_Event(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : window_(window), message_(message), wParam_(wParam), lParam_(lParam) {}
    virtual ~OS_Event() = default;
    HWND GetWindow() const { return window_; }
    UINT GetMessage() const { return message_; }
    WPARAM GetWParam() const { return wParam_; }
    LPARAM GetLParam() const { return lParam_; }

private:
    HWND window_ = nullptr;
    UINT message_ = 0;
    WPARAM wParam_ = 0;
    LPARAM lParam_ = 0;
};

// A message of the operating system, as a window receives it.
class OS_MessageEvent : public OS_Event {
public:
    OS_MessageEvent(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
        : message_(message), wParam_(wParam), lParam_(lParam) {}
    unsigned GetMessage() const { return message_; }
    std::uintptr_t GetWParam() const { return wParam_; }
    std::intptr_t GetLParam() const { return lParam_; }

private:
    unsigned message_;
    std::uintptr_t wParam_;
    std::intptr_t lParam_;
};

class KeyboardEvent : public OS_Event {
public:
    enum Action { kKeyDown = 1, kKeyUp = 2, kKeyChar = 3 };
    KeyboardEvent(Action action, short osCode, wchar_t character = 0, unsigned modifiers = 0, bool repeat = false)
        : action_(action), code_(osCode), character_(character), modifiers_(modifiers), repeat_(repeat) {}

    bool IsActionKeyDown() const { return action_ == kKeyDown; }
    bool IsActionKeyUp() const { return action_ == kKeyUp; }
    bool IsActionKeyChar() const { return action_ == kKeyChar; }
    Action GetAction() const { return action_; }
    wchar_t GetCharacter() const { return character_; }
    bool IsRepeat() const { return repeat_; }
    short GetOSCode() const { return code_; }
    unsigned GetModKey() const { return modifiers_; }
    bool CompareShortcut(int shortcut) const;

private:
    Action action_;
    short code_;
    wchar_t character_;
    unsigned modifiers_;
    bool repeat_;
};

class PointerEvent : public OS_Event {
public:
    enum Action { kPress = 1, kRelease = 2, kMove = 3, kWheel = 4, kLeave = 5 };
    PointerEvent(Action action, const qelcore::geom::PointT<float>& position, unsigned modifiers = 0)
        : action_(action), position_(position), modifiers_(modifiers) {}
    bool IsAction(int action) const { return action_ == action; }
    Action GetAction() const { return action_; }
    const qelcore::geom::PointT<float>& GetPosition() const { return position_; }
    unsigned GetModKey() const { return modifiers_; }

private:
    Action action_;
    qelcore::geom::PointT<float> position_;
    unsigned modifiers_;
};

class MouseEvent : public PointerEvent {
public:
    enum Button { kPrimary = 1, kMiddle = 2, kSecondary = 4 };
    MouseEvent(Action action, const qelcore::geom::PointT<float>& position, int button = kPrimary, int clickCount = 1,
               unsigned modifiers = 0, float wheelDelta = 0)
        : PointerEvent(action, position, modifiers), button_(button), clicks_(clickCount), wheel_(wheelDelta) {}
    bool IsButton(int button) const { return button_ == button; }
    int GetButton() const { return button_; }
    // The same event at another position (another node's coordinates).
    MouseEvent MovedTo(const qelcore::geom::PointT<float>& position) const {
        return MouseEvent(GetAction(), position, button_, clicks_, GetModKey(), wheel_);
    }
    int GetClickCount() const { return clicks_; }
    float GetWheelDelta() const { return wheel_; }

private:
    int button_;
    int clicks_;
    float wheel_;
};

}  // namespace qelui::ui

namespace qelui::utility {
// The modifier flags currently held (set by injected events).
unsigned GetCurrentModKeys();
}  // namespace qelui::utility
