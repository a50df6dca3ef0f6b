// The picture popup list box: the size of its rows and of its list, where the list opens,
// and every way it closes (what it reports and where the focus goes).

#include <qelmorrinvesp/controls/UI_PicturePopupListBox.h>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>
#include <standin/testing/Windows.h>

#include "counting_view.hpp"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using qelui::controls::UI_PicturePopupListBox;
using qelui::controls::UI_PicturePopupListBoxItem;
using qelui::ui::MouseEvent;
using standin::testing::Pointer;
using ::testing::ElementsAre;

using bridge_test::Counting;

// Drives the list box through a host window on a fake monitor with fixed glyph widths, so sizes
// and positions can be checked as exact numbers. A second child of the window counts the events
// that get past the popup. The tests append rows, open the popup, then read back geometry, value
// and two records: the log of interactive reports and the trace of focus moves. Taking either
// record also empties it, so a test takes it just before the step it wants to observe.
class PicturePopupList : public standin::testing::PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        standin::testing::Screen::SetMonitor({0, 0, 1280, 1024});
        // Label widths follow from this: "xxxx" measures 40 and "x" measures 10.
        standin::testing::Fonts::SetAdvance(L'x', 10.0);
        window = new qelui::ui::OS_Window;
        // The window sits at the origin, so a child's local position is also its position on the
        // monitor.
        window->UI_SetLocalRectF({0, 0, 800, 600});
        other = new Counting;
        other->UI_SetLocalRectF({500, 500, 40, 40});
        window->ChildPushBack(other);
        list = new UI_PicturePopupListBox(0, 4);
        // The lookup hands out raw pointers while the images map holds the references, so an image
        // stays alive until TearDown clears the map. A name missing from sides makes at() throw
        // instead of yielding a null image.
        list->SetImageLookup([this](const std::wstring& name) -> qelui::glyphon::ImageInterface* {
            auto& image = images[name];
            if (!image) image = new qelui::glyphon::ImageInterface("x", 0, sides.at(name), sides.at(name));
            return image.get();
        });
        // The fractions are deliberate: they show that the popup lands on whole pixels, 100.4
        // becoming 100 and the bottom edge 220.6 becoming 221.
        list->UI_SetLocalRectF({100.4f, 200.6f, 40, 20});
        list->SetWantsKeyboardFocus(true);
        window->ChildPushBack(list);
    }
    void TearDown() override {
        // The views are released before the images they may point to, and all of them before the
        // base fixture shuts the platform down.
        list.reset();
        other.reset();
        window.reset();
        images.clear();
        PlatformTest::TearDown();
    }
    UI_PicturePopupListBoxItem& Row(std::size_t index) {
        // The cast is to a reference, so a row of another type throws std::bad_cast rather than
        // giving a null to dereference.
        return dynamic_cast<UI_PicturePopupListBoxItem&>(*list->GetList().GetItem(index));
    }

    std::map<std::wstring, int> sides = {{L"small", 16}, {L"large", 24}};
    std::map<std::wstring, boost::intrusive_ptr<qelui::glyphon::ImageInterface>> images;
    boost::intrusive_ptr<qelui::ui::OS_Window> window;
    boost::intrusive_ptr<Counting> other;
    boost::intrusive_ptr<UI_PicturePopupListBox> list;
};

TEST_F(PicturePopupList, RowsAreSizedToImageAndLabelAndTheListGrowsWithThem) {
    list->AppendItem(L"xxxx", L"small");
    ASSERT_EQ(Row(0).GetTextControl().GetTextWidth(), 40);
    const auto row = Row(0).UI_GetLocalRectF(false);
    // 71 is the text's left edge, 26, plus its width, 45; that width is the measured 40 plus 5.
    // The height is the 16 of the image with 2 above and below.
    EXPECT_EQ(row.width, 71);
    EXPECT_EQ(row.height, 20);
    // The list adds 4 to the row in both directions: 71 + 4 and 20 + 4.
    EXPECT_EQ(list->GetListWidth(), 75);
    EXPECT_EQ(list->GetListHeight(), 24);
    const auto image = Row(0).GetImageControl().UI_GetLocalRectF(false);
    const auto text = Row(0).GetTextControl().UI_GetLocalRectF(false);
    EXPECT_EQ(std::vector<float>({image.left, image.top, image.width, image.height}), std::vector<float>({5, 2, 16, 16}));
    EXPECT_EQ(std::vector<float>({text.left, text.top, text.width, text.height}), std::vector<float>({26, 2, 45, 16}));

    // This row would need 5 + 24 + 5 + 15 = 49, less than the first row's 71, so only the height
    // changes: 20 + 28 + 4 = 52.
    list->AppendItem(L"x", L"large");
    EXPECT_EQ(list->GetListWidth(), 75) << "a narrower row leaves the width";
    EXPECT_EQ(list->GetListHeight(), 52);

    // The cell: no selection, then the selected row's image.
    EXPECT_EQ(list->GetItemCellSize().width, 40);
    EXPECT_EQ(list->GetItemCellSize().height, 19);
    list->GetList().SelectItem(1, true, false);
    // With a row selected the cell follows its image: 24 + 20 wide and 24 + 4 high.
    EXPECT_EQ(list->GetItemCellSize().width, 44);
    EXPECT_EQ(list->GetItemCellSize().height, 28);
}

TEST_F(PicturePopupList, OpensBelowTheButtonOrAboveItNearTheMonitorsBottom) {
    list->AppendItem(L"xxxx", L"small");
    list->DoPopupMenu();
    ASSERT_TRUE(list->IsOpen());
    const auto below = list->GetWindow()->UI_GetGlobalStructureRect();
    EXPECT_EQ(std::vector<int>({below.left, below.top, below.width, below.height}), std::vector<int>({100, 221, 75, 20}))
        << "the list's height is at most the list box's own (its rows)";
    EXPECT_EQ(list->GetWindow()->UI_GetNodeID(), "UI_PicturePopupListboxWindow");
    EXPECT_THAT(list->TakeInteractiveLog(), ElementsAre(0));
    list->DoPopupMenu(); // already open
    EXPECT_TRUE(list->TakeInteractiveLog().empty());
    // The popup has to be closed first, because a second DoPopupMenu on an open one does nothing.
    list->ClosePopup(true);

    // Opening below would now end at 221 + 20 = 241, past the monitor's 230, so the popup's bottom
    // meets the button's top, 200.6 rounded to 201.
    standin::testing::Screen::SetMonitor({0, 0, 1280, 230});
    list->DoPopupMenu();
    EXPECT_EQ(list->GetWindow()->UI_GetGlobalStructureRect().top, 201 - 20);
}

TEST_F(PicturePopupList, EveryCloseReportsAndGivesTheButtonTheFocusBack) {
    struct Case {
        const char* how;
        // The close steps reach the fixture through a reference to its own type, which is why its
        // members are public: protected ones could not be used this way from a test body.
        std::function<void(PicturePopupList&)> close;
        std::vector<int> reported; // after the opening's Begin
        bool outsideSeesIt;
    };
    const std::vector<Case> cases = {
        {"return", [](PicturePopupList& t) { standin::testing::Events::Key(qelui::ui::kKeyReturn, 0, t.list->GetWindow().get()); }, {3, 2}, false},
        {"enter", [](PicturePopupList& t) { standin::testing::Events::Key(qelui::ui::kKeyEnter, 0, t.list->GetWindow().get()); }, {3, 2}, false},
        {"escape", [](PicturePopupList& t) { standin::testing::Events::Key(qelui::ui::kKeyEscape, 0, t.list->GetWindow().get()); }, {4}, false},
        {"press outside", [](PicturePopupList& t) { Pointer::Press(*t.window, {510, 510}); }, {3, 2}, true},
        {"deactivation", [](PicturePopupList& t) { t.window->UI_Activate(); }, {3, 2}, false},
    };
    list->AppendItem(L"xxxx", L"small");
    list->AppendItem(L"x", L"large");
    for (const Case& c : cases) {
        // Every pass starts again from row 0, since a commit in the pass before leaves the value
        // at 1.
        list->SetValue(0);
        list->GetList().SelectItem(0, true, false);
        list->DoPopupMenu();
        // Picks a row other than the current value, so that a commit and a cancel end with
        // different values.
        list->GetList().ClickItem(1);
        // Drops what opening and clicking reported; the log then holds the close's reports alone.
        // The focus trace is emptied for the same reason.
        list->TakeInteractiveLog();
        standin::testing::Focus::Take();
        const int before = other->events;
        c.close(*this);
        EXPECT_FALSE(list->IsOpen()) << c.how;
        EXPECT_TRUE(list->GetWindow()->UI_IsHidden()) << c.how;
        EXPECT_EQ(list->TakeInteractiveLog(), c.reported) << c.how;
        // The outside press at (510, 510) falls on the counting view, which covers 500 to 540 both
        // ways. Here the press closes the popup and still reaches that view.
        EXPECT_EQ(other->events != before, c.outsideSeesIt) << c.how;
        const auto focus = standin::testing::Focus::Take();
        ASSERT_FALSE(focus.empty()) << c.how;
        // Only the last focus move counts; the close may cause others before it.
        EXPECT_EQ(focus.back().node.get(), list.get()) << c.how;
        EXPECT_EQ(focus.back().reason, 3) << c.how;
        // A commit takes the chosen row as the value; a cancel keeps the value and its face.
        const bool cancelled = c.reported.size() == 1;
        EXPECT_EQ(list->GetValue(), cancelled ? 0 : 1) << c.how;
        // The face is the image's side plus 20: 16 + 20 = 36 for the row kept by a cancel, 24 + 20
        // = 44 for the one committed.
        EXPECT_EQ(list->GetItemCellSize().width, cancelled ? 36 : 44) << c.how;
    }
}

TEST_F(PicturePopupList, ASearchablePopupListsItsOwnItemsWithSeparators) {
    list->SetPopupType(2);
    list->AddItem(L"one");
    // An empty label makes a separator. It still takes up an index, so "two" is item 2, both as
    // the value and as the selected row.
    list->AddItem(L"");
    list->AddItem(L"two");
    list->SetValue(2);
    list->DoPopupMenu();
    ASSERT_EQ(list->GetList().GetItemCount(), 3u);
    EXPECT_NE(list->GetList().GetItem(0)->GetItemLabel(), nullptr);
    EXPECT_FALSE(list->GetList().GetItem(1)->IsSelectable());
    EXPECT_THAT(list->GetList().GetSelectedItems(), ElementsAre(2u));
    list->GetList().ClickItem(0);
    // The click changes the value at once, with no close needed; the log holds the opening's 0 and
    // then the click's 1.
    EXPECT_EQ(list->GetValue(), 0);
    EXPECT_THAT(list->TakeInteractiveLog(), ElementsAre(0, 1));
}

} // namespace
