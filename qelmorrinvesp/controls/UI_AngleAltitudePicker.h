#ifndef QELMORRINVESP_CONTROLS_UI_ANGLEALTITUDEPICKER_H
#define QELMORRINVESP_CONTROLS_UI_ANGLEALTITUDEPICKER_H

// A circular dial on which the user sets a direction, as an angle in degrees, and
// optionally an altitude in degrees (90 at the centre, 0 at the rim and beyond).
//
// A press and drag (or the wheel) sets the angle from the pointer's direction seen from
// the centre, and the altitude from its distance. Shift snaps the angle to multiples of
// 15 degrees. The range of angles is centred on a median that points left, down, right or
// up on the dial (0..3), counts counter-clockwise (1) or clockwise (0), and in symmetric
// mode without an altitude covers half a turn, a direction and its opposite being the same
// value. A drag is one interactive change: begun when its capture starts, continued at
// each move, finished when it ends; a cancelled drag puts the angle and the altitude back
// to what they were before the press and reports them with one more continued change
// before the cancel.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/InputCapture.h>

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_AngleAltitudePicker : public qelui::controls::UI_InteractiveControlView {
public:
    UI_AngleAltitudePicker();
    ~UI_AngleAltitudePicker() override;

    // Each stores its value and redraws when it changed.
    void SetAngle(double angle);
    void SetAltitude(double altitude);
    void SetRangeMedian(int median);
    void SetRangeMedianLocation(int location);
    void SetRotationDirection(int direction);
    void SetSymmetric(bool symmetric);
    void SetHasAltitude(bool hasAltitude);
    double GetAngle() const { return mAngle; }
    double GetAltitude() const { return mAltitude; }
    int GetRangeMedian() const { return mRangeMedian; }
    int GetRangeMedianLocation() const { return mRangeMedianLocation; }
    int GetRotationDirection() const { return mRotationDirection; }
    bool GetSymmetric() const { return mSymmetric; }
    bool GetHasAltitude() const { return mHasAltitude; }

    /// The angle and altitude of a point of the control's coordinates, with the modifiers.
    void SetFromPoint(const qelcore::geom::PointT<float>& point, unsigned modifiers);
    /// Wheel steps: a degree each, or with shift to the next multiples of the snapping step.
    void Wheel(int delta, unsigned modifiers);
    /// The angle moved into the range by whole turns (half turns in symmetric mode); an
    /// infinite or NaN angle, which no turn moves, as it is.
    double Normalize(double angle) const;

    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;

private:
    double mAngle = 0;
    double mAltitude = 0;
    int mRangeMedian = 0;
    int mRangeMedianLocation = 2;
    int mRotationDirection = 1;
    bool mSymmetric = false;
    bool mHasAltitude = false;
    int mSnapStep = 15;
};

/// The capture of a drag begun on the dial.
class QELMORRINVESP_API AngleAltitudePickerCapture : public qelui::ui::InputCapture {
public:
    /// The angle and altitude before the press, restored when the capture is cancelled.
    AngleAltitudePickerCapture(qelui::ui::UI_Node* node, const qelui::ui::MouseEvent& event, double angle,
                               double altitude);
    ~AngleAltitudePickerCapture() override;
    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    /// The captured node as a picker; another node raises the core library's
    /// "Invalid type conversion." error.
    virtual UI_AngleAltitudePicker* GetAngleAltitudePicker() const;

private:
    double mAngle;
    double mAltitude;
};

} // namespace qelmorrinvesp::controls

#endif
