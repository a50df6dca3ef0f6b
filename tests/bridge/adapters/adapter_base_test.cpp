// The parameters every element may carry, as the adapter base reads them.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <gmock/gmock.h>

#include <functional>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::name_t;

using AdapterBase = ViewFixture;

// One row of the table: the element's parameters as layout text, and what must hold for the
// adapter made from them.
struct parameter_case {
    const char* parameters;
    std::function<void(const UI_VespNodeAdapterBase&)> check;
};

// The bare view only supplies a holder and a token; the adapters are made directly from each
// parameter text and never enter the layout.
TEST_F(AdapterBase, CommonParametersAreReadWithTheirDefaults) {
    Build("sheet s {}", "layout l { view surface() {} }");
    const parameter_case cases[] = {
        {"{}",
         [](const UI_VespNodeAdapterBase& a) {
             // No identifier was given, so the test can only ask that one was made up.
             EXPECT_FALSE(a.GetIdentifier().empty());
             EXPECT_TRUE(a.mWantsFocus);
             // The default is 2, while @always gives 0 and @never 1. A name that is not known,
             // such as @sometimes below, also ends at 2 and raises nothing.
             EXPECT_EQ(a.mDialogResize, 2);
             // The same value that @medium gives below, so an absent size and a medium one read
             // alike.
             EXPECT_EQ(a.mThemeFontSize, -1);
             EXPECT_EQ(a.mScaleX, 1.0f);
             EXPECT_FALSE(a.mHasImage);
             EXPECT_EQ(a.GetViewHolderIdentifier(), L"view");
         }},
        {"{identifier: 'ok', alt: 'A tip'}",
         [](const UI_VespNodeAdapterBase& a) {
             EXPECT_EQ(a.GetIdentifier(), L"ok");
             EXPECT_EQ(a.mToolTip, L"A tip");
         }},
        {"{dialog_resize: @always}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mDialogResize, 0); }},
        {"{dialog_resize: @never}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mDialogResize, 1); }},
        {"{dialog_resize: @sometimes}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mDialogResize, 2); }},
        {"{scale: 1}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mScaleY, 1.0f); }},
        {"{scale: 2}",
         [](const UI_VespNodeAdapterBase& a) {
             // A single number sets both axes.
             EXPECT_EQ(a.mScaleX, 2.0f);
             EXPECT_EQ(a.mScaleY, 2.0f);
         }},
        {"{width: -5, height: 7}",
         [](const UI_VespNodeAdapterBase& a) {
             // The width keeps its sign, while the positive width stops at zero: -5 gives -5 and
             // 0.
             EXPECT_EQ(a.mWidth, -5);
             EXPECT_EQ(a.mPositiveWidth, 0);
             EXPECT_EQ(a.mPositiveHeight, 7);
         }},
        {"{theme_font_size: @medium}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mThemeFontSize, -1); }},
        {"{theme_font_size: @title}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mThemeFontSize, 2); }},
        {"{tab_weight: 2.9}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mTabWeight, 2); }},
        {"{tab_weight: -2.9}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mTabWeight, -2); }},
        {"{component_size: 'medium'}", [](const UI_VespNodeAdapterBase& a) { EXPECT_EQ(a.mComponentSize, 1); }},
        {"{bindLeft: true, centerVertical: true, bindTop: false, wants_focus: false}",
         [](const UI_VespNodeAdapterBase& a) {
             // 0x21 is 0x20 | 0x01, one bit for each of the two parameters that are true; bindTop
             // is false and adds none.
             EXPECT_EQ(a.mBindFlags, 0x21);
             EXPECT_FALSE(a.mWantsFocus);
         }},
        {"{image: 'a.png', fit_image_size: false}",
         [](const UI_VespNodeAdapterBase& a) {
             EXPECT_TRUE(a.mHasImage);
             // The parameter counts only together with an image: the next row gives the same false
             // without one, and the flag stays true.
             EXPECT_FALSE(a.mFitImageSize);
             // One file name is enough for the list to have its eight entries.
             EXPECT_EQ(a.mImageStates.size(), 8u);
         }},
        {"{fit_image_size: false}", [](const UI_VespNodeAdapterBase& a) { EXPECT_TRUE(a.mFitImageSize); }},
        {"{label: 'Size:', spacing: 4}",
         [](const UI_VespNodeAdapterBase& a) {
             EXPECT_EQ(a.mLabelString, L"Size:");
             // A spacing given as a single number leaves the override empty.
             EXPECT_TRUE(a.GetSpacingOverride().empty());
         }},
    };
    for (const parameter_case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Each row gets a new adapter, so no value carries over from the row before.
        UI_VespRowAdapter adapter(Parameters(c.parameters), Token());
        c.check(adapter);
    }
}

// Values are not converted: 1 is no truth value, and the name @ok is no string. For dialog_resize
// an unknown name passes, as the table above shows, but a string does not, even when it spells a
// known name.
TEST_F(AdapterBase, ParametersOfTheWrongTypeRaiseBadCast) {
    Build("sheet s {}", "layout l { view surface() {} }");
    for (const char* text : {"{scale: 'big'}", "{tab_weight: @heavy}", "{label: 3}", "{dialog_resize: 'always'}",
                             "{wants_focus: 1}", "{identifier: @ok}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(UI_VespRowAdapter(Parameters(text), Token()), brantel::bad_cast);
    }
}

// The name is bound to the title cell before the scale is read, so the constructor throws with a
// connection already made to an adapter that never came to be.
TEST_F(AdapterBase, AConstructorThatFailsAfterBindingItsNameLeavesAConnectionThatReachesNothing) {
    Build("sheet s { interface: title: 'a'; }", "layout l { view surface() {} }");
    EXPECT_THROW(UI_VespRowAdapter(Parameters("{name: @title, scale: 'big'}"), Token()), brantel::bad_cast);
    // The connection stays on the view's clean-up list until the view goes.
    model->set(name_t("title"), brantel::any_regular_t(brantel::string_t("b")));
    // The update sends the new title down the connection left behind. It must end there, since
    // following it to the adapter would touch memory that is gone.
    EXPECT_NO_THROW(model->update());
}

TEST_F(AdapterBase, IdentifiersAreFreshUnlessGivenAndPrefixedInsideEmbeddedLayouts) {
    Build("sheet s {}", "layout l { view surface() {} }");
    UI_VespRowAdapter first({}, Token()), second({}, Token());
    EXPECT_NE(first.GetIdentifier(), second.GetIdentifier());
    UI_VespViewHolder& holder = *Manager().GetViewHolder(L"view");
    // The test moves the holder's prefix stack by hand. Pushing "list" and then "item" gives the
    // prefix "list_item"; two restores bring back the empty one, and with it the bare identifier.
    holder.AppendToChildrenLayoutIdentifier(L"list");
    EXPECT_EQ(UI_VespRowAdapter(Parameters("{identifier: 'ok'}"), Token()).GetIdentifier(), L"list_ok");
    holder.AppendToChildrenLayoutIdentifier(L"item");
    EXPECT_EQ(UI_VespRowAdapter(Parameters("{identifier: 'ok'}"), Token()).GetIdentifier(), L"list_item_ok");
    holder.RestorePreviousChildrenLayoutIdentifier();
    holder.RestorePreviousChildrenLayoutIdentifier();
    EXPECT_EQ(UI_VespRowAdapter(Parameters("{identifier: 'ok'}"), Token()).GetIdentifier(), L"ok");
}

// The theme is given on the surface element alone. The row adapter made afterwards has no theme of
// its own in its parameters, so it must have got "dialog" from the holder.
TEST_F(AdapterBase, ALayoutThemeParameterChoosesTheThemeOfTheWholeView) {
    Build("sheet s {}", "layout l { view surface(layout_theme: @dialog) {} }");
    EXPECT_EQ(Manager().GetViewHolder(L"view")->GetLayoutTheme(), name_t("dialog"));
    UI_VespRowAdapter adapter({}, Token());
    EXPECT_EQ(adapter.GetLayoutTheme(), name_t("dialog"));
}

// An empty label does not throw: it is reported once and the adapter goes on without a label.
TEST_F(AdapterBase, AnEmptyLabelIsReportedAndCreatesNone) {
    Build("sheet s {}", "layout l { view surface() {} }");
    UI_VespRowAdapter adapter(Parameters("{label: ''}"), Token());
    const std::vector<standin::testing::AssertionEntry> reports = standin::testing::TakeAssertions();
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "mLabelString.length()");
    EXPECT_FALSE(adapter.mHasLabel);
}

TEST_F(AdapterBase, TheHoverValueGoesToTheLayoutSheetsHoverOnlyWhenItHasItBothWays) {
    // The layout declares "hover" only as a constant: the model's cell is the one bound.
    Build("sheet s { interface: hover: ''; }",
          "layout l { constant: hover: 'no'; view surface() { leaf(identifier: 't', value_hover: 'tip'); } }");
    RecordingAdapter* adapter = recorder.live.at(L"t");
    // The two messages differ only in the number: 1 is used for entering and 5 for leaving. The
    // first must write the element's hover value into the cell, the second must empty it again.
    qelui::controls::UI_HoverMessage enter(&adapter->control(), 1), leave(&adapter->control(), 5);
    adapter->SetHover(&enter);
    EXPECT_EQ(model->get(name_t("hover")).cast<std::string>(), "tip");
    adapter->SetHover(&leave);
    EXPECT_EQ(model->get(name_t("hover")).cast<std::string>(), "");
}

// Both cells must be read while the view is built and again on each later update, so the test
// looks at the adapter before and after a change.
TEST_F(AdapterBase, ANameCellDrivesTheDynamicNameAndALabelCellTheLabel) {
    Build("sheet s { interface: title: 'One'; caption: 'Cap'; }",
          "layout l { view surface() { leaf(identifier: 't', name: @title, label: @caption); } }");
    RecordingAdapter* adapter = recorder.live.at(L"t");
    EXPECT_EQ(adapter->mDynamicName, L"One");
    EXPECT_EQ(adapter->mLabelString, L"Cap");
    model->set(name_t("title"), brantel::any_regular_t(brantel::string_t("Two")));
    model->set(name_t("caption"), brantel::any_regular_t(brantel::string_t("Lid")));
    model->update();
    EXPECT_EQ(adapter->mDynamicName, L"Two");
    EXPECT_EQ(adapter->mLabelString, L"Lid");
    // A name that is not a text fails the update.
    model->set(name_t("title"), brantel::any_regular_t(3.0));
    // The cell now holds a number. The cast fails inside the update, and the exception reaches the
    // caller of update.
    EXPECT_THROW(model->update(), brantel::bad_cast);
}


// An adapter whose control takes a theme name.
class ThemedAdapter : public UI_VespRowAdapter {
public:
    using UI_VespRowAdapter::UI_VespRowAdapter;
    // CommonInit works on the control this returns, so the override is what makes the theme name
    // take effect.
    NodeP GetControlAsNode() override { return control; }
    NodeP control{new qelui::ui::UI_Container()};
};

// The same parameter is tried as the text 'dark', which the control takes over, and as the name
// @dark, which is refused although it spells the same word.
TEST_F(AdapterBase, CommonInitGivesTheControlItsThemeNameWhichMustBeAText) {
    Build("sheet s {}", "layout l { view surface() {} }");
    ThemedAdapter themed({}, Token());
    themed.CommonInit(Parameters("{theme_name: 'dark'}"), WidgetNode(), Token());
    EXPECT_EQ(themed.control->GetThemeName(), "dark");
    EXPECT_THROW(themed.CommonInit(Parameters("{theme_name: @dark}"), WidgetNode(), Token()), brantel::bad_cast);
    // Without a control nothing is read.
    UI_VespRowAdapter plain({}, Token());
    // The wrong type goes unnoticed here, because without a control the parameter is not looked
    // at.
    EXPECT_NO_THROW(plain.CommonInit(Parameters("{theme_name: @dark}"), WidgetNode(), Token()));
}

// Each case gives a labelled adapter a new name and watches two things apart from each other:
// whether the element was measured again, and what text was sent to the label.
TEST_F(AdapterBase, ANewNameReLaysTheViewOutAsDialogResizeSays) {
    const struct {
        const char* rule;
        const wchar_t* text;
        // Whether the new name must lead to a new layout.
        bool relayout;
    } cases[] = {
        {"if_new_name_larger", L"a", false},     // narrower than the label
        {"if_new_name_larger", L"abcdef", true}, // wider
        {"always", L"a", true},
        {"never", L"abcdef", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + qelcore::string::UTF16to8(c.text));
        Build("sheet s {}", std::string("layout l { view surface() { leaf(identifier: 't', dialog_resize: @") + c.rule +
                                ", width: 5, height: 5, leaf: true); } }");
        RecordingAdapter* adapter = recorder.live.at(L"t");
        boost::intrusive_ptr<qelui::controls::UI_StaticText> label(new qelui::controls::UI_StaticText(L"ab"));
        // The rectangle sets the width the new name is compared with: 14 lies between the widths
        // of "a" and "abcdef".
        label->UI_SetLocalRectF({0, 0, 14, 14});
        std::vector<std::wstring> shown;
        adapter->mLabel = label;
        // Notes the text instead of drawing it, so a label change can be seen even where no layout
        // follows.
        adapter->mLabelUpdater = [&shown](std::wstring text) { shown.push_back(text); };
        // Building the view may have measured the element already, so only the difference counts.
        const int before = adapter->measures;
        adapter->SetDynamicName(brantel::any_regular_t(brantel::string_t(qelcore::string::UTF16to8(c.text))));
        EXPECT_EQ(adapter->measures > before, c.relayout);
        // The text is shown in each case, under @never too: dialog_resize decides about the
        // layout, not about the label.
        EXPECT_EQ(shown, std::vector<std::wstring>{c.text});
        EXPECT_EQ(adapter->mLabelString, c.text);
        // The same name again changes nothing.
        const int after = adapter->measures;
        adapter->SetDynamicName(brantel::any_regular_t(brantel::string_t(qelcore::string::UTF16to8(c.text))));
        EXPECT_EQ(adapter->measures, after);
        EXPECT_EQ(shown.size(), 1u);
    }
}

} // namespace
} // namespace bridge_test
