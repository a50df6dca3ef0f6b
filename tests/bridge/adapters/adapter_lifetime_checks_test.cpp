// Views of the module's own adapters leave no toolkit node behind: labels, captions and
// outlines go with their view, on a release and when the manager ends.

#include "adapter_fixture.hpp"

#include <standin/testing/Testing.h>

#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using AdapterLifetime = AdapterView;

const char* const kSheet = "sheet s { interface: sharpen: 1; title: 'Note'; hover: ''; output: r <== sharpen; }";
const char* const kLayout =
    "layout l { view surface(identifier: 'top') { column() {"
    "  checkbox(identifier: 'c', name: '&Sharpen', label: 'Mode:', bind: @sharpen, value_hover: 'tip');"
    "  static_text(identifier: 't', name: @title, label: 'Text:');"
    "  placeholder(name: 'Later', width: 40, height: 30);"
    "  separator();"
    "  guide_consumer() { static_text(name: 'inside'); }"
    "} } }";

TEST_F(AdapterLifetime, NoNodeOutlivesItsViewOrTheManager) {
    const std::size_t before = standin::testing::LiveNodes().size();
    Build(kSheet, kLayout);
    EXPECT_GT(standin::testing::LiveNodes().size(), before);
    Manager().ReleaseVespResources(L"view");
    recorder.roots.clear();
    EXPECT_EQ(standin::testing::LiveNodes().size(), before) << "after the release";

    Build(kSheet, kLayout);
    Build(kSheet, kLayout, L"second");
    UI_VespManager::TerminateInstance();
    recorder.roots.clear();
    EXPECT_EQ(standin::testing::LiveNodes().size(), before) << "after the manager ended";
}

} // namespace
} // namespace bridge_test
