// How a host's test finds a control: by the node identifier that its "identifier" gives it,
// but for the controls that get none (and the tab group's fixed one), which are reached
// through the view's control map or as the first node of their class in a container.

#include "control_fixture.hpp"

#include <qelmorrinvesp/controls/UI_FlyoutMenu.h>
#include <qelmorrinvesp/controls/UI_ReferencePoint.h>

#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace bridge_test {
namespace {

class NodeIdentifiers : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"slider", "curveplot", "histogram", "ref_point", "flyout_menu", "tab_group"});
    }
    template <class T>
    std::function<qelui::ui::UI_Node*()> FirstOfClass() {
        return [this]() -> qelui::ui::UI_Node* { return &FirstChild<T>(); };
    }
};

TEST_F(NodeIdentifiers, TheIdentifierNamesTheControlsNodeButForTheExceptions) {
    const struct {
        const char* element;
        const char* identifier;
        const char* nodeID;   // the node identifier the control has
        bool inTheControlMap; // the view's control map has it under its identifier
        std::function<qelui::ui::UI_Node*()> reach; // how a test reaches it otherwise
    } cases[] = {
        {"slider(identifier: 's');", "s", "s", true, {}},
        {"curveplot(identifier: 'c');", "c", "c", true, {}},
        {"histogram(identifier: 'h');", "h", "", true, {}},
        {"tab_group(identifier: 't', items: [{name: 'A', value: 1}]);", "t", "TabContainer", true, {}},
        {"ref_point(identifier: 'r');", "r", "", false, FirstOfClass<qelui::controls::UI_ReferencePoint>()},
        {"flyout_menu(identifier: 'f', items: [{name: 'A', value: 1}]);", "f", "", false,
         FirstOfClass<qelmorrinvesp::controls::UI_FlyoutMenu>()},
    };
    std::string elements;
    for (const auto& c : cases) elements += c.element;
    BuildControls("sheet s { }", elements);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::wstring identifier(c.identifier, c.identifier + 1);
        qelui::ui::UI_Node* control = c.inTheControlMap ? Control(identifier).get() : c.reach();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->UI_GetNodeID(), c.nodeID);
        EXPECT_EQ(standin::testing::FindNode(c.identifier), std::string(c.nodeID) == c.identifier ? control : nullptr);
        if (!c.inTheControlMap) {
            EXPECT_EQ(Control(identifier), nullptr);
        }
    }
}

} // namespace
} // namespace bridge_test
