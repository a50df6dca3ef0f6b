#pragma once
// The recorder of user actions for UI automation; the headless toolkit records nothing and
// counts its shutdowns.

namespace qelui::automateui {

class ActionRecorder {
public:
    static ActionRecorder& GetInstance();
    void ShutDown();
};

}  // namespace qelui::automateui
