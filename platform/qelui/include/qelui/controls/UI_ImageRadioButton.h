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

private:
    ui::MessageHandler supply_;
    bool likeAButton_ = false;
    bool fitImage_ = false;
};

}  // namespace qelui::controls
