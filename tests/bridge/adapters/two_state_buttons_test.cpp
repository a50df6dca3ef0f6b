// The lock button, the link button and the disclosure triangle: what each shows for its
// cell, what a click writes and how they measure; and the sender check of every two-state
// button's change handler.

#include "control_fixture.hpp"

#include <qelmorrinvesp/UI_VespControlLinkAdapter.h>
#include <qelmorrinvesp/UI_VespDisclosureTriangleAdapter.h>
#include <qelmorrinvesp/UI_VespLinkButtonAdapter.h>
#include <qelmorrinvesp/UI_VespLockButtonAdapter.h>
#include <qelmorrinvesp/UI_VespToggleButtonAdapter.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_DisclosureTriangleButton.h>
#include <qelui/controls/UI_LinkButton.h>
#include <qelui/controls/UI_LockButton.h>
#include <qelui/standin_metrics.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <sstream>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::name_t;
using qelui::controls::ButtonValue;
using qelui::controls::kButtonMixed;
using qelui::controls::kButtonOff;
using qelui::controls::kButtonOn;
using ::testing::HasSubstr;
namespace metrics = qelui::standin_metrics;

// Fixture for the lock, link and disclosure buttons. They share the UI_Button interface, so one
// accessor serves for reading the value and for clicking.
class TwoStateView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"qel_lock_button", "link", "reveal"});
    }
    qelui::controls::UI_Button& Button(const std::wstring& identifier) {
        return *Typed<qelui::controls::UI_Button>(identifier);
    }
    // Builds with the model cell "lock" holding the button value before the layout binds it.
    void BuildWithLock(ButtonValue value, const std::string& controls) {
        model = ReadingSheet();
        // The sheet only declares the cell; its button value is a C++ type and is put in from
        // here.
        std::istringstream sheet("sheet s { interface: lock: empty; }");
        Facade().ParseMorrinScript(sheet, model, "sheet text");
        // This must happen before the layout is parsed. The lock button reads the cell as a
        // ButtonValue when it is bound, and any other type fails the build, as the bad_cast test
        // below shows.
        model->set(name_t("lock"), any_regular_t(value));
        model->update();
        std::istringstream layout("layout l { view surface(identifier: 'top') { " + controls + " } }");
        Facade().ParseVespScript(layout, model, nullptr);
    }
};

TEST_F(TwoStateView, ALinkShowsOnForItsOnValueAloneAndAClickWritesOneOfItsTwoValues) {
    BuildControls("sheet s { interface: linked: @yes; }",
                  "link(identifier: 'k', bind: @linked, value_on: @yes, value_off: @no);");
    struct Case {
        const char* value;
        ButtonValue shown;
    };
    // The value maybe comes right after yes, so the link has to switch itself off for it and
    // cannot pass by keeping its earlier state.
    for (const Case& c : {Case{"no", kButtonOff}, Case{"yes", kButtonOn}, Case{"maybe", kButtonOff}}) {
        Set("linked", any_regular_t(name_t(c.value)));
        EXPECT_EQ(Button(L"k").GetValue(), c.shown) << c.value;
    }
    // The loop left maybe in the cell. Starting again from the on value makes the first click
    // write no and the second yes.
    Set("linked", any_regular_t(name_t("yes")));
    standin::testing::Events::Click(Button(L"k"));
    EXPECT_EQ(Cell("linked"), any_regular_t(name_t("no")));
    standin::testing::Events::Click(Button(L"k"));
    EXPECT_EQ(Cell("linked"), any_regular_t(name_t("yes")));
}

TEST_F(TwoStateView, ALockButtonPassesButtonValuesBothWaysUnchanged) {
    // Starting from mixed shows that the cell's value goes through as it is: a conversion to true
    // or false would lose the third state.
    BuildWithLock(kButtonMixed, "qel_lock_button(identifier: 'l', bind: @lock);");
    EXPECT_EQ(Button(L"l").GetValue(), kButtonMixed);
    Set("lock", any_regular_t(kButtonOn));
    EXPECT_EQ(Button(L"l").GetValue(), kButtonOn);
    standin::testing::Events::Click(Button(L"l")); // the control toggles itself off
    // The cell receives the button value itself, not a bool, so what is written can be read back
    // by the same binding.
    EXPECT_EQ(Cell("lock"), any_regular_t(kButtonOff));
    EXPECT_NE(dynamic_cast<qelui::controls::UI_LockButton*>(&Button(L"l")), nullptr);
}

TEST_F(TwoStateView, ALockButtonOnACellOfAnotherTypeFailsTheBuildWithBadCast) {
    EXPECT_THAT(BuildError("sheet s { interface: lock: true; }",
                           "layout l { view surface(identifier: 'top') { qel_lock_button(bind: @lock); } }"),
                HasSubstr("bad_cast"));
}

// The measured size must come from the image and not from the control's present size. Otherwise a
// button that was once stretched would ask for the stretched size at the next layout.
TEST_F(TwoStateView, LockAndLinkMeasureTheirImageEvenAfterAPlacementThatGrewThem) {
    BuildControls("sheet s {}", "");
    struct Case {
        const char* title;
        std::function<void(brantel::extents_t&)> measure;
        std::function<void(const brantel::place_data_t&)> place;
        int width;
        int height;
    };
    auto& lock = Make<qelmorrinvesp::UI_VespLockButtonAdapter>("{}");
    auto& link = Make<qelmorrinvesp::UI_VespLinkButtonAdapter>("{}");
    // The two adapters are separate classes, so each row wraps its own measure and place calls.
    // The lambdas hold references to the adapters made above.
    const Case cases[] = {
        {"lock", [&](brantel::extents_t& e) { lock.measure(e); },
         [&](const brantel::place_data_t& p) { lock.place(p); }, metrics::kLockImageWidth, metrics::kLockImageHeight},
        {"link", [&](brantel::extents_t& e) { link.measure(e); },
         [&](const brantel::place_data_t& p) { link.place(p); }, metrics::kLinkImageWidth, metrics::kLinkImageHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        brantel::place_data_t big;
        big.horizontal().length_m = 120;
        big.vertical().length_m = 60;
        // The first pass measures a fresh control and then places it at 120 by 60. The second
        // measures the enlarged control and must get the same numbers.
        for (int pass = 0; pass < 2; ++pass) {
            brantel::extents_t extents;
            c.measure(extents);
            EXPECT_EQ(extents.horizontal().length_m, c.width);
            EXPECT_EQ(extents.vertical().length_m, c.height);
            c.place(big);
        }
    }
}

TEST_F(TwoStateView, ATriangleOpensForItsOnValueAndClosingWritesTheOffValue) {
    struct Case {
        const char* parameters;
        const char* sheet;
        any_regular_t opened;
        any_regular_t closed;
    };
    // The first row leaves out value_off, and closing must then write false, not an empty value.
    // The second gives both as names, which must come back unchanged.
    const Case cases[] = {
        {"value_on: true", "sheet s { interface: open: false; }", any_regular_t(true), any_regular_t(false)},
        {"value_on: @shown, value_off: @hidden", "sheet s { interface: open: @hidden; }", any_regular_t(name_t("shown")),
         any_regular_t(name_t("hidden"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        BuildControls(c.sheet, std::string("reveal(identifier: 'r', name: 'Details', bind: @open, ") + c.parameters + ");");
        // The reference is taken once and kept through the clicks and cell changes of this pass;
        // the view behind it is released at the end of the loop.
        auto& triangle = Button(L"r");
        EXPECT_EQ(triangle.GetValue(), kButtonOff);
        standin::testing::Events::Click(triangle);
        EXPECT_EQ(Cell("open"), c.opened);
        EXPECT_EQ(triangle.GetValue(), kButtonOn);
        standin::testing::Events::Click(triangle);
        EXPECT_EQ(Cell("open"), c.closed); // never the empty value
        // The clicks above changed the cell through the triangle; this goes the other way and
        // changes the triangle through the cell.
        Set("open", c.opened);
        EXPECT_EQ(triangle.GetValue(), kButtonOn);
        // A number is neither of the two values, and like any value other than the on value it
        // shows the triangle closed.
        Set("open", any_regular_t(5.0));
        EXPECT_EQ(triangle.GetValue(), kButtonOff);
        Release(recorder.roots.back().get());
    }
}

TEST_F(TwoStateView, ATrianglesNameGivesItsTextMnemonicAndWidthAndItsPlacementTheStyle) {
    BuildControls("sheet s {}", "reveal(identifier: 'r', name: '&Details'); "
                                "reveal(identifier: 'left', name: 'A', text_placement: @left); "
                                "reveal(identifier: 'string', name: 'A', text_placement: 'left');");
    auto& triangle = *Typed<qelui::controls::UI_DisclosureTriangleButton>(L"r");
    EXPECT_EQ(triangle.GetText(), L"Details");
    EXPECT_EQ(triangle.GetMnemonic(), L'D');
    EXPECT_EQ(triangle.GetImageAndTextAlignment(), 0);
    EXPECT_EQ(Control(L"r_label"), nullptr); // the name is its label text, but no label is made
    // The width is made of the padding, the triangle, the gap and the text. Details has seven
    // letters of 7 each, so the text adds 49; the ampersand is not counted.
    const float width = metrics::kButtonPadding + metrics::kTriangleImageSide + metrics::kPictureTextSpacing + 7 * 7;
    EXPECT_EQ(Rect(L"r")[2], width);
    // The placement has to be given as a name: @left sets style 2, while the string 'left' is not
    // recognised and leaves the style at 0.
    EXPECT_EQ(Typed<qelui::controls::UI_DisclosureTriangleButton>(L"left")->GetStyle(), 2u);
    EXPECT_EQ(Typed<qelui::controls::UI_DisclosureTriangleButton>(L"string")->GetStyle(), 0u);
}

} // namespace
} // namespace bridge_test

namespace bridge_test {
namespace {

// A change message from another control of the class is reported and taken from that
// control; one from a control of another class is refused before any cell is written.
TEST_F(TwoStateView, AChangeFromAnotherControlIsReportedAndOneFromAnotherClassRefused) {
    BuildControls("sheet s {}", "");
    struct Case {
        const char* title;
        // The change handlers belong to unrelated adapter classes, so each is wrapped to let a
        // single loop drive all five.
        std::function<void(qelui::ui::Message*)> notify;
        std::function<qelui::controls::UI_ControlView*()> sibling;
        const char* expression;
    };
    auto& lock = Make<qelmorrinvesp::UI_VespLockButtonAdapter>("{}");
    auto& link = Make<qelmorrinvesp::UI_VespLinkButtonAdapter>("{}");
    auto& triangle = Make<qelmorrinvesp::UI_VespDisclosureTriangleAdapter>("{}");
    auto& toggle = Make<qelmorrinvesp::UI_VespToggleButtonAdapter>("{}");
    auto& bracket = Make<qelmorrinvesp::UI_VespControlLinkAdapter>("{bind: @x}");
    // The messages are built from raw pointers to controls made with new. These references keep
    // the controls alive until the test ends and then free them.
    std::vector<boost::intrusive_ptr<qelui::controls::UI_ControlView>> keep;
    const auto made = [&keep](qelui::controls::UI_ControlView* control) {
        keep.emplace_back(control);
        return control;
    };
    // The last column is the text of the asserted expression, so renaming a local variable or a
    // member in one of these handlers also means changing its row here.
    const Case cases[] = {
        {"lock", [&](qelui::ui::Message* m) { lock.ChangeNotifier(m); },
         [&] { return made(new qelui::controls::UI_LockButton); }, "lockbutton.get() == mLockButton.get()"},
        {"link", [&](qelui::ui::Message* m) { link.ChangeNotifier(m); },
         [&] { return made(new qelui::controls::UI_LinkButton); }, "linkbutton.get() == mLinkButton.get()"},
        {"reveal", [&](qelui::ui::Message* m) { triangle.ChangeNotifier(m); },
         [&] { return made(new qelui::controls::UI_DisclosureTriangleButton); }, "dtbutton.get() == mDisclosureTri.get()"},
        {"toggle", [&](qelui::ui::Message* m) { toggle.ChangeNotifier(m); },
         [&] { return made(new qelui::controls::UI_TextButton); }, "button.get() == mButton.get()"},
        {"controllink", [&](qelui::ui::Message* m) { bracket.ChangeNotifier(m); },
         [&] { return made(new qelmorrinvesp::controls::UI_ControlLink); }, "controllink.get() == mControlLink.get()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        qelui::controls::UI_ButtonChangedMessage sibling(c.sibling(), 0);
        // The sender has the right class but is not the adapter's own control. The handler must
        // record that and carry on, so this call is expected to return normally.
        c.notify(&sibling);
        // Taking the assertions also starts the next pass from nothing, which is why each case can
        // expect exactly one.
        const auto assertions = standin::testing::TakeAssertions();
        ASSERT_EQ(assertions.size(), 1u);
        EXPECT_EQ(assertions[0].expression, c.expression);
        // A checkbox is none of the five expected classes, so the same stranger serves for every
        // row. Here the handler has to throw, as there is no control it could read a value from.
        qelui::controls::UI_ButtonChangedMessage stranger(made(new qelui::controls::UI_Checkbox), 0);
        EXPECT_ANY_THROW(c.notify(&stranger));
    }
}

} // namespace
} // namespace bridge_test
