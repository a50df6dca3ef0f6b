// The adapters that shape a layout without holding a value (place holder, guide consumer,
// separator), the place-holder control, and labelled adapters lined up by their guides.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/controls/UI_PlaceHolder.h>

#include <qelui/glyphon/Glyphon.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>
#include <qelui/controls/UI_Checkbox.h>
#include <standin/testing/Toolkit.h>
#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelcore::geom::RectT;
using qelui::controls::UI_PlaceHolder;
using ::testing::ElementsAre;

using LayoutAdapters = AdapterView;

// The children go in as layout text, so each needs its own closing semicolon; an empty string
// gives a view without children. Tests reach the enclosing view through the identifier 'top'.
std::string surface(const std::string& children) {
    return "layout l { view surface(identifier: 'top') { " + children + " } }";
}

TEST_F(LayoutAdapters, APlaceHolderHasACaptionAndAnOutlineThatCoverIt) {
    boost::intrusive_ptr<UI_PlaceHolder> holder(new UI_PlaceHolder(0, 0, L"", L""));
    // The caption is child 0 and the outline child 1, and the casts below rely on that order.
    // Asserting the count first keeps ChildGet within range.
    ASSERT_EQ(holder->ChildSize(), 2u);
    auto* caption = dynamic_cast<qelui::controls::UI_StaticText*>(holder->ChildGet(0).get());
    auto* outline = dynamic_cast<qelui::controls::UI_OutlineBox*>(holder->ChildGet(1).get());
    ASSERT_TRUE(caption);
    ASSERT_TRUE(outline);
    EXPECT_EQ(holder->UI_GetLocalRectF(), (RectT<float>{0, 0, 0, 0}));
    EXPECT_EQ(caption->GetAlignment(), 1);
    for (qelui::ui::UI_Node* child : {static_cast<qelui::ui::UI_Node*>(caption), static_cast<qelui::ui::UI_Node*>(outline)}) {
        EXPECT_TRUE(child->UI_IsShown());
        EXPECT_EQ(child->UI_GetToolTip(), L"");
        EXPECT_EQ(child->UI_GetToolTipWidth(), 400);
    }
    // Child rectangles are relative to the holder, so the offset 10, 5 stays with the holder and
    // both children get 0, 0 with the full 40 by 20.
    holder->UI_SetLocalRectF({10, 5, 40, 20});
    EXPECT_EQ(caption->UI_GetLocalRectF(), (RectT<float>{0, 0, 40, 20}));
    EXPECT_EQ(outline->UI_GetLocalRectF(), (RectT<float>{0, 0, 40, 20}));

    // The third argument becomes the caption's text and the fourth the outline's tool tip.
    boost::intrusive_ptr<UI_PlaceHolder> sized(new UI_PlaceHolder(30, 12, L"Later", L"Comes later"));
    EXPECT_EQ(sized->UI_GetLocalRectF(), (RectT<float>{0, 0, 30, 12}));
    EXPECT_EQ(dynamic_cast<qelui::controls::UI_StaticText&>(*sized->ChildGet(0)).GetValue(), L"Later");
    EXPECT_EQ(sized->ChildGet(1)->UI_GetToolTip(), L"Comes later");
}

TEST_F(LayoutAdapters, APlaceHolderReservesItsSizeAndBindsNoCell) {
    // The sheet declares no cells, so @missing names nothing, and the view must still be built
    // with both place holders in it.
    Build("sheet s {}", surface("placeholder(identifier: 'p', name: 'Later', alt: 'tip', width: 40, height: 30, "
                                "bind: @missing); placeholder();"));
    EXPECT_FALSE(Control(L"p")); // not registered
    const auto surfaceControl = Control(L"top");
    auto* container = dynamic_cast<qelui::ui::UI_Container*>(surfaceControl.get());
    ASSERT_TRUE(container);
    ASSERT_EQ(container->ChildSize(), 2u);
    auto& reserved = dynamic_cast<UI_PlaceHolder&>(*container->ChildGet(0));
    EXPECT_EQ(reserved.GetCaption(), L"Later");
    EXPECT_EQ(reserved.GetToolTipText(), L"tip");
    const RectT<float> rect = reserved.UI_GetLocalRectF();
    EXPECT_EQ(std::make_pair(rect.width, rect.height), std::make_pair(40.0f, 30.0f));
    // Without width and height, measure adds nothing: the extents still equal freshly constructed
    // ones.
    auto& empty = Make<UI_VespPlaceHolderAdapter>("{}");
    brantel::extents_t extents;
    empty.measure(extents);
    EXPECT_EQ(extents, brantel::extents_t());
}

TEST_F(LayoutAdapters, AGuideConsumerReportsItsGuidesAtZeroAndPutsItsChildrenIntoTheEnclosingView) {
    Build("sheet s {}", surface("guide_consumer(consume_horizontal: 2) { leaf(identifier: 'inner', leaf: true); }"));
    // The leaf is nested in the consumer, yet its parent is the surface itself, so the consumer
    // puts no node of its own between them.
    EXPECT_EQ(Control(L"inner")->UI_GetParentNode(), Control(L"top").get());
    FactoryToken token = Token();
    // A count of n gives n guides, all at 0: consume_horizontal 2 yields {0, 0} and leaves the
    // vertical set empty. A negative count such as -3 gives no guides, just like a missing
    // parameter.
    const struct {
        const char* parameters;
        std::vector<int> horizontal, vertical;
    } cases[] = {
        {"{consume_horizontal: 2}", {0, 0}, {}},
        {"{consume_vertical: 1}", {}, {0}},
        {"{}", {}, {}},
        {"{consume_horizontal: -3}", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        UI_VespGuideConsumerAdapter adapter(Parameters(c.parameters), token);
        brantel::extents_t extents;
        // A length set beforehand shows that measure fills in the guides and leaves the length
        // alone: the 7 must still be there afterwards.
        extents.horizontal().length_m = 7;
        adapter.measure(extents);
        EXPECT_EQ(extents.horizontal().guide_set_m, c.horizontal);
        EXPECT_EQ(extents.vertical().guide_set_m, c.vertical);
        EXPECT_EQ(extents.horizontal().length_m, 7);
    }
}

TEST_F(LayoutAdapters, ASeparatorStartsAtItsMinimumLengthAndThicknessAlongItsOrientation) {
    Build("sheet s {}", surface(""));
    // The orientation string is case-sensitive: 'vertical' makes a minLength of 40 the height,
    // while 'Vertical' is treated as horizontal and gives 40 by 2. A minThickness of 0 ends up as
    // 2, the same as when it is left out, whereas 5 is taken as given.
    const struct {
        const char* parameters;
        RectT<float> rect;
    } cases[] = {
        {"{}", {0, 0, 2, 2}},
        {"{orientation: 'vertical', minLength: 40}", {0, 0, 2, 40}},
        {"{orientation: 'Vertical', minLength: 40}", {0, 0, 40, 2}},
        {"{minLength: 30, minThickness: 0}", {0, 0, 30, 2}},
        {"{minLength: 30, minThickness: 5, component_size: 'medium'}", {0, 0, 30, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& divider = Make<UI_VespDividerAdapter>(c.parameters);
        EXPECT_EQ(divider.mDivider->UI_GetLocalRectF(), c.rect);
        brantel::extents_t extents;
        divider.measure(extents);
        // The measured size must match the control's frame. The frame holds floats and the extents
        // hold integers, hence the casts.
        EXPECT_EQ(extents.horizontal().length_m, static_cast<int>(c.rect.width));
        EXPECT_EQ(extents.vertical().length_m, static_cast<int>(c.rect.height));
    }
}

TEST_F(LayoutAdapters, ASeparatorFillsAcrossAColumnAndDownARowWhenVertical) {
    // Neither separator has a minLength, so each starts at 2 by 2. The leaf 100 wide sets the
    // column's width and the leaf 30 high the row's height, and the separators stretch to these.
    // The orientation is a name here, @vertical, not a string.
    Build("sheet s {}", surface("column() { leaf(leaf: true, width: 100, height: 5); separator(identifier: 'h'); }"
                                "row() { leaf(leaf: true, width: 5, height: 30); "
                                "separator(identifier: 'v', orientation: @vertical); }"));
    EXPECT_EQ(Rect(L"h")[2], 100.0f);
    EXPECT_EQ(Rect(L"v")[3], 30.0f);
}

TEST_F(LayoutAdapters, LabelsOfAColumnEndAtOneXAndARowSharesItsBaselines) {
    Build("sheet s { interface: sharpen: 1; output: r <== sharpen; }",
          surface("column() {"
                  "  checkbox(identifier: 'c', name: '&Sharpen', label: 'Mode:', bind: @sharpen, value_on: 1, value_off: 0);"
                  "  static_text(identifier: 't', name: 'A note', label: 'Longer label:');"
                  "  row() {"
                  "    checkbox(identifier: 'rc', name: 'In a row');"
                  "    static_text(identifier: 'rt', name: 'Beside it', font_size: 20);"
                  "  }"
                  "}"));
    // Rect gives left, top, width and height, so left plus width is the right edge. A label is
    // found under its control's identifier followed by _label.
    const auto end = [&](const std::wstring& id) {
        const std::vector<float> r = Rect(id);
        return r[0] + r[2];
    };
    EXPECT_EQ(end(L"c_label"), end(L"t_label"));
    EXPECT_EQ(Rect(L"c")[0], Rect(L"t")[0]);

    // The baseline of each control of the row, in the row's coordinates.
    auto baseline = [&](const std::wstring& id, float size) {
        // A height above 21 counts as 21, so for a taller control the baseline is worked out in a
        // box of 21 from its top.
        const std::vector<float> r = Rect(id);
        return qelui::GetFontBaseline(L"", size, {r[0], r[1], r[2], std::min(r[3], 21.0f)});
    };
    // The font sizes 12 and 20 put the baselines at different depths below the top. The baselines
    // may differ by up to 1, and the tops must differ, which rules out a row that merely aligns
    // its controls by their tops.
    EXPECT_NEAR(baseline(L"rc", 12), baseline(L"rt", 20), 1.0f);
    EXPECT_NE(Rect(L"rc")[1], Rect(L"rt")[1]);
}

} // namespace
} // namespace bridge_test

// A settings column as a host writes it: a labelled, bound check box, a labelled static
// text and a place holder, each in a row of its own.

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_PlaceHolder;

using ColumnScenario = AdapterView;

TEST_F(ColumnScenario, RowsOfAColumnEndTheirLabelsAtOneXAndTheControlsWork) {
    // Each control sits in a row of its own, so the labels have to line up across separate rows
    // and not just within one container.
    Build("sheet s { interface: sharpen: 1; output: r <== sharpen; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  row() { checkbox(identifier: 'c', name: '&Sharpen', label: 'Mode:', bind: @sharpen, value_on: 1, "
          "value_off: 0); }"
          "  row() { static_text(identifier: 't', name: 'A note', label: 'A longer label:'); }"
          "  row() { placeholder(name: 'Later', width: 40, height: 30); }"
          "} } }");
    const auto right = [&](const std::wstring& id) {
        const std::vector<float> r = Rect(id);
        return r[0] + r[2];
    };
    EXPECT_EQ(right(L"c_label"), right(L"t_label"));
    EXPECT_EQ(Rect(L"c")[0], Rect(L"t")[0]);
    EXPECT_LE(right(L"c_label"), Rect(L"c")[0]);

    // The place holder stands below the other two, at its size.
    auto& surface = Get<qelui::ui::UI_Container>(L"top");
    const UI_PlaceHolder* holder = nullptr;
    // The place holder has no identifier to look it up by, so the surface's direct children are
    // searched. The layout has one, so it does not matter that the last match wins.
    for (std::size_t i = 0; i != surface.ChildSize(); ++i)
        if (auto* p = dynamic_cast<const UI_PlaceHolder*>(surface.ChildGet(i).get())) holder = p;
    ASSERT_TRUE(holder);
    const auto rect = holder->UI_GetLocalRectF();
    EXPECT_EQ(rect.width, 40.0f);
    EXPECT_EQ(rect.height, 30.0f);
    EXPECT_GE(rect.top, Rect(L"t")[1] + Rect(L"t")[3]);

    // The check box shows its cell and writes it back on a click.
    auto& box = Get<qelui::controls::UI_Checkbox>(L"c");
    // The cell starts at 1, which equals value_on, so the box is checked and the click writes
    // value_off, 0.
    EXPECT_EQ(box.GetValue(), qelui::controls::kCheckboxChecked);
    standin::testing::Events::Click(box);
    EXPECT_EQ(model->get(brantel::name_t("sharpen")), brantel::any_regular_t(0.0));
    // The test makes no update call after the click, so the click itself has to carry the change
    // on to r, which is computed from sharpen.
    EXPECT_EQ(model->get(brantel::name_t("r")), brantel::any_regular_t(0.0));
}

} // namespace
} // namespace bridge_test
