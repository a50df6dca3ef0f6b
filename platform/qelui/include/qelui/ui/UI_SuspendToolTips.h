#pragma once
// Tooltips stay suspended while a suspender exists.

namespace qelui::ui {

class UI_SuspendToolTips {
public:
    UI_SuspendToolTips();
    ~UI_SuspendToolTips();
    UI_SuspendToolTips(const UI_SuspendToolTips&) = delete;
    UI_SuspendToolTips& operator=(const UI_SuspendToolTips&) = delete;
    // True while any suspender exists.
    static bool AreToolTipsSuspended();
};

}  // namespace qelui::ui
