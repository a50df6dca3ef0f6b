#pragma once
// A pair of colour swatches (a first and a second colour, drawn overlapping) with a swap
// button and a defaults button. A click on either swatch or button sends a change message
// to that part's handlers only; the control changes no colour by itself (its owner answers
// a swap or a reset by setting new colours).
#include <string>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/ColorManagement.h>

namespace qelui::controls {

class UI_ColorSwatchPair : public UI_ControlView {
public:
    // The recommended size, without a drawing surface: normal and small mode.
    static constexpr float kSide = 36;
    static constexpr float kSmallSide = 26;

    UI_ColorSwatchPair();

    // Programmatic: no message. Colours are held counted.
    void SetFirstValue(glyphon::AbstractColor* color);
    void SetSecondValue(glyphon::AbstractColor* color);
    glyphon::AbstractColor* GetFirstValue() const { return first_.get(); }
    glyphon::AbstractColor* GetSecondValue() const { return second_.get(); }
    // The defaults a defaults click asks for; until set, opaque black and white.
    void SetDefaultFirstValue(glyphon::AbstractColor* color);
    void SetDefaultSecondValue(glyphon::AbstractColor* color);
    glyphon::AbstractColor* GetDefaultFirstValue() const { return defaultFirst_.get(); }
    glyphon::AbstractColor* GetDefaultSecondValue() const { return defaultSecond_.get(); }
    void SetInvertDefaults(bool invert) { invertDefaults_ = invert; }
    bool GetInvertDefaults() const { return invertDefaults_; }
    void SetSmallMode(bool small);
    bool GetSmallMode() const { return small_; }

    void SetFirstTooltip(const std::wstring& text) { firstTip_ = text; }
    void SetSecondTooltip(const std::wstring& text) { secondTip_ = text; }
    void SetSwapButtonTooltip(const std::wstring& text) { swapTip_ = text; }
    void SetDefaultsButtonTooltip(const std::wstring& text) { defaultsTip_ = text; }
    const std::wstring& GetFirstTooltip() const { return firstTip_; }
    const std::wstring& GetSecondTooltip() const { return secondTip_; }
    const std::wstring& GetSwapButtonTooltip() const { return swapTip_; }
    const std::wstring& GetDefaultsButtonTooltip() const { return defaultsTip_; }

    void NotifyFirstSwatchClick(const ui::MessageHandler& handler) { add(first_handlers_, handler); }
    void NotifySecondSwatchClick(const ui::MessageHandler& handler) { add(second_handlers_, handler); }
    void NotifySwapButtonClick(const ui::MessageHandler& handler) { add(swap_handlers_, handler); }
    void NotifyDefaultsButtonClick(const ui::MessageHandler& handler) { add(defaults_handlers_, handler); }

    // The user's clicks on the parts; a hidden or disabled control sends nothing.
    enum Part { kFirstSwatch, kSecondSwatch, kSwapButton, kDefaultsButton };
    void SimulatePartClick(Part part);

    // kSide square, kSmallSide in small mode, whatever the surface.
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    void UI_Draw(glyphon::Glyphon* surface) const override;

private:
    static void add(std::vector<ui::MessageHandler>& list, const ui::MessageHandler& handler) {
        if (handler) list.push_back(handler);
    }
    glyphon::AbstractColorP first_, second_, defaultFirst_, defaultSecond_;
    bool invertDefaults_ = false;
    bool small_ = false;
    std::wstring firstTip_, secondTip_, swapTip_, defaultsTip_;
    std::vector<ui::MessageHandler> first_handlers_, second_handlers_, swap_handlers_, defaults_handlers_;
};

}  // namespace qelui::controls
