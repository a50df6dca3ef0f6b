#pragma once
// A text that scrolls through the control's frame at a rate, fading in and out at the
// edges and pausing before it starts and restarts. Everything is stored.
#include <string>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_TextCrawl : public UI_ControlView {
public:
    void SetCrawlText(const std::wstring& text) { text_ = text; }
    const std::wstring& GetCrawlText() const { return text_; }
    void SetFontSize(float size) { fontSize_ = size; }
    float GetFontSize() const { return fontSize_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    float GetLineSpacing() const { return lineSpacing_; }
    void SetCrawlRate(float pixelsPerSecond) { rate_ = pixelsPerSecond; }
    float GetCrawlRate() const { return rate_; }
    void SetFadeInOutDistance(float distance) { fade_ = distance; }
    float GetFadeInOutDistance() const { return fade_; }
    void SetInitialOffset(float offset) { offset_ = offset; }
    float GetInitialOffset() const { return offset_; }
    void SetPauseBeforeStart(float seconds) { pauseStart_ = seconds; }
    float GetPauseBeforeStart() const { return pauseStart_; }
    void SetPauseBeforeRestart(float seconds) { pauseRestart_ = seconds; }
    float GetPauseBeforeRestart() const { return pauseRestart_; }

private:
    std::wstring text_;
    float fontSize_ = 0;
    float lineSpacing_ = 0;
    float rate_ = 0;
    float fade_ = 0;
    float offset_ = 0;
    float pauseStart_ = 0;
    float pauseRestart_ = 0;
};

}  // namespace qelui::controls
