// The hook on a window's procedure: installing, answering, failing and the window's end.
#include "host_fixture.hpp"

#include <brantel/message_handler.hpp>

#include <standin/testing/Toolkit.h>

#include <memory>
#include <stdexcept>

namespace widgetset_test {
namespace {

using standin::testing::Windows;

// Drives a hook installed over a plain window procedure and checks who answers a message. HookProc
// looks up the window's record under this name, the handler's function runs with the previous
// procedure at hand, and BaseProc logs what reaches it. The name given to install and the one in
// HookProc must be the same, or the hook finds no record.
constexpr char kName[] = "test.hook";

// Window procedures are plain functions without captures, so the log lives in a function-local
// static that outlives a single test; SetUp has to clear it.
std::vector<UINT>& BaseMessages() {
    static std::vector<UINT> messages;
    return messages;
}
LRESULT CALLBACK BaseProc(HWND, UINT message, WPARAM, LPARAM) {
    BaseMessages().push_back(message);
    // 100 differs from the 1, 2 and 5 the handlers return, so a result tells which procedure
    // answered.
    return 100;
}
LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return brantel::message_handler_t::window_proc(window, message, wParam, lParam, kName);
}

class MessageHandler : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Cleared before the window exists, so a message sent to it during creation would show up
        // in the exact lists the tests compare.
        BaseMessages().clear();
        mWindow = Windows::Create(BaseProc, nullptr, 0, 0, 10, 10);
    }
    void TearDown() override {
        // Two tests destroy the window themselves and leave the handle set; IsWindow keeps it from
        // being destroyed a second time.
        if (IsWindow(mWindow)) DestroyWindow(mWindow);
        HostTest::TearDown();
    }
    HWND mWindow = nullptr;
};

TEST_F(MessageHandler, TheFunctionAnswersWithThePreviousProcedureAtHand) {
    std::vector<WNDPROC> previous;
    // The captured vector is declared first and so outlives the handler, which itself goes before
    // TearDown destroys the window.
    brantel::message_handler_t handler([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC before) {
        previous.push_back(before);
        return message == 0x400 ? 5 : CallWindowProcW(before, window, message, wParam, lParam);
    });
    handler.install(mWindow, kName, HookProc);
    EXPECT_EQ(GetWindowLongPtrW(mWindow, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&HookProc));
    EXPECT_EQ(SendMessageW(mWindow, 0x400, 0, 0), 5);
    EXPECT_EQ(SendMessageW(mWindow, 0x401, 0, 0), 100);
    EXPECT_EQ(previous, (std::vector<WNDPROC>{BaseProc, BaseProc}));
    // 0x400 was answered with 5 inside the function and not passed on, so 0x401 alone reached
    // BaseProc.
    EXPECT_EQ(BaseMessages(), (std::vector<UINT>{0x401}));
}

TEST_F(MessageHandler, InstallingTwiceOrOverAnotherHookFailsAndLeavesTheWindowAsItWas) {
    brantel::message_handler_t first([](HWND, UINT, WPARAM, LPARAM, WNDPROC) -> LRESULT { return 1; });
    first.install(mWindow, kName, HookProc);
    const HWND other = Windows::Create(BaseProc, nullptr, 0, 0, 1, 1);
    try {
        first.install(other, kName, HookProc);
        ADD_FAILURE() << "a handler binds one window";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Message handler already bound to a target.");
    }
    // The refused install leaves no half-made hook behind: the other window still runs BaseProc.
    EXPECT_EQ(GetWindowLongPtrW(other, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&BaseProc));
    brantel::message_handler_t second([](HWND, UINT, WPARAM, LPARAM, WNDPROC) -> LRESULT { return 2; });
    try {
        second.install(mWindow, kName, HookProc);
        ADD_FAILURE() << "a window carries one hook of a name";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Handler already installed with name test.hook");
    }
    EXPECT_FALSE(second.installed());
    // 1 comes from the first handler; 2 would mean that the refused one had taken over.
    EXPECT_EQ(SendMessageW(mWindow, 0x400, 0, 0), 1);
    DestroyWindow(other);
}

TEST_F(MessageHandler, AFailingFunctionIsReportedAndThePreviousProcedureAnswers) {
    brantel::message_handler_t handler([](HWND, UINT, WPARAM, LPARAM, WNDPROC) -> LRESULT {
        throw std::runtime_error("handler broke");
    });
    handler.install(mWindow, kName, HookProc);
    testing::internal::CaptureStderr();
    // The exception stays inside the hook, since a C++ exception must not unwind through the
    // system's message dispatch; the sender gets BaseProc's 100.
    EXPECT_EQ(SendMessageW(mWindow, 0x400, 0, 0), 100);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Exception: handler broke"), std::string::npos);
    EXPECT_EQ(BaseMessages(), (std::vector<UINT>{0x400}));
}

TEST_F(MessageHandler, AHandlerThatGoesLeavesThePreviousProcedureToAnswerAndTheRecordToTheWindowsEnd) {
    auto handler = std::make_unique<brantel::message_handler_t>(
        [](HWND, UINT, WPARAM, LPARAM, WNDPROC) -> LRESULT { return 1; });
    handler->install(mWindow, kName, HookProc);
    handler.reset();
    EXPECT_NE(GetPropA(mWindow, kName), nullptr);
    // The record outlives its handler, so the hook can still reach BaseProc: the result is 100,
    // not the function's 1.
    EXPECT_EQ(SendMessageW(mWindow, 0x400, 0, 0), 100);
    // At the end the record is freed (under the leak checker).
    DestroyWindow(mWindow);
    EXPECT_EQ(BaseMessages().back(), WM_NCDESTROY);
}

TEST_F(MessageHandler, TheWindowsEndFreesTheRecordEvenWhenTheFunctionDeletesItsHandler) {
    brantel::message_handler_t* handler = nullptr;
    bool destroyed = false;
    handler = new brantel::message_handler_t([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC before) {
        if (message == WM_NCDESTROY) {
            delete handler;  // as a canvas's view release deletes its hook
            destroyed = true;
        }
        return CallWindowProcW(before, window, message, wParam, lParam);
    });
    handler->install(mWindow, kName, HookProc);
    DestroyWindow(mWindow);
    EXPECT_TRUE(destroyed);
    // The function forwards the message after the delete, so BaseProc still sees the window's last
    // message.
    EXPECT_EQ(BaseMessages(), (std::vector<UINT>{WM_NCDESTROY}));
}

TEST_F(MessageHandler, AWindowWithoutARecordGoesToTheDefaultProcedure) {
    SetWindowLongPtrW(mWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc));
    EXPECT_EQ(SendMessageW(mWindow, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(SendMessageW(mWindow, 0x400, 0, 0), 0);
    // The hook was put in by hand, so nothing tells it of BaseProc; had BaseProc answered, both
    // results would be 100.
    EXPECT_TRUE(BaseMessages().empty());
}

} // namespace
} // namespace widgetset_test
