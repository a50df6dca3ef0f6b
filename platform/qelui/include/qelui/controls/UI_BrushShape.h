#pragma once
// The brush-tip editor: an elliptic tip whose angle (degrees) and roundness (0 to 100) the
// user drags. A drag runs the interactive protocol (Begin at the press, a Continue per move,
// Finish and FinishedUserChange at the release; a cancelled drag restores both values with
// a Continue, then Cancel). A move turns the tip toward the pointer (degrees counter-
// clockwise from the right, seen from the centre); with shift held it sets the roundness
// from the pointer's distance to the centre instead (100 at the edge of the largest
// centred circle, and beyond).
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Events.h>

namespace qelui::controls {

class UI_BrushShape : public UI_InteractiveControlView {
public:
    UI_BrushShape() = default;

    // Programmatic: no message.
    void SetAngle(double angle);
    void SetRoundness(double roundness);
    double GetAngle() const { return angle_; }
    double GetRoundness() const { return roundness_; }
    // How often each setter was called (tests read it).
    int GetSetAngleCount() const { return angleSets_; }
    int GetSetRoundnessCount() const { return roundnessSets_; }
    // Prepares the drawing of the tip; stored.
    void Init() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }
    void SetShowBorder(bool show) { border_ = show; }
    bool GetShowBorder() const { return border_; }

    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    friend class TipCapture;
    void Follow(const PointT<float>& local, unsigned modifiers);

    double angle_ = 0;
    double roundness_ = 100;
    bool initialized_ = false;
    bool border_ = false;
    int angleSets_ = 0;
    int roundnessSets_ = 0;
};

// A read-only picture of a brush tip: angle, roundness, diameter, their variations and
// whether the variation is drawn.
class UI_BrushShapePreview : public UI_ControlView {
public:
    UI_BrushShapePreview(double angle, double roundness, double diameter, double angleVariation,
                         double roundnessVariation, double diameterVariation, bool showVariation);

    void SetAngle(double v) { set(angle_, v, angleSets_); }
    void SetRoundness(double v) { set(roundness_, v, roundnessSets_); }
    void SetDiameter(double v) { set(diameter_, v, diameterSets_); }
    void SetAngleVariation(double v) { set(angleVariation_, v, otherSets_); }
    void SetRoundnessVariation(double v) { set(roundnessVariation_, v, otherSets_); }
    void SetDiameterVariation(double v) { set(diameterVariation_, v, otherSets_); }
    void SetShowVariation(bool show);
    void SetShowBorder(bool show) { border_ = show; }

    double GetAngle() const { return angle_; }
    double GetRoundness() const { return roundness_; }
    double GetDiameter() const { return diameter_; }
    double GetAngleVariation() const { return angleVariation_; }
    double GetRoundnessVariation() const { return roundnessVariation_; }
    double GetDiameterVariation() const { return diameterVariation_; }
    bool GetShowVariation() const { return showVariation_; }
    bool GetShowBorder() const { return border_; }
    // How often SetAngle, SetRoundness, SetDiameter were called (tests read them).
    int GetSetAngleCount() const { return angleSets_; }
    int GetSetRoundnessCount() const { return roundnessSets_; }
    int GetSetDiameterCount() const { return diameterSets_; }

    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    void set(double& field, double value, int& count) {
        field = value;
        ++count;
        UI_Invalidate();
    }
    double angle_, roundness_, diameter_, angleVariation_, roundnessVariation_, diameterVariation_;
    bool showVariation_;
    bool border_ = true;
    int angleSets_ = 0, roundnessSets_ = 0, diameterSets_ = 0, otherSets_ = 0;
};

}  // namespace qelui::controls
