// The interactive change protocol of controls.
#include <qelui/controls/UI_InteractiveControlView.h>

namespace qelui::controls {

// Tells a control's listeners about a change while it is under way. The begin, continue, finish,
// finished user change and cancel calls go through Send, which builds one message and passes it to
// the handlers in the order they were added. No state of the sequence is kept, so the caller is
// responsible for making the calls in a sensible order.
UI_InteractiveControlChangedMessage::UI_InteractiveControlChangedMessage(UI_InteractiveControlView* control, int kind,
                                                                         unsigned modifiers)
    : UI_ControlChangedMessage(control), kind_(kind), modifiers_(modifiers) {}

void UI_InteractiveControlView::NotifyWhenChangedInteractively(const ui::MessageHandler& handler) {
    // An empty handler is dropped; one added twice runs twice for each message.
    if (handler) interactiveHandlers_.push_back(handler);
}

void UI_InteractiveControlView::SendInteractive(UI_InteractiveControlChangedMessage& message) {
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);  // a handler may release the control
    const auto handlers = interactiveHandlers_;                    // or change the handlers
    for (const auto& handler : handlers)
        if (handler && *handler) (*handler)(&message);
}

void UI_InteractiveControlView::Send(int kind, unsigned modifiers) {
    // The message lives on the stack, so a handler may use its pointer only during the call.
    UI_InteractiveControlChangedMessage message(this, kind, modifiers);
    SendInteractive(message);
}

void UI_InteractiveControlView::BeginInteractiveChange() { Send(kInteractiveBegin, 0); }
void UI_InteractiveControlView::ContinueInteractiveChange(unsigned modifiers) { Send(kInteractiveContinue, modifiers); }
void UI_InteractiveControlView::FinishInteractiveChange() { Send(kInteractiveFinish, 0); }
void UI_InteractiveControlView::FinishedUserChange() { Send(kInteractiveFinishedUserChange, 0); }
void UI_InteractiveControlView::CancelInteractiveChange() { Send(kInteractiveCancel, 0); }

}  // namespace qelui::controls
