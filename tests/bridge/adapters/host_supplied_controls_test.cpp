// The host's node factory may supply the control of a built-in element: one of the right
// class is used; one of another class is reported under the control member's name and a
// control of the adapter's own is made instead.

#include "control_fixture.hpp"

#include <qelmorrinvesp/controls/UI_ClickView.h>
#include <qelmorrinvesp/controls/UI_ControlLink.h>

#include <qelui/controls/UI_ButtonGroup.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_DisclosureTriangleButton.h>
#include <qelui/controls/UI_ImageRadioButton.h>
#include <qelui/controls/UI_LinkButton.h>
#include <qelui/controls/UI_LockButton.h>
#include <qelui/controls/UI_OutlineBox.h>
#include <qelui/controls/UI_RadioGroup.h>
#include <qelui/controls/UI_UnitNumberEdit.h>

#include <standin/testing/Testing.h>

#include <functional>

namespace bridge_test {
namespace {

using NodeP = boost::intrusive_ptr<qelui::ui::UI_Node>;

// Only the element names are set up here. The host's factory is installed by the test itself, anew
// for each round, because its answer depends on the row and on whether the right class is wanted.
class HostSuppliedControls : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"radio_button", "radiogroup", "group", "buttongroup", "toggle_button", "button_view",
                                 "controllink", "qel_lock_button", "link", "reveal", "unit_edit_number"});
    }
};

// Used as a function pointer in the table, so each round gets a new control and no node passes
// from one view to the next.
template <class T>
NodeP make() {
    return NodeP(new T());
}

TEST_F(HostSuppliedControls, AControlOfTheRightClassIsUsedAndOneOfAnotherIsReportedAndReplaced) {
    struct Case {
        const char* element;
        // The kind need not be the element's name. A radio button with an image is asked for as
        // "image_radio_button", and a toggle button as "text_button" or "picture_button",
        // depending on whether it has an image.
        const char* kind;   // asked of the host
        std::function<NodeP()> right;
        // The expected text of the assertion's expression. It is compared exactly, so renaming the
        // member in the adapter means changing it here as well.
        const char* member; // the assertion when the class is wrong
    };
    const Case cases[] = {
        {"radio_button(identifier: 'x', name: 'A')", "radio_button", make<qelui::controls::UI_RadioButton>,
         "mRadioButton"},
        {"radio_button(identifier: 'x', image: 'a')", "image_radio_button", make<qelui::controls::UI_ImageRadioButton>,
         "tmp"},
        {"radiogroup(identifier: 'x') {}", "radiogroup", make<qelui::controls::UI_RadioGroup>, "mRadioGroup"},
        {"group(identifier: 'x') {}", "group", make<qelui::controls::UI_OutlineBox>, "mGroupBox"},
        {"buttongroup(identifier: 'x') {}", "buttongroup", make<qelui::controls::UI_ButtonGroup>, "mButtonGroup"},
        {"toggle_button(identifier: 'x', name: 'A')", "text_button", make<qelui::controls::UI_TextButton>, "mButton"},
        {"toggle_button(identifier: 'x', image: 'a')", "picture_button", make<qelui::controls::UI_PictureButton>,
         "mButton"},
        {"button_view(identifier: 'x') {}", "button_view", make<qelui::controls::UI_ClickView>, "mButton"},
        {"controllink(identifier: 'x')", "controllink", make<qelmorrinvesp::controls::UI_ControlLink>, "mControlLink"},
        {"link(identifier: 'x')", "link", make<qelui::controls::UI_LinkButton>, "mLinkButton"},
        {"reveal(identifier: 'x')", "reveal", make<qelui::controls::UI_DisclosureTriangleButton>, "mDisclosureTri"},
        {"unit_edit_number(identifier: 'x')", "unit_edit_number", make<qelui::controls::UI_UnitNumberEdit>,
         "mUnitNumberEdit"},
    };
    for (const Case& c : cases) {
        for (const bool rightClass : {true, false}) {
            SCOPED_TRACE(std::string(c.element) + (rightClass ? ", right class" : ", wrong class"));
            std::vector<std::string> asked;
            // The factory hands out a raw pointer, and this reference keeps the node alive. It
            // also makes the comparison for the wrong class meaningful: a refused control that had
            // been freed could leave its address to the replacement.
            NodeP supplied;
            // Captures this round's locals by reference, so it must not be called once the round
            // is over. The next round installs its own function before it builds.
            Facade().SetClientWidgetNodeFactory([&](const brantel::name_t& kind, const brantel::dictionary_t&,
                                                    const qelmorrinvesp::WidgetNode&, const qelmorrinvesp::FactoryToken&) {
                asked.push_back(kind.c_str());
                supplied = rightClass ? c.right() : NodeP(new qelui::controls::UI_Checkbox);
                return supplied.get();
            });
            const std::string element(c.element);
            // Elements with a body end in a brace and stand as they are; the others need a
            // semicolon to be a complete statement.
            BuildControls("sheet s {}", element.back() == '}' ? element : element + ";");
            // Taking the assertions also clears them. The rounds with the right class expect none,
            // although a round with the wrong class ran before most of them.
            const auto assertions = standin::testing::TakeAssertions();
            // Compares the whole list, so a second request to the host would fail here just like a
            // request for the wrong kind.
            ASSERT_EQ(asked, std::vector<std::string>{c.kind});
            if (rightClass) {
                EXPECT_EQ(Control(L"x"), supplied);
                EXPECT_TRUE(assertions.empty());
            } else {
                EXPECT_NE(Control(L"x"), supplied);
                // Needed beside the check above, which a null control would also satisfy.
                EXPECT_NE(Control(L"x"), nullptr);
                ASSERT_EQ(assertions.size(), 1u);
                EXPECT_EQ(assertions[0].expression, c.member);
            }
            // The view is released first and the test's own reference dropped after it, so the
            // supplied node outlives the view that used it.
            Release(recorder.roots.back().get());
            supplied.reset();
        }
    }
    // A tool-box toggle never asks the host.
    std::vector<std::string> asked;
    Facade().SetClientWidgetNodeFactory([&](const brantel::name_t& kind, const brantel::dictionary_t&,
                                            const qelmorrinvesp::WidgetNode&, const qelmorrinvesp::FactoryToken&) {
        asked.push_back(kind.c_str());
        return static_cast<qelui::ui::UI_Node*>(nullptr);
    });
    // The same element without toolbox_style asks for a "picture_button" in the table above. With
    // it, the host is not consulted at all.
    BuildControls("sheet s {}", "toggle_button(identifier: 'x', image: 'a', toolbox_style: true);");
    EXPECT_TRUE(asked.empty());
    // The installed function refers to the local list, so it is taken out before that list goes
    // out of scope.
    Facade().SetClientWidgetNodeFactory(nullptr);
}

} // namespace
} // namespace bridge_test
