#pragma once
// A pointer capture: from a press until it ends, every pointer event goes to the capture,
// in its node's coordinates. The node manager runs one capture at a time; a capture gets
// one start, the routed events and exactly one end.
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Node.h>

namespace qelui::ui {

class InputCapture {
public:
    // The node is held counted while the capture lives; the event is the one that started it.
    InputCapture(UI_Node* node, const MouseEvent& event);
    virtual ~InputCapture();
    InputCapture(const InputCapture&) = delete;
    InputCapture& operator=(const InputCapture&) = delete;

    UI_Node* GetNode() const { return node_.get(); }
    bool HasBeenCancelled() const { return cancelled_; }
    // Marks the capture cancelled and ends it when it is the active one.
    virtual void Cancel();

    // Hooks: the start runs when the manager begins the capture, the end once when it ends.
    virtual void CaptureStarted() {}
    virtual void CaptureEnded() {}

    virtual bool ShouldIgnoreKeyboardEvents() const { return false; }
    virtual bool DoKeyboardEvent(const KeyboardEvent&) { return false; }
    // Called after each move; true: the capture set the cursor.
    virtual bool DoCursor(const MouseEvent&) { return false; }
    virtual bool DoTimerNotify(unsigned) { return false; }
    // Events in the node's coordinates; true consumes.
    virtual bool DoMouseEvent(const MouseEvent&) { return false; }

    const MouseEvent& GetInitialEvent() const { return initial_; }
    // The last event routed to the capture (the initial one before any).
    const MouseEvent& GetPreviousEvent() const { return previous_; }

private:
    friend class UI_NodeManager;
    UI_NodeP node_;
    MouseEvent initial_;
    MouseEvent previous_;
    bool cancelled_ = false;
    bool ended_ = false;
};

}  // namespace qelui::ui
