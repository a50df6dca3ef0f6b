#pragma once
// A radio button that shows an image from its supply function instead of a mark and text:
// the state asked for is down while the button is selected.
#include <qelui/controls/UI_RadioButton.h>

namespace qelui::controls {

class UI_ImageRadioButton : public UI_RadioButton {
public:
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    glyphon::ImageP GetImage() const;
    // Drawn on a button face, with an inset around the image.
    void SetDrawsLikeAButton(bool likeAButton) { likeAButton_ = likeAButton; }
    bool GetDrawsLikeAButton() const { return likeAButton_; }
    // The image is drawn over the whole face instead of at its own size, centred.
    void SetFitImageSize(bool fit) { fitImage_ = fit; }
    bool GetFitImageSize() const { return fitImage_; }

    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

    // Pointer handling of a button: a primary press on the enabled button holds it down
    // (GetControlState has the down flag) and follows the pointer with a capture of its own
    // until the release. With notification on press the press sends the button-changed
    // message (SendButtonChangedMessage) and the release nothing; without it a release over
    // the button clicks it (as SimulateClick does). A capture begun while the press is handled
    // replaces the button's, which lifts the button. True for the events it took.
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    void SetNotificationOnMouseDown(bool onDown) { notifyOnDown_ = onDown; }
    bool GetNotificationOnMouseDown() const { return notifyOnDown_; }
    // Where the image moves while the button is down; stored (the headless drawing does not move it).
    void SetDownOffset(const PointT<float>& offset) { downOffset_ = offset; }
    const PointT<float>& GetDownOffset() const { return downOffset_; }

private:
    ui::MessageHandler supply_;
    bool likeAButton_ = false;
    bool fitImage_ = false;
    bool notifyOnDown_ = false;
    PointT<float> downOffset_;
};

}  // namespace qelui::controls
