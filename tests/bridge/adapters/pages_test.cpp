// Pages and show/hide containers: the tab group and its pages, "panel", "tab_view_legacy"
// and "optional" (shown or hidden by their cell, the optional one through the view's
// visible-change queue), the panel container and its views, the accordion.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/UI_VespAccordionSectionAdapter.h>
#include <qelmorrinvesp/UI_VespAccordionViewAdapter.h>
#include <qelmorrinvesp/UI_VespPanelContainerAdapter.h>
#include <qelmorrinvesp/UI_VespPanelViewAdapter.h>
#include <qelmorrinvesp/UI_VespTabContainerAdapter.h>
#include <qelmorrinvesp/UI_VespTabViewAdapter.h>

#include <qelui/controls/UI_AccordionSection.h>
#include <qelui/controls/UI_AccordionView.h>
#include <qelui/controls/UI_PanelContainer.h>
#include <qelui/controls/UI_TabContainer.h>

#include <standin/testing/Testing.h>

#include <brantel/string.hpp>

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include <random>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::name_t;
using qelui::controls::UI_AccordionSection;
using qelui::controls::UI_AccordionView;
using qelui::controls::UI_PanelContainer;
using qelui::controls::UI_TabContainer;
using qelui::controls::UI_TabView;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds pages of several kinds and checks which of them are shown, where the layout puts them and
// what their containers write to the bound cell. Set edits the model sheet and updates it at once;
// Watch starts collecting the values of one cell, and Writes hands over what came in since it was
// last called. An optional page follows its cell only after RunRootBehavior, while panels and
// panel views follow at the edit, so the order of these calls matters. Some tests skip the sheet
// and drive a single adapter made from a parameter text.
class Pages : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        recorder.builtIn.insert({"optional", "panel", "tab_view_legacy", "tab_group", "panel_container", "panel_view",
                                 "accordion_view", "accordion_section"});
    }
    // What was written to the cell since the last call.
    std::vector<any_regular_t> Writes() {
        std::vector<any_regular_t> taken;
        // The swap leaves the member empty, so each value is handed out once.
        taken.swap(writes);
        return taken;
    }
    // The connection is stored in keep and so lasts beyond this call. The list is cleared
    // afterwards because connecting already reports the current value, which is no write.
    void Watch(const char* cell) {
        brantel::assemblage_cleanup_connection(
            keep, model->monitor_value(name_t(cell), [this](const any_regular_t& v) { writes.push_back(v); }));
        writes.clear();
    }
    void Set(const char* cell, const any_regular_t& value) {
        model->set(name_t(cell), value);
        // The update carries the new value to the bound controls before Set returns, so tests can
        // look at them on the next line.
        model->update();
    }
    // The second argument picks another view, which lets two builds with the same identifiers be
    // compared. The control must exist, as the lookup is not checked.
    bool Shown(const std::wstring& identifier, const std::wstring& view = L"view") {
        return Control(identifier, view)->UI_IsShown();
    }
    std::vector<any_regular_t> writes;
    // Declared after writes and therefore destroyed before it, so the connections held here go
    // while the list they fill still exists.
    brantel::assemblage_t keep;
};

// ---- the tab group --------------------------------------------------------------------------

const char* const kTabs = "layout l { view surface(identifier: 'top') { tab_group(identifier: 'tabs', bind: @page, "
                          "items: [{name: 'A', value: @a}, {name: 'B', value: @b}, {name: 'B too', value: @b}, "
                          "{name: 'C', value: @c}]) {} } }";

// Follows one cell both ways through the tab group. The call log tells the two ways apart: a
// display logs "SetFrontmost" and then "BringTabToFront", a click logs the second alone.
TEST_F(Pages, ADisplayBringsTheFirstMatchingTabToTheFrontAndAUserChangeWritesItsValueOnce) {
    Build("sheet s { interface: page: @b; }", kTabs);
    auto& tabs = Get<UI_TabContainer>(L"tabs");
    ASSERT_EQ(tabs.GetTabCount(), 4u);
    EXPECT_EQ(tabs.GetTabView(2)->GetName(), L"B too");
    EXPECT_EQ(tabs.GetFrontTabIndex(), 1u) << "the first of the two tabs of @b";
    EXPECT_EQ(tabs.UI_GetNodeID(), "TabContainer");
    EXPECT_TRUE(tabs.GetTabWell()->GetShowTabsOnly());
    Watch("page");
    // Throws away the calls made during the build, so the next log holds the click only.
    tabs.TakeCallLog();

    tabs.GetTabWell()->ClickTab(3);
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(name_t("c"))));
    EXPECT_THAT(tabs.TakeCallLog(), ElementsAre("BringTabToFront 3")) << "the value written comes back and is not shown";
    // Tab 3 is already in front, so the click must not write "c" a second time.
    tabs.GetTabWell()->ClickTab(3);
    EXPECT_TRUE(Writes().empty()) << "the front tab did not change";
    tabs.TakeCallLog();

    // A display that brings a tab to the front is reported by the container; that report
    // is the display's own and writes nothing back into the sheet that is updating.
    Set("page", any_regular_t(name_t("a")));
    EXPECT_EQ(tabs.GetFrontTabIndex(), 0u);
    EXPECT_THAT(tabs.TakeCallLog(), ElementsAre("SetFrontmost 0", "BringTabToFront 0"));
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(name_t("a")))) << "only the edit itself";
    Set("page", any_regular_t(name_t("a")));
    EXPECT_TRUE(tabs.TakeCallLog().empty()) << "the value shown last makes no call";

    // No tab moves, but the value still counts as the one shown last. That is why the next "a" is
    // not taken for a repeat and makes its calls again, although tab 0 never left the front.
    Set("page", any_regular_t(name_t("nothing")));
    EXPECT_EQ(tabs.GetFrontTabIndex(), 0u) << "no tab has it: the front stays";
    Set("page", any_regular_t(name_t("a")));
    EXPECT_THAT(tabs.TakeCallLog(), ElementsAre("SetFrontmost 0", "BringTabToFront 0"))
        << "the earlier value brings its tab back";
    // Two entries since the last look: setting "a" again while the cell already held it was not
    // reported.
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(name_t("nothing")), any_regular_t(name_t("a"))));

    // Tabs 1 and 2 both stand for "b". If the written value came back as a display, it would pick
    // the first match and pull the front from tab 2 to tab 1.
    tabs.GetTabWell()->ClickTab(2);
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(name_t("b"))));
    EXPECT_EQ(tabs.GetFrontTabIndex(), 2u) << "the written value leaves the tab the user chose in front";
}

// Tests the adapter without a sheet. The setter passed to monitor calls display from within the
// write, which is the loop that a bound cell would close.
TEST_F(Pages, TheChangeNotifierWritesOnlyAChangeOfTheFrontValueAndNothingFromItsOwnDisplay) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    auto& adapter = Make<UI_VespTabContainerAdapter>(
        "{items: [{name: 'A', value: 1}, {name: 'B', value: 2}, {name: 'B too', value: 2}]}");
    std::vector<any_regular_t> written;
    // The setter echoes what it writes back into the display, as the bound cell would.
    adapter.monitor([&](const any_regular_t& value) {
        written.push_back(value);
        adapter.display(value);
    });
    // The front goes from tab 0 to tab 1, the first tab with the value 2, and the setter must stay
    // silent.
    adapter.display(any_regular_t(2.0));
    EXPECT_EQ(adapter.mTabContainer->GetFrontTabIndex(), 1u);
    EXPECT_TRUE(written.empty()) << "the front change the display made is its own";
    // The first click writes 1, the second finds tab 0 already in front, and the third writes 2:
    // three clicks, two writes.
    adapter.mTabContainer->GetTabWell()->ClickTab(0);
    adapter.mTabContainer->GetTabWell()->ClickTab(0);
    adapter.mTabContainer->GetTabWell()->ClickTab(2);
    EXPECT_THAT(written, ElementsAre(any_regular_t(1.0), any_regular_t(2.0))) << "once a change";
    // 2 is already the value shown, so the front stays on tab 2 instead of jumping to tab 1, which
    // has the same value.
    adapter.display(any_regular_t(2.0));
    EXPECT_EQ(adapter.mTabContainer->GetFrontTabIndex(), 2u);
    // This display does move the front, to tab 0, but the count of writes stays at two.
    adapter.display(any_regular_t(1.0));
    EXPECT_EQ(written.size(), 2u);
}

// A list with a malformed item fails the build, with a message that tells a missing key from a
// value of the wrong type. Items that are no list at all are tolerated and give a group without
// tabs.
TEST_F(Pages, TheTabItemsMustBeDictionariesWithATextNameAndAValue) {
    const struct {
        const char* items;
        const char* message;
    } cases[] = {
        {"[1]", "bad_cast"},
        {"[{value: 1}]", "'name' not found"},
        {"[{name: 1, value: 1}]", "bad_cast"},
        {"[{name: 'A'}]", "'value' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        EXPECT_THAT(BuildError("sheet s {}", std::string("layout l { view surface(identifier: 'top') { "
                                                         "tab_group(items: ") + c.items + ") {} } }"),
                    HasSubstr(c.message));
    }
    Build("sheet s { interface: page: 1; }",
          "layout l { view surface(identifier: 'top') { tab_group(identifier: 't', bind: @page, items: 3, "
          "show_border: false) {} } }");
    EXPECT_EQ(Get<UI_TabContainer>(L"t").GetTabCount(), 0u) << "items that are no array are none";
    EXPECT_FALSE(Get<UI_TabContainer>(L"t").GetDrawBorders());
}

TEST_F(Pages, PanelsAdoptTheTabOfTheirValueAndLegacyViewsAddTabsOfTheirOwn) {
    // The items make two tabs, for the number 1 and for the text '1'. The panels are listed in the
    // opposite order, so they can only find their tabs by value, and 1.0 has to match 1. The
    // legacy view sits inside a row and a column and must still reach the tab group around them.
    Build("sheet s { interface: page: 1; }",
          "layout l { view surface(identifier: 'top') { tab_group(identifier: 'tabs', bind: @page, "
          "items: [{name: 'Number', value: 1}, {name: 'Text', value: '1'}]) { "
          "  panel(identifier: 'text', value: '1') { static_text(identifier: 'on_text', name: 'x'); } "
          "  panel(identifier: 'number', value: 1.0); "
          "  panel(identifier: 'alone', bind: @page, value: 2); "
          "  row() { column() { tab_view_legacy(identifier: 'legacy', name: 'Extra') {} } } "
          "} } }");
    auto& tabs = Get<UI_TabContainer>(L"tabs");
    // Two tabs from the items and one from the legacy view; the panel 'alone' adds none. The check
    // is fatal because tab 2 is read below.
    ASSERT_EQ(tabs.GetTabCount(), 3u);
    EXPECT_EQ(Control(L"text").get(), tabs.GetTabView(1)) << "a text and a number of the same digits differ";
    EXPECT_EQ(Control(L"number").get(), tabs.GetTabView(0));
    EXPECT_EQ(Control(L"on_text")->UI_GetParentContainer(), tabs.GetTabView(1)) << "its children land on the page";
    EXPECT_EQ(Control(L"legacy").get(), tabs.GetTabView(2));
    EXPECT_EQ(tabs.GetTabView(2)->GetName(), L"Extra");

    const auto& alone = Get<UI_TabView>(L"alone");
    EXPECT_EQ(alone.UI_GetParentContainer(), &tabs) << "no tab has its value: a page of its own in the container";
    EXPECT_FALSE(alone.UI_IsShown()) << "a stand-alone page, hidden while the cell is not its value";
    // The cell now holds the panel's value. No tab has the value 2, so this page is shown by its
    // own binding and not by the tab group.
    Set("page", any_regular_t(2.0));
    EXPECT_TRUE(alone.UI_IsShown());

    Watch("page");
    // Tab 2 came from the legacy view and has no item value, so the click writes an empty value.
    // The check below also takes that write out of the list.
    tabs.GetTabWell()->ClickTab(2);
    ASSERT_EQ(Writes().size(), 1u);
    // The cell leaves the empty value and tab 0 comes to the front, so the next click on tab 2 is
    // a real change again and is written.
    Set("page", any_regular_t(1.0));
    EXPECT_EQ(tabs.GetFrontTabIndex(), 0u);
    tabs.GetTabWell()->ClickTab(2);
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(1.0), any_regular_t()))
        << "the edit, then the empty value of a tab no item made";
}

// ---- pages that stand alone ---------------------------------------------------------------------

// A page "p" of the keyword bound to "flag" holding a 20 x 30 box, and a box "after" below it.
std::string Stack(const std::string& keyword, const std::string& parameters = "") {
    // The parameters follow the binding directly and must bring their own leading comma, as in ",
    // value: 3".
    return "layout l { view surface(identifier: 'top') { column(spacing: 0) { " + keyword +
           "(identifier: 'p', bind: @flag" + parameters +
           ") { box(identifier: 'inside', leaf: true, width: 20, height: 30); } "
           "box(identifier: 'after', leaf: true, width: 20, height: 10); } } }";
}

// Without a value of its own a panel or legacy view is shown by true, but a panel view by false.
// The comparison respects the type: the name "on" shows the page and the text "on" hides it.
TEST_F(Pages, StandAlonePagesAreShownWhileTheirCellHoldsTheirValue) {
    const struct {
        const char* keyword;
        const char* parameters;
        any_regular_t shownBy;
        any_regular_t hiddenBy;
    } cases[] = {
        {"panel", "", any_regular_t(true), any_regular_t(false)},
        {"tab_view_legacy", "", any_regular_t(true), any_regular_t(false)},
        {"panel", ", value: @on, wants_focus: true", any_regular_t(name_t("on")), any_regular_t(brantel::string_t("on"))},
        {"panel_view", "", any_regular_t(false), any_regular_t(true)},
        {"panel_view", ", value: 3", any_regular_t(3.0), any_regular_t(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + c.parameters);
        // The cell starts at the number 0, which equals none of the showing values, not even
        // false, so each page begins hidden.
        Build("sheet s { interface: flag: 0; }", Stack(c.keyword, c.parameters));
        const auto page = Control(L"p");
        EXPECT_FALSE(page->UI_IsShown());
        EXPECT_FALSE(page->UI_WantsKeyboardFocus());
        Set("flag", c.shownBy);
        EXPECT_TRUE(page->UI_IsShown()) << "shown at once, before the root behaviour runs";
        // Taken while the page is shown, as the measure for the box below once the page is hidden.
        const std::vector<float> shownAfter = Rect(L"after");
        Set("flag", c.hiddenBy);
        EXPECT_FALSE(page->UI_IsShown());
        // Gives a pending layout the chance to run; without this the unchanged rectangle would
        // prove nothing.
        Manager().RunRootBehavior();
        EXPECT_EQ(Rect(L"after"), shownAfter) << "a hidden page keeps its room";
    }
}

TEST_F(Pages, AHiddenOptionalTakesNoRoomAndShowsAgainAfterTheNewLayout) {
    Build("sheet s { interface: flag: true; }", Stack("optional"));
    // The place of the box below while the optional has its room, used both for the distance it
    // moves up and for its return.
    const std::vector<float> shown = Rect(L"after");
    EXPECT_TRUE(Shown(L"p"));

    Set("flag", any_regular_t(false));
    EXPECT_TRUE(Shown(L"p")) << "the page goes when the root behaviour runs";
    Manager().RunRootBehavior();
    EXPECT_FALSE(Shown(L"p"));
    const std::vector<float> hidden = Rect(L"after");
    // Entry 1 is the top edge. The inner box is 30 high and the margins add 4, so the box below
    // must move up by exactly 34.
    EXPECT_EQ(hidden[1] + 34, shown[1]) << "the box below moves up into the optional's room (30 and its margins)";

    Set("flag", any_regular_t(true));
    Manager().RunRootBehavior();
    EXPECT_TRUE(Shown(L"p"));
    EXPECT_EQ(Rect(L"after"), shown);

    // Hidden, shown and hidden again before the root behaviour: the last request wins.
    for (bool value : {false, true, false}) Set("flag", any_regular_t(value));
    // The page was shown before the three edits, and a single run has to settle them all. The last
    // edit asked for hidden, so page and layout must both end there.
    Manager().RunRootBehavior();
    EXPECT_FALSE(Shown(L"p"));
    EXPECT_EQ(Rect(L"after"), hidden) << "hidden and out of the layout, not shown over its neighbours";
    // The same from the hidden side, ending in a request to show.
    for (bool value : {true, false, true}) Set("flag", any_regular_t(value));
    Manager().RunRootBehavior();
    EXPECT_TRUE(Shown(L"p"));
    EXPECT_EQ(Rect(L"after"), shown);
}

// Compares a view that went through a random history of edits with a fresh view built straight
// from the final values. Whatever the order of requests and root runs, both must show the same
// pages in the same places.
TEST_F(Pages, ASeededRunOfShowsHidesAndEditsEndsAsTheLastRequestOfEachPageAsked) {
    // Three optionals and a panel in a column, each over its own cell; the boxes between
    // them show where the layout put everything.
    const std::string sheet = "sheet s { interface: o0: true; o1: false; o2: true; p0: true; n: 1; }";
    const std::string layout =
        "layout l { view surface(identifier: 'top') { column(spacing: 0) { "
        "optional(identifier: 'o0', bind: @o0) { box(identifier: 'i0', leaf: true, width: 10, height: 11); } "
        "box(identifier: 'b0', leaf: true, width: 10, height: 5); "
        "optional(identifier: 'o1', bind: @o1) { box(identifier: 'i1', leaf: true, width: 40, height: 13); } "
        "box(identifier: 'b1', leaf: true, width: 10, height: 5); "
        "panel(identifier: 'p0', bind: @p0) { box(identifier: 'ip', leaf: true, width: 30, height: 7); } "
        "optional(identifier: 'o2', bind: @o2, value: 2) { box(identifier: 'i2', leaf: true, width: 10, height: 17); } "
        "box(identifier: 'b2', leaf: true, width: 10, height: 5); } } }";
    // The order ties several lists together: index i stands for the same cell here and in last,
    // and the first four match pages.
    const char* const cells[] = {"o0", "o1", "o2", "p0", "n"};
    const std::wstring pages[] = {L"o0", L"o1", L"o2", L"p0"};
    const std::wstring boxes[] = {L"i0", L"b0", L"i1", L"b1", L"ip", L"i2", L"b2"};

    for (unsigned seed : {1u, 7u, 40u}) {
        SCOPED_TRACE(seed);
        Build(sheet, layout);
        const std::shared_ptr<brantel::sheet_t> edited = model;
        // The generator's sequence is fixed by the C++ standard, so a failing seed can be run
        // again with the same steps.
        std::mt19937 random(seed);
        // These must equal the starting values in the sheet text, since a cell that is never drawn
        // keeps its value and is written into the fresh sheet from here.
        std::vector<any_regular_t> last = {any_regular_t(true), any_regular_t(false), any_regular_t(true),
                                           any_regular_t(true), any_regular_t(1.0)};
        for (int step = 0; step != 60; ++step) {
            const std::size_t cell = random() % 5;
            // "o2" shows for 2; a cell may also get a value of another kind.
            const any_regular_t value = cell == 4 ? any_regular_t(double(random() % 3))
                                        : cell == 2 ? any_regular_t(double(random() % 3))
                                                    : any_regular_t(random() % 2 == 0);
            last[cell] = value;
            edited->set(name_t(cells[cell]), value);
            edited->update();
            // On average one step in five runs the root behaviour, so requests pile up in groups
            // of varying length before they are carried out.
            if (random() % 5 == 0) Manager().RunRootBehavior();
        }
        // Carries out the requests still queued after the last step; otherwise an optional page
        // could lag behind its cell.
        Manager().RunRootBehavior();

        std::string fresh = "sheet s { interface: ";
        for (std::size_t i = 0; i != 5; ++i) {
            // Turns the value back into sheet text. Cell o2 starts as a boolean and later takes
            // numbers, so the type is looked up each time: 2.0 gives "o2: 2; " and true gives "o2:
            // true; ".
            const std::string text = last[i].type_info() == brantel::type_info<bool>()
                                         ? (last[i].cast<bool>() ? "true" : "false")
                                         : std::to_string(static_cast<int>(last[i].cast<double>()));
            fresh += std::string(cells[i]) + ": " + text + "; ";
        }
        // The second view is built beside the first one, which is still needed for the comparison.
        Build(fresh + "}", layout, L"fresh");
        for (std::size_t i = 0; i != 4; ++i) {
            SCOPED_TRACE(std::string(cells[i]));
            // Page o2 has the value 2, so its starting value true leaves it hidden; the other
            // pages ask for true.
            const bool wanted = i == 2 ? last[i] == any_regular_t(2.0) : last[i] == any_regular_t(true);
            EXPECT_EQ(Shown(pages[i]), wanted) << "the last request of the page";
            EXPECT_EQ(Shown(pages[i]), Shown(pages[i], L"fresh"));
        }
        // The same layout; a box inside a hidden page keeps wherever it was last.
        for (const std::wstring& box : boxes)
            if (Control(box)->UI_IsVisible()) {
                EXPECT_EQ(Rect(box), Rect(box, L"fresh")) << "the same layout";
            }
    }
}

TEST_F(Pages, APageWithoutProceduresAssertsBothAndAStandAloneOneThrows) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    // Neither adapter is given a procedure for showing or hiding, so a display ends in a call of
    // an empty std::function, which throws.
    auto& tab = Make<UI_VespTabViewAdapter>("{identifier: 'lone'}");
    auto& panel = Make<UI_VespPanelViewAdapter>("{identifier: 'lone_view'}");
    EXPECT_THROW(tab.display(any_regular_t(true)), std::bad_function_call);
    EXPECT_THROW(panel.display(any_regular_t(true)), std::bad_function_call);
    const auto assertions = standin::testing::TakeAssertions();
    // Two for each display, the show procedure before the hide procedure. The panel view's pair
    // therefore starts at index 2.
    ASSERT_EQ(assertions.size(), 4u);
    EXPECT_EQ(assertions[0].expression, "mShowProc");
    EXPECT_EQ(assertions[1].expression, "mHideProc");
    EXPECT_EQ(assertions[2].function, "qelmorrinvesp::UI_VespPanelViewAdapter::display");
}

// ---- the panel container ------------------------------------------------------------------------

TEST_F(Pages, PanelViewsJoinTheNearestContainerWhichShowsItsFirstPage) {
    // Page 'first' lies inside a row and a column and still joins 'outer'. Page 'deep' also lies
    // within 'outer', but 'inner' is closer and takes it, so 'outer' has three pages and not four.
    Build("sheet s { interface: on: true; v: 5; output: x <== on ? v : 0; }",
          "layout l { view surface(identifier: 'top') { panel_container(identifier: 'outer', bind: @v) { "
          "  row() { column() { panel_view(identifier: 'first', name: 'First', bind: @v) {} } } "
          "  panel_view(identifier: 'second', name: 'A rather long page name', bind: @v, value: 5) {} "
          "  panel_view(identifier: 'third', name: 'Third') { "
          "    panel_container(identifier: 'inner', controlWidth: 20) { panel_view(identifier: 'deep', name: 'D') {} } "
          "  } "
          "} } }");
    auto& outer = Get<UI_PanelContainer>(L"outer");
    auto& inner = Get<UI_PanelContainer>(L"inner");
    EXPECT_EQ(outer.UI_GetNodeID(), "PanelContainer");
    ASSERT_EQ(outer.GetTabCount(), 3u);
    EXPECT_EQ(outer.GetTabView(0), Control(L"first").get());
    EXPECT_EQ(outer.GetTabView(1)->GetName(), L"A rather long page name");
    ASSERT_EQ(inner.GetTabCount(), 1u) << "the nearest container wins";
    EXPECT_EQ(inner.GetTabView(0), Control(L"deep").get());
    EXPECT_EQ(outer.GetDisplayedTab(), 0);
    EXPECT_TRUE(Shown(L"first"));
    // The cell holds 5, which is the value of this page, and it stays hidden all the same: within
    // a container the selection decides.
    EXPECT_FALSE(Shown(L"second")) << "a page of a container ignores its cell";

    // 150 by default; a larger recommended width (the long name) replaced it at the
    // measure, a smaller one ("D" next to 20) left it.
    EXPECT_EQ(outer.GetSelectionControlSize().x, outer.GetRecommendedSelectionControlSize().x);
    EXPECT_GT(outer.GetSelectionControlSize().x, 150);
    EXPECT_EQ(inner.GetSelectionControlSize().x, inner.GetRecommendedSelectionControlSize().x);
    // This adapter is never measured, so it still has its starting size.
    auto& plain = Make<UI_VespPanelContainerAdapter>("{}");
    EXPECT_EQ(plain.mPanelContainer->GetSelectionControlSize(), (qelcore::geom::PointT<float>{150, 0}));
    // It has no pages that could ask for more width, so the measure must leave the given 400
    // alone.
    auto& wide = Make<UI_VespPanelContainerAdapter>("{controlWidth: 400}");
    brantel::extents_t extents;
    wide.measure(extents);
    EXPECT_EQ(wide.mPanelContainer->GetSelectionControlSize().x, 400) << "the selection control never shrinks";

    outer.SelectPanel(1);
    EXPECT_TRUE(Shown(L"second"));
    Watch("v");
    // With on false the output takes 0 and no longer draws on v. That disables the container bound
    // to v and does not touch its selection.
    Set("on", any_regular_t(false));
    EXPECT_FALSE(outer.UI_IsEnabled()) << "the bound cell only enables";
    // 6 is no longer the value of 'second', and the page must stay in view because it was selected
    // by SelectPanel.
    Set("v", any_regular_t(6.0));
    EXPECT_TRUE(Shown(L"second"));
    EXPECT_THAT(Writes(), ElementsAre(any_regular_t(6.0))) << "only the edit itself";
}

// ---- the accordion ------------------------------------------------------------------------------

const char* const kAccordion =
    "layout l { view surface(identifier: 'top') { column(spacing: 0) { "
    "accordion_view(identifier: 'acc', bind: @t) { "
    "  accordion_section(identifier: 's1', name: 'First', open: true, bind: @t) { "
    "    box(identifier: 'c1', leaf: true, width: 120, height: 50); } "
    "  accordion_section(identifier: 's2', name: 'Second', bind: @t) { "
    "    box(identifier: 'c2', leaf: true, width: 60, height: 20); } "
    "} "
    "box(identifier: 'after', leaf: true, width: 10, height: 10); } } }";

TEST_F(Pages, AccordionSectionsAnswerTheRoomTheyArePlacedInAsTheirContentSize) {
    // The output reads t only while on is true, which gives the test a switch for enabling the
    // accordion and its sections without changing their text.
    Build("sheet s { interface: on: true; t: 'x'; output: title <== on ? t : ''; }", kAccordion);
    auto& accordion = Get<UI_AccordionView>(L"acc");
    auto& first = Get<UI_AccordionSection>(L"s1");
    auto& second = Get<UI_AccordionSection>(L"s2");
    EXPECT_TRUE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(first.GetLabel(), L"First");
    EXPECT_EQ(first.UI_GetParentContainer(), &accordion);
    EXPECT_EQ(Control(L"c1")->UI_GetParentContainer(), &first) << "a section holds its children";
    // The first section is compared with the size its box was really placed at, not with the 120
    // by 50 it asked for. The closed second section must report the 60 by 20 of its own box.
    const std::vector<float> c1 = Rect(L"c1");
    EXPECT_EQ(first.GetContentViewSize(), (qelcore::geom::PointT<float>{c1[2], c1[3]}));
    EXPECT_EQ(second.GetContentViewSize(), (qelcore::geom::PointT<float>{60, 20}));

    // The accordion stays in the room it was given: the box below does not lie under it.
    const std::vector<float> frame = Rect(L"acc");
    // Top edge plus height is the lower edge of the accordion, and the next box may not begin
    // above it.
    EXPECT_LE(frame[1] + frame[3], Rect(L"after")[1]);

    Set("on", any_regular_t(false));
    EXPECT_FALSE(accordion.UI_IsEnabled());
    EXPECT_FALSE(first.UI_IsEnabled());
    // The section's own flag is read here. UI_IsEnabled could be false merely because the
    // accordion around it is disabled.
    EXPECT_FALSE(second.UI_IsSelfEnabled()) << "the sections follow their own cell too";
    Set("on", any_regular_t(true));
    EXPECT_TRUE(second.UI_IsEnabled());

    // The same layout with a number in t: the build fails as soon as the accordion is bound to
    // something other than a text.
    EXPECT_THAT(BuildError("sheet s { interface: on: true; t: 1; output: title <== on ? t : 0; }", kAccordion), HasSubstr("bad_cast"))
        << "the bound value must be a text";
}

TEST_F(Pages, ASectionStartsHeaderHighAndMeasuresNothingOfItsOwn) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    auto& section = Make<UI_VespAccordionSectionAdapter>("{}");
    // No width is given, so the section starts 0 wide, and its height is the header's rounded up
    // to a whole unit.
    EXPECT_EQ(section.mAccordionSection->UI_GetLocalRectF(),
              (qelcore::geom::RectT<float>{0, 0, 0, std::ceil(section.mAccordionSection->GetHeaderHeight())}));
    brantel::extents_t extents;
    // Filled with 9 beforehand, so the zeros expected below must have been written by the measure
    // and cannot be left over.
    extents.horizontal().length_m = extents.vertical().length_m = 9;
    section.measure(extents);
    EXPECT_EQ(std::make_pair(extents.horizontal().length_m, extents.vertical().length_m), std::make_pair(0, 0));
    auto& medium = Make<UI_VespAccordionSectionAdapter>("{component_size: 'medium', width: 80}");
    // The given width of 80 becomes the content width, while the content height starts at the
    // rounded height of the header.
    EXPECT_EQ(medium.mAccordionSection->GetContentViewSize(),
              (qelcore::geom::PointT<float>{80, std::ceil(medium.mAccordionSection->GetHeaderHeight())}));
    EXPECT_GT(medium.mHeight, section.mHeight);
}

} // namespace
} // namespace bridge_test
