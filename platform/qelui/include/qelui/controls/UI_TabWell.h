#pragma once
// The row of tabs of a tab container. The well belongs to its container: bringing a tab
// to the front, by program (SetFrontmost) or by a user's click (ClickTab), goes through the
// container's BringTabToFront, so the container reports both alike.
//
// Each tab is a control of its own among the well's children, one a page in the pages'
// order, side by side from the well's left edge, as wide as its page's name in the UI font
// and the padding (kTabPadding) and as high as the well; the well's right edge cuts the
// tabs that do not fit. A click on a tab (a press of the pointer, or a test's click) is the
// user's click on it (ClickTab).
#include <cstddef>
#include <vector>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_TabView.h>

namespace qelui::controls {

class UI_TabContainer;

class UI_TabWell : public UI_ControlView {
public:
    explicit UI_TabWell(UI_TabContainer* owner) : owner_(owner) {}

    void SetShowTabsOnly(bool tabsOnly) { tabsOnly_ = tabsOnly; }
    bool GetShowTabsOnly() const { return tabsOnly_; }

    // Recorded in the container's call log, then the container's BringTabToFront.
    void SetFrontmost(std::size_t index);
    // A user's click on the tab at the index: the container's BringTabToFront.
    void ClickTab(std::size_t index);
    // The tab of the page at the index, or null past the end.
    UI_ControlView* GetTab(std::size_t index) const { return index < tabs_.size() ? tabs_[index].get() : nullptr; }

private:
    friend class UI_TabContainer;
    // One tab a page, framed along the well.
    void Arrange(const std::vector<UI_TabViewP>& pages);

    UI_TabContainer* owner_;
    bool tabsOnly_ = false;
    std::vector<boost::intrusive_ptr<UI_ControlView>> tabs_;
};

}  // namespace qelui::controls
