// A settings column as a host writes it: a labelled, bound check box, a labelled static
// text and a place holder, each in a row of its own.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/controls/UI_PlaceHolder.h>

#include <qelui/controls/UI_Checkbox.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_PlaceHolder;

using ColumnScenario = AdapterView;

TEST_F(ColumnScenario, RowsOfAColumnEndTheirLabelsAtOneXAndTheControlsWork) {
    Build("sheet s { interface: sharpen: 1; output: r <== sharpen; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  row() { checkbox(identifier: 'c', name: '&Sharpen', label: 'Mode:', bind: @sharpen, value_on: 1, "
          "value_off: 0); }"
          "  row() { static_text(identifier: 't', name: 'A note', label: 'A longer label:'); }"
          "  row() { placeholder(name: 'Later', width: 40, height: 30); }"
          "} } }");
    const auto right = [&](const std::wstring& id) {
        const std::vector<float> r = Rect(id);
        return r[0] + r[2];
    };
    EXPECT_EQ(right(L"c_label"), right(L"t_label"));
    EXPECT_EQ(Rect(L"c")[0], Rect(L"t")[0]);
    EXPECT_LE(right(L"c_label"), Rect(L"c")[0]);

    // The place holder stands below the other two, at its size.
    auto& surface = Get<qelui::ui::UI_Container>(L"top");
    const UI_PlaceHolder* holder = nullptr;
    for (std::size_t i = 0; i != surface.ChildSize(); ++i)
        if (auto* p = dynamic_cast<const UI_PlaceHolder*>(surface.ChildGet(i).get())) holder = p;
    ASSERT_TRUE(holder);
    const auto rect = holder->UI_GetLocalRectF();
    EXPECT_EQ(rect.width, 40.0f);
    EXPECT_EQ(rect.height, 30.0f);
    EXPECT_GE(rect.top, Rect(L"t")[1] + Rect(L"t")[3]);

    // The check box shows its cell and writes it back on a click.
    auto& box = Get<qelui::controls::UI_Checkbox>(L"c");
    EXPECT_EQ(box.GetValue(), qelui::controls::kCheckboxChecked);
    standin::testing::Events::Click(box);
    EXPECT_EQ(model->get(brantel::name_t("sharpen")), brantel::any_regular_t(0.0));
    EXPECT_EQ(model->get(brantel::name_t("r")), brantel::any_regular_t(0.0));
}

} // namespace
} // namespace bridge_test
