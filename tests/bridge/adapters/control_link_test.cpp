// The control link: the guides it publishes and takes back, the bracket and icon it draws,
// and what its clicks write under each binding.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespControlLinkAdapter.h>

#include <qelmorrinvesp/controls/UI_ControlLink.h>

#include <qelui/controls/UI_Checkbox.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::controls::UI_ControlLink;
using qelui::controls::kButtonOff;
using qelui::controls::kButtonOn;
using qelui::glyphon::DrawOp;
using ::testing::ElementsAre;

// Drives the control link in two ways. Placed makes a link with chosen parameters and hands it
// vertical guides directly, so height, guides and drawing can be checked without a solver;
// BuildControls puts a link registered as 'k' into a view, where the layout gives the guides and
// clicks go through the binding to the model cell. Drawing is checked through the display list,
// reduced to stroked segments or to the image rectangle.
class ControlLinkView : public ControlFixture {
protected:
    // Adds both keywords so that the keyword table builds the real link and the check boxes it
    // joins.
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"controllink", "checkbox"});
    }
    // Needs a built view with a link registered as 'k', since the cast result is dereferenced at
    // once. The lookup runs again at each call, so it follows a view built later in the same test.
    UI_ControlLink& Link() { return *Typed<UI_ControlLink>(L"k"); }
    // A link made outside a build and placed with solved vertical guides.
    qelmorrinvesp::UI_VespControlLinkAdapter& Placed(const std::string& parameters, std::vector<std::int32_t> guides) {
        // The size below is used by the expected values: width 14 is the right edge for a shown
        // icon, and height 60 is what a link without guides keeps.
        auto& link = Make<qelmorrinvesp::UI_VespControlLinkAdapter>(parameters);
        brantel::place_data_t place;
        place.horizontal().length_m = 14;
        place.vertical().length_m = 60;
        // Takes the place of the layout's solved guides; the order is kept as given, which the
        // unsorted cases depend on.
        place.vertical().guide_set_m = std::move(guides);
        link.place(place);
        return link;
    }
    // Draws onto a new surface each time, so the returned list holds the operations of this one
    // drawing.
    static std::vector<DrawOp> Draw(const UI_ControlLink& link) {
        qelui::glyphon::Glyphon surface;
        link.UI_Draw(&surface);
        return surface.TakeDisplayList();
    }
    // The stroked segments as (x, y, dx, dy).
    static std::vector<std::vector<float>> Segments(const std::vector<DrawOp>& ops) {
        // For a path operation the rectangle's width and height carry the direction, so (0, 5, 10,
        // 0) is a horizontal tick of length 10 at y 5. Image operations are skipped.
        std::vector<std::vector<float>> segments;
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::kPath) segments.push_back({op.rect.left, op.rect.top, op.rect.width, op.rect.height});
        return segments;
    }
};

TEST_F(ControlLinkView, TakesTheHeightOfItsLargestGuideAndTheGuidesUpToIt) {
    struct Case {
        std::vector<std::int32_t> solved;
        float height;
        std::vector<std::int32_t> kept;
    };
    // An empty view is enough, because the link is made on it and not by its layout.
    BuildControls("sheet s {}", "");
    // With {5, 40, 29} the largest guide is 40, which becomes the height; 29 comes after it in the
    // list and is dropped, leaving {5, 40}.
    const Case cases[] = {
        {{5, 29, 53}, 53, {5, 29, 53}},
        {{5, 40, 29}, 40, {5, 40}},
        {{}, 60, {}}, // no guides: the height it was given
    };
    for (const Case& c : cases) {
        auto& link = Placed("{count: 3, bind: @x}", c.solved);
        EXPECT_EQ(link.mControlLink->UI_GetLocalRectF().height, c.height);
        EXPECT_EQ(link.mControlLink->GetGuides(), c.kept);
    }
}

TEST_F(ControlLinkView, DrawsATickAtEachGuideAndALineDownTheirSide) {
    BuildControls("sheet s {}", "");
    // The side line starts at the first guide and is as long as the distance to the last: 53 - 5 =
    // 48. It stands at x 10, where the ticks end.
    EXPECT_THAT(Segments(Draw(*Placed("{count: 3, bind: @x}", {5, 29, 53}).mControlLink)),
                ElementsAre(ElementsAre(0, 5, 10, 0), ElementsAre(0, 29, 10, 0),
                            ElementsAre(0, 52, 10, 0), // the last tick one up
                            ElementsAre(10, 5, 0, 48)));
    // The guide 29 was dropped when the link was placed, so two ticks remain: the last at 40 - 1 =
    // 39, and a line of 40 - 5 = 35.
    EXPECT_THAT(Segments(Draw(*Placed("{count: 3, bind: @x}", {5, 40, 29}).mControlLink)),
                ElementsAre(ElementsAre(0, 5, 10, 0), ElementsAre(0, 39, 10, 0), ElementsAre(10, 5, 0, 35)));
    // A single joined control has nothing to be linked with, so the whole display list is empty,
    // not just the segments.
    EXPECT_TRUE(Draw(*Placed("{count: 1, bind: @x}", {5}).mControlLink).empty());
}

TEST_F(ControlLinkView, PublishesOneGuidePerJoinedControlAtEveryMeasure) {
    BuildControls("sheet s {}", "");
    struct Case {
        int count;
        std::size_t guides;
    };
    // Below two controls no guide is published; from two on there is one for each. The link was
    // placed with three guides in every case, so the number must come from count and not from the
    // earlier placement.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 3}}) {
        auto& link = Placed("{count: " + std::to_string(c.count) + "}", {5, 29, 53});
        // Each pass starts from new extents, so the second shows that measuring again gives the
        // same guides rather than none or more.
        for (int pass = 0; pass < 2; ++pass) {
            brantel::extents_t extents;
            link.measure(extents);
            EXPECT_EQ(extents.vertical().guide_set_m.size(), c.guides) << c.count;
        }
    }
}

TEST_F(ControlLinkView, BesideAColumnItJoinsTheControlsBaselinesAndAClickTogglesItsCell) {
    BuildControls("sheet s { interface: linked: true; }",
                  // The column lets its controls' baselines out to the row, which lines the link's guides up with them.
                  "row() { controllink(identifier: 'k', count: 3, bind: @linked, value_on: true, value_off: false); "
                  "column(guide_mask: []) { checkbox(identifier: 'a', name: 'A'); checkbox(identifier: 'b', name: 'B'); "
                  "checkbox(identifier: 'c', name: 'C'); } }");
    // Guides count from the link's own top, so the check boxes' positions in the view are made
    // relative to it before the comparison.
    const float top = Rect(L"k")[1];
    std::vector<std::int32_t> baselines;
    for (const wchar_t* id : {L"a", L"b", L"c"})
        baselines.push_back(static_cast<std::int32_t>(Rect(id)[1] - top) + 11); // a check box's baseline
    EXPECT_EQ(Link().GetGuides(), baselines);
    // The height rule holds in a real layout too: the last baseline is the largest guide and so
    // the link's height.
    EXPECT_EQ(Rect(L"k")[3], static_cast<float>(baselines.back()));

    // The cell starts as true, which equals value_on. The first click therefore writes value_off
    // and the second writes value_on again.
    EXPECT_EQ(Link().GetValue(), kButtonOn);
    standin::testing::Events::Click(Link());
    EXPECT_EQ(Cell("linked"), any_regular_t(false));
    standin::testing::Events::Click(Link());
    EXPECT_EQ(Cell("linked"), any_regular_t(true));
}

TEST_F(ControlLinkView, EachBindingDecidesWhetherClicksAreTakenAndWritten) {
    struct Case {
        const char* binding;
        bool clickable;
        bool writes;
    };
    const Case cases[] = {
        {"bind: @linked", true, true},
        {"bind_view: @linked", false, false},
        {"bind: @linked, bind_view: @linked", true, true}, // "bind" is written through
        {"bind_view: 'linked'", false, false},             // a string binds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // The cell starts at @yes, the value_on, so a click that is written must leave @no and one
        // that is not must leave @yes.
        BuildControls("sheet s { interface: linked: @yes; }",
                      std::string("controllink(identifier: 'k', count: 2, value_on: @yes, value_off: @no, alt: 'Linked', ") +
                          c.binding + ");");
        EXPECT_EQ(Link().IsClickable(), c.clickable);
        // Kept from before the click, because a link that takes no clicks must also keep its shown
        // value, not just leave the cell alone.
        const qelui::controls::ButtonValue before = Link().GetValue();
        standin::testing::Events::Click(Link());
        EXPECT_EQ(Link().GetValue() != before, c.clickable);
        EXPECT_EQ(Cell("linked"), any_regular_t(brantel::name_t(c.writes ? "no" : "yes")));
        // Lets this case's view go before the next case builds another with the same identifier.
        Release(recorder.roots.back().get());
    }
}

TEST_F(ControlLinkView, AViewOnlyLinkDrawsNothingAndDropsItsTooltipWhileUnlinked) {
    BuildControls("sheet s { interface: linked: @yes; }",
                  "controllink(identifier: 'k', count: 2, value_on: @yes, alt: 'Linked', bind_view: @linked);");
    EXPECT_EQ(Link().UI_GetToolTip(), L"Linked");
    // Two guides set by hand make sure there is a bracket to draw, so the empty list further down
    // comes from the unlinked state and not from missing guides.
    Link().SetGuides({5, 29});
    EXPECT_FALSE(Segments(Draw(Link())).empty());
    // No value_off is given; a cell value other than value_on is enough to turn the link off.
    Set("linked", any_regular_t(brantel::name_t("no")));
    EXPECT_EQ(Link().GetValue(), kButtonOff);
    EXPECT_EQ(Link().UI_GetToolTip(), L"");
    EXPECT_TRUE(Draw(Link()).empty());
}

TEST_F(ControlLinkView, TheIconIsTheLinkResourceOfTheIconTypeOffsetWhileLinkedAndClickable) {
    EXPECT_EQ(UI_ControlLink::IconResourceName(1), "KR9_LinkIcon");
    EXPECT_EQ(UI_ControlLink::IconResourceName(2), "KR9_LinkIcon_D");
    // An icon of 8 by 12 gives the numbers below; it is stored under the name of icon type 1.
    standin::testing::Resources::Add(L"KR9_LinkIcon", L"png", standin::testing::PngOfSize(8, 12));
    BuildControls("sheet s {}", "");
    // Returns left, top and width of the first image drawn, or an empty vector when there is none,
    // which then fails the matcher.
    const auto image = [](const std::vector<DrawOp>& ops) {
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::kImage) return std::vector<float>{op.rect.left, op.rect.top, op.rect.width};
        return std::vector<float>{};
    };
    // Clickable and linked: a button 1.25 times the icon at a fifth of its width, the icon
    // centred in it and moved one unit right and down.
    auto& clickable = Placed("{count: 2, bind: @x}", {10, 40});
    // The button is 10 by 15, so centring adds (10 - 8) / 2 = 1 across and (15 - 12) / 2 = 1.5
    // down. The link is 40 high, its largest guide, so the icon's top is 12.5 + 1.5 + 1 = 15.
    EXPECT_THAT(image(Draw(*clickable.mControlLink)), ElementsAre(1 + 1 + 1, (40 - 15) / 2.0f + 1.5f + 1, 8));
    // Shown only: the icon at its size at the right edge.
    auto& shown = Placed("{count: 2}", {10, 40});
    // Without a binding there is no button and no shift: left is 14 - 8 = 6 and top is (40 - 12) /
    // 2 = 14.
    EXPECT_THAT(image(Draw(*shown.mControlLink)), ElementsAre(14 - 8, (40 - 12) / 2.0f, 8));
}

} // namespace
} // namespace bridge_test
