// A "name" cell of a check box or a static text: the new text is shown, and the view is
// laid out again when it grows, not when it shrinks.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using DynamicName = AdapterView;

// Pairs an element keyword with the reader for the control it makes. The readers cast to a
// reference, so a control of another type throws std::bad_cast and the case fails instead of
// comparing a wrong text.
struct name_case {
    const char* keyword;
    std::function<std::wstring(qelui::ui::UI_Node&)> text;
};

TEST_F(DynamicName, AGrowingNameReLaysTheViewOutAndAShrinkingOneDoesNot) {
    const name_case cases[] = {
        {"checkbox", [](qelui::ui::UI_Node& n) { return dynamic_cast<qelui::controls::UI_Checkbox&>(n).GetText(); }},
        {"static_text", [](qelui::ui::UI_Node& n) { return dynamic_cast<qelui::controls::UI_StaticText&>(n).GetValue(); }},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The view is built anew for each keyword, so both cases start from the three letters
        // 'Abc' and neither inherits a width the other has grown.
        Build("sheet s { interface: title: 'Abc'; output: r <== title; }",
              std::string("layout l { view surface(identifier: 'top') { ") + c.keyword +
                  "(identifier: 'n', name: @title); } }");
        qelui::ui::UI_Node& control = *Control(L"n");
        const float placed = control.UI_GetLocalRectF().width;
        const auto show = [&](const char* text) {
            model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t(text)));
            model->update();
        };
        // Growing comes first because the later checks need a frame wider than the text: 19
        // characters replace 3, and the width reached here is what the shorter name must leave
        // alone.
        show("A much longer title");
        EXPECT_EQ(c.text(control), L"A much longer title");
        const float grown = control.UI_GetLocalRectF().width;
        EXPECT_GT(grown, placed);
        show("A");
        EXPECT_EQ(c.text(control), L"A");
        // The widths can be compared exactly, since a frame that no layout touches keeps the same
        // float.
        EXPECT_EQ(control.UI_GetLocalRectF().width, grown);
        // Setting the same name a second time must not bring on the layout that the first shrink
        // did without.
        show("A");
        EXPECT_EQ(control.UI_GetLocalRectF().width, grown);
    }
}

TEST_F(DynamicName, DialogResizeAlwaysLaysOutOnEveryNewNameAndNeverNotAtAll) {
    // Expected outcome per rule, where both flags are relative to the width first placed for
    // 'Abcdef' and not to the previous step. With "always", 'A' ends narrower than that and the
    // long title wider; with "never", neither comparison may hold.
    const struct {
        const char* rule;
        bool shrinks, grows;
    } cases[] = {{"always", true, true}, {"never", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Build("sheet s { interface: title: 'Abcdef'; output: r <== title; }",
              std::string("layout l { view surface(identifier: 'top') { static_text(identifier: 'n', name: @title, "
                          "dialog_resize: @") + c.rule + "); } }");
        qelui::ui::UI_Node& control = *Control(L"n");
        const float placed = control.UI_GetLocalRectF().width;
        model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A")));
        model->update();
        // Comparing the result of the comparison with the flag lets one line demand the change
        // under "always" and forbid it under "never".
        EXPECT_EQ(control.UI_GetLocalRectF().width < placed, c.shrinks);
        model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A much longer title")));
        model->update();
        EXPECT_EQ(control.UI_GetLocalRectF().width > placed, c.grows);
    }
}

} // namespace
} // namespace bridge_test

// A "name" cell of an adapter with a label: a name wider than its label lays the view out
// again, also in a view that was given no drawing supplier.

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using LabelNames = AdapterView;

TEST_F(LabelNames, AWiderNameReLaysTheViewOutWithOrWithoutADrawingSupplier) {
    const struct {
        const char* title;
        bool supplied;
    } cases[] = {{"with the view's supplier", true}, {"without a supplier", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case has a view name of its own, so the supplier set for one is not the one the
        // other looks up.
        const std::wstring view = c.supplied ? L"view" : L"bare";
        // Set before Build, so the bare view has no supplier from its first layout on.
        Facade(view).SetDrawSupplier(c.supplied ? supplier.get() : nullptr);
        Build("sheet s { interface: title: 'Lbl'; output: r <== title; }",
              "layout l { view surface(identifier: 'top') { leaf(identifier: 'x', leaf: true, width: 5, height: 5); } }",
              view);
        FactoryToken token = Token(view);
        // This adapter is made by hand and not by the layout text, so the test itself has to
        // insert it into the view holder and then initialise its label.
        auto* adapter = new UI_VespGuideConsumerAdapter(Parameters("{name: @title, identifier: 'w'}"), token);
        token.mViewHolder.InsertAdapter(adapter);
        boost::intrusive_ptr<qelui::controls::UI_ControlView> control(new qelui::controls::UI_ControlView());
        control->SetWantsKeyboardFocus(true);
        // The same text as the cell's initial value, so label and cell agree before the first
        // change.
        std::wstring text = L"Lbl";
        AdapterLabelInit(*adapter, WidgetNode(), token, text, control);
        RecordingAdapter& leaf = *recorder.live.at(L"x");
        // Read after the label is set up, so layouts run by Build or the set-up do not count. The
        // narrower name must leave the count unchanged, which lets the same number serve for the
        // wider name too.
        const int before = leaf.places;

        model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A")));
        model->update();
        EXPECT_EQ(adapter->mLabel->GetValue(), L"A");
        EXPECT_EQ(leaf.places, before) << "a narrower name keeps the layout";
        model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A much longer name")));
        model->update();
        EXPECT_EQ(adapter->mLabel->GetValue(), L"A much longer name");
        EXPECT_GT(leaf.places, before) << "a wider name lays the view out again";
        // Comes last in the pass, after the final use of the adapter and the leaf, which belong to
        // this view.
        Manager().ReleaseVespResources(view);
    }
}

} // namespace
} // namespace bridge_test

// One edit of a cell that names many static texts: the re-layouts their new names ask for
// run once, after the edit's monitors, when the root behaviour follows the edit; the view
// ends as a layout asked for at the end would leave it. A host's own update outside an
// edit is laid out once too, before it returns.

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using RenameLayouts = AdapterView;

TEST_F(RenameLayouts, OneEditOfANameManyTextsFollowLaysTheViewOutOnce) {
    constexpr int kTexts = 6;
    std::string sheet = "sheet s { interface: label: 'A'; output: ";
    std::string layout = "layout l { view surface(identifier: 'top') { column() { "
                         "leaf(identifier: 'x', leaf: true, width: 5, height: 5); ";
    // Each text gets an output cell of its own, all fed by the one input: for i = 0 the sheet
    // gains "t0 <== label" and the layout a text 's0' named @t0. One edit of label therefore
    // changes six names.
    for (int i = 0; i < kTexts; ++i) {
        sheet += "t" + std::to_string(i) + " <== label; ";
        layout += "static_text(identifier: 's" + std::to_string(i) + "', name: @t" + std::to_string(i) + "); ";
    }
    Build(sheet + "}", layout + "} } }");
    // The leaf's text never changes; it is here as a counter, since its places goes up when the
    // view is laid out.
    RecordingAdapter& leaf = *recorder.live.at(L"x");
    // Position and size of every text in index order, so two layouts can be compared as a whole.
    const auto frames = [&] {
        std::vector<std::vector<float>> all;
        for (int i = 0; i < kTexts; ++i) {
            const auto r = Control(L"s" + std::to_wstring(i))->UI_GetLocalRectF();
            all.push_back({r.left, r.top, r.width, r.height});
        }
        return all;
    };
    // Runs the change as an edit followed by the manager's root behaviour, unlike the bare set and
    // update at the end of this test.
    const auto rename = [&](const char* text) {
        RunEditWithManagerRoot([&] {
            SetCellAndUpdate(model.get(), brantel::name_t("label"), brantel::any_regular_t(brantel::string_t(text)));
        });
    };

    int before = leaf.places;
    rename("A much longer title");
    // Six names grew, so a layout per request would give 6 here.
    EXPECT_EQ(leaf.places - before, 1);
    for (int i = 0; i < kTexts; ++i)
        EXPECT_EQ(dynamic_cast<qelui::controls::UI_StaticText&>(*Control(L"s" + std::to_wstring(i))).GetValue(),
                  L"A much longer title");
    const auto edited = frames();
    // Lays the view out explicitly once more; frames that stay equal show that the single layout
    // already took in all six new names.
    Manager().GetViewHolder(L"view")->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    EXPECT_EQ(frames(), edited) << "the one layout is that of the last request";

    // Taken again because the explicit layout above may have placed the leaf too.
    before = leaf.places;
    rename("A");
    EXPECT_EQ(leaf.places, before) << "shorter names ask for no layout";

    before = leaf.places;
    // The frames still have the width of the 19-character title, as 'A' did not shrink them. The
    // new name must be longer than that one, not just longer than 'A', to ask for a layout; it has
    // 32 characters.
    model->set(brantel::name_t("label"), brantel::any_regular_t(brantel::string_t("An even longer title than before")));
    model->update();
    EXPECT_EQ(leaf.places - before, 1) << "outside an edit the update's requests lay out once before it returns";
}

// The same for display texts showing the values of one edit: each new value asks for a
// layout, and the edit lays the view out once.
TEST_F(RenameLayouts, OneEditManyDisplayTextsShowLaysTheViewOutOnce) {
    // Has to be registered before Build, which makes the view's elements.
    recorder.builtIn.insert("display_text");
    constexpr int kTexts = 5;
    std::string sheet = "sheet s { interface: note: 'a'; output: ";
    std::string layout = "layout l { view surface(identifier: 'top') { column() { "
                         "leaf(identifier: 'x', leaf: true, width: 5, height: 5); ";
    for (int i = 0; i < kTexts; ++i) {
        sheet += "d" + std::to_string(i) + " <== note; ";
        layout += "display_text(identifier: 'd" + std::to_string(i) + "', bind: @d" + std::to_string(i) + "); ";
    }
    Build(sheet + "}", layout + "} } }");
    RecordingAdapter& leaf = *recorder.live.at(L"x");

    int before = leaf.places;
    RunEditWithManagerRoot([&] {
        SetCellAndUpdate(model.get(), brantel::name_t("note"), brantel::any_regular_t(brantel::string_t("a longer note")));
    });
    // Five texts take the new value in this edit, and their five requests must end in one layout.
    EXPECT_EQ(leaf.places - before, 1);

    before = leaf.places;
    // 'b' is shorter than the note shown before, yet a layout is expected: a display text asks for
    // one with a new value of any length, where a shorter name of a static text does not.
    model->set(brantel::name_t("note"), brantel::any_regular_t(brantel::string_t("b")));
    model->update();
    EXPECT_EQ(leaf.places - before, 1) << "outside an edit the update's values lay out once before it returns";
}

} // namespace
} // namespace bridge_test
