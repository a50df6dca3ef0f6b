// The static text adapter: its two measures, its settings and its name cell.

#include "adapter_fixture.hpp"

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_StaticText;
using ::testing::ElementsAre;

class StaticText : public AdapterView {
protected:
    // Only the advance of "x" is set here, so a text of x's has a width that can be worked out by
    // hand. The zeros used by "characters" keep their own advance of 7.
    void SetUp() override {
        AdapterView::SetUp();
        standin::testing::Fonts::SetAdvance(L'x', 6.0); // "x" * n is 6n wide at size 12
        Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    }

    // The parentheses choose the constructor that takes a count and a character; braces would make
    // a two-character string. The count must not be negative, since the cast would turn it into a
    // huge one.
    static std::string xs(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

    // The first pass of an adapter made from the parameter text.
    brantel::extents_t First(const std::string& parameters) {
        // The extents start empty, so what is returned comes from this measure alone.
        brantel::extents_t extents;
        Make<UI_VespStaticTextAdapter>(parameters).measure(extents);
        return extents;
    }
    // The vertical length the second pass gives at the width.
    int Second(const std::string& parameters, int width) {
        // The second pass works on the extents the first one filled, so measure has to run before
        // measure_vertical on the same adapter. The width is handed in as the layout would place
        // it and may differ from the one measured.
        auto& adapter = Make<UI_VespStaticTextAdapter>(parameters);
        brantel::extents_t extents;
        adapter.measure(extents);
        brantel::place_data_t placed;
        placed.horizontal().length_m = width;
        adapter.measure_vertical(extents, placed);
        return extents.vertical().length_m;
    }
};

struct width_case {
    std::string title;
    std::string parameters;
    int width;
};

TEST_F(StaticText, TheFirstPassMeasuresTheTextOrTheCharactersBetweenTheMinimumAndTheMaximum) {
    // The text width is raised to the minimum, then cut to the maximum, and one is added last. Ten
    // x's give 60 + 1; 25 give 150, cut to 80, then 81. With minimum 100 and maximum 80 the
    // maximum is applied later and wins. A count of 10 measures twenty zeros, 140 + 1. The count
    // stops at 200 zeros: a billion characters would otherwise give a width of about 14 billion,
    // too large for a 32-bit int.
    const width_case cases[] = {
        {"the text and one", "{name: '" + xs(10) + "'}", 61},
        {"a larger minimum", "{name: '" + xs(10) + "', width: 100}", 101},
        {"a smaller maximum", "{name: '" + xs(25) + "', maxWidth: 80}", 81},
        {"the maximum wins", "{name: '" + xs(10) + "', width: 100, maxWidth: 80}", 81},
        {"characters: twice as many zeros", "{name: 'x', characters: 10}", 20 * 7 + 1},
        {"a negative count measures the text", "{name: '" + xs(10) + "', characters: -5}", 61},
        {"a huge count measures the most characters", "{name: 'x', characters: 1000000000}", 200 * 7 + 1},
    };
    for (const width_case& c : cases) {
        // Adds the title to a failure message, as the cases share one check.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(First(c.parameters).horizontal().length_m, c.width);
    }
}

TEST_F(StaticText, AnEmptyTextMeasuresNothingInEitherPassAlsoWithALabel) {
    // No name is given, so the text is empty. The placed width of 100 leaves room for a text,
    // which shows that the zero height comes from the empty text and not from a lack of width.
    auto& adapter = Make<UI_VespStaticTextAdapter>("{label: 'Note:'}");
    brantel::extents_t extents;
    adapter.measure(extents);
    brantel::place_data_t placed;
    placed.horizontal().length_m = 100;
    adapter.measure_vertical(extents, placed);
    EXPECT_EQ(extents, brantel::extents_t());
}

// Here the width is the one the layout hands to the second pass, not a result of the first.
struct height_case {
    std::string title;
    std::string parameters;
    int width;
    int height;
};

TEST_F(StaticText, TheSecondPassGivesTheHeightTheTextNeedsAtItsWidth) {
    // Lines at size 12: 12 high; the line height of a single line is 12 + 1.
    const height_case cases[] = {
        {"single line at any width", "{name: '" + xs(50) + "'}", 120, 13 + 2},
        {"multi-line, narrower than the width: one line", "{name: '" + xs(25) + "', multiLine: 'true'}", 200, 13 + 2},
        {"the same, one line not adjusted",
         "{name: '" + xs(25) + "', multiLine: 'true', adjust_baseline_for_single_line_text: false}", 200, 12 + 2},
        {"multi-line, wrapped", "{name: '" + xs(50) + "', multiLine: 'true'}", 120, 36 + 2},
        {"a larger minimum height, no extra two", "{name: '" + xs(50) + "', multiLine: 'true', height: 40}", 200, 40},
        {"a boolean multiLine stays single-line", "{name: '" + xs(50) + "', multiLine: true}", 120, 13 + 2},
        {"characters make it multi-line", "{name: '" + xs(50) + "', characters: 5}", 120, 36 + 2},
        {"a label takes no extra two", "{name: '" + xs(50) + "', label: 'Note:'}", 120, 14},
    };
    for (const height_case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Second(c.parameters, c.width), c.height);
    }
}

TEST_F(StaticText, TheParametersSetTheControl) {
    // The ampersand in the name marks a shortcut key and is not part of the text shown, so the
    // value read back is "A note". The tooltip width of 400 checked below comes from none of these
    // parameters.
    auto& adapter = Make<UI_VespStaticTextAdapter>(
        "{name: 'A &note', identifier: 'n', use_shadow: true, display_disable: true, textAlignment: 'right', "
        "bold: true, italic: true, font_size: 15, component_size: 'medium', alt: 'Tip'}");
    const UI_StaticText& control = *adapter.mStaticText;
    EXPECT_EQ(control.GetValue(), L"A note");
    EXPECT_TRUE(control.GetTextHasShadow());
    EXPECT_FALSE(control.UI_IsEnabled());
    EXPECT_EQ(control.GetAlignment(), 2);
    EXPECT_EQ(control.GetFontStyleName(), L"Bold Italic");
    EXPECT_EQ(control.GetFontSize(), 15.0f);
    EXPECT_EQ(control.GetDesiredSizeVariation(), 1);
    EXPECT_EQ(control.UI_GetNodeID(), "n");
    EXPECT_EQ(control.UI_GetToolTip(), L"Tip");
    EXPECT_EQ(control.UI_GetToolTipWidth(), 400);
    EXPECT_FALSE(control.GetIsMultiline());
}

TEST_F(StaticText, AViewWithoutDrawingSupplierStillMeasuresItsTexts) {
    Build("sheet s {}",
          "layout l { view surface(identifier: 'top') { static_text(identifier: 't', name: 'xxxxxxxxxx'); } }",
          L"bare");
    // The view is looked up by the name it was built with. The sizes are those of the adapter
    // tests: 10 * 6 + 1 wide and 13 + 2 high.
    const auto rect = Rect(L"t", L"bare");
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_EQ(rect[2], 61.0f);
    EXPECT_EQ(rect[3], 15.0f);
    // The toolkit collects its assertions instead of stopping, so the test has to ask for them to
    // learn that measuring raised none.
    EXPECT_TRUE(standin::testing::TakeAssertions().empty());
}

TEST_F(StaticText, InAViewALongTextWrapsAtItsWidthAndPushesWhatFollowsDown) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') { column() {"
                        "  leaf(identifier: 'wide', leaf: true, width: 120, height: 5);"
                        "  static_text(identifier: 't', name: '" + xs(50) + "', multiLine: 'true', maxWidth: 120);"
                        "  leaf(identifier: 'below', leaf: true, width: 10, height: 5);"
                        "} } }");
    // The text would be 300 wide; "maxWidth" cuts it to 120, and one is added. At 121 still only
    // twenty x's fit in a line, as 21 need 126.
    const std::vector<float> text = Rect(L"t");
    EXPECT_EQ(text[2], 121.0f);
    EXPECT_EQ(text[3], 36.0f + 2); // three lines of twenty

    // The following leaf must start at or below the end of the text. The exact gap is left open
    // because the column may add spacing.
    EXPECT_GE(Rect(L"below")[1], text[1] + text[3]);
}

} // namespace
} // namespace bridge_test
