// List boxes: items stacked at their sizes, the selection, the user's picks and the call log.
#include <gtest/gtest.h>

#include <qelui/controls/UI_ListBox.h>
#include <qelui/ui/Events.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
using namespace qelui;
using controls::UI_ListBox;
using controls::UI_ListBoxItem;
using controls::UI_ListBoxItemP;
using qelcore::geom::RectT;

class ListBoxes : public standin::testing::PlatformTest {
protected:
    // An item that is not a text row, of a given size.
    static UI_ListBoxItemP Sized(float width, float height) {
        UI_ListBoxItemP item(new UI_ListBoxItem(false));
        item->UI_SetLocalRectF({0, 0, width, height});
        return item;
    }
    static std::vector<float> Tops(const UI_ListBox& list) {
        std::vector<float> tops;
        for (std::size_t i = 0; i != list.GetItemCount(); ++i) tops.push_back(list.GetItem(i)->UI_GetLocalRectF().top);
        return tops;
    }
};

TEST_F(ListBoxes, ItemsStackAtTheirSizesAndTheMaximumSizeSumsThemAlongTheList) {
    boost::intrusive_ptr<UI_ListBox> list(new UI_ListBox());
    list->AppendItem(L"abcd"); // a text row: 28 wide in the font model, a line of 14
    list->AppendItem(Sized(40, 30));
    list->InsertItem(0, Sized(10, 5));
    ASSERT_EQ(list->GetItemCount(), 3u);
    EXPECT_EQ(list->GetItem(1)->GetItemLabel()->GetValue(), L"abcd");
    EXPECT_EQ(Tops(*list), (std::vector<float>{0, 5, 19}));
    const RectT<float> most = list->GetMaxSize();
    EXPECT_EQ(std::make_pair(most.width, most.height), std::make_pair(40.0f, 49.0f));
    list->SetRowHeight(20); // text rows only
    EXPECT_EQ(list->GetMaxSize().height, 55.0f);

    boost::intrusive_ptr<UI_ListBox> row(new UI_ListBox(true));
    row->AppendItemSet({Sized(10, 5), Sized(40, 30)});
    EXPECT_FALSE(row->IsVertical());
    EXPECT_EQ(row->GetItem(1)->UI_GetLocalRectF().left, 10.0f);
    EXPECT_EQ(std::make_pair(row->GetMaxSize().width, row->GetMaxSize().height), std::make_pair(50.0f, 30.0f));
}

TEST_F(ListBoxes, RemovingAnItemTakesItOutOfTheSelectionAndMovesTheLaterOnesUp) {
    boost::intrusive_ptr<UI_ListBox> list(new UI_ListBox());
    list->SetSupportMultipleSelections(true);
    list->InsertItemSet(0, {Sized(5, 5), Sized(5, 6), Sized(5, 7), Sized(5, 8)});
    list->SelectItem(1, true, true);
    list->SelectItem(3, false, true);
    list->RemoveItem(1);
    EXPECT_EQ(list->GetSelectedItems(), (std::set<std::size_t>{2}));
    EXPECT_EQ(Tops(*list), (std::vector<float>{0, 5, 12}));
    list->ClearItems();
    EXPECT_EQ(list->GetItemCount(), 0u);
    EXPECT_EQ(list->ChildSize(), 0u);
    EXPECT_EQ(list->TakeCallLog(), (std::vector<std::string>{"InsertItemSet 0 4", "SelectItem 1 1 1", "SelectItem 3 0 1",
                                                             "RemoveItem 1", "ClearItems"}));
    list->RemoveItem(0);
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 1u);
}

TEST_F(ListBoxes, OnlyAUsersPickCallsTheItemSelectedCallback) {
    boost::intrusive_ptr<UI_ListBox> list(new UI_ListBox());
    std::vector<std::set<std::size_t>> seen;
    list->SetItemSelectedCallback(std::make_shared<std::function<void(UI_ListBox::SelectionFlags)>>(
        [&](UI_ListBox::SelectionFlags) { seen.push_back(list->GetSelectedItems()); }));
    list->AppendItemSet({Sized(5, 5), Sized(5, 5), Sized(5, 5)});
    list->SelectItem(0, true, true); // programmatic: nothing sent
    list->SelectItem(2, false, true); // a single-selection list keeps one
    list->DeselectAllItems();
    EXPECT_TRUE(seen.empty());

    list->ClickItem(1);
    list->ClickItem(2, true); // no multiple selections: the pick replaces
    list->SetSupportMultipleSelections(true);
    list->ClickItem(0, true);
    list->ClickItem(2, true); // selected: taken out
    list->ClickItem(7);       // the apron
    list->SetSupportDeselectAllOnEmptyListClick(false);
    list->ClickItem(7);
    EXPECT_EQ(seen, (std::vector<std::set<std::size_t>>{{1}, {2}, {0, 2}, {0}, {}}));
}

// The keys of a list: a Down with nothing selected picks the first item; at either end
// nothing is picked and nothing is sent; a list that does not select with the keyboard, and
// an empty one, leave the keys alone.
TEST_F(ListBoxes, KeysPickTheNeighbouringItemsAsAClickDoes) {
    boost::intrusive_ptr<UI_ListBox> list(new UI_ListBox());
    int picks = 0;
    list->SetItemSelectedCallback(std::make_shared<std::function<void(UI_ListBox::SelectionFlags)>>(
        [&picks](UI_ListBox::SelectionFlags) { ++picks; }));
    const auto press = [&list](short code) {
        return list->UI_DoKeyboardEvent(list.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyDown, code));
    };
    EXPECT_FALSE(press(ui::kKeyArrowDown)) << "an empty list";
    for (const wchar_t* text : {L"a", L"b", L"c"}) list->AppendItem(text);
    EXPECT_TRUE(press(ui::kKeyArrowDown));
    EXPECT_EQ(list->GetSelectedItems(), UI_ListBox::ItemSet{0});
    EXPECT_TRUE(press(ui::kKeyArrowUp));
    EXPECT_TRUE(press(ui::kKeyHome));
    EXPECT_EQ(picks, 1) << "nothing is sent at the first item";
    EXPECT_TRUE(press(ui::kKeyEnd));
    EXPECT_TRUE(press(ui::kKeyArrowDown));
    EXPECT_EQ(list->GetSelectedItems(), UI_ListBox::ItemSet{2});
    EXPECT_EQ(picks, 2);
    EXPECT_FALSE(press(ui::kKeyArrowLeft));
    EXPECT_FALSE(list->UI_DoKeyboardEvent(list.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyUp, ui::kKeyArrowUp)));
    list->SetSelectWithKeyboard(false);
    EXPECT_FALSE(press(ui::kKeyArrowUp));
    EXPECT_EQ(list->GetSelectedItems(), UI_ListBox::ItemSet{2});
}

} // namespace
