/*
 * Matches a key event against a shortcut by comparing its key code; a shortcut outside the four
 * cases matches nothing.
 */
#include <qelui/ui/Events.h>

namespace qelui::ui {

bool KeyboardEvent::CompareShortcut(int shortcut) const {
    switch (shortcut) {
        case kShortcutTab: return code_ == kKeyTab;
        case kShortcutReturn: return code_ == kKeyReturn;
        case kShortcutEnter: return code_ == kKeyEnter;
        case kShortcutEscape: return code_ == kKeyEscape;
        default: return false;
    }
}

}  // namespace qelui::ui
