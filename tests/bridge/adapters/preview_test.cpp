// The preview in a view: the state it publishes, the value it shows, its measure, and what
// a failing write or a stray "characters" of the pointer value type must not do.

#include "control_fixture.hpp"

#include <qelmorrinvesp/adaptors/UI_VespPreviewAdapter.h>
#include <qelmorrinvesp/controls/UI_Preview.h>

#include <brantel/dictionary.hpp>
#include <brantel/serialization.hpp>
#include <brantel/string.hpp>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <set>
#include <sstream>
#include <stdexcept>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using qelmorrinvesp::UI_VespPreviewAdapter;
using qelmorrinvesp::controls::UI_Preview;

// Both cells start at 0, so a state cell that still holds 0 shows that the preview has published
// nothing to it.
const char* const kSheet = "sheet s { interface: state: 0; picture: 0; }";

// The tests see the preview from both ends: through the cells of the sheet it is bound to, and
// through the control itself, found by its identifier 'p'.
class PreviewView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("preview");
    }
    void BuildPreview(const std::string& parameters) {
        // The comma is added only when parameters follow, as the call already has its identifier.
        BuildControls(kSheet, "preview(identifier: 'p'" + (parameters.empty() ? "" : ", " + parameters) + ");");
    }
    UI_Preview& Preview() { return *Typed<UI_Preview>(L"p"); }
    dictionary_t State() { return Cell("state").cast<dictionary_t>(); }
};

TEST_F(PreviewView, EveryInteractiveChangePublishesTheStateWithAToggleThatAlternates) {
    BuildPreview("bind_controller: @state, width: 400, height: 500");
    // No interaction is needed before this: building the bound view has already published a state.
    const dictionary_t first = State();
    std::set<std::string> keys;
    for (const auto& entry : first) keys.insert(entry.first.c_str());
    // The whole set of keys is compared, so a key that is added fails the test just like one that
    // is lost.
    EXPECT_EQ(keys, (std::set<std::string>{"width", "height", "delta_x", "delta_y", "dragging", "zoom", "identifier",
                                           "blit_callback_void", "modifier_set", "__toggle__"}));
    EXPECT_EQ(brantel::get_value(first, static_name_t("width")), any_regular_t(400.0));
    EXPECT_EQ(brantel::get_value(first, static_name_t("height")), any_regular_t(500.0));
    EXPECT_EQ(brantel::get_value(first, static_name_t("identifier")),
              any_regular_t(brantel::string_t(Preview().GetPreviewState().identifier)));
    EXPECT_EQ(brantel::get_value(first, static_name_t("blit_callback_void")).cast<void*>(),
              reinterpret_cast<void*>(&qelmorrinvesp::controls::async_blit));

    bool toggle = brantel::get_value(first, static_name_t("__toggle__")).cast<bool>();
    // Setting the same rectangle changes nothing in the state but the toggle, which is what keeps
    // two publishes in a row from being equal. A call may publish more than once. Three publishes
    // flip the toggle three times and leave it changed, while an even number would bring it back
    // and fail here.
    for (int i = 0; i < 3; ++i) {
        Preview().UI_SetLocalRectF(Preview().UI_GetLocalRectF());  // the same state again
        const bool next = brantel::get_value(State(), static_name_t("__toggle__")).cast<bool>();
        EXPECT_NE(next, toggle);
        toggle = next;
    }
    Preview().GetZoomInButton().SimulateClick();
    EXPECT_EQ(brantel::get_value(State(), static_name_t("zoom")), any_regular_t(2.0));
}

// The state carries the address of the blit function as a void pointer, a type the serializer has
// no output for. It has to throw, and reaching FAIL means that it wrote something.
TEST_F(PreviewView, ThePublishedPointerCannotBeWrittenOut) {
    BuildPreview("bind_controller: @state");
    std::ostringstream out;
    try {
        brantel::serialize(out, Cell("state"));
        FAIL() << "a pointer was serialized";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Type not serializable.");
    }
}

TEST_F(PreviewView, TheViewCellReachesTheControlAndTheBindKeyBindsNothing) {
    BuildPreview("bind_view: @picture");
    Set("picture", any_regular_t(brantel::string_t("render me")));
    EXPECT_EQ(Preview().GetSurface().GetValue(), any_regular_t(brantel::string_t("render me")));

    // With the plain bind key neither direction may work: the click must leave the cell at 0, and
    // setting the cell to 7 must not reach the surface.
    BuildPreview("bind: @state");
    Preview().GetZoomInButton().SimulateClick();
    EXPECT_EQ(Cell("state"), any_regular_t(0.0));
    Set("state", any_regular_t(7.0));
    EXPECT_TRUE(Preview().GetSurface().GetValue().is<brantel::empty_t>());
}

TEST_F(PreviewView, ColourManagementOffShowsNothingAndAStringLeavesItOn) {
    BuildPreview("bind_view: @picture, color_managed: false");
    // Drops what was recorded while the view was built, so that the next call returns only what
    // setting the picture caused.
    standin::testing::TakeAssertions();
    Set("picture", any_regular_t(3.0));
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_FALSE(assertions.empty());
    EXPECT_EQ(assertions.back().function, "qelmorrinvesp::UI_VespPreviewAdapter::display");
    EXPECT_EQ(assertions.back().expression, "false");
    EXPECT_EQ(assertions.back().message, "Color management must be on.");
    EXPECT_FALSE(Preview().GetSurface().GetValue() == any_regular_t(3.0));

    // The string 'no' is not a boolean, so it does not count as false and the value is shown.
    BuildPreview("bind_view: @picture, color_managed: 'no'");
    Set("picture", any_regular_t(3.0));
    EXPECT_EQ(Preview().GetSurface().GetValue(), any_regular_t(3.0));
}

TEST_F(PreviewView, ItMeasuresFromItsMinimumSizeSoItCanShrinkAgain) {
    Build(kSheet, "layout l { view surface(identifier: 'top') { } }");
    // A requested 100 by 100 is raised to the minimum of 250 by 275, which is also the result
    // without a request, while 400 by 500 is above it and is kept.
    const struct {
        const char* parameters;
        int width, height;
    } cases[] = {{"{width: 100, height: 100}", 250, 275}, {"{width: 400, height: 500}", 400, 500}, {"{}", 250, 275}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& adapter = Make<UI_VespPreviewAdapter>(c.parameters);
        // Measuring from the current rectangle would return 900 by 900 here, and the preview could
        // never become smaller again.
        adapter.GetPreview()->UI_SetLocalRectF({0, 0, 900, 900});  // placed larger once
        brantel::extents_t extents;
        adapter.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        EXPECT_EQ(extents.vertical().length_m, c.height);
    }
}

TEST_F(PreviewView, AFailingWriteDoesNotSilenceThePreview) {
    Build(kSheet, "layout l { view surface(identifier: 'top') { } }");
    auto& adapter = Make<UI_VespPreviewAdapter>("{}");
    int writes = 0;
    adapter.monitor([&](const any_regular_t&) {
        ++writes;
        // The count goes up before the throw, so failed writes are counted too. If the first
        // failure ended the publishing, the count would stay at 1 instead of reaching 3 for each
        // of the two resizes.
        throw std::runtime_error("the sheet refused");
    });
    adapter.GetPreview()->UI_SetLocalRectF({0, 0, 300, 300});
    adapter.GetPreview()->UI_SetLocalRectF({0, 0, 310, 300});
    EXPECT_EQ(writes, 6) << "each resize reports three interactive changes, each publishes";
}

} // namespace
} // namespace bridge_test
