// Labels of the adapters: creating, wiring and updating them, the guides they report and
// where they are framed; the text measures and the parameter helpers beside them.

#include "adapter_fixture.hpp"

#include <qelui/standin_metrics.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_ControlView;
using qelui::controls::UI_StaticText;
using ::testing::ElementsAre;

using slice_t = brantel::extents_t::slice_t;

// Exercises the label beside a control: its creation, the baselines and label column it adds to
// the layout, its placement and its updates. Most tests build a small view, make a bare adapter in
// it and call the adapter in layout order: create the label, calculate the baselines, then place
// it. AdapterLabelInit ties a label to a control, after which focus, the enabled state and the
// mnemonic pass between them. The last two groups build whole views, to check that no node
// survives them and that repeated layouts keep every frame.
class Labels : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        Build("sheet s { interface: title: 'Lbl'; hover: ''; output: r <== title; }",
              "layout l { view surface(identifier: 'top') { leaf(identifier: 'x', leaf: true, width: 5, height: 5); } }");
    }
    // The control accepts keyboard focus, so that a click on its label has somewhere to send it.
    static boost::intrusive_ptr<UI_ControlView> FocusableControl() {
        boost::intrusive_ptr<UI_ControlView> control(new UI_ControlView());
        control->SetWantsKeyboardFocus(true);
        return control;
    }
};

slice_t slice(int length, int guide) {
    slice_t s;
    s.length_m = length;
    s.guide_set_m = {guide};
    return s;
}

// The slices are laid over each other so that their guides meet, and the result covers both. For
// 10 with guide 4 and 14 with guide 11, the guide becomes 11; below it the first needs 6 and the
// second 3, so the length is 11 + 6 = 17. For 20 and 15 the first slice already covers the second.
TEST_F(Labels, AlignSlicesMergesOnTheFirstGuides) {
    struct {
        slice_t one, two;
        int length, guide;
    } cases[] = {{slice(20, 15), slice(14, 11), 20, 15}, {slice(10, 4), slice(14, 11), 17, 11}};
    for (auto& c : cases) {
        UI_VespNodeAdapterBase::AlignSlices(c.one, c.two);
        EXPECT_EQ(c.one.length_m, c.length);
        EXPECT_THAT(c.one.guide_set_m, ElementsAre(c.guide));
    }
    slice_t guideless;
    guideless.length_m = 7;
    // Without a guide in the first slice there is nothing to align on. The slice is left as it was
    // and an assertion is recorded.
    slice_t kept = guideless;
    UI_VespNodeAdapterBase::AlignSlices(kept, slice(14, 11));
    EXPECT_EQ(kept, guideless);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "!slice_one.guide_set_m.empty()");
}

TEST_F(Labels, ATextLabelIsMadeRegisteredAndShownBesideTheControl) {
    auto& adapter = Bare("{identifier: 'w', alt: '$$$/Tips/Width=The width', component_size: 'medium'}");
    // An empty text makes no label and returns false. The later call with a text then creates it
    // and returns true.
    EXPECT_FALSE(adapter.CreateLabel(WidgetNode(), Token(), L""));
    EXPECT_FALSE(adapter.mLabel);
    EXPECT_TRUE(adapter.CreateLabel(WidgetNode(), Token(), L"i"));
    // The label is registered in the view under the adapter's identifier with "_label" added, so
    // it can be found like any other control.
    const auto label = Control(L"w_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label.get(), adapter.mLabel.get());
    EXPECT_EQ(label->UI_GetNodeID(), "w_label");
    EXPECT_EQ(Rect(L"w_label"), (std::vector<float>{0, 0, 10, 14})); // one narrow character: the minimum width
    // The tooltip is the part of the alt text after the equals sign.
    EXPECT_EQ(label->UI_GetToolTip(), L"The width");
    EXPECT_EQ(label->UI_GetToolTipWidth(), 400);
    EXPECT_EQ(adapter.mLabel->GetAlignment(), 2);
    EXPECT_EQ(adapter.mLabel->GetDesiredSizeVariation(), 1);
    EXPECT_TRUE(label->UI_IsShown());
    EXPECT_EQ(utility::generate_label_identifier("w"), "w_label");
}

TEST_F(Labels, UpdateLabelResizesInPlaceAndIgnoresEmptyAndSameTexts) {
    auto& adapter = Bare("{identifier: 'w', label: 'Size:'}");
    adapter.CreateLabel(WidgetNode(), Token(), adapter.mLabelString);
    // A position away from the origin shows that an update changes the width alone. Characters are
    // 7 wide here, so the 12 of "Wider label:" give 84, while left, top and height stay.
    adapter.mLabel->UI_SetLocalRectF({4, 6, 35, 14});
    adapter.UpdateLabel(L"Wider label:");
    EXPECT_EQ(adapter.mLabel->GetValue(), L"Wider label:");
    EXPECT_EQ(Rect(L"w_label"), (std::vector<float>{4, 6, 84, 14}));
    // An empty text does not blank the label: the previous text is kept.
    adapter.UpdateLabel(L"");
    EXPECT_EQ(adapter.mLabel->GetValue(), L"Wider label:");
}

TEST_F(Labels, BaselinesUseTheControlRectAtMost21HighAndTheLabelColumnWithTheThemeSpacing) {
    auto& plain = Bare("{}");
    brantel::extents_t extents;
    extents.horizontal().length_m = 50;
    extents.vertical().length_m = 30;
    // The control is 30 high, but no more than 21 of it counts, which keeps the baseline near the
    // top of tall controls. Without a label the horizontal slice gets no guide.
    plain.CalculateBaselines(extents, {0, 0, 50, 30}, 12);
    EXPECT_THAT(extents.vertical().guide_set_m, ElementsAre(14)); // (21 - 12) / 2 + 9, rounded up
    EXPECT_TRUE(extents.horizontal().guide_set_m.empty());

    // The column is the width of the label, five characters of 7, so 35. The dialog theme adds its
    // label spacing of 3.
    struct {
        const char* parameters;
        int column;
    } cases[] = {{"{label: 'Mode:'}", 35}, {"{label: 'Mode:', layout_theme: @dialog}", 35 + 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        auto& labelled = Bare(c.parameters);
        labelled.CreateLabel(WidgetNode(), Token(), labelled.mLabelString);
        brantel::extents_t e;
        e.horizontal().length_m = 50;
        e.vertical().length_m = 15;
        labelled.CalculateBaselines(e, {0, 0, 50, 15}, 12);
        EXPECT_EQ(e.horizontal().length_m, 50 + c.column);
        // The guide marks where the control starts. The total width has grown by the same amount,
        // to 85 or 88.
        EXPECT_THAT(e.horizontal().guide_set_m, ElementsAre(c.column));
        // By the rule above, (15 - 12) / 2 + 9 is 10.5, rounded up to 11. The label's baseline is
        // at 10, so it starts 1 lower and ends at 1 + 14 = 15, which is why the length need not
        // grow.
        EXPECT_THAT(e.vertical().guide_set_m, ElementsAre(11));
        EXPECT_EQ(e.vertical().length_m, 15);
        EXPECT_EQ(labelled.mLabelHeight, 14);
        EXPECT_EQ(labelled.mLabelBaseline, 10);
    }
}

TEST_F(Labels, PlaceLabelFramesTheTextLabelOnTheGuidesAndAnswersWhereTheControlStarts) {
    auto& adapter = Bare("{label: 'Mode:'}");
    adapter.CreateLabel(WidgetNode(), Token(), adapter.mLabelString);
    brantel::extents_t extents;
    // Must come before PlaceLabel, because it records the label height of 14 and the baseline of
    // 10 that the placement uses.
    adapter.CalculateBaselines(extents, {0, 0, 50, 15}, 12);
    adapter.mLabel->UI_SetLocalRectF({1, 2, 35, 14});

    // Without a horizontal guide there is no label column: the answer is 0 and the label keeps the
    // frame it had.
    brantel::place_data_t guideless;
    guideless.horizontal().position_m = 30;
    EXPECT_EQ(adapter.PlaceLabel(guideless), 0);
    EXPECT_EQ(adapter.mLabel->UI_GetLocalRectF(), (qelcore::geom::RectT<float>{1, 2, 35, 14}));

    brantel::place_data_t place;
    // The entries are length, position and, last, the guides. The label starts at 20 and takes the
    // column of 40. Its baseline goes onto guide 12, so its top is 8 + 12 - 10 = 10.
    place.horizontal() = {100, 20, {}, {40}};
    place.vertical() = {15, 8, {}, {12}};
    EXPECT_EQ(adapter.PlaceLabel(place), 40);
    EXPECT_EQ(adapter.mLabel->UI_GetLocalRectF(), (qelcore::geom::RectT<float>{20, 8 - 10 + 12, 40, 14}));
    // The control gets what the label leaves: it starts at 20 + 40 = 60 and is 100 - 40 = 60 wide.
    EXPECT_EQ(adapter.GetTransformedRect(nullptr, place, false), (qelcore::geom::RectT<float>{60, 8, 60, 15}));
}

TEST_F(Labels, AnImageLabelTakesItsImageSizeAndIsCentredInItsRow) {
    // The image must be available before the label is created, since the label takes its size from
    // it.
    standin::testing::Resources::Add(L"tool.png", L"png", standin::testing::PngOfSize(16, 16));
    auto& adapter = Bare("{identifier: 'i', label: 'tool.png', is_image_label: true}");
    adapter.CreateLabel(WidgetNode(), Token(), adapter.mLabelString);
    ASSERT_TRUE(adapter.mImageLabel);
    EXPECT_FALSE(adapter.mLabel);
    EXPECT_EQ(Rect(L"i_label"), (std::vector<float>{0, 0, 16, 16}));
    brantel::extents_t extents;
    extents.horizontal().length_m = 30;
    // The vertical slice arrives with a guide of its own, and the calculation neither replaces it
    // nor adds a second one.
    extents.vertical() = slice(22, 15);
    adapter.CalculateBaselines(extents, {0, 0, 30, 22}, 12);
    EXPECT_EQ(extents.horizontal().length_m, 46);
    EXPECT_THAT(extents.horizontal().guide_set_m, ElementsAre(16));
    EXPECT_THAT(extents.vertical().guide_set_m, ElementsAre(15)); // untouched
    brantel::place_data_t place;
    place.horizontal() = {46, 5, {}, {16}};
    // No vertical guide is given, as an image has no baseline to align. The label is centred
    // instead: 10 + (22 - 16) / 2 = 13.
    place.vertical() = {22, 10, {}, {}};
    EXPECT_EQ(adapter.PlaceLabel(place), 16);
    EXPECT_EQ(Rect(L"i_label"), (std::vector<float>{5, 13, 16, 16}));
}

TEST_F(Labels, ATransformedRectIsMappedIntoTheRootContainerAndKeepsItsSizePositive) {
    auto& adapter = Bare("{}");
    const auto root = Manager().GetViewHolder(L"view")->GetRootContainer();
    auto* container = dynamic_cast<qelui::ui::UI_Container*>(root.get());
    ASSERT_TRUE(container);
    boost::intrusive_ptr<qelui::ui::UI_Container> inner(new qelui::ui::UI_Container());
    // The container moves by (10, 20), doubles x and flips y. The rectangle from (1, 2) with size
    // 10 by 4 becomes 12 to 32 across. Its y edges 2 and 6 become 18 and 14, so the top is the
    // smaller, 14, and the height stays a positive 4.
    inner->UI_SetMatrix(qelcore::geom::ScaleMatrixT<float>(10, 20, 2, -1));
    container->ChildPushBack(inner);
    boost::intrusive_ptr<UI_ControlView> node(new UI_ControlView());
    inner->ChildPushBack(node);
    brantel::place_data_t place;
    place.horizontal() = {10, 1, {}, {}};
    place.vertical() = {4, 2, {}, {}};
    EXPECT_EQ(adapter.GetTransformedRect(node, place, true), (qelcore::geom::RectT<float>{12, 14, 20, 4}));
    // With false as the last argument the placement is returned as it is, without the container's
    // matrix.
    EXPECT_EQ(adapter.GetTransformedRect(node, place, false), (qelcore::geom::RectT<float>{1, 2, 10, 4}));
}

TEST_F(Labels, TheThemeGivesMarginsSpacingAndLabelSpacingAndANamedSpacingOverridesTheSpacing) {
    auto& none = Bare("{}");
    brantel::layout_attributes_t attributes;
    // Starts at a value no theme here gives, so the 0 below proves that it was written and not
    // merely left alone.
    unsigned int labelSpacing = 99;
    none.GetLayoutThemeAndSpacingValues(attributes, labelSpacing, brantel::name_t());
    EXPECT_EQ(labelSpacing, 0u);
    EXPECT_EQ(attributes.horizontal_m.margin_m, (brantel::pair_int32_t{0, 0}));

    // The theme supplies the margins and the label spacing, while the spacing between children
    // comes from the named spacing given beside it.
    auto& themed = Bare("{layout_theme: @dialog, spacing: @related_spacing}");
    brantel::layout_attributes_t themedAttributes;
    themed.GetLayoutThemeAndSpacingValues(themedAttributes, labelSpacing, brantel::name_t("dialog"));
    EXPECT_EQ(labelSpacing, 3u);
    EXPECT_EQ(themedAttributes.vertical_m.margin_m, (brantel::pair_int32_t{15, 20}));
    EXPECT_EQ(themedAttributes.horizontal_m.margin_m, (brantel::pair_int32_t{10, 10}));
    EXPECT_EQ(themedAttributes.spacing_m[1], 5);
}

TEST_F(Labels, TextMeasuresAndFieldWidths) {
    auto& adapter = Bare("{}");
    // An unknown font name still gives a width, 7 for each of the three characters at size 12. At
    // size 6 the width halves, so four characters take 14.
    EXPECT_EQ(adapter.MeasureStringWidth(L"abc", L"No Such Font", L"", 12), 21.0f);
    EXPECT_EQ(adapter.MeasureStringWidth(L"abcd", qelui::ui::GetFontName(0), L"", 6), 14.0f);
    EXPECT_EQ(adapter.ConvertCharWidthToPixelWidth(0, 12), 0u);
    // A field character is counted as 14 at size 12, twice the 7 measured for the text above. Zero
    // characters need no width.
    EXPECT_EQ(adapter.ConvertCharWidthToPixelWidth(3, 12), 42u);
}

// The second argument of GetComponentSize is the fallback. It is returned when the parameter is
// absent, when the text is not a known size, as with 'large', and when a name such as @medium
// stands where a text is expected. The number 1 for bold does not count as true.
TEST_F(Labels, ComponentSizeAndFontStyleParameters) {
    struct {
        const char* parameters;
        int size;
        const wchar_t* style;
    } cases[] = {
        {"{}", 7, L""},
        {"{component_size: 'medium', bold: true}", 1, L"Bold"},
        {"{component_size: 'small', italic: true}", 0, L"Italic"},
        {"{component_size: 'large', bold: true, italic: true}", 7, L"Bold Italic"},
        {"{component_size: @medium, bold: 1}", 7, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        const brantel::dictionary_t parameters = Parameters(c.parameters);
        EXPECT_EQ(GetComponentSize(parameters, 7), c.size);
        EXPECT_EQ(GetFontStyleName(parameters), c.style);
    }
}

TEST_F(Labels, AdapterLabelInitTiesTheLabelToTheControl) {
    auto& adapter = Bare("{identifier: 'w'}");
    const auto control = FocusableControl();
    // The ampersand marks the mnemonic. It is removed from the caller's own string, the control
    // receives the letter, and the label receives its position in the cleaned text, here 0.
    std::wstring text = L"&Size:";
    AdapterLabelInit(adapter, WidgetNode(), Token(), text, control);
    EXPECT_EQ(text, L"Size:");
    ASSERT_TRUE(adapter.mLabel);
    EXPECT_EQ(adapter.mLabel->GetValue(), L"Size:");
    EXPECT_EQ(control->GetMnemonic(), L'S');
    EXPECT_EQ(adapter.mLabel->GetDisplayedMnemonic(), 0);
    EXPECT_EQ(adapter.mWidget.get(), control.get());

    // The label follows the control's enabled state in both directions.
    control->SetDisabled(true);
    EXPECT_FALSE(adapter.mLabel->UI_IsEnabled());
    control->SetDisabled(false);
    EXPECT_TRUE(adapter.mLabel->UI_IsEnabled());

    // Empties the focus record first, so the single entry found after the click is the one the
    // click caused.
    standin::testing::Focus::Take();
    standin::testing::Events::Click(*adapter.mLabel);
    const auto focus = standin::testing::Focus::Take();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].node.get(), control.get());
    EXPECT_EQ(focus[0].reason, 3);

    // Updates after the setup go through this function and not through UpdateLabel, so that the
    // mnemonic is worked out anew. In "Wi&dth:" the letter d stands at position 2 once the
    // ampersand is gone.
    adapter.mLabelUpdater(L"Wi&dth:");
    EXPECT_EQ(adapter.mLabel->GetValue(), L"Width:");
    EXPECT_EQ(control->GetMnemonic(), L'd');
    EXPECT_EQ(adapter.mLabel->GetDisplayedMnemonic(), 2);
}

TEST_F(Labels, AdapterLabelInitWithAnEmptyTextOrAnImageLabel) {
    auto& empty = Bare("{}");
    std::wstring nothing;
    // An empty text ends the setup early: no control is remembered and no updater is installed, so
    // callers must check mLabelUpdater before using it.
    AdapterLabelInit(empty, WidgetNode(), Token(), nothing, FocusableControl());
    EXPECT_FALSE(empty.mHasLabel);
    EXPECT_FALSE(empty.mWidget);
    EXPECT_FALSE(empty.mLabelUpdater);

    auto& image = Bare("{identifier: 'i', is_image_label: true}");
    std::wstring name = L"tool.png";
    // An image label can still be updated, but it is not tied to the control: neither the control
    // nor a notification of its disabled state is kept.
    AdapterLabelInit(image, WidgetNode(), Token(), name, FocusableControl());
    EXPECT_TRUE(image.mImageLabel);
    EXPECT_FALSE(image.mWidget);
    EXPECT_FALSE(image.mDisabledStateNotify);
    EXPECT_TRUE(image.mLabelUpdater);
    image.OnLabelClick(nullptr); // no labelled control: nothing
    EXPECT_TRUE(standin::testing::Focus::Take().empty());
}

TEST_F(Labels, ASecondAdapterLabelInitUpdatesTheLabelAndTheFirstControlNoLongerReachesIt) {
    auto& adapter = Bare("{identifier: 'w'}");
    const auto first = FocusableControl();
    const auto second = FocusableControl();
    std::wstring text = L"One:";
    AdapterLabelInit(adapter, WidgetNode(), Token(), text, first);
    // Kept to show that the second setup reuses the same label node and does not create another
    // one.
    const auto label = adapter.mLabel;
    text = L"Two:";
    AdapterLabelInit(adapter, WidgetNode(), Token(), text, second);
    EXPECT_EQ(adapter.mLabel.get(), label.get());
    EXPECT_EQ(label->GetValue(), L"Two:");
    EXPECT_EQ(adapter.mWidget.get(), second.get());
    // The first control's link to the label ended with the second setup. If it remained, disabling
    // a control that the label no longer describes would grey the label out.
    first->SetDisabled(true);
    EXPECT_TRUE(label->UI_IsEnabled());
    second->SetDisabled(true);
    EXPECT_FALSE(label->UI_IsEnabled());
}

TEST_F(Labels, ControlsAndLabelsThatOutliveTheirAdapterReachNothing) {
    const auto earlier = FocusableControl(); // labelled first, then replaced
    const auto control = FocusableControl();
    // Holds the label beyond the block, so that it can still be clicked once its adapter is gone.
    boost::intrusive_ptr<UI_StaticText> label;
    {
        FactoryToken token = Token();
        UI_VespGuideConsumerAdapter adapter(Parameters("{identifier: 'gone'}"), token);
        std::wstring text = L"Gone:";
        AdapterLabelInit(adapter, WidgetNode(), token, text, earlier);
        AdapterLabelInit(adapter, WidgetNode(), token, text, control);
        label = adapter.mLabel;
    }
    // Both controls once had a link to the adapter, one replaced and one current. Disabling them
    // now must not call into the destroyed adapter, and the label's unchanged state shows that
    // nothing arrived.
    earlier->SetDisabled(true);
    control->SetDisabled(true);
    EXPECT_TRUE(label->UI_IsEnabled());
    standin::testing::Focus::Take();
    standin::testing::Events::Click(*label);
    EXPECT_TRUE(standin::testing::Focus::Take().empty());
}

TEST_F(Labels, ANameCellRelabelsAndReLaysOutOnlyWhenTheNameIsWiderThanTheLabel) {
    auto& adapter = Bare("{name: @title, identifier: 'w'}");
    std::wstring text = L"Lbl";
    AdapterLabelInit(adapter, WidgetNode(), Token(), text, FocusableControl());
    // The leaf belongs to the view and not to the adapter under test, so its count of placements
    // shows whether the whole view was laid out again.
    RecordingAdapter& leaf = *recorder.live.at(L"x");
    const int before = leaf.places;
    model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A")));
    // The new cell value reaches the label during the update, so each set is followed by one
    // before the label is checked.
    model->update();
    EXPECT_EQ(adapter.mLabel->GetValue(), L"A");
    EXPECT_EQ(leaf.places, before);
    model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("Much longer")));
    model->update();
    EXPECT_EQ(adapter.mLabel->GetValue(), L"Much longer");
    EXPECT_GT(leaf.places, before);
}

TEST_F(Labels, ALabelReportsHoverIntoTheHoverCell) {
    auto& adapter = Bare("{identifier: 'w', value_hover: 'help text'}");
    adapter.CreateLabel(WidgetNode(), Token(), L"Hover me:");
    // Hover code 1 writes the adapter's value_hover text into the cell, and code 5 clears it to an
    // empty text.
    adapter.mLabel->SendHover(1);
    EXPECT_EQ(model->get(brantel::name_t("hover")), brantel::any_regular_t(brantel::string_t("help text")));
    adapter.mLabel->SendHover(5);
    EXPECT_EQ(model->get(brantel::name_t("hover")), brantel::any_regular_t(brantel::string_t("")));
}

} // namespace
} // namespace bridge_test

// Views of the module's own adapters leave no toolkit node behind: labels, captions and
// outlines go with their view, on a release and when the manager ends.

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using AdapterLifetime = AdapterView;

const char* const kSheet = "sheet s { interface: sharpen: 1; title: 'Note'; hover: ''; output: r <== sharpen; }";
// Combines controls with captions and labels, a separator, a placeholder and a nested
// guide_consumer, so that many kinds of node have to disappear together with the view.
const char* const kLayout =
    "layout l { view surface(identifier: 'top') { column() {"
    "  checkbox(identifier: 'c', name: '&Sharpen', label: 'Mode:', bind: @sharpen, value_hover: 'tip');"
    "  static_text(identifier: 't', name: @title, label: 'Text:');"
    "  placeholder(name: 'Later', width: 40, height: 30);"
    "  separator();"
    "  guide_consumer() { static_text(name: 'inside'); }"
    "} } }";

TEST_F(AdapterLifetime, NoNodeOutlivesItsViewOrTheManager) {
    // Nodes may exist before the view is built, so the test compares with this count and not with
    // zero.
    const std::size_t before = standin::testing::LiveNodes().size();
    Build(kSheet, kLayout);
    EXPECT_GT(standin::testing::LiveNodes().size(), before);
    Manager().ReleaseVespResources(L"view");
    // The recorder keeps references to the roots it has seen. They have to be dropped before
    // counting, or they would keep released nodes alive.
    recorder.roots.clear();
    EXPECT_EQ(standin::testing::LiveNodes().size(), before) << "after the release";

    Build(kSheet, kLayout);
    Build(kSheet, kLayout, L"second");
    // Two views are still standing here and neither is released by hand, so ending the manager has
    // to clear both.
    UI_VespManager::TerminateInstance();
    recorder.roots.clear();
    EXPECT_EQ(standin::testing::LiveNodes().size(), before) << "after the manager ended";
}

} // namespace
} // namespace bridge_test

// Guides are measured from a control's own top, not from where it was placed last: laying a
// view out again with nothing changed leaves every control and label where it was. (Static
// texts and labels lower in a view once moved down by their own distance from its top, and a
// long column of them summed those distances into lengths too large to lay out.)

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using LaidOutAgain = AdapterView;

// Every node under the node with its frame, depth first.
void CollectFrames(const qelui::ui::UI_Node& node, std::vector<std::vector<float>>& frames) {
    // Frames are relative to the parent, so a container that moved shows up in its own entry and
    // not in those of its children.
    const qelcore::geom::RectT<float> r = node.UI_GetLocalRectF();
    frames.push_back({r.left, r.top, r.width, r.height});
    // A node that is no container ends the descent. Empty child slots are skipped, and the fixed
    // order lets two collections be compared entry by entry.
    if (const auto* container = dynamic_cast<const qelui::ui::UI_Container*>(&node))
        for (auto child = container->ChildBegin(); child != container->ChildEnd(); ++child)
            if (*child) CollectFrames(**child, frames);
}

TEST_F(LaidOutAgain, EveryControlAndLabelKeepsItsFrame) {
    UI_QELVespRoot* root =
        Build("sheet s { interface: flag: true; title: 'Note'; output: t <== title; }",
              "layout l { view surface(identifier: 'top') { column() {"
              "  leaf(identifier: 'x', leaf: true, width: 5, height: 50);"
              "  row() { static_text(identifier: 'a', name: 'Alpha', label: 'Text:');"
              "          checkbox(identifier: 'c', name: 'Check', label: 'Mode:', bind: @flag);"
              "          static_text(identifier: 'b', name: @t); }"
              "  static_text(identifier: 'd', name: 'Lower', label: 'Below:');"
              "} } }");
    ASSERT_NE(root, nullptr);
    const auto container = root->GetContainerNode();
    ASSERT_TRUE(container);
    std::vector<std::vector<float>> first;
    CollectFrames(*container, first);
    // The test depends on this. For texts at the very top, the distance from the top would be
    // zero, and adding it to a guide by mistake would change nothing.
    ASSERT_GT(Rect(L"d")[1], 50) << "the texts stand below the leaf";
    // Two rounds, both compared with the first layout, so that a shift adding up from one layout
    // to the next is noticed too.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Runs the layout again on the existing view with nothing changed, so any difference in
        // the frames comes from the layout itself.
        Manager().GetViewHolder(L"view")->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
        std::vector<std::vector<float>> again;
        CollectFrames(*container, again);
        EXPECT_EQ(again, first);
    }
}

} // namespace
} // namespace bridge_test
