// Paged containers: the tab container and its well, the panel container, the accordion.
#include <gtest/gtest.h>

#include <qelui/controls/UI_AccordionSection.h>
#include <qelui/controls/UI_AccordionView.h>
#include <qelui/controls/UI_PanelContainer.h>
#include <qelui/controls/UI_TabContainer.h>
#include <standin/testing/PlatformTest.h>

#include <string>
#include <vector>

namespace {
using namespace qelui::controls;
using qelcore::geom::PointT;
using qelcore::geom::RectT;

// Drives tab, panel and accordion containers through their public calls and compares visibility,
// frames and sizes with exact values. Tab and panel containers share one pattern: pages go in by
// AddTab, one is brought forward, and the call log is taken last, so it holds the whole sequence
// in order. The accordion test works its expected numbers out from the header height and the
// default padding instead of fixing them.
class Pages : public standin::testing::PlatformTest {
protected:
    // The name does double duty: it appears in the call log as "AddTab One", and its length sets
    // the width a panel container recommends for its selection control.
    static UI_TabViewP Page(const std::wstring& name) {
        UI_TabViewP page(new UI_TabView());
        page->SetName(name);
        return page;
    }
    template <class Container>
    static std::vector<bool> Shown(const Container& container) {
        // Reads visibility in index order, so a single comparison covers every page. It is a
        // template because the tab and panel containers are both queried by GetTabCount and
        // GetTabView.
        std::vector<bool> shown;
        for (std::size_t i = 0; i != container.GetTabCount(); ++i) shown.push_back(container.GetTabView(i)->UI_IsShown());
        return shown;
    }
};

// A container that counts the front changes passing through it.
class CountingTabs : public UI_TabContainer {
public:
    void BringTabToFront(std::size_t index) override {
        // The base call comes first so that the index recorded is the resulting front tab, not the
        // argument: with tab 1 in front, BringTabToFront(7) records 1.
        UI_TabContainer::BringTabToFront(index);
        reports.push_back(GetFrontTabIndex());
    }
    std::vector<std::size_t> reports;
};

TEST_F(Pages, OnlyTheFrontTabIsShownAndEveryFrontChangePassesThroughBringTabToFront) {
    boost::intrusive_ptr<CountingTabs> tabs(new CountingTabs());
    // The first page added becomes the front one without a call to BringTabToFront, which is why
    // reports is still empty after three additions.
    for (const wchar_t* name : {L"One", L"Two", L"Three"}) tabs->AddTab(Page(name));
    EXPECT_EQ(tabs->GetFrontTabIndex(), 0u);
    EXPECT_EQ(Shown(*tabs), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(tabs->reports.empty()) << "adding tabs reports nothing";

    // Both the well's SetFrontmost and its ClickTab end in the container's virtual
    // BringTabToFront; SetFrontmost also leaves a log entry of its own.
    tabs->GetTabWell()->SetFrontmost(2);
    tabs->GetTabWell()->ClickTab(1);
    tabs->GetTabWell()->ClickTab(1);
    tabs->BringTabToFront(7);
    EXPECT_EQ(tabs->reports, (std::vector<std::size_t>{2, 1, 1, 1})) << "the same tab again, and past the end, report too";
    EXPECT_EQ(Shown(*tabs), (std::vector<bool>{false, true, false}));
    // Three pages have indices 0 to 2, so 3 is the first index past the end and yields null.
    EXPECT_EQ(tabs->GetTabView(3), nullptr);
    // The log keeps the argument as it was passed, so the last entry says 7 where reports says 1.
    EXPECT_EQ(tabs->TakeCallLog(),
              (std::vector<std::string>{"AddTab One", "AddTab Two", "AddTab Three", "SetFrontmost 2", "BringTabToFront 2",
                                        "BringTabToFront 1", "BringTabToFront 1", "BringTabToFront 7"}));
}

TEST_F(Pages, TabPagesAreFramedBelowTheWellAcrossTheContainer) {
    boost::intrusive_ptr<UI_TabContainer> tabs(new UI_TabContainer());
    // One page is added before the container has a size and one after, so framing must happen both
    // on resizing and on adding.
    tabs->AddTab(Page(L"a"));
    tabs->UI_SetLocalRectF({5, 6, 200, 100});
    tabs->AddTab(Page(L"b"));
    // Page frames are local to the container, so its position (5, 6) does not enter. The height 76
    // is what a well of 24 leaves of 100; a different well height needs a different number here.
    for (std::size_t i = 0; i != 2; ++i)
        EXPECT_EQ(tabs->GetTabView(i)->UI_GetLocalRectF(), (RectT<float>{0, UI_TabContainer::kTabWellHeight, 200, 76}));
    EXPECT_EQ(tabs->GetTabWell()->UI_GetLocalRectF(), (RectT<float>{0, 0, 200, UI_TabContainer::kTabWellHeight}));
}

TEST_F(Pages, APanelContainerShowsThePageDisplayedOrPickedBesideItsSelectionControl) {
    boost::intrusive_ptr<UI_PanelContainer> panels(new UI_PanelContainer());
    panels->AddTab(Page(L"ab"));
    EXPECT_EQ(Shown(*panels), (std::vector<bool>{false})) << "hidden until displayed";
    panels->DisplayTab(0);
    // Adding a page leaves the displayed one alone: page 0 stays shown and the new page starts
    // hidden.
    panels->AddTab(Page(L"abcdef"));
    EXPECT_EQ(Shown(*panels), (std::vector<bool>{true, false}));
    // SelectPanel works through DisplayTab and is logged as "DisplayTab 1". The index 5 that
    // follows is logged too, but leaves page 1 displayed.
    panels->SelectPanel(1);
    panels->DisplayTab(5);
    EXPECT_EQ(Shown(*panels), (std::vector<bool>{false, true}));
    EXPECT_EQ(panels->GetDisplayedTab(), 1);

    // In the font model a character is 7 wide.
    EXPECT_EQ(panels->GetRecommendedSelectionControlSize(),
              (PointT<float>{42 + 2 * UI_PanelContainer::kSelectionPadding, 2 * UI_PanelContainer::kSelectionRowHeight}));
    panels->SetSelectionControlSize({60, 0});
    panels->UI_SetLocalRectF({0, 0, 300, 90});
    // The page starts where the selection control ends: 300 - 60 = 240 wide, at the full height of
    // 90.
    EXPECT_EQ(panels->GetTabView(1)->UI_GetLocalRectF(), (RectT<float>{60, 0, 240, 90}));
    EXPECT_EQ(panels->TakeCallLog(), (std::vector<std::string>{"AddTab ab", "DisplayTab 0", "AddTab abcdef", "DisplayTab 1",
                                                                "DisplayTab 5", "SetSelectionControlSize 60 0"}));
}

TEST_F(Pages, AnAccordionStacksHeadersAndOpenContentsWithTheirPadding) {
    boost::intrusive_ptr<UI_AccordionView> accordion(new UI_AccordionView());
    boost::intrusive_ptr<UI_AccordionSection> open(new UI_AccordionSection(true));
    boost::intrusive_ptr<UI_AccordionSection> closed(new UI_AccordionSection());
    // This section is open but has no content size function, so it adds its padding and no content
    // height.
    boost::intrusive_ptr<UI_AccordionSection> bare(new UI_AccordionSection(true));
    open->SetGetContentViewSizeFunction([] { return PointT<float>{100, 40}; });
    closed->SetGetContentViewSizeFunction([] { return PointT<float>{150, 80}; });
    for (const auto& section : {open, closed, bare}) accordion->ChildPushBack(section);
    const auto p = UI_AccordionSection::GetDefaultContentPadding(); // top, right, bottom, left

    const float header = open->GetHeaderHeight();
    // The widest content sets the width even while its section is closed: 150 comes from the
    // closed one, not 100 from the open one.
    const float width = 150 + p[1] + p[3];
    const float first = header + p[0] + 40 + p[2];
    const float third = header + p[0] + p[2];
    EXPECT_EQ(accordion->UI_GetRecommendedSize(), (PointT<float>{width, first + header + third}));
    // Frames are read after an explicit UpdateLayout; the recommended size above needs none. Each
    // section gets the common width, and its top is the sum of the heights before it.
    accordion->UpdateLayout();
    EXPECT_EQ(open->UI_GetLocalRectF(), (RectT<float>{0, 0, width, first}));
    EXPECT_EQ(closed->UI_GetLocalRectF(), (RectT<float>{0, first, width, header}));
    EXPECT_EQ(bare->UI_GetLocalRectF(), (RectT<float>{0, first + header, width, third}));

    // Opening the section adds its padding and its 80 of content to the header it already had.
    closed->ClickHeader();
    EXPECT_EQ(accordion->UI_GetRecommendedSize().y, first + header + p[0] + 80 + p[2] + third);
    closed->SetDesiredSizeVariation(SizedComponent::kSizeMedium);
    EXPECT_GT(closed->GetHeaderHeight(), header);
}

}  // namespace
