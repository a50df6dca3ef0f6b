#pragma once
// A progress bar: `progress` of `total` steps (nothing shown when total is 0). It only shows.
#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_ProgressBar : public UI_ControlView {
public:
    UI_ProgressBar() = default;

    // A progress above the total shows as the total.
    void SetProgress(unsigned progress, unsigned total) {
        total_ = total;
        progress_ = progress > total ? total : progress;
        ++setProgressCalls_;
    }
    unsigned GetProgress() const { return progress_; }
    unsigned GetTotal() const { return total_; }
    int GetSetProgressCount() const { return setProgressCalls_; }
    // The part drawn over a background (a translucent track); stored.
    void SetOverBackground(bool over) { overBackground_ = over; }
    bool GetOverBackground() const { return overBackground_; }

    // The shown fraction, 0 to 1.
    double GetFraction() const { return total_ == 0 ? 0.0 : static_cast<double>(progress_) / total_; }

    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* = nullptr) const override { return {60, 21}; }

private:
    unsigned progress_ = 0;
    unsigned total_ = 0;
    int setProgressCalls_ = 0;
    bool overBackground_ = false;
};

}  // namespace qelui::controls
