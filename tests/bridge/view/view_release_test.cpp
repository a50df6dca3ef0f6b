// Releasing a view through its root when the view has already gone.

#include "view_fixture.hpp"

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using ViewRelease = ViewFixture;

constexpr const char* kSheet = "sheet s { input: a: 1; }";
constexpr const char* kLayout =
    "layout l { view surface(identifier: 'top') { leaf(identifier: 'x', width: 20, height: 10, leaf: true); } }";

TEST_F(ViewRelease, ARootReleasedTwiceReleasesOnceAndLeavesTheOtherViews) {
    UI_QELVespRoot* first = Build(kSheet, kLayout, L"first");
    Build(kSheet, kLayout, L"second");
    UI_Vesp::Release(first);
    EXPECT_EQ(Manager().GetViewHolder(L"first"), nullptr);
    UI_Vesp::Release(first); // its holder is gone: nothing is read through it
    EXPECT_NE(Manager().GetViewHolder(L"second"), nullptr);
    EXPECT_NE(Control(L"x", L"second"), nullptr);
}

TEST_F(ViewRelease, ARootReleasedAfterTheManagerEndedReleasesNothing) {
    UI_QELVespRoot* root = Build(kSheet, kLayout);
    UI_VespManager::TerminateInstance();
    UI_Vesp::Release(root);
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
}

TEST_F(ViewRelease, AViewBuiltAgainUnderItsIdentifierIsNotReleasedThroughTheOldRoot) {
    UI_QELVespRoot* old = Build(kSheet, kLayout);
    UI_QELVespRoot* fresh = Build(kSheet, kLayout); // the first view is released by the rebuild
    ASSERT_NE(fresh, old);
    UI_Vesp::Release(old);
    EXPECT_EQ(Manager().GetView(L"view"), fresh);
}

} // namespace
} // namespace bridge_test
