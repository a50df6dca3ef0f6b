// The combo box in a view: which item a cell's text selects (by name, by value, else the
// text itself), what a choice writes, item lists from a cell, its width and its settings.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespComboBoxAdapter.h>

#include <qelui/controls/UI_Popup.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <string>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::string_t;
using qelui::controls::UI_Popup;
using ::testing::HasSubstr;
namespace metrics = qelui::standin_metrics;

// A by name and a, B without a value, C and D sharing the value c.
const char* const kItems =
    "[{name: 'A', value: 'a'}, {name: 'B', value: ''}, {name: 'C', value: 'c'}, {name: 'D', value: 'c'}]";

// The cells compared here hold string_t, so a literal is wrapped in that type before it goes into
// an any_regular_t.
any_regular_t Text(const char* text) { return any_regular_t(string_t(text)); }

// Gives a list in the shape the "items" parameter expects: one dictionary per item, with both
// `name` and `value` present as texts. Order is kept, because the popup's selection is an index
// into this list.
array_t Items(std::initializer_list<std::pair<const char*, const char*>> entries) {
    array_t items;
    for (const auto& [name, value] : entries)
        items.push_back(any_regular_t(dictionary_t{{brantel::name_t("name"), Text(name)},
                                                   {brantel::name_t("value"), Text(value)}}));
    return items;
}

// BuildBox() makes a popup over kItems bound to the cell v. Tests then act either on the popup,
// with ChooseItem(), or on the cell, with Set(), and check the other side. The count in `writes`
// takes in the test's own Set() calls too, so expected totals include them.
class ComboBoxView : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert("combobox");
    }
    // Searches anew at each call, so it finds the current popup after a rebuild. A reference kept
    // from it is good only until the view it belongs to is released.
    UI_Popup& Popup(const std::wstring& identifier = L"cb") {
        auto* popup = Typed<UI_Popup>(identifier);
        if (!popup) throw std::logic_error("no popup");
        return *popup;
    }
    // `cell` is sheet source, so a text needs its own quotes, as in "'a'". `parameters` is pasted
    // straight behind the item list and must begin with a comma unless it is empty.
    void BuildBox(const std::string& cell, const std::string& parameters = "") {
        BuildControls("sheet s { interface: v: " + cell + "; }",
                      std::string("combobox(identifier: 'cb', bind: @v, items: ") + kItems + parameters + ");");
    }
};

TEST_F(ComboBoxView, ACellTextSelectsTheFirstItemOfThatNameOrValueElseShowsTheTextItself) {
    // `cell` keeps the quotes of the sheet's syntax. `face` is checked beside the index because -1
    // alone does not tell whether the popup shows the cell's text or nothing.
    struct Case {
        const char* cell;
        int selected;        // -1: no item
        const wchar_t* face; // what the popup shows
    };
    const Case cases[] = {
        {"'a'", 0, L"A"},   // by value
        {"'A'", 0, L"A"},   // by name
        {"'B'", 1, L"B"},   // the name of an item without a value
        {"'c'", 2, L"C"},   // two items of that value: the first
        {"'D'", 3, L"D"},   // by name, though its value is the third item's
        {"'zz'", -1, L"zz"}, // no item: the text itself
        {"''", -1, L""},     // the empty text: no item, though B's value is empty too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        BuildBox(c.cell);
        EXPECT_EQ(Popup().GetValue(), c.selected);
        EXPECT_EQ(Popup().GetValueString(), c.face);
        // Strips the quotes to get the text itself: "'zz'" has four characters, and substr(1, 2)
        // leaves zz; for "''" it is substr(1, 0), the empty text. A cell holding 'A' must still
        // hold 'A' and not turn into the item's value a.
        EXPECT_EQ(Cell("v"), Text(std::string(c.cell).substr(1, std::string(c.cell).size() - 2).c_str()))
            << "the build writes nothing";
        Release(recorder.roots.back().get());
    }
}

TEST_F(ComboBoxView, AChoiceWritesTheItemsValueOrItsNameOnlyWhenItDiffersFromTheTextShown) {
    // The same sequence runs with and without interactive notification, and the writes must come
    // out alike.
    for (const char* hook : {"", ", notify_interactive: false"}) {
        SCOPED_TRACE(hook);
        BuildBox("'a'", hook);
        CountWrites("v");
        EXPECT_TRUE(Popup().ChooseItem(1));
        EXPECT_EQ(Cell("v"), Text("B")); // no value: the name
        // D's value is c, so c is written although the item's name differs. That sets up the next
        // choice: C has the same value, so the cell would not change and the count stays at 2.
        EXPECT_TRUE(Popup().ChooseItem(3));
        EXPECT_EQ(Cell("v"), Text("c"));
        EXPECT_EQ(writes, 2);
        EXPECT_TRUE(Popup().ChooseItem(2)); // another item of the text written last: nothing to write
        EXPECT_EQ(writes, 2);

        Set("v", Text("zz")); // shown as text, not written back
        EXPECT_EQ(Popup().GetValueString(), L"zz");
        // Two choices wrote, and the third write is the Set() just made. A popup that wrote zz
        // back would bring the count to 4 here.
        EXPECT_EQ(writes, 3);
        // Item 0 was already the selection at the start, but the text shown is now zz, so choosing
        // it is a change and its value a is written.
        EXPECT_TRUE(Popup().ChooseItem(0));
        EXPECT_EQ(Cell("v"), Text("a"));
        EXPECT_EQ(writes, 4);
        Release(recorder.roots.back().get());
    }
}

TEST_F(ComboBoxView, AnItemsCellRebuildsTheListAndTheTextShownIsMatchedAgainstTheNewItems) {
    // The first list has no item for b, neither by name nor by value, so the popup starts with the
    // bare text.
    BuildControls("sheet s { interface: v: 'b'; items: [{name: 'A', value: 'a'}]; }",
                  "combobox(identifier: 'cb', bind: @v, items: @items);");
    EXPECT_EQ(Popup().GetItemCount(), 1u);
    EXPECT_EQ(Popup().GetValueString(), L"b");
    CountWrites("v");

    // The new list holds an item whose value is b, so the text shown before now selects index 1
    // without any change to v.
    Set("items", any_regular_t(Items({{"A", "a"}, {"B", "b"}})));
    EXPECT_EQ(Popup().GetItemCount(), 2u);
    EXPECT_EQ(Popup().GetValue(), 1);
    // The match is lost again and the popup falls back to the text b. It does not select X, the
    // only item left, and writes nothing, so a change of list cannot alter the user's setting.
    Set("items", any_regular_t(Items({{"X", "x"}})));
    EXPECT_EQ(Popup().GetItemCount(), 1u);
    EXPECT_EQ(Popup().GetValue(), -1);
    EXPECT_EQ(Popup().GetValueString(), L"b");
    EXPECT_EQ(writes, 0);

    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { combobox(items: @missing); } }"),
                HasSubstr("Attempt to monitor nonexistent cell: "));
    // Each entry must be a dictionary with both `name` and `value` as texts. These three lists
    // break one part of that each, and all end the build with the same cast error.
    for (const char* items : {"[{name: 'A'}]", "['A']", "[{name: 2, value: 'a'}]"}) // no value, no entry, no text
        EXPECT_THAT(BuildError("sheet s { }", std::string("layout l { view surface() { combobox(items: ") + items +
                                                  "); } }"),
                    HasSubstr("bad_cast")) << items;
}

TEST_F(ComboBoxView, AnEmptyCellShowsNoItemAndAChoiceFromThereIsWritten) {
    // Nothing selected: the popup would otherwise show the first item, a text the cell does not hold.
    BuildBox("''");
    EXPECT_EQ(Popup().GetValue(), -1);
    CountWrites("v");
    // The first item counts as a change here because the popup stood at -1. Had it silently
    // preselected item 0, this choice could pass for no change and the cell would stay empty.
    EXPECT_TRUE(Popup().ChooseItem(0));
    EXPECT_EQ(Cell("v"), Text("a"));
    Set("v", Text(""));
    EXPECT_EQ(Popup().GetValue(), -1);
    // One write from the choice and one from the test's Set(): going back to no item adds none of
    // its own.
    EXPECT_EQ(writes, 2);
}

TEST_F(ComboBoxView, TheMeasuredWidthIsCappedByTheMaximumInCharactersAndRoundedUp) {
    // The adapters are made directly with Make() on this empty surface and measured by hand, so
    // the widths are the adapter's own wishes, untouched by a layout.
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    // One item 30 characters long: 210 wide in the 12-point font, plus the arrow.
    const std::string longItem = "items: [{name: 'abcdefghijklmnopqrstuvwxyzabcd', value: 'x'}]";
    const int natural = 210 + static_cast<int>(metrics::kPopupArrowWidth);
    struct Case {
        std::string parameters;
        int width;
    };
    // A limit of n characters counts as 2 * n zeros of 7 plus 30, so 5 gives 100 and 20 gives 310.
    // With both set, 310 is cut to the cap of 100. Short items show the floor: a single A comes
    // out at 60 even with a width of 0, while a width of 90 raises it to 90.
    const Case cases[] = {
        {longItem, natural},
        {longItem + ", popup_maximum_width_chars: 5", 2 * 5 * 7 + 30},   // the cap: 10 zeros and the arrow's 30
        {longItem + ", popup_minimum_width_chars: 20", 2 * 20 * 7 + 30}, // replaces "width"
        {longItem + ", popup_minimum_width_chars: 20, popup_maximum_width_chars: 5", 2 * 5 * 7 + 30},
        {longItem + ", popup_maximum_width_chars: 40", natural}, // a cap above the width changes nothing
        {"items: [{name: 'A', value: 'a'}], width: 0", 60},
        {"items: [{name: 'A', value: 'a'}], width: 90", 90},
        {longItem + ", font_size: 6", 105 + static_cast<int>(metrics::kPopupArrowWidth)}, // 3.5 a character
        {"items: [{name: 'abcd', value: 'x'}], font_size: 10.1, width: 0", 60},
        {"items: [{name: 'abcdefghijk', value: 'x'}], font_size: 10.1, width: 0", 65 + 20}, // 64.8, up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& box = Make<qelmorrinvesp::UI_VespComboBoxAdapter>("{" + c.parameters + "}");
        brantel::extents_t extents;
        box.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        // The height stays 21 in every case, the smaller fonts included.
        EXPECT_EQ(extents.vertical().length_m, 21);
    }
}

TEST_F(ComboBoxView, TheLabelAndThePopupShareOneCompositeAndThePopupTakesTheRestOfThePlace) {
    BuildBox("'a'", ", name: 'Pick:', width: 100");
    auto& popup = Popup();
    // The popup's parent is the composite, not the surface, and the label is its first child. Code
    // that walks the surface's children therefore meets the composite and has to go one level
    // deeper for the popup.
    auto* composite = dynamic_cast<qelmorrinvesp::UI_Composite*>(popup.UI_GetParentNode());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->ChildSize(), 2u);
    auto* label = dynamic_cast<qelui::controls::UI_StaticText*>(composite->ChildGet(0).get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetValue(), L"Pick:");
    EXPECT_EQ(composite->UI_GetParentNode(), Control(L"top").get());
    const auto frame = popup.UI_GetLocalRectF();
    EXPECT_GE(frame.left, 35); // after the label's 35
    // The popup's rectangle is relative to the composite, so its right edge can be compared with
    // the composite's width directly.
    EXPECT_EQ(frame.left + frame.width, composite->UI_GetLocalRectF().width);

    // Sitting inside a composite must not cut the binding: c still selects the first item with
    // that value.
    Set("v", Text("c"));
    EXPECT_EQ(popup.GetValue(), 2);
}

TEST_F(ComboBoxView, ParametersReachThePopup) {
    BuildBox("'a'", ", text_truncation: @none, text_alignment: @center, show_border: false, max_characters: 8,"
                    " is_quiet: true, component_size: 'medium', useCustomMenu: false, wants_focus: false,"
                    " font_size: 9, theme_font_size: @small");
    UI_Popup& set = Popup();
    EXPECT_EQ(set.GetTextTruncation(), 0);
    EXPECT_EQ(set.GetTextAlignment(), 1);
    // The parameter is `show_border`, the control's flag is the opposite "never", so false arrives
    // as true.
    EXPECT_TRUE(set.ShouldDisplayBorderNever());
    EXPECT_EQ(set.GetMaximumCharacters(), 8);
    EXPECT_EQ(set.GetPopupVariantType(), 1);
    EXPECT_EQ(set.GetDesiredSizeVariation(), 1);
    EXPECT_FALSE(set.GetShouldUseCustomDrawnMenu());
    // `wants_focus: false` has two effects: the popup takes no keyboard focus and also stops
    // drawing the focus mark. The cases below check that focus drawing is not suppressed by
    // default.
    EXPECT_FALSE(set.UI_WantsKeyboardFocus());
    EXPECT_TRUE(set.GetSuppressFocusDrawing());
    EXPECT_EQ(set.GetFontSize(), 9);
    EXPECT_EQ(set.GetFontSizeId(), 1);
    EXPECT_EQ(set.GetPopupType(), 1);
    EXPECT_EQ(set.GetIconMenuParameter(6), std::optional<UI_Popup::IconMenuValue>(false));
    Release(recorder.roots.back().get());

    struct Truncation {
        const char* parameter;
        int truncation;
    };
    // The empty entry shows the default, which is the same 2 as @end_ellipsis. The expectations
    // after the truncation hold the defaults of parameters that the first box had overridden.
    for (const Truncation& t : {Truncation{"", 2}, Truncation{", text_truncation: @end", 1},
                                Truncation{", text_truncation: @end_ellipsis", 2},
                                Truncation{", text_truncation: @middle", 3}}) {
        BuildBox("'a'", t.parameter);
        EXPECT_EQ(Popup().GetTextTruncation(), t.truncation) << t.parameter;
        EXPECT_EQ(Popup().GetTextAlignment(), 0);
        EXPECT_FALSE(Popup().ShouldDisplayBorderNever());
        EXPECT_TRUE(Popup().GetShouldUseCustomDrawnMenu());
        EXPECT_FALSE(Popup().GetSuppressFocusDrawing());
        Release(recorder.roots.back().get());
    }
}

TEST_F(ComboBoxView, AHostsPopupStartsWithoutASelectionTheDefaultOneOnTheFirstItem) {
    // No cell is bound, so nothing but the popup's own start decides the selection.
    BuildControls("sheet s {}", std::string("combobox(identifier: 'cb', items: ") + kItems + ");");
    EXPECT_EQ(Popup().GetValue(), 0);
    Release(recorder.roots.back().get());

    // The factory returns a raw pointer. This smart pointer keeps the popup alive until the view
    // takes it up, and lets the test check that the very same object was used.
    boost::intrusive_ptr<qelui::ui::UI_Node> supplied(new UI_Popup());
    Facade().SetClientWidgetNodeFactory([&](const brantel::name_t&, const brantel::dictionary_t&,
                                            const qelmorrinvesp::WidgetNode&,
                                            const qelmorrinvesp::FactoryToken&) { return supplied.get(); });
    BuildControls("sheet s {}", std::string("combobox(identifier: 'cb', items: ") + kItems + ");");
    EXPECT_EQ(Control(L"cb"), supplied);
    EXPECT_EQ(Popup().GetValue(), -1);
    // The factory captures the local `supplied` by reference, so it is taken out before the test
    // returns and that variable is gone.
    Facade().SetClientWidgetNodeFactory(nullptr);
}

} // namespace
} // namespace bridge_test
