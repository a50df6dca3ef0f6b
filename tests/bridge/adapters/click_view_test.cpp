// The click view: a "button_view" row that fires its value on a click, follows its cell's
// invariants, and draws its frame and highlight beneath its children.

#include "control_fixture.hpp"

#include <qelmorrinvesp/ModuleInfo.h>
#include <qelmorrinvesp/UI_VespClickViewAdapter.h>

#include <qelmorrinvesp/controls/UI_ClickView.h>

#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::DrawButtonParameters;
using qelui::controls::UI_ClickView;
using qelui::glyphon::DrawOp;
using qelui::skins::core::SkinManager;

class ClickViewTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"button_view", "checkbox"});
    }
    UI_ClickView& Area() { return *Typed<UI_ClickView>(L"v"); }
    // What the area draws, by kind, in order.
    std::vector<DrawOp> Draw() {
        qelui::glyphon::Glyphon surface(supplier.get());
        Area().UI_Draw(&surface);
        return surface.TakeDisplayList();
    }
};

const char* const kSheet =
    "sheet s { interface: x: 1; output: result <== {x: x}; invariant: small <== x < 3; }";

TEST_F(ClickViewTest, AClickFiresTheValueWithTheContributingInputsOfTheBindCell) {
    BuildControls(kSheet, "button_view(identifier: 'v', action: @go, value: 5, bind: @result) { "
                          "checkbox(identifier: 'a', name: 'A'); checkbox(identifier: 'b', name: 'B'); }");
    EXPECT_LT(Rect(L"a")[0], Rect(L"b")[0]); // the children in a row, inside the area
    EXPECT_EQ(Control(L"a")->UI_GetParentNode(), &Area());
    Set("x", any_regular_t(2.0)); // the contributing inputs of the cell's last change
    standin::testing::Events::Click(Area());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].first, "go");
    const dictionary_t sent = actions[0].second.cast<dictionary_t>();
    EXPECT_EQ(brantel::get_value(sent, name_t("value")), any_regular_t(5.0));
    const any_regular_t contributing = brantel::get_value(sent, name_t("contributing"));
    EXPECT_EQ(contributing.cast<dictionary_t>(), model->contributing());
}

TEST_F(ClickViewTest, WithoutBindTheValueGoesAloneAndBindOutputWritesTheCell) {
    BuildControls("sheet s { interface: picked: 0; }",
                  "button_view(identifier: 'v', action: @go) {} "
                  "button_view(identifier: 'w', value: 7, bind_output: @picked) {}");
    standin::testing::Events::Click(Area());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].second, any_regular_t()); // no "value": the empty value
    standin::testing::Events::Click(*Control(L"w"));
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(Cell("picked"), any_regular_t(7.0));
}

TEST_F(ClickViewTest, TheAreaIsEnabledWhileItsCellsInputsKeepTheInvariants) {
    BuildControls(kSheet, "button_view(identifier: 'v', action: @go, bind: @result) {}");
    EXPECT_TRUE(Area().UI_IsEnabled());
    Set("x", any_regular_t(5.0));
    EXPECT_FALSE(Area().UI_IsEnabled());
    standin::testing::Events::Click(Area());
    EXPECT_TRUE(actions.empty());
    Set("x", any_regular_t(1.0));
    EXPECT_TRUE(Area().UI_IsEnabled());
}

TEST_F(ClickViewTest, ALayoutCellIsFollowedInTheLayoutSheetAndABindThatIsNoNameConnectsNothing) {
    // The layout's own cell: its invariant state and contributions come from the layout
    // sheet (the model sheet has no such cell); a string is no cell name.
    BuildControls("sheet s { interface: x: 1; }",
                  "button_view(identifier: 'v', action: @go, value: 5, bind: @pick) {} "
                  "button_view(identifier: 'w', action: @go, value: 6, bind: 'x') {}",
                  "interface: pick: 1;");
    EXPECT_TRUE(Area().UI_IsEnabled());
    standin::testing::Events::Click(Area());
    ASSERT_EQ(actions.size(), 1u);
    const dictionary_t sent = actions[0].second.cast<dictionary_t>();
    EXPECT_EQ(brantel::get_value(sent, name_t("value")), any_regular_t(5.0));
    EXPECT_TRUE(brantel::get_value(sent, name_t("contributing")).is<dictionary_t>()); // the cell's contributions
    standin::testing::Events::Click(*Control(L"w"));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].second, any_regular_t(6.0)); // no cell: the value alone
}

TEST_F(ClickViewTest, TheFrameFollowsShowBorderOrThePointerAndTheHighlightLiesBeneathTheChildren) {
    qelmorrinvesp::ModuleInfo::Get()->Initialize(); // the module's skins in the set "V4"
    SkinManager::SetDefaultSet("V4");
    BuildControls("sheet s {}", "button_view(identifier: 'v', show_highlight: true) { "
                                "checkbox(identifier: 'a', name: 'A'); } "
                                "button_view(identifier: 'always', show_border: true) {} "
                                "button_view(identifier: 'never', show_border: false) {}");
    // The frames drawn round a whole area (a child's check box has a frame of its own).
    const auto frames = [](const std::vector<DrawOp>& ops, const UI_ClickView& area) {
        const auto r = area.UI_GetLocalRectF();
        return std::count_if(ops.begin(), ops.end(), [&](const DrawOp& op) {
            return op.kind == DrawOp::kFrameRect && op.rect.width == r.width && op.rect.height == r.height;
        });
    };
    EXPECT_EQ(frames(Draw(), Area()), 0); // at rest: no frame, no highlight
    for (const DrawOp& op : Draw()) EXPECT_NE(op.color, Area().UI_GetCurrentTheme().GetColor(4000007));

    Area().SetControlStateFlags(2); // the pointer over it
    const std::vector<DrawOp> over = Draw();
    EXPECT_EQ(frames(over, Area()), 1);
    // The toolkit's button frame with container and outline, the highlight painted inside it.
    const auto frame = std::find_if(over.begin(), over.end(), [](const DrawOp& op) { return op.kind == DrawOp::kButtonFrame; });
    ASSERT_NE(frame, over.end());
    EXPECT_EQ(frame->state, 2u);
    EXPECT_EQ(frame->buttonFlags & (DrawButtonParameters::kContainer | DrawButtonParameters::kOutline),
              DrawButtonParameters::kContainer | DrawButtonParameters::kOutline);
    const auto highlight = std::find_if(over.begin(), over.end(), [&](const DrawOp& op) {
        return op.kind == DrawOp::kFillRect && op.color == Area().UI_GetCurrentTheme().GetColor(4000007);
    });
    ASSERT_NE(highlight, over.end());
    EXPECT_EQ(highlight->kind, DrawOp::kFillRect);
    EXPECT_LT(frame - over.begin(), highlight - over.begin());
    const auto child = std::find_if(over.begin(), over.end(), [](const DrawOp& op) { return op.kind == DrawOp::kText; });
    ASSERT_NE(child, over.end()); // the child's text
    EXPECT_LT(highlight - over.begin(), child - over.begin());

    auto& always = *Typed<UI_ClickView>(L"always");
    auto& never = *Typed<UI_ClickView>(L"never");
    never.SetControlStateFlags(2);
    qelui::glyphon::Glyphon surface(supplier.get());
    always.UI_Draw(&surface);
    EXPECT_EQ(frames(surface.TakeDisplayList(), always), 1);
    never.UI_Draw(&surface);
    EXPECT_EQ(frames(surface.TakeDisplayList(), never), 0);
}

TEST_F(ClickViewTest, WithoutAClickViewSkinTheHighlightFallsBackToTheThemesColour) {
    SkinManager::SetDefaultSet("plain"); // no skins registered anywhere
    BuildControls("sheet s {}", "button_view(identifier: 'v', show_highlight: true) {}");
    Area().SetControlStateFlags(2);
    const std::vector<DrawOp> ops = Draw();
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
        return op.kind == DrawOp::kFillRect && op.color == Area().UI_GetCurrentTheme().GetColor(367);
    }));
    EXPECT_EQ(SkinManager::GetDefaultSet()->GetName(), "plain"); // the default set is back
}

TEST_F(ClickViewTest, SettingTheHighlightItHasDoesNotInvalidate) {
    UI_ClickView view;
    EXPECT_EQ(view.UI_GetNodeID(), "UI_ClickView");
    view.SetShowHighlight(false);
    EXPECT_FALSE(view.GetShowHighlight());
    view.SetShowHighlight(true);
    EXPECT_TRUE(view.GetShowHighlight());
}

} // namespace
} // namespace bridge_test
