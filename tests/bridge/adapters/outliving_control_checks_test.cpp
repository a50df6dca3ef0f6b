// Controls that a host keeps after their view is released: using them reaches no deleted
// adapter, and the model sheet they were bound to is left alone.

#include "adapter_fixture.hpp"

#include <qelui/controls/UI_Checkbox.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using OutlivingControls = AdapterView;

// Holds a check box and its label beyond the release of their view and tries both directions of
// the former binding. Clicks, a hover and enabling are sent to the controls and must leave the
// sheet unchanged; then the sheet is edited and must leave the controls unchanged.
TEST_F(OutlivingControls, AKeptCheckBoxAndItsLabelReachNothingAfterTheRelease) {
    Build("sheet s { interface: mode: true; sharpen: 1; hover: ''; output: r <== mode ? sharpen : 0; }",
          "layout l { view surface(identifier: 'top') { checkbox(identifier: 'c', name: '&Sharpen', "
          "label: 'Mode:', bind: @sharpen, value_on: 1, value_off: 0, value_hover: 'tip'); } }");
    // These counted references keep the two nodes alive once the view has let go of them.
    boost::intrusive_ptr<qelui::ui::UI_Node> box = Control(L"c");
    boost::intrusive_ptr<qelui::ui::UI_Node> label = Control(L"c_label");
    ASSERT_TRUE(box);
    ASSERT_TRUE(label);
    Manager().ReleaseVespResources(L"view");

    standin::testing::Events::Click(*box);
    standin::testing::Events::Click(*label);
    if (auto* control = dynamic_cast<qelui::controls::UI_ControlView*>(box.get())) control->SendHover(1);
    EXPECT_EQ(model->get(brantel::name_t("hover")), brantel::any_regular_t(brantel::string_t("")));
    box->UI_SetEnabled(false);
    box->UI_SetEnabled(true);
    EXPECT_EQ(model->get(brantel::name_t("sharpen")), brantel::any_regular_t(1.0)) << "the click wrote nothing";
    auto& control = dynamic_cast<qelui::controls::UI_Checkbox&>(*box);
    // The click still moved the control's own value, so the later comparison uses whatever it
    // shows now.
    const int shown = control.GetValue(); // the control's own click cycle
    model->set(brantel::name_t("sharpen"), brantel::any_regular_t(0.0));
    // With mode false the output no longer draws on sharpen, yet box and label must stay enabled.
    model->set(brantel::name_t("mode"), brantel::any_regular_t(false));
    model->update();
    EXPECT_EQ(control.GetValue(), shown) << "the sheet no longer reaches the control";
    EXPECT_TRUE(control.UI_IsEnabled());
    EXPECT_TRUE(label->UI_IsEnabled());
}

} // namespace
} // namespace bridge_test
