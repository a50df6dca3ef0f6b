// Group boxes and button groups: the outline box's settings, the header widget at the top
// of a group (its kinds, its binding, its geometry) and how the groups measure.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespButtonGroupAdapter.h>
#include <qelmorrinvesp/UI_VespGroupBoxAdapter.h>

#include <qelmorrinvesp/controls/UI_DisplayText.h>

#include <qelui/controls/UI_ButtonGroup.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_OutlineBox.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_RadioButton.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_OutlineBox;
using ::testing::HasSubstr;

// The tests work in two ways. Some build a whole view from text and look at its controls by
// identifier; others make an adapter directly and read its members, which also gives access to
// what it measures.
class GroupView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"group", "buttongroup", "checkbox", "radio_button", "placeholder"});
    }
    // Dereferences the lookup directly, so a view with a group named 'g' must have been built
    // before the call.
    UI_OutlineBox& Box() { return *Typed<UI_OutlineBox>(L"g"); }
    // A group made outside a build with the header its parameters give.
    qelmorrinvesp::UI_VespGroupBoxAdapter& MakeGroup(const std::string& parameters) {
        auto& group = Make<qelmorrinvesp::UI_VespGroupBoxAdapter>(parameters);
        // The header is a second step after the adapter's construction and reads the same
        // parameters. Its result is found in the group's mHeader, which stays null when the
        // parameters ask for no header.
        qelmorrinvesp::CreateGroupHeader(Parameters(parameters), qelmorrinvesp::WidgetNode(), Token(), group);
        return group;
    }
};

// "Sharpen" makes a header check box 49 + 4 + 13 = 66 wide and 15 high.
constexpr int kHeaderWidth = 66;
// The odd height matters to the inset check: 15 / 2 is rounded down to 7.
constexpr int kHeaderHeight = 15;

TEST_F(GroupView, TheHeaderGeometryFollowsItsSizeTheThemeAndItsAlignment) {
    struct Case {
        const char* title;
        const char* group;    // the group's own parameters
        const char* header;   // the header's extra parameters
        // Without a given width the box grows around the header: 66 + 24 = 90 with the dialog
        // theme and 66 + 15 = 81 without it. A given width of 200 is kept as it is, since the
        // header fits.
        int boxWidth;         // expected
        // At the left this is the theme's margin of 10, or 0 without a theme. Centred in 200 it is
        // 100 - 33 = 67; at the right the margin is kept on the other side, 200 - 10 - 66 = 124.
        int headerLeft;       // expected, in the box
        // The clip begins one label spacing before the header, so the outline stops short of it:
        // 10 - 3 = 7, 67 - 3 = 64 and 124 - 3 = 121. Without a theme the spacing is 0 and both
        // start at 0.
        int clipLeft;         // expected, with the theme's label spacing
    };
    // The dialog theme gives the group margins of 10 and a label spacing of 3.
    const Case cases[] = {
        {"at the theme's left margin, the box widened for the gap", ", layout_theme: @dialog", "", kHeaderWidth + 24, 10, 7},
        {"a given width wide enough", ", layout_theme: @dialog, width: 200", "", 200, 10, 7},
        {"centred", ", layout_theme: @dialog, width: 200", ", horizontal: @align_center",
         200, 100 - kHeaderWidth / 2, 100 - kHeaderWidth / 2 - 3},
        {"right", ", layout_theme: @dialog, width: 200", ", horizontal: @align_right", 200, 200 - 10 - kHeaderWidth,
         200 - 10 - kHeaderWidth - 3},
        {"no theme", "", "", kHeaderWidth + 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The header is layout text inside a double-quoted string, so its own strings use single
        // quotes. The group's extra parameters go before that string and the header's extra ones
        // inside it, which is why the table keeps them apart.
        Build("sheet s { interface: sharpen: true; }",
              std::string("layout l { view surface(identifier: 'top') { group(identifier: 'g'") + c.group +
                  ", header: \"checkbox(identifier: 'h', name: 'Sharpen', bind: @sharpen" + c.header +
                  ")\") { placeholder(width: 20, height: 20); } } }");
        // The values are left, top, width and height, in that order.
        const std::vector<float> header = Rect(L"h");
        EXPECT_EQ(Control(L"h")->UI_GetParentNode(), &Box()); // inside the box, not a layout node
        EXPECT_EQ(Rect(L"g")[2], static_cast<float>(c.boxWidth));
        EXPECT_EQ(header[0], static_cast<float>(c.headerLeft));
        EXPECT_EQ(header[1], 0.0f);
        EXPECT_EQ(header[3], static_cast<float>(kHeaderHeight));
        EXPECT_EQ(Box().GetLocalClipRect().left, static_cast<float>(c.clipLeft));
        // In this table the row without group parameters is also the one without the theme, so an
        // empty string stands for a spacing of 0. A new row that has parameters but no dialog
        // theme would need another test here.
        const float spacing = std::string(c.group).empty() ? 0.0f : 3.0f;
        // The spacing is added on both sides: a header 66 wide gives a clip of 66 + 2 * 3 = 72
        // with the theme.
        EXPECT_EQ(Box().GetLocalClipRect().width, header[2] + 2 * spacing);
        EXPECT_EQ(Box().GetInset().top, 7.0f); // half the header's height, rounded down
        // The next round builds a view with the same identifiers, so this one is released first.
        Release(recorder.roots.back().get());
    }
}

TEST_F(GroupView, FramesInsetsAndTheDividerModeReachTheBox) {
    // The adapters below are made outside a build but still over a view, so an empty one has to
    // exist first.
    BuildControls("sheet s {}", "");
    struct Case {
        const char* parameters;
        // The pairs hold the frame before and after the content: left and right here, top and
        // bottom in the next one.
        brantel::pair_int32_t horizontal;
        brantel::pair_int32_t vertical;
    };
    // The last two rows show where the top frame comes from. A header without a topFrame
    // contributes its own height, 15; a given topFrame of 4 replaces that height instead of adding
    // to it, and the bottom frame of 5 is then reported as well.
    const Case cases[] = {
        {"{}", {0, 0}, {0, 0}},
        {"{leftFrame: 3, rightFrame: 4, topFrame: 5, bottomFrame: 6}", {3, 4}, {5, 6}},
        {"{topFrame: 0, bottomFrame: 5}", {0, 0}, {0, 0}}, // without a top frame the bottom one is not reported
        {"{header: \"checkbox(name: 'Sharpen')\"}", {0, 0}, {kHeaderHeight, 0}},
        {"{header: \"checkbox(name: 'Sharpen')\", topFrame: 4, bottomFrame: 5}", {0, 0}, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& group = MakeGroup(c.parameters);
        brantel::extents_t extents;
        group.measure(extents);
        EXPECT_EQ(extents.horizontal().frame_m, c.horizontal);
        EXPECT_EQ(extents.vertical().frame_m, c.vertical);
        // The width comes from the header alone: 66 + 15 = 81, as in the row without a theme in
        // the test above. The frames are reported separately and do not enter the length.
        EXPECT_EQ(extents.horizontal().length_m, group.mHeader ? kHeaderWidth + 15 : 0);
    }
    // Four different inset values, so that two swapped sides would show. The divider mode turns
    // the enclosure format from 1, seen on the plain group at the end, to 0.
    auto& group = Make<qelmorrinvesp::UI_VespGroupBoxAdapter>(
        "{name: 'Options', dividerMode: true, insetLeft: 1, insetTop: 2, insetRight: 3, insetBottom: 4}");
    EXPECT_EQ(group.mGroupBox->GetEnclosureFormat(), 0);
    EXPECT_EQ(group.mGroupBox->GetSectionLabel(), "Options");
    EXPECT_EQ(group.mGroupBox->GetInset(), (UI_OutlineBox::Inset{1, 2, 3, 4}));
    EXPECT_EQ(Make<qelmorrinvesp::UI_VespGroupBoxAdapter>("{}").mGroupBox->GetEnclosureFormat(), 1);
}

TEST_F(GroupView, AHeaderWithBindViewShowsItsCellAndNeverWritesIt) {
    struct Case {
        const char* binding;
        // Whether the header takes over the cell's value when built. The cell is true, so a header
        // that shows it starts out checked.
        bool shows;
        bool writes;
    };
    const Case cases[] = {
        {"bind: @sharpen", true, true},
        {"bind_view: @sharpen", true, false},
        {"bind_view: 'sharpen', bind: @sharpen", false, false}, // a string binds nothing, not even "bind"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        BuildControls("sheet s { interface: sharpen: true; }",
                      std::string("group(identifier: 'g', header: \"checkbox(identifier: 'h', name: 'Sharpen', ") +
                          c.binding + ")\") {}");
        auto& box = *Typed<qelui::controls::UI_Checkbox>(L"h");
        EXPECT_EQ(box.GetValue() == qelui::controls::kCheckboxChecked, c.shows);
        standin::testing::Events::Click(box);
        // The cell starts true, and a click on a checked, writing header turns it false. The
        // expected value is therefore the opposite of writes; where nothing is written the cell
        // keeps true.
        EXPECT_EQ(Cell("sharpen"), any_regular_t(!c.writes));
        Release(recorder.roots.back().get());
    }
}

TEST_F(GroupView, APopupHeaderShowsItsCellAndWritesTheChosenItemUnlessBoundAsAView) {
    // Added here and not in SetUp because no other test of this fixture makes a popup.
    recorder.builtIn.insert("popup");
    struct Case {
        const char* binding;
        double written; // the cell after the second item is chosen
    };
    // The cell starts at 1. Choosing "Two" writes its value 2 through bind, while with bind_view
    // the cell stays at 1.
    const Case cases[] = {{"bind: @mode", 2.0}, {"bind_view: @mode", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        BuildControls("sheet s { interface: mode: 1; }",
                      std::string("group(identifier: 'g', header: \"popup(identifier: 'h', items: [{name: 'One', "
                                  "value: 1}, {name: 'Two', value: 2}], ") +
                          c.binding + ")\") {}");
        auto& popup = *Typed<qelui::controls::UI_Popup>(L"h");
        EXPECT_EQ(popup.GetValueString(), L"One");
        EXPECT_EQ(popup.UI_GetParentNode(), Control(L"g").get());
        // The answer has to be in place before the click that opens the menu. Counted from zero,
        // the custom item is 0, the separator 1, "One" 2 and "Two" 3.
        standin::testing::Answers::PopupItem(3); // after the custom item and its separator: "Two"
        standin::testing::Events::Click(popup);
        EXPECT_EQ(Cell("mode"), any_regular_t(c.written));
        Release(recorder.roots.back().get());
    }
}

TEST_F(GroupView, ARadioButtonHeaderIsBoundAndTheLastCallOfAHeaderTextWins) {
    BuildControls("sheet s { interface: mode: 1; }",
                  "group(identifier: 'g', header: \"[checkbox(identifier: 'no'), radio_button(identifier: 'h', "
                  "value: 2, bind: @mode)]\") {}");
    // The header text is a list of two calls. The earlier check box leaves no control behind, and
    // the radio button after it becomes the header.
    EXPECT_EQ(Control(L"no"), nullptr);
    auto& radio = *Typed<qelui::controls::UI_RadioButton>(L"h");
    // The radio button stands for the value 2 and the cell holds 1, so the click has to change the
    // cell.
    standin::testing::Events::Click(radio);
    EXPECT_EQ(Cell("mode"), any_regular_t(2.0));
}

TEST_F(GroupView, AHeaderOutsideTheFiveKindsOrABrokenHeaderTextFailsTheBuild) {
    struct Case {
        const char* header;
        const char* message;
    };
    // The rows fail at different stages. The first two are well-formed text that yields no
    // permitted header: one calls an unsupported widget, the other calls none. The next two do not
    // parse. In the last, a positional argument makes the call look like an ordinary function, and
    // no function of that name is defined.
    const Case cases[] = {
        {"slider(name: 'x')", "The group header \"slider\" cannot be made"},
        {"'plain text'", "A group header that calls no widget cannot be made"},
        {"checkbox(", "File: inlined"},
        {")", "Expression required."},
        {"checkbox('positional')", "Function 'checkbox' not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Each row is pasted between double quotes, so a header text in the table must not contain
        // one itself.
        EXPECT_THAT(BuildError("sheet s {}", std::string("layout l { view surface(identifier: 'top') { "
                                                         "group(identifier: 'g', header: \"") +
                                                 c.header + "\") {} } }"),
                    HasSubstr(c.message));
    }
}

TEST_F(GroupView, ANameWithoutHeaderIsShownByAReadOnlyTextHeaderAndAHeaderTextWinsOverIt) {
    BuildControls("sheet s { interface: title: 'From the cell'; }",
                  "group(identifier: 'g', name: 'Options') {} "
                  "group(identifier: 'c', name: @title) {} "
                  "group(identifier: 'h', name: 'Ignored', header: \"checkbox(identifier: 'hc', name: 'Shown')\") {}");
    // Searches the box's direct children for a display text and returns the value of the first.
    // "(none)" means that no such child exists, which differs from a text header that is empty.
    const auto shown = [&](const wchar_t* group) {
        auto& box = *Typed<UI_OutlineBox>(group);
        for (std::size_t i = 0; i < box.ChildSize(); ++i)
            if (auto* text = dynamic_cast<qelmorrinvesp::controls::UI_DisplayText*>(box.ChildGet(i).get()))
                return text->ValuePart().GetValue();
        return std::wstring(L"(none)");
    };
    EXPECT_EQ(shown(L"g"), L"Options");
    // The name also reaches the box as its section label, besides being shown by the header
    // widget.
    EXPECT_EQ(Box().GetSectionLabel(), "Options");
    // Here the name is a cell reference, so the header shows the cell's text and not a literal.
    EXPECT_EQ(shown(L"c"), L"From the cell");
    // With a header text given, no display text is made for the name. The next check finds the
    // check box in its place, as a child of the same box.
    EXPECT_EQ(shown(L"h"), L"(none)");
    EXPECT_EQ(Control(L"hc")->UI_GetParentNode(), Control(L"h").get());
}

TEST_F(GroupView, AGroupWithoutHeaderOrNameHasNoHeaderWidget) {
    BuildControls("sheet s {}", "group(identifier: 'g') { placeholder(width: 20, height: 10); }");
    // The one child is the placeholder. A header would be a second child, since headers are put
    // inside the box.
    EXPECT_EQ(Box().ChildSize(), 1u);
    EXPECT_EQ(MakeGroup("{}").mHeader, nullptr);
}

TEST_F(GroupView, AButtonGroupMakesItsChildSizeAndMeasuresItsGivenSize) {
    BuildControls("sheet s {}", "buttongroup(identifier: 'b') {} buttongroup(identifier: 'c', child_width: 30, "
                                "child_height: 12, show_border: true) {}");
    auto& plain = *Typed<qelui::controls::UI_ButtonGroup>(L"b");
    // The child size used when the element gives none is 21 by 17. The second group shows that
    // child_width replaces it.
    EXPECT_EQ(plain.GetChildWidth(), 21.0f);
    EXPECT_EQ(plain.GetChildHeight(), 17.0f);
    EXPECT_FALSE(plain.GetShowBorder());
    auto& sized = *Typed<qelui::controls::UI_ButtonGroup>(L"c");
    EXPECT_EQ(sized.GetChildWidth(), 30.0f);
    EXPECT_TRUE(sized.GetShowBorder());

    auto& group = Make<qelmorrinvesp::UI_VespButtonGroupAdapter>("{width: 40, height: 8}");
    brantel::place_data_t big;
    big.horizontal().length_m = 300;
    big.vertical().length_m = 100;
    // Placing the group at 300 by 100 must not feed back into its measure. The extents read
    // afterwards are still the given 40 by 8.
    group.place(big);
    brantel::extents_t extents;
    group.measure(extents);
    EXPECT_EQ(extents.horizontal().length_m, 40);
    EXPECT_EQ(extents.vertical().length_m, 8);
}

} // namespace
} // namespace bridge_test
