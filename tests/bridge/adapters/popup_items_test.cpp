// Popups with "popup_item" children, the popup of pictures (its choice of adapter, what a
// cell value selects and what a choice writes) and the popup list box.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/UI_PopupItemFactory.h>
#include <qelmorrinvesp/UI_VespPicturePopupListboxAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPopupListBoxAdapter.h>
#include <qelmorrinvesp/controls/UI_PicturePopupListBox.h>

#include <brantel/string.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/debug/Debug.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_PopupListBox.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/Events.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_PicturePopupListBox;
using qelui::controls::UI_Popup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keeps the popup's own order, so ElementsAre checks order and number of items as well as the
// names.
std::vector<std::wstring> Texts(const UI_Popup& popup) {
    std::vector<std::wstring> texts;
    for (const auto& item : popup.GetItems()) texts.push_back(item.text);
    return texts;
}

class PopupItems : public ControlAdapterFixture {
protected:
    // The two picture widths, 16 and 24, differ so that the cell sizes expected further down
    // reveal which picture was measured.
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert({"popup_item", "popup_listbox", "checkbox"});
        standin::testing::Resources::Add(L"sun", L"png", standin::testing::PngOfSize(16, 16));
        standin::testing::Resources::Add(L"moon", L"png", standin::testing::PngOfSize(24, 24));
    }
    // Whether the surface holds a text beside the popup.
    bool Labelled() {
        // Looks at the direct children of the container named top; a text nested deeper would not
        // be found. The surface must hold such a container.
        auto* top = dynamic_cast<qelui::ui::UI_Container*>(Control(L"top").get());
        for (auto child = top->ChildBegin(); child != top->ChildEnd(); ++child)
            if (dynamic_cast<qelui::controls::UI_StaticText*>(child->get())) return true;
        return false;
    }
    // Throws when the popup was built as a plain one, so the picture tests stop there instead of
    // using a null pointer.
    UI_PicturePopupListBox& Pictures(const std::wstring& identifier = L"p") {
        auto* popup = Typed<UI_PicturePopupListBox>(identifier);
        if (!popup) throw std::logic_error("no picture popup");
        return *popup;
    }
    // The user opens the list, chooses the row and closes it with the key.
    void Choose(std::size_t row, short key = qelui::ui::kKeyReturn) {
        // The order matters: the list has to be open before a row is clicked, and the click alone
        // ends nothing. The key sent to the popup's window decides, with return committing the row
        // and escape dropping it. Rows count from 0.
        Pictures().DoPopupMenu();
        Pictures().GetList().ClickItem(row);
        standin::testing::Events::Key(key, 0, Pictures().GetWindow().get());
    }
};

TEST_F(PopupItems, ItemsAddTheirDecodedNamesToTheirPopupInDocumentOrderEvenNested) {
    BuildControls("sheet s { }", "popup(identifier: 'p', include_custom_item: false) {"
                                 " popup_item(name: 'Größe'); popup_item(name: 'B') { popup_item(name: 'C'); } }"
                                 " popup_listbox(identifier: 'l') { popup_item(name: 'x'); }");
    // The UTF-8 name must arrive as wide characters, not as single bytes. C sits inside B yet
    // joins the same popup right after it, while x goes to the list box that encloses it.
    EXPECT_THAT(Texts(*Typed<UI_Popup>(L"p")), ElementsAre(L"Gr\u00f6\u00dfe", L"B", L"C"));
    EXPECT_THAT(Texts(*Typed<UI_Popup>(L"l")), ElementsAre(L"x"));
}

// Tries a control and a plain layout container as the parent, since neither can take the item.
TEST_F(PopupItems, AnItemOutsideAPopupFailsTheBuild) {
    for (const char* parent : {"checkbox(identifier: 'c')", "row()"})
        EXPECT_THAT(BuildError("sheet s { }", std::string("layout l { view surface() { ") + parent +
                                                  " { popup_item(name: 'x'); } } }"),
                    HasSubstr("popup_item's parent popup could not be found.")) << parent;
}

TEST(ReportFactoryProblem, WritesThePositionIntoTheExceptionsDictionary) {
    qelcore::config::qel_exception problem(L"m", 7, std::make_shared<qelcore::debug::DebugDictionary>());
    // The dictionary starts empty and is compared as a whole, so an extra entry would fail as well
    // as a missing one. The line number is stored as text, and the 7 given to the constructor does
    // not appear.
    qelmorrinvesp::ReportFactoryProblem(problem, "file", 42, "f", "");
    EXPECT_EQ(*problem.GetDebugDictionary(),
              (qelcore::debug::DebugDictionary{{qelcore::debug::kDebugSourceFile, "file"},
                                               {qelcore::debug::kDebugSourceLine, "42"},
                                               {qelcore::debug::kDebugSourceFunction, "f"},
                                               {qelcore::debug::kDebugExpression, ""}}));
}

// The first item decides alone: a picture on the second does not switch the adapter, and a number
// as image does not count. Items that are no array still give a plain popup, whereas an array
// holding a bare 3 fails the build.
TEST_F(PopupItems, TheFirstItemsImageChoosesTheListOfPictures) {
    struct Case {
        const char* items;
        bool pictures;
    };
    for (const Case c : {Case{"items: 'x'", false}, Case{"items: 3", false}, Case{"items: []", false},
                         Case{"items: [{name: 'a', image: 'sun'}, {name: 'b'}]", true},
                         Case{"items: [{name: 'a'}, {name: 'b', image: 'sun'}]", false},
                         Case{"items: [{name: 'a', image: ''}]", false}, Case{"items: [{name: 'a', image: 3}]", false}}) {
        BuildControls("sheet s { }", std::string("popup(identifier: 'p', ") + c.items + ");");
        EXPECT_EQ(Typed<UI_PicturePopupListBox>(L"p") != nullptr, c.pictures) << c.items;
        // Holds for both kinds, because the picture popup can be used as a UI_Popup too.
        EXPECT_NE(Typed<UI_Popup>(L"p"), nullptr) << c.items;
    }
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { popup(identifier: 'p', items: [3]); } }"),
                HasSubstr("bad_cast"));
}

// Values run one ahead of their rows (Sun is row 0 with value 1), so a mix-up of row and value
// fails a test. The last item has no value, and the picture on the first one selects the list of
// pictures.
const char* const kSunMoon = "items: [{name: 'Sun', image: 'sun', value: 1}, {name: 'Moon', image: 'moon', value: 2},"
                             " {name: 'None', image: 'sun'}]";

// Value 2 belongs to row 1, and the cell grows with that row's picture: 24 + 20 = 44 wide and 24 +
// 4 = 28 high. With no row selected it is 40 by 19.
TEST_F(PopupItems, ACellValueSelectsItsRowAndAnUnheldValueSelectsNone) {
    BuildControls("sheet s { interface: v: 2; }", std::string("popup(identifier: 'p', bind: @v, ") + kSunMoon + ");");
    EXPECT_EQ(Pictures().GetValue(), 1);
    EXPECT_EQ(Pictures().GetItemCellSize().width, 44);
    EXPECT_EQ(Pictures().GetItemCellSize().height, 28);
    // The text "1" must not match the number 1, so values are compared with their type. Both the
    // popup's value and the list's own selection have to be cleared.
    for (const any_regular_t& unheld : {any_regular_t(7.0), any_regular_t(brantel::string_t("1"))}) {
        Set("v", unheld);
        EXPECT_EQ(Pictures().GetValue(), -1);
        EXPECT_TRUE(Pictures().GetList().GetSelectedItems().empty());
        EXPECT_EQ(Pictures().GetItemCellSize().width, 40);
        EXPECT_EQ(Pictures().GetItemCellSize().height, 19);
    }
    // A popup left without a selection must still find a row again once the cell holds a listed
    // value.
    Set("v", any_regular_t(1.0));
    EXPECT_EQ(Pictures().GetValue(), 0);
}

TEST_F(PopupItems, AChoiceIsWrittenOnCommitForEveryPopupTypeAndACancelWritesNothing) {
    // Type 2 lists the popup's own items instead of the pictures; every other type must
    // still hand the choice on.
    for (const int type : {0, 1}) {
        // Built anew for each type, so the cell starts at 1 again and the write of 2 is a real
        // change.
        BuildControls("sheet s { interface: v: 1; }", std::string("popup(identifier: 'p', bind: @v, ") + kSunMoon + ");");
        Pictures().SetPopupType(type);
        Choose(1, qelui::ui::kKeyEscape);
        EXPECT_EQ(Cell("v"), any_regular_t(1.0)) << type;
        // Taking the log also empties it: the next expected run starts at 0 again. Cancel and
        // commit share that start and differ in what follows, 4 against 3 and 2.
        EXPECT_THAT(Pictures().TakeInteractiveLog(), ElementsAre(0, 4)) << type;
        Choose(1);
        EXPECT_EQ(Cell("v"), any_regular_t(2.0)) << type;
        EXPECT_THAT(Pictures().TakeInteractiveLog(), ElementsAre(0, 3, 2)) << type;
        // An item without a value writes the empty value.
        Choose(2);
        EXPECT_EQ(Cell("v"), any_regular_t()) << type;
        EXPECT_TRUE(Pictures().GetWindow()->UI_IsHidden());
    }
}

// Either name or label puts a text beside the popup. Medium gives variation 1, while large ends at
// 0 just as no size does. The width 36 is the 16 of the picture plus the same 20 that makes 44 for
// the moon.
TEST_F(PopupItems, ThePicturePopupIsLabelledAndSizedByItsParameters) {
    struct Case {
        const char* parameters;
        int variation;
        bool labelled;
    };
    for (const Case c : {Case{"name: 'Sky'", 0, true}, Case{"component_size: 'medium'", 1, false},
                         Case{"component_size: 'large', label: 'Sky'", 0, true}}) {
        BuildControls("sheet s { }", std::string("popup(identifier: 'p', ") + c.parameters + ", " + kSunMoon + ");");
        EXPECT_EQ(Pictures().GetDesiredSizeVariation(), c.variation) << c.parameters;
        EXPECT_EQ(Pictures().ShouldDisplayBorderAlways(), true);
        // The cell of the first item's 16 × 16 picture, beside the label when there is one.
        EXPECT_EQ(Rect(L"p")[2], 36) << c.parameters;
        EXPECT_EQ(Labelled(), c.labelled) << c.parameters;
    }
}

// Sizes that are not numbers fall back to 40 and 210, and 90.7 is cut to 90. Numbers beyond the
// range of int stop at its limits, and NaN becomes 0; a plain cast of these would be undefined
// behaviour in C++.
TEST_F(PopupItems, TheListBoxHasItsSizesAndShowsNoCellValue) {
    struct Case {
        const char* parameters;
        int width, height;
    };
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    for (const Case c : {Case{"", 40, 210}, Case{"popupListBoxWidth: 'wide', popupListBoxHeight: 90.7", 40, 90},
                         Case{"popupListBoxWidth: 120", 120, 210},
                         Case{"popupListBoxWidth: 10000000000, popupListBoxHeight: -10000000000", most, least},
                         Case{"popupListBoxWidth: (0 / 0), popupListBoxHeight: (1 / 0)", 0, most}}) {
        // The comma is added when there are parameters to follow, so the first case ends directly
        // after the label.
        BuildControls("sheet s { interface: v: 3; }",
                      std::string("popup_listbox(identifier: 'l', bind: @v, name: 'List', label: 'Other' ") +
                          (*c.parameters ? ", " : "") + c.parameters + ");");
        auto* list = Typed<qelui::controls::UI_PopupListBox>(L"l");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetListWidth(), c.width) << c.parameters;
        EXPECT_EQ(list->GetListHeight(), c.height) << c.parameters;
        EXPECT_EQ(list->GetPopupType(), 2);
        EXPECT_EQ(list->GetValue(), -1);
        // The width laid out in the view is separate from the list's width: it stays at 60 or more
        // even where the list width is 0.
        EXPECT_GE(Rect(L"l")[2], 60);
    }
}

// The list box measures through the toolkit's recommendation for its own settings: the
// widest entry in the UI font at the control's size, the icon column while an entry has an
// icon and the content offset (no arrow); at least its width and its frame's height.
TEST_F(PopupItems, TheListBoxMeasuresItsEntriesWithItsIconColumnAndContentOffset) {
    BuildControls("sheet s { }", "popup_listbox(identifier: 'l', layoutChildren: true, bindRight: true, bindBottom: true);");
    auto* placed = Typed<qelui::controls::UI_PopupListBox>(L"l");
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->UI_GetLayoutsChildren());
    // Compared exactly, so a bit set for an edge that was not asked for would fail.
    EXPECT_EQ(placed->UI_GetLayoutBinding(), 0x04u | 0x08u);

    // Long enough to exceed the minimum width; with a short entry the icon and the offset would
    // vanish in it.
    const std::wstring entry = L"A rather long entry of the list";
    struct Case {
        const char* name;
        const wchar_t* icon;
        float offset;
        float extra;  // beside the entry's text
    };
    // The icon adds 20 and the offset adds itself, so both together give 20 + 7.5 = 27.5. The
    // fraction is there to exercise the rounding.
    for (const Case c : {Case{"plain", L"", 0, 0}, Case{"with an icon", L"sun", 0, 20}, Case{"offset", L"", 7, 7},
                         Case{"both", L"sun", 7.5f, 27.5f}}) {
        SCOPED_TRACE(c.name);
        auto& adapter = Make<qelmorrinvesp::UI_VespPopupListBoxAdapter>("{}");
        qelui::controls::UI_PopupListBox& list = *adapter.GetPopup();
        // A short entry beside the long one shows that the widest is measured, not the first.
        list.AddItem(L"x");
        list.AddItem(entry, c.icon);
        list.SetContentOffset(c.offset);
        // The expected width comes from the list's own font and size, so the test does not depend
        // on how wide the letters are on a given machine.
        const double text = qelui::glyphon::Font(qelui::ui::GetFontName(0), std::string(), list.GetFontSize())
                                .GetTextWidth(entry);
        brantel::extents_t extents;
        adapter.measure(extents);
        // The text is rounded up before the extra is added, and the sum is rounded up again. A
        // text 180.2 wide with 27.5 extra gives 181 + 27.5 = 208.5, hence 209; rounding once would
        // give 208.
        EXPECT_EQ(extents.horizontal().length_m, static_cast<int>(std::ceil(std::ceil(text) + c.extra)));
        EXPECT_EQ(extents.vertical().length_m, 21);  // the frame's height, over the toolkit's 20
        EXPECT_EQ(list.UI_GetLocalRectF().width, 60); // measuring frames nothing
    }
    // Without entries it is as wide as the element.
    auto& empty = Make<qelmorrinvesp::UI_VespPopupListBoxAdapter>("{width: 90, height: 30}");
    brantel::extents_t extents;
    empty.measure(extents);
    EXPECT_EQ(extents.horizontal().length_m, 90);
    EXPECT_EQ(extents.vertical().length_m, 30);
}

} // namespace
} // namespace bridge_test
