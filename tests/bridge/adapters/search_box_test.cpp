// The search field in a view: its size, text, placeholder, frame and enabled state.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespSearchBoxAdapter.h>

#include <qelui/controls/UI_SearchBox.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelui::controls::UI_SearchBox;

// Builds search fields from text and checks the rectangle, text, placeholder and enabled state
// they end up with. Box fetches the control by identifier, "s" unless told otherwise, and Rect
// gives its left, top, width and height in that order. Tests that build more than one view release
// the previous one first, since the views reuse the identifier.
class SearchBoxView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("search_box");
    }
    UI_SearchBox& Box(const std::wstring& identifier = L"s") {
        auto* box = Typed<UI_SearchBox>(identifier);
        // Throwing makes a wrong identifier fail the test with a message instead of dereferencing
        // null.
        if (!box) throw std::logic_error("no search box");
        return *box;
    }
};

TEST_F(SearchBoxView, ItTakesTheRecommendedSizeUnlessASideIsGiven) {
    // The keys are pasted behind the identifier, hence the leading commas. A given side replaces
    // just that side, and its fraction is cut: 200.7 becomes 200 while the height stays 22.
    const struct {
        const char* keys;
        float width, height;
    } cases[] = {
        {"", 160, 22},
        {", is_quiet: true", 160, 20},
        {", component_size: 'medium'", 160, 26},
        {", width: 200.7", 200, 22},
        {", height: 30", 160, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        BuildControls("sheet s { }", std::string("search_box(identifier: 's'") + c.keys + ");");
        EXPECT_EQ(Rect(L"s")[2], c.width);
        EXPECT_EQ(Rect(L"s")[3], c.height);
        Release(recorder.roots.back().get());
    }
}

TEST_F(SearchBoxView, TheTextAndPlaceholderAreDecodedAndLocalized) {
    // The escapes are UTF-8: C3 A9 is é and E2 82 AC is €. For the placeholder the part after the
    // equals sign is expected.
    BuildControls("sheet s { }", "search_box(identifier: 's', value: 'caf\xC3\xA9 \xE2\x82\xAC', "
                                 "placeholder: '$$$/s/Find=Finden'); search_box(identifier: 'e');");
    EXPECT_EQ(Box().GetValue(), L"caf\u00e9 \u20ac");
    EXPECT_EQ(Box().GetPlaceholderText(), L"Finden");
    EXPECT_EQ(Box(L"e").GetPlaceholderText(), L"");
    EXPECT_EQ(Box(L"e").GetValue(), L"");
}

TEST_F(SearchBoxView, ItsFrameKeepsTheSpacesFromThePlaceItIsGiven) {
    BuildControls("sheet s { }", "search_box(identifier: 's');");
    const std::vector<float> plain = Rect(L"s");
    // With a left or top of 0, adding the space to the old position could not be told from
    // replacing the position with it.
    ASSERT_GT(plain[0], 0);
    ASSERT_GT(plain[1], 0);
    Release(recorder.roots.back().get());
    BuildControls("sheet s { }", "search_box(identifier: 's', leftSpace: 5, topSpace: 3);");
    const std::vector<float> spaced = Rect(L"s");
    // The near edges move inward and the size shrinks by the same amount, so the right and bottom
    // edges stay where they were.
    EXPECT_EQ(spaced[0], plain[0] + 5);
    EXPECT_EQ(spaced[1], plain[1] + 3);
    EXPECT_EQ(spaced[2], plain[2] - 5);
    EXPECT_EQ(spaced[3], plain[3] - 3);
}

TEST_F(SearchBoxView, ItsCellDrivesOnlyTheEnabledState) {
    // The output reads v just while "on" is true. Once it is false v no longer contributes, and
    // the field bound to it is disabled.
    BuildControls("sheet s { interface: on: true; v: 'x'; output: r <== on ? v : 0; }",
                  "search_box(identifier: 's', bind: @v, value: 'typed');");
    Set("v", any_regular_t(brantel::string_t("other")));
    // The text comes from the value parameter, so the cell's new content does not replace it.
    EXPECT_EQ(Box().GetValue(), L"typed");
    EXPECT_TRUE(Box().UI_IsEnabled());
    Set("on", any_regular_t(false));
    EXPECT_FALSE(Box().UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
