#pragma once
// A panel container: a selection control listing the pages by name at the left, the pages
// (UI_TabView) beside it, of which only the one displayed is shown. A page added waits
// hidden until DisplayTab (or a user's pick in the selection control, SelectPanel) shows it.
// Pages are framed right of the selection control over the container's height.
//
// DisplayTab and the selection control's sizes are recorded in the call log
// ("AddTab Name", "DisplayTab 0", "SetSelectionControlSize 150 0").
#include <cstddef>
#include <string>
#include <vector>

#include <qelui/controls/UI_Components.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_TabView.h>

namespace qelui::controls {

class UI_PanelContainer : public UI_ControlView, public UI_TextControlBase {
public:
    // Space around the widest name in the selection control; the height of one of its rows.
    static constexpr float kSelectionPadding = 10;
    static constexpr float kSelectionRowHeight = 20;

    void AddTab(const UI_TabViewP& page);
    std::size_t GetTabCount() const { return pages_.size(); }
    UI_TabView* GetTabView(std::size_t index) const;
    // Shows the page at the index and hides the others; past the end nothing changes.
    void DisplayTab(std::size_t index);
    // The page displayed last; -1 before any.
    int GetDisplayedTab() const { return displayed_; }
    // A user's pick in the selection control.
    void SelectPanel(std::size_t index) { DisplayTab(index); }

    void SetSelectionControlSize(const PointT<float>& size);
    PointT<float> GetSelectionControlSize() const { return selectionSize_; }
    // The widest page name in the control's font with the padding on both sides, a row
    // per page.
    PointT<float> GetRecommendedSelectionControlSize() const;

    void UI_SetLocalRectF(const RectT<float>& rect) override;

    const std::vector<std::string>& GetCallLog() const { return log_; }
    std::vector<std::string> TakeCallLog();

private:
    void Record(std::string line) { log_.push_back(std::move(line)); }
    void Arrange();

    std::vector<UI_TabViewP> pages_;
    int displayed_ = -1;
    PointT<float> selectionSize_{0, 0};
    std::vector<std::string> log_;
};

}  // namespace qelui::controls
