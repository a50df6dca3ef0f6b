// The cells of a layout sheet read names through the lookup the build installs on the
// layout sheet's own machine: constants, logic and relate cells alike, and the view
// parameters that read them.

#include "view_fixture.hpp"

#include <brantel/sheet.hpp>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using ::testing::StartsWith;

using LayoutSheetLookup = ViewFixture;

double Number(brantel::sheet_t& sheet, const char* cell) {
    return sheet.get(brantel::name_t(cell)).cast<double>();
}

TEST_F(LayoutSheetLookup, LogicAndRelateCellsOfTheLayoutReadTheirNames) {
    Build("sheet s {}", R"(layout l {
        constant: c: 5; c2: c * 2;
        interface: base: 30; lo: 1; hi: 2;
        logic: doubled <== base * 2 + c2;
               relate { lo <== hi - 1; hi <== lo + 1; }
        view surface(identifier: 'top', width: doubled, height: c2) {} })");
    const std::shared_ptr<brantel::sheet_t> layout = Token().mLayoutSheet;
    ASSERT_TRUE(layout);
    EXPECT_EQ(recorder.live.at(L"top")->mWidth, 70);
    EXPECT_EQ(recorder.live.at(L"top")->mHeight, 10);

    layout->set(brantel::name_t("base"), brantel::any_regular_t(1.0));
    layout->set(brantel::name_t("hi"), brantel::any_regular_t(8.0));
    layout->update();
    EXPECT_EQ(Number(*layout, "doubled"), 12);
    EXPECT_EQ(Number(*layout, "lo"), 7);
    EXPECT_EQ(Number(*layout, "hi"), 8);
}

TEST_F(LayoutSheetLookup, ANameTheLayoutDoesNotHoldIsReportedByNameInEveryKindOfCell) {
    const struct {
        const char* title;
        const char* layout;
        const char* message; // a declaration sees only what was declared before it
    } cases[] = {
        {"a constant, no other section", "layout l { constant: w: nowhere * 2; view surface() {} }",
         "Variable nowhere not found."},
        {"a view parameter, no section at all", "layout l { view surface(width: nowhere) {} }",
         "variable nowhere not found."},
        {"a logic cell read by a view", "layout l { logic: d <== nowhere + 1; view surface(width: d) {} }",
         "variable nowhere not found."},
        {"a logic cell read by no view", "layout l { logic: d <== nowhere + 1; view surface() {} }",
         "variable nowhere not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::string message = BuildError("sheet s {}", c.layout);
        if (message.empty()) {
            // A cell read only on update: the layout sheet reports it then.
            const std::shared_ptr<brantel::sheet_t> layout = Token().mLayoutSheet;
            ASSERT_TRUE(layout);
            try {
                (void)layout->get(brantel::name_t("d"));
            } catch (const std::exception& error) {
                message = error.what();
            }
            Manager().ReleaseVespResources(L"view");
        }
        EXPECT_THAT(message, StartsWith(c.message));
    }
}

} // namespace
} // namespace bridge_test
