// The font model, mnemonics and the text controls.
#include <cmath>

#include <gtest/gtest.h>

#include <qelui/controls/UI_Controls.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Dialog.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui;
using glyphon::FontP;
namespace testing_ = standin::testing;

// The tests check text metrics and drawing against a simple font model, so each expected number
// can be worked out by hand. At size 12 a character is 7 wide by default, with 9 above the
// baseline and 3 below, and these grow in proportion to the size. Labels build their measured
// sizes on that model, while drawing goes to a surface that keeps a list of operations instead of
// pixels. The later tests read that list to check the order, the rectangles and the colours of
// what a tree of nodes draws.
class Text : public testing_::PlatformTest {
protected:
    std::unique_ptr<glyphon::SupplierInterface> supplier = glyphon::NewOSSupplier();
    FontP Font(float size, const std::string& style = "") {
        return FontP::New(supplier.get(), ui::GetFontName(0), style, size);
    }
};

TEST_F(Text, WidthsAscentsAndDescentsFollowTheModel) {
    struct Case {
        float size;
        std::wstring text;
        double width;
    };
    // A width is the number of units times 7/12 of the size: "ab" at 24 is 2 x 14 = 28, and
    // "abcdef" at 10 is 6 x 5.83 = 35. With a line break only the longest line counts, so "abc"
    // gives 21.
    const Case cases[] = {
        {12, L"0000", 28}, {12, L"a", 7}, {24, L"ab", 28}, {12, L"", 0},
        {12, L"abc\nde", 21},                                                 // the widest line
        {12, std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, 14},              // two UTF-16 units
        {10, L"abcdef", 35},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Font(c.size)->GetTextWidth(c.text), c.width) << c.size;
    EXPECT_DOUBLE_EQ(Font(12)->GetAscent(), 9);
    EXPECT_DOUBLE_EQ(Font(12)->GetDescent(), 3);
    EXPECT_EQ(std::trunc(Font(12)->GetAscent() + Font(12)->GetDescent() + 2.0), 14);  // a label's height
}

TEST_F(Text, TestsCanSetAdvancesAndStyleFactors) {
    // The advance is stated for size 12 and scales like the others: "Wa" is 12 + 7 = 19, and a "W"
    // at 24 is 24 wide. A style factor multiplies the width, so 7 becomes 10.5 in Bold.
    testing_::Fonts::SetAdvance(L'W', 12);
    testing_::Fonts::SetStyleFactor("Bold", 1.5);
    EXPECT_DOUBLE_EQ(Font(12)->GetTextWidth(L"Wa"), 19);
    EXPECT_DOUBLE_EQ(Font(24)->GetTextWidth(L"W"), 24);
    EXPECT_DOUBLE_EQ(Font(12, "Bold")->GetTextWidth(L"a"), 10.5);
}

TEST_F(Text, BaselinesCentreTheLine) {
    // The baseline is the top, plus half the space left over by the 12-unit line, plus the ascent:
    // 0 + 1 + 9 = 10.
    EXPECT_FLOAT_EQ(GetFontBaseline(ui::GetFontName(0), 12, {0, 0, 100, 14}), 10);
    // A height of 21 leaves 9 units over, and the half, 4.5, is kept as it is: the baseline is not
    // rounded to a whole unit.
    EXPECT_FLOAT_EQ(GetFontBaseline(ui::GetFontName(0), 12, {0, 20, 100, 21}), 20 + 4.5f + 9);
    controls::UI_StaticText label(L"Name:");
    EXPECT_FLOAT_EQ(label.GetTextBaselineExplicit(supplier.get(), {0, 0, 40, 14}, 12), 10);
}

TEST_F(Text, WrappedHeightBreaksAtSpaces) {
    const auto font = Font(12);  // 7 per unit, lines of 12
    // A line that exactly fills the width still fits. One unit less forces the break.
    EXPECT_DOUBLE_EQ(font->GetWrappedHeight(L"aa bb", 35), 12);    // "aa bb" is 35 wide
    EXPECT_DOUBLE_EQ(font->GetWrappedHeight(L"aa bb", 34), 24);    // "aa" / "bb"
    // Two characters of 7 fit into 14, so six characters need three lines of 12.
    EXPECT_DOUBLE_EQ(font->GetWrappedHeight(L"aaaaaa", 14), 36);   // a long word breaks anywhere
    // A newline in the text starts a new line even though both letters would fit into the width.
    EXPECT_DOUBLE_EQ(font->GetWrappedHeight(L"a\nb", 100), 24);
}

TEST_F(Text, FontWithoutSupplierAsserts) {
    // A missing supplier gives a null font and a recorded assertion instead of ending the process,
    // so the test can go on to read the assertion's expression.
    EXPECT_FALSE(FontP::New(nullptr, L"Headless Sans", "", 12));
    const auto assertions = testing_::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "supplierP");
    EXPECT_EQ(glyphon::ValidateFontName(L"Unknown Font"), L"Headless Sans");
}

TEST_F(Text, MnemonicMarkers) {
    struct Case {
        std::wstring raw;
        std::wstring shown;
        int location;
    };
    // The location is a zero-based index into the shown text, not the raw one, and -1 means no
    // mnemonic. In "&&&Replace" the first two markers become one literal "&" at index 0, and the
    // third marks the "R" at index 1.
    const Case cases[] = {
        {L"&Cancel", L"Cancel", 0},
        {L"Save &As", L"Save As", 5},
        {L"Fish && Chips", L"Fish & Chips", -1},
        {L"&&&Replace", L"&Replace", 1},
        {L"A&b&c", L"Abc", 1},  // the first marked character counts
        {L"Trailing&", L"Trailing", -1},
        {L"", L"", -1},
    };
    // One control serves all cases, so each call must replace the previous location: "Trailing&"
    // has to give -1 although the case before it left 1.
    controls::UI_ControlView control;
    for (const auto& c : cases) {
        std::wstring shown;
        control.UI_ProcessStringAndSetMnemonic(c.raw, shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(control.GetMnemonicLocation(), c.location);
    }
}

TEST_F(Text, StaticTextMeasuresItsValueAtItsSize) {
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText);
    label->SetValue(L"Width:");
    // Six characters at size 12 are 6 x 7 = 42. At size 10 they are 6 x 5.83 = 35.
    EXPECT_DOUBLE_EQ(label->GetTextWidth(), 42);
    label->SetFontSizeId(2);  // two points smaller
    EXPECT_DOUBLE_EQ(label->GetTextWidth(), 35);
    label->SetValue(L"x");
    // The default size is restored because the height follows the font: 9 + 3 + 2 = 14, where size
    // 10 would give 12. The text itself is only 7 wide, so the width is raised to 10.
    label->SetFontSizeId(controls::UI_ControlView::DefaultTextSizeId());
    EXPECT_EQ(label->UI_GetRecommendedSize(), (qelcore::geom::PointT<float>{10, 14}));  // the minimum width
}

TEST_F(Text, DrawingRecordsOperationsInGlobalCoordinates) {
    boost::intrusive_ptr<ui::UI_Container> root(new ui::UI_Container);
    root->UI_SetLocalRectF({0, 0, 200, 100});
    boost::intrusive_ptr<ui::UI_Container> panel(new ui::UI_Container);
    panel->UI_SetLocalRectF({10, 20, 100, 50});
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText(L"Hi"));
    label->UI_SetLocalRectF({5, 6, 30, 14});
    label->RegisterMnemonicForDisplay(1);
    root->ChildPushBack(panel);
    panel->ChildPushBack(label);
    boost::intrusive_ptr<controls::UI_StaticText> hidden(new controls::UI_StaticText(L"hidden"));
    // A hidden label is put into the same panel to show that it adds no operation to the list.
    hidden->UI_Hide(true);
    panel->ChildPushBack(hidden);

    glyphon::Glyphon surface(supplier.get());
    // The call is made on the innermost node, but drawing starts at the top of its tree: the
    // background covers the root's 200 by 100, not the label.
    label->UI_DispatchDrawFromRoot({1, 2, 3, 255}, &surface, true);
    const auto& ops = surface.GetDisplayList();
    ASSERT_EQ(ops.size(), 2u);  // the background and the shown label
    EXPECT_EQ(ops[0].kind, glyphon::DrawOp::kFillRect);
    EXPECT_EQ(ops[0].rect, (qelcore::geom::RectT<float>{0, 0, 200, 100}));
    EXPECT_EQ(ops[1].kind, glyphon::DrawOp::kText);
    EXPECT_EQ(ops[1].text, L"Hi");
    // The origin is the sum along the parents, 10 + 5 and 20 + 6. The last two numbers are a width
    // and a height, so they stay unchanged.
    EXPECT_EQ(ops[1].rect, (qelcore::geom::RectT<float>{15, 26, 30, 14}));
    EXPECT_EQ(ops[1].mnemonic, 1);
    EXPECT_EQ(ops[1].color, ui::DefaultThemeColor(skins::core::utilities::kDefaultTextColorID));
}

TEST_F(Text, ANodesOwnDrawingDrawsItsChildren) {
    // A sub-view that frames itself, then lets the node draw its children.
    struct Framed : ui::UI_SubView {
        void UI_Draw(glyphon::Glyphon* surface) const override {
            surface->FrameRect(UI_GetLocalRectF(), {});
            // The qualified call runs the base version, which draws the children. Without it the
            // label would be missing, and an unqualified call would recurse without end. Its place
            // after `FrameRect` puts the children over the frame.
            UI_Node::UI_Draw(surface);
        }
    };
    boost::intrusive_ptr<Framed> view(new Framed);
    view->UI_SetLocalRectF({0, 0, 100, 50});
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText(L"Hi"));
    label->UI_SetLocalRectF({5, 6, 30, 14});
    view->ChildPushBack(label);

    glyphon::Glyphon surface(supplier.get());
    view->UI_Draw(&surface);
    const auto& ops = surface.GetDisplayList();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, glyphon::DrawOp::kFrameRect);
    EXPECT_EQ(ops[1].kind, glyphon::DrawOp::kText);
    // The view has no parent and sits at the origin, so the label's global rectangle equals its
    // local one.
    EXPECT_EQ(ops[1].rect, (qelcore::geom::RectT<float>{5, 6, 30, 14}));
}

TEST_F(Text, NodesDrawingFromTheirRootDrawEverythingOnce) {
    // A root that draws its tree with a background (a canvas container does so).
    struct Canvas : ui::UI_Container {
        void UI_Draw(glyphon::Glyphon* surface) const override {
            // The canvas is itself the root, so this leads back to the node whose `UI_Draw` is
            // already running. The dispatch has to cope with that, or the drawing would never end.
            UI_DispatchDrawFromRoot({9, 9, 9, 255}, surface, true);
        }
    };
    // A panel that asks for its background, then draws its children (a script sub-view does so).
    struct Panel : ui::UI_SubView {
        void UI_Draw(glyphon::Glyphon* surface) const override {
            // When the canvas is already drawing, this must add only the panel's own background.
            // Starting again at the root would repeat the canvas and everything below it.
            UI_DispatchDrawFromRoot({7, 7, 7, 255}, surface, true);
            UI_Node::UI_Draw(surface);
        }
    };
    boost::intrusive_ptr<Canvas> canvas(new Canvas);
    canvas->UI_SetLocalRectF({0, 0, 200, 100});
    boost::intrusive_ptr<Panel> panel(new Panel);
    panel->UI_SetLocalRectF({10, 20, 100, 50});
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText(L"Hi"));
    label->UI_SetLocalRectF({5, 6, 30, 14});
    canvas->ChildPushBack(panel);
    panel->ChildPushBack(label);

    glyphon::Glyphon surface(supplier.get());
    canvas->UI_Draw(&surface);
    const auto& ops = surface.GetDisplayList();
    // Exactly three operations, from back to front: a repeated background or label would raise the
    // count.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].rect, (qelcore::geom::RectT<float>{0, 0, 200, 100}));  // the canvas background
    EXPECT_EQ(ops[0].color, (glyphon::ColorRGBA{9, 9, 9, 255}));
    EXPECT_EQ(ops[1].rect, (qelcore::geom::RectT<float>{10, 20, 100, 50}));  // the panel's background
    EXPECT_EQ(ops[1].color, (glyphon::ColorRGBA{7, 7, 7, 255}));
    EXPECT_EQ(ops[2].kind, glyphon::DrawOp::kText);
    EXPECT_EQ(ops[2].rect, (qelcore::geom::RectT<float>{15, 26, 30, 14}));
}

TEST_F(Text, AnOutlineSkinIsFoundThroughTheNodesSkinSet) {
    using OutlineSkin = skins::core::SkinInterface<ui::UI_DialogViewContainer>;
    struct Outline : OutlineSkin {
        std::string GetSkinName() const override { return "test::Outline"; }
        void Draw(glyphon::Glyphon* surface, const ui::UI_Node*, const qelcore::geom::RectT<float>& rect) const override {
            surface->FrameRect(rect, {1, 1, 1, 255});
        }
    };
    boost::intrusive_ptr<ui::UI_SubView> view(new ui::UI_SubView);
    view->UI_SetLocalRectF({0, 0, 40, 30});
    // The lookup is wrapped in a lambda because it is made twice, before and after the skin set
    // changes, and must ask the view afresh each time.
    const auto skinFor = [&] {
        return view->UI_GetCurrentSkinSet()->GetSkinInstance<ui::UI_DialogViewContainer>(view->UI_GetSkinOptions());
    };
    EXPECT_EQ(skinFor(), nullptr);  // the headless toolkit has none: callers draw their fallback
    const Outline outline;
    // The set is given two names, the control type's and the skin's, and no object. The lookup
    // still has to end at the `outline` instance, so that object must stay alive while the skin is
    // in use.
    skins::core::SkinManager::GetDefaultSet()->AddSkinsToSet(
        {{skins::core::ControlTypeName<ui::UI_DialogViewContainer>(), outline.GetSkinName()}});
    const OutlineSkin* skin = skinFor();
    ASSERT_EQ(skin, &outline);
    glyphon::Glyphon surface(supplier.get());
    // A skin only draws into the rectangle it is given; the caller passes the node's rectangle
    // along with the node.
    skin->Draw(&surface, view.get(), view->UI_GetLocalRectF(false));
    ASSERT_EQ(surface.GetDisplayList().size(), 1u);
    EXPECT_EQ(surface.GetDisplayList()[0].rect, (qelcore::geom::RectT<float>{0, 0, 40, 30}));
}

}  // namespace

namespace {
TEST_F(Text, StaticTextShadowIsDrawnUnderTheTextOneUnitDownRight) {
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText(L"Hi"));
    label->UI_SetLocalRectF({0, 0, 30, 14});
    label->SetIsMultiline(true);  // stored only: still one text operation
    EXPECT_TRUE(label->GetIsMultiline());
    for (const bool shadow : {false, true}) {
        label->SetTextHasShadow(shadow);
        // Each pass gets a new surface, because operations add up on a surface and would spoil the
        // second count.
        glyphon::Glyphon surface(supplier.get());
        label->UI_Draw(&surface);
        const auto& ops = surface.GetDisplayList();
        ASSERT_EQ(ops.size(), shadow ? 2u : 1u);
        if (shadow) {
            // The shadow comes first in the list, so the text is painted over it. It has the same
            // size and is moved by one unit each way, in its own colour.
            EXPECT_EQ(ops[0].rect, (qelcore::geom::RectT<float>{1, 1, 30, 14}));
            EXPECT_EQ(ops[0].color, ui::DefaultThemeColor(controls::UI_StaticText::kShadowColorID));
        }
        // `back()` is the real text in both passes, so the shadow must not change its place or its
        // colour.
        EXPECT_EQ(ops.back().rect, (qelcore::geom::RectT<float>{0, 0, 30, 14}));
        EXPECT_EQ(ops.back().color, ui::DefaultThemeColor(skins::core::utilities::kDefaultTextColorID));
    }
}

TEST_F(Text, StaticTextMeasuresWithItsCustomSizeAndStyle) {
    testing_::Fonts::SetStyleFactor("Italic", 2);
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText(L"Width:"));
    label->SetCustomFontSize(24);
    // At size 24 a character is 14 wide, so six give 84. The Italic factor of 2 set above then
    // doubles that to 168.
    EXPECT_DOUBLE_EQ(label->GetTextWidth(), 84);
    label->SetFontStyleName(L"Italic");
    EXPECT_DOUBLE_EQ(label->GetTextWidth(), 168);
    // The style factor widens the text but leaves the height alone: ascent and descent depend only
    // on the size.
    EXPECT_EQ(label->UI_GetRecommendedSize(), (qelcore::geom::PointT<float>{168, 26}));  // trunc(18 + 6 + 2)
    glyphon::Glyphon surface(supplier.get());
    label->UI_Draw(&surface);
    ASSERT_EQ(surface.GetDisplayList().size(), 1u);
    // The drawn text must carry the custom size too, or the label would be measured at one size
    // and painted at another.
    EXPECT_EQ(surface.GetDisplayList()[0].fontSize, 24);
}
}  // namespace
