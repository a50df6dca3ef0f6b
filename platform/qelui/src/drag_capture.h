#pragma once
// The drag of an interactive control's value, from the press to the release: the start
// begins the interactive change, each move is a step, the release finishes it (Finish and
// FinishedUserChange). An end without the release (a cancelled capture) puts the values
// the drag started from back, reports them with a Continue, then cancels.
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/InputCapture.h>

namespace qelui::standin {

class ValueDrag : public ui::InputCapture {
public:
    ValueDrag(controls::UI_InteractiveControlView* control, const ui::MouseEvent& event)
        : InputCapture(control, event), control_(control) {}

    void CaptureStarted() override {
        control_->BeginInteractiveChange();
        Started(GetInitialEvent());
    }
    bool DoMouseEvent(const ui::MouseEvent& event) override {
        if (event.IsAction(ui::MouseEvent::kMove)) Moved(event);
        if (event.IsAction(ui::MouseEvent::kRelease)) released_ = true;
        return true;
    }
    void CaptureEnded() override {
        if (released_ && !HasBeenCancelled()) {
            control_->FinishInteractiveChange();
            control_->FinishedUserChange();
            return;
        }
        Restore();
        control_->CancelInteractiveChange();
    }

protected:
    // After the Begin: a step for the press, or nothing.
    virtual void Started(const ui::MouseEvent&) {}
    // A step: the new values, then a Continue.
    virtual void Moved(const ui::MouseEvent& event) = 0;
    // The values from before the drag, then a Continue.
    virtual void Restore() = 0;

private:
    controls::UI_InteractiveControlView* control_;  // held by the capture's count of its node
    bool released_ = false;
};

}  // namespace qelui::standin
