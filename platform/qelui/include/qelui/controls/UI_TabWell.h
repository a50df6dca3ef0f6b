#pragma once
// The row of tabs of a tab container. The well belongs to its container: bringing a tab
// to the front, by program (SetFrontmost) or by a user's click (ClickTab), goes through the
// container's BringTabToFront, so the container reports both alike.
#include <cstddef>

#include <qelui/controls/UI_ControlView.h>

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

private:
    friend class UI_TabContainer;
    UI_TabContainer* owner_;
    bool tabsOnly_ = false;
};

}  // namespace qelui::controls
