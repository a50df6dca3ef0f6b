#pragma once
// A tab container: a well of tabs above a stack of pages (UI_TabView), of which only the
// front one is shown. The first page added comes to the front; later ones wait hidden
// behind it. The pages are framed below the well, across the container's width.
//
// BringTabToFront is where every front change passes, the well's SetFrontmost and a
// user's ClickTab (a click on a tab) alike; a derived container reports from there. Every call of the
// container and its well that changes what is shown is recorded in the call log, one
// line a call ("AddTab Name", "SetFrontmost 1", "BringTabToFront 1", "SetDrawBorders 0").
#include <cstddef>
#include <string>
#include <vector>

#include <qelui/controls/UI_TabView.h>
#include <qelui/controls/UI_TabWell.h>

namespace qelui::controls {

class UI_TabContainer : public UI_ControlView {
public:
    static constexpr float kTabWellHeight = 24;

    UI_TabContainer();
    ~UI_TabContainer() override;

    // The page joins as the last tab.
    void AddTab(const UI_TabViewP& page);
    std::size_t GetTabCount() const { return pages_.size(); }
    // The page of the tab at the index, or null past the end.
    UI_TabView* GetTabView(std::size_t index) const;
    UI_TabWell* GetTabWell() const { return well_.get(); }
    // 0 while the container has no tabs.
    std::size_t GetFrontTabIndex() const { return front_; }

    void SetDrawBorders(bool borders);
    bool GetDrawBorders() const { return borders_; }  // true by default

    // Shows the page of the tab and hides the others; an index past the end changes nothing.
    virtual void BringTabToFront(std::size_t index);

    // The keys of the pages, from anywhere in the container: Control+Tab and Control+Page Down
    // bring the next tab to the front, Control+Shift+Tab and Control+Page Up the previous one,
    // round past either end (through BringTabToFront), and the focus moves to the first
    // control of the new front page that takes it.
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;

    // Frames the well and the pages in the new rectangle.
    void UI_SetLocalRectF(const RectT<float>& rect) override;

    const std::vector<std::string>& GetCallLog() const { return log_; }
    std::vector<std::string> TakeCallLog();

private:
    friend class UI_TabWell;
    void Record(std::string line) { log_.push_back(std::move(line)); }
    void Arrange();

    boost::intrusive_ptr<UI_TabWell> well_;
    std::vector<UI_TabViewP> pages_;
    std::size_t front_ = 0;
    bool borders_ = true;
    std::vector<std::string> log_;
};

}  // namespace qelui::controls
