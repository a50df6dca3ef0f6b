// The fixture fails a test for what it leaves behind.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <qelcore/config/TopLevel.h>
#include <qelcore/debug/Debug.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>

namespace {
namespace testing_ = standin::testing;

class Fixture : public testing_::PlatformTest {
protected:
    // Runs the fixture's tear-down on what the test left, then starts afresh.
    void ExpectTearDownFailure(const char* message) {
        EXPECT_NONFATAL_FAILURE(TearDown(), message);
        SetUp();
    }
};

TEST_F(Fixture, InstallsAHeadlessNodeManager) {
    ASSERT_NE(qelui::ui::UI_NodeManager::Get(false), nullptr);
    UninstallNodeManager();
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false), nullptr);
}

TEST_F(Fixture, FailsOnUnreadAssertions) {
    auto dictionary = qelcore::debug::CreateDebugDictionary("f", "file.cpp", 1);
    (*dictionary)[qelcore::debug::kDebugExpression] = "x != 0";
    qelcore::debug::BreakAfterAssertDialog(dictionary, "");
    ExpectTearDownFailure("unread assertion in f: x != 0");
}

TEST_F(Fixture, FailsOnSwallowedTopLevelFailures) {
    qelcore::config::ExecuteTopLevelFunction([] { throw std::runtime_error("lost"); });
    ExpectTearDownFailure("swallowed top-level failure: lost");
}

TEST_F(Fixture, FailsOnUnusedScriptsAndAnswers) {
    testing_::Modal::Expect({testing_::CloseOk()});
    ExpectTearDownFailure("1 modal script(s) left unused");
    testing_::Answers::Confirmation(true);
    testing_::Answers::ContextMenu(3);
    EXPECT_EQ(testing_::Answers::Pending(), 2u);
    ExpectTearDownFailure("2 answer(s) left unused");
}

// A failure of a nested dialog's script that the code between swallowed and that nothing
// passed on, as when the step that opened the dialog failed otherwise: the check after the
// run throws it, once, and the fixture fails a test that leaves one.
TEST_F(Fixture, FailsOnUnreportedScriptFailures) {
    const auto dialog = [](const wchar_t* title) {
        return boost::intrusive_ptr<qelui::ui::UI_Dialog>(new qelui::ui::UI_Dialog(
            nullptr, title, {0, 0}, {400, 300}, false, HWND(nullptr), false, false, false, false, 0,
            qelcore::utility::Flags<unsigned>(1u), {}));
    };
    auto outer = dialog(L"Outer"), inner = dialog(L"Inner");
    const auto leaveOne = [&] {
        testing_::Modal::Expect({testing_::Call([&inner](qelui::ui::UI_Dialog&) {
            try {
                inner->RunModal();
            } catch (const std::exception&) {
            }
            throw std::runtime_error("the step failed otherwise");
        })});
        testing_::Modal::Expect({testing_::Click("nowhere")});
        EXPECT_THROW(outer->RunModal(), std::runtime_error);
    };
    const std::string failed = "modal script of \"Inner\", step 1 of 1: click nowhere: no control \"nowhere\"";
    leaveOne();
    try {
        testing_::Modal::ExpectAllUsed();
        ADD_FAILURE() << "nothing was reported";
    } catch (const testing_::ScriptError& error) {
        EXPECT_EQ(error.what(), failed);
    }
    EXPECT_NO_THROW(testing_::Modal::ExpectAllUsed());
    leaveOne();
    outer.reset();
    inner.reset();
    ExpectTearDownFailure(("unreported script failure: " + failed).c_str());
}

TEST_F(Fixture, FailsOnLeakedNodes) {
    auto* leaked = new qelui::ui::UI_Node;
    leaked->AddUseCount();
    ExpectTearDownFailure("1 node(s) left alive by the test");
    leaked->ReleaseUseCount();
}

TEST_F(Fixture, OptOuts) {
    AllowUnreadAssertions();
    AllowUnusedScripts();
    qelcore::debug::BreakAfterAssertDialog(qelcore::debug::CreateDebugDictionary("f", "file.cpp", 1), "");
    testing_::Modal::Expect({});
}

}  // namespace
