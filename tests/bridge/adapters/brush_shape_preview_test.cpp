// The brush-tip preview in a view: its size, its border, constant and followed values.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespBrushShapePreviewAdapter.h>

#include <qelui/controls/UI_BrushShape.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_BrushShapePreview;
using ::testing::HasSubstr;

// Builds a sheet and a layout around a brush_shape_preview, then reads the live control back: its
// rectangle, its values and how often its angle and roundness were set. A test that reads the
// control must give its element the identifier 'p', because Preview() looks it up by that name on
// each call and so finds the new control after a rebuild.
class BrushPreviewView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("brush_shape_preview");
    }
    // A failed lookup throws here, so a test stops with a clear message instead of using a null
    // pointer.
    UI_BrushShapePreview& Preview() {
        auto* preview = Typed<UI_BrushShapePreview>(L"p");
        if (!preview) throw std::logic_error("no preview");
        return *preview;
    }
};

TEST_F(BrushPreviewView, ItIsAtLeastOneHundredFiftyByFiftyAndMeasuresRoundedUp) {
    const struct {
        const char* keys;
        // The expected size after the minimum and the rounding: a width of 100 is raised to 150,
        // 300 by 80 stays as asked, and 150.4 becomes 151.
        float width, height;
    } cases[] = {{"", 150, 50}, {", width: 100", 150, 50}, {", width: 300, height: 80", 300, 80}, {", width: 150.4", 151, 50}};
    for (const auto& c : cases) {
        BuildControls("sheet s { }", std::string("brush_shape_preview(identifier: 'p'") + c.keys + ");");
        EXPECT_EQ(Rect(L"p")[2], c.width) << c.keys;
        EXPECT_EQ(Rect(L"p")[3], c.height) << c.keys;
        Release(recorder.roots.back().get());
    }
}

TEST_F(BrushPreviewView, ConstantsAreSetOnceAndNamedCellsAreFollowed) {
    BuildControls("sheet s { interface: d: 12; show: false; a: 30; }",
                  "brush_shape_preview(identifier: 'p', angle: @a, roundness: 0.5, diameter: @d, angle_variation: 3, "
                  "show_variation: @show, show_border: false, wants_focus: true);");
    EXPECT_EQ(Preview().GetRoundness(), 0.5);
    EXPECT_EQ(Preview().GetSetRoundnessCount(), 1);
    EXPECT_EQ(Preview().GetAngleVariation(), 3);
    EXPECT_EQ(Preview().GetDiameter(), 12);
    EXPECT_EQ(Preview().GetAngle(), 30);
    EXPECT_FALSE(Preview().GetShowBorder());
    EXPECT_FALSE(Preview().UI_WantsKeyboardFocus());  // never, whatever "wants_focus" says
    Set("d", any_regular_t(40.0));
    Set("show", any_regular_t(true));
    Set("a", any_regular_t(30.0));  // no new value: the sheet reports nothing
    // Counted after the repeated 30, so the one extra set expected below belongs to the write of
    // 45 alone.
    const int angleSets = Preview().GetSetAngleCount();
    Set("a", any_regular_t(45.0));
    EXPECT_EQ(Preview().GetDiameter(), 40);
    EXPECT_TRUE(Preview().GetShowVariation());
    EXPECT_EQ(Preview().GetAngle(), 45);
    EXPECT_EQ(Preview().GetSetAngleCount(), angleSets + 1);
    Release(recorder.roots.back().get());

    // With no show_border key the border is on, so the false seen above came from the key.
    BuildControls("sheet s { }", "brush_shape_preview(identifier: 'p');");
    EXPECT_TRUE(Preview().GetShowBorder());
}

TEST_F(BrushPreviewView, TheAngleMayBeALayoutCellAndTheOtherValuesOnlyModelCells) {
    // Both the sheet and the layout have a cell "a". The angle shows 60, the layout's value, and
    // not the sheet's 5.
    BuildControls("sheet s { interface: a: 5; }", "brush_shape_preview(identifier: 'p', angle: @a);", "interface: a: 60;");
    EXPECT_EQ(Preview().GetAngle(), 60);
    Release(recorder.roots.back().get());
    BuildControls("sheet s { }", "brush_shape_preview(identifier: 'p', angle: 12);");  // a number binds nothing
    EXPECT_EQ(Preview().GetAngle(), 0);
    EXPECT_EQ(Preview().GetSetAngleCount(), 0);
    // The roundness looks for its cell in the sheet, so the layout's own "r" is not found and the
    // build fails.
    EXPECT_THAT(BuildError("sheet s { }",
                           "layout l { interface: r: 1; view surface() { brush_shape_preview(roundness: @r); } }",
                           L"other"),
                HasSubstr("Attempt to monitor nonexistent cell"));
    // A constant must have the value's own type: the number 1 is not taken as true, nor a string
    // as a diameter.
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { brush_shape_preview(show_variation: 1); } }",
                           L"third"),
                HasSubstr("bad_cast"));
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { brush_shape_preview(diameter: 'wide'); } }",
                           L"fourth"),
                HasSubstr("bad_cast"));
}

} // namespace
} // namespace bridge_test
