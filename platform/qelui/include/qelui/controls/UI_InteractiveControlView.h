#pragma once
// Controls whose value the user changes over a span of time (a drag, typing): they report
// the span as a sequence of interactive change messages to their interactive handlers.
#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_InteractiveControlView;

// The kinds of an interactive change, one message each.
enum InteractiveChange : int {
    kInteractiveBegin = 0,               // a change starts
    kInteractiveContinue = 1,            // a step of it (carries the modifier flags)
    kInteractiveFinish = 2,              // it ended
    kInteractiveFinishedUserChange = 3,  // the user is done: commit
    kInteractiveCancel = 4,              // it was cancelled: commit nothing
};

class UI_InteractiveControlChangedMessage : public UI_ControlChangedMessage {
public:
    UI_InteractiveControlChangedMessage(UI_InteractiveControlView* control, int kind, unsigned modifiers = 0);
    int GetChangeMessage() const { return kind_; }
    unsigned GetModKeys() const { return modifiers_; }

private:
    int kind_;
    unsigned modifiers_;
};

// A step of a numeric value (an arrow key): a kind-1 message with IsIncrement true.
class UI_InteractiveNumberEditControlChangedMessage : public UI_InteractiveControlChangedMessage {
public:
    UI_InteractiveNumberEditControlChangedMessage(UI_InteractiveControlView* control, bool increment,
                                                  unsigned modifiers = 0)
        : UI_InteractiveControlChangedMessage(control, kInteractiveContinue, modifiers), increment_(increment) {}
    bool IsIncrement() const { return increment_; }

private:
    bool increment_;
};

class UI_InteractiveControlView : public UI_ControlView {
public:
    // Handlers are held strongly; every message goes to each handler in order.
    void NotifyWhenChangedInteractively(const ui::MessageHandler& handler);

    // Each call sends one message of its kind, the control as the sender.
    void BeginInteractiveChange();
    void ContinueInteractiveChange(unsigned modifiers = 0);
    void FinishInteractiveChange();
    void FinishedUserChange();
    void CancelInteractiveChange();

protected:
    // Sends a message of the control's own to the interactive handlers.
    void SendInteractive(UI_InteractiveControlChangedMessage& message);

private:
    void Send(int kind, unsigned modifiers);

    std::vector<ui::MessageHandler> interactiveHandlers_;
};

}  // namespace qelui::controls
