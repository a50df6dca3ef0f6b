// Pointer routing, input captures and the interactive change protocol.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

namespace {
using namespace qelui::ui;
using qelui::controls::UI_InteractiveControlView;
using standin::testing::Pointer;

class Capture : public standin::testing::PlatformTest {};

// Writes what it gets into a shared log: "<id>:<action>@x,y".
struct LogNode : UI_Container {
    // Keeps a reference to the log, so the vector must outlive the node; the tests declare the log
    // first for that reason. The consumes flag is what every mouse event returns, which decides
    // whether the event bubbles on to the parent.
    LogNode(std::string id, std::vector<std::string>& log, bool consumes) : log_(log), consumes_(consumes) {
        UI_SetNodeID(std::move(id));
    }
    bool UI_DoMouseEvent(const MouseEvent& e) override {
        // Positions are cast to int, which cuts toward zero. The action is logged as its raw
        // number: in the expected strings 1 is a press, 2 the release that ends a drag, 3 a move
        // and 5 the notice that the pointer has left.
        log_.push_back(UI_GetNodeID() + ":" + std::to_string(e.GetAction()) + "@" +
                       std::to_string(static_cast<int>(e.GetPosition().x)) + "," +
                       std::to_string(static_cast<int>(e.GetPosition().y)));
        return consumes_;
    }
    bool UI_DoCursor(const MouseEvent&) override {
        // The pair 7, 3 is just a recognisable value that the test reads back through TakeCursors.
        UI_NodeManager::Get()->GetResourceManager()->SetCursor(7, 3);
        return true;
    }
    std::vector<std::string>& log_;
    bool consumes_;
};

struct LogCapture : InputCapture {
    LogCapture(UI_Node* node, const MouseEvent& e, std::vector<std::string>& log) : InputCapture(node, e), log_(log) {}
    void CaptureStarted() override { log_.push_back("start"); }
    // The cancelled state is read at the moment of ending, so it must be set before CaptureEnded
    // is called. The two log texts tell a plain end from a cancelled one.
    void CaptureEnded() override { log_.push_back(HasBeenCancelled() ? "end cancelled" : "end"); }
    bool DoMouseEvent(const MouseEvent& e) override {
        // The position is logged as the capture receives it, relative to its node, and may be
        // negative or beyond the node's size.
        log_.push_back("capture:" + std::to_string(e.GetAction()) + "@" + std::to_string(static_cast<int>(e.GetPosition().x)) +
                       "," + std::to_string(static_cast<int>(e.GetPosition().y)));
        return true;
    }
    std::vector<std::string>& log_;
};

// A node that starts a capture on each press.
struct Capturing : LogNode {
    using LogNode::LogNode;
    bool UI_DoMouseEvent(const MouseEvent& e) override {
        // Logging first puts the node's own press ahead of the "start" written when the capture
        // begins. The base's answer is dropped, since this node consumes every mouse event.
        LogNode::UI_DoMouseEvent(e);
        // Restricted to presses, so that a move arriving after a capture has ended is logged by
        // the node and does not begin another one.
        if (e.IsAction(MouseEvent::kPress))
            UI_NodeManager::Get()->BeginInputCapture(std::make_shared<LogCapture>(this, e, log_));
        return true;
    }
};

TEST_F(Capture, EventsGoToTheDeepestNodeAndBubbleUntilConsumed) {
    std::vector<std::string> log;
    boost::intrusive_ptr<LogNode> window(new LogNode("w", log, true));
    boost::intrusive_ptr<LogNode> panel(new LogNode("p", log, false));
    boost::intrusive_ptr<LogNode> leaf(new LogNode("l", log, false));
    // Rectangles are x, y, width, height relative to the parent. The leaf's corner therefore lies
    // at 10 + 5, 20 + 5 = 15, 25 in the window.
    window->UI_SetLocalRectF({0, 0, 200, 200});
    panel->UI_SetLocalRectF({10, 20, 100, 100});
    leaf->UI_SetLocalRectF({5, 5, 10, 10});
    window->ChildPushBack(panel);
    panel->ChildPushBack(leaf);

    // The leaf and the panel decline the press and the window takes it, so the whole dispatch
    // reports true.
    EXPECT_TRUE(Pointer::Press(*window, {17, 27}));
    // Each node sees the press in its own coordinates: 17, 27 less the panel's 10, 20 gives 7, 7,
    // and less the leaf's 5, 5 gives 2, 2.
    EXPECT_EQ(log, (std::vector<std::string>{"l:1@2,2", "p:1@7,7", "w:1@17,27"}));
    log.clear();

    // Moving off the leaf tells it the pointer left; the cursor comes from the node chain.
    Pointer::Move(*window, {50, 50}, 0, 0);
    // The leaf gets action 5 with a position outside its 10 by 10 area: 50 - 15 = 35 and 50 - 25 =
    // 25. The move itself then starts at the panel, now the deepest node under the pointer.
    EXPECT_EQ(log, (std::vector<std::string>{"l:5@35,25", "p:3@40,30", "w:3@50,50"}));
    // Panel and window could both set a cursor, yet one pair is recorded: the first node to answer
    // true settles it.
    EXPECT_EQ(standin::testing::TakeCursors(), (std::vector<std::pair<int, int>>{{7, 3}}));
    log.clear();

    leaf->UI_Hide();  // hidden nodes are not hit
    Pointer::Press(*window, {17, 27});
    EXPECT_EQ(log.front(), "p:1@7,7");
    // The result is false although this window consumes what it is given, so the point was
    // rejected before the window saw it.
    EXPECT_FALSE(Pointer::Press(*window, {500, 500}));  // outside the window
}

TEST_F(Capture, CaptureGetsOneStartTheEventsInItsCoordinatesAndOneEnd) {
    std::vector<std::string> log;
    boost::intrusive_ptr<LogNode> window(new LogNode("w", log, false));
    boost::intrusive_ptr<Capturing> node(new Capturing("c", log, true));
    window->UI_SetLocalRectF({0, 0, 300, 300});
    node->UI_SetLocalRectF({100, 100, 50, 50});
    window->ChildPushBack(node);

    // Presses at the first point, moves through the listed ones and releases at the last. The
    // first move leaves both the node and the 300 wide window, which must not stop the capture
    // from getting it.
    Pointer::Drag(*window, {110, 110}, {{400, 90}, {120, 130}});  // outside the node too
    // The node's origin is 100, 100, so 400, 90 becomes 300, -10 and 120, 130 becomes 20, 30. The
    // node sees the press alone; everything up to the release goes to the capture.
    EXPECT_EQ(log, (std::vector<std::string>{"c:1@10,10", "start", "capture:3@300,-10", "capture:3@20,30",
                                             "capture:2@20,30", "end"}));
    // Nobody ended the capture explicitly: the release did.
    EXPECT_EQ(UI_NodeManager::Get()->GetInputCapture(), nullptr);
    log.clear();

    // Once ended, events take the ordinary road again.
    Pointer::Move(*window, {120, 130}, 0, 0);
    // The window is missing from the log because the node consumes the move before it can bubble.
    EXPECT_EQ(log, (std::vector<std::string>{"c:3@20,30"}));
}

TEST_F(Capture, CancelEndingAndReplacingEachEndTheCaptureOnce) {
    std::vector<std::string> log;
    boost::intrusive_ptr<LogNode> node(new LogNode("n", log, true));
    auto* manager = UI_NodeManager::Get();
    const MouseEvent press(MouseEvent::kPress, {1, 1});

    auto first = std::make_shared<LogCapture>(node.get(), press, log);
    manager->BeginInputCapture(first);
    auto second = std::make_shared<LogCapture>(node.get(), press, log);
    manager->BeginInputCapture(second);  // ends the first
    second->Cancel();
    second->Cancel();  // already ended: no second end
    // With no capture active this call logs nothing, and neither does the cancel of the replaced
    // capture below.
    manager->EndInputCapture();
    first->Cancel();
    // The replaced capture ends with a plain "end", not as cancelled, and does so before the
    // second one starts.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "start", "end cancelled"}));
    EXPECT_TRUE(second->HasBeenCancelled());
    EXPECT_EQ(manager->GetInputCapture(), nullptr);

    manager->BeginInputCapture(first);  // an ended capture does not start again
    EXPECT_EQ(manager->GetInputCapture(), nullptr);
    // The refused start is reported as exactly one diagnostic.
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 1u);

    // The capture holds its node.
    first.reset();
    // Both old captures hold the node too, so both must go before the checks below, or the node
    // would outlive the last capture and the final expectation would fail.
    second.reset();
    UI_NodeWeakP weak(node.get());
    // The temporary shared pointer leaves the manager as the owner of this capture. Ending it
    // releases the capture and, with it, the last reference to the node.
    manager->BeginInputCapture(std::make_shared<LogCapture>(node.get(), press, log));
    node.reset();
    EXPECT_FALSE(weak.expired());
    manager->EndInputCapture();
    EXPECT_TRUE(weak.expired());
}

// Logs the timer notifications it is told.
struct TimerCapture : LogCapture {
    using LogCapture::LogCapture;
    bool DoTimerNotify(unsigned id) override {
        // The clock's count is logged in milliseconds, so the test can check when the notice came
        // as well as which timer it was.
        log_.push_back("timer " + std::to_string(id) + " at " + std::to_string(standin::testing::Clock::Now().count()));
        return true;
    }
};

// Takes the keys it is given when told to, else leaves them; may ignore keys altogether.
struct KeyCapture : LogCapture {
    KeyCapture(UI_Node* node, const MouseEvent& e, std::vector<std::string>& log, bool takes, bool ignores)
        : LogCapture(node, e, log), takes_(takes), ignores_(ignores) {}
    // When this is true the key must bypass DoKeyboardEvent altogether, so no "key" entry appears
    // in the log.
    bool ShouldIgnoreKeyboardEvents() const override { return ignores_; }
    bool DoKeyboardEvent(const KeyboardEvent& e) override {
        log_.push_back("key " + std::to_string(e.GetOSCode()));
        return takes_;
    }
    bool takes_, ignores_;
};

TEST_F(Capture, KeysReachTheActiveCaptureFirstAndEscapeCancelsIt) {
    // Row one: an Escape that the capture leaves cancels it, and the focused node still does not
    // see the key. Row two: a capture that takes Escape stays active. Row three: a capture that
    // ignores keys stays active and the focused node gets the key.
    const struct {
        bool takes, ignores;
        std::vector<std::string> log;
        bool focusedSawIt, active;
    } cases[] = {
        {false, false, {"start", "key 27", "end cancelled"}, false, false},
        {true, false, {"start", "key 27"}, false, true},
        {false, true, {"start"}, true, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log, nodeLog;
        boost::intrusive_ptr<LogNode> window(new LogNode("w", nodeLog, false));
        bool seen = false;
        struct KeyNode : UI_Container {
            explicit KeyNode(bool& seen) : seen_(seen) {}
            // Assigns and returns in one step: the flag is set and the key is reported as handled.
            bool UI_DoKeyboardEvent(UI_Node*, const KeyboardEvent&) override { return seen_ = true; }
            bool& seen_;
        };
        boost::intrusive_ptr<KeyNode> keys(new KeyNode(seen));
        auto* manager = UI_NodeManager::Get();
        manager->BeginInputCapture(
            std::make_shared<KeyCapture>(window.get(), MouseEvent(MouseEvent::kPress, {1, 1}), log, c.takes, c.ignores));
        manager->DispatchKeyboardEvent(KeyboardEvent(KeyboardEvent::kKeyDown, kKeyEscape), keys.get());
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(seen, c.focusedSawIt);
        EXPECT_EQ(manager->GetInputCapture() != nullptr, c.active);
        // Comes after the log comparison so that its "end" entry is not compared, and before the
        // iteration closes because the capture still refers to this iteration's log.
        manager->EndInputCapture();
    }
}

TEST_F(Capture, ANodesTimerReachesItsActiveCaptureWhenTheClockPassesIt) {
    std::vector<std::string> log;
    boost::intrusive_ptr<LogNode> node(new LogNode("n", log, true));
    boost::intrusive_ptr<LogNode> other(new LogNode("o", log, true));
    auto* manager = UI_NodeManager::Get();
    const MouseEvent press(MouseEvent::kPress, {1, 1});
    manager->BeginInputCapture(std::make_shared<TimerCapture>(node.get(), press, log));
    // Timer delays are in seconds, so 0.25 falls due at 250 on the millisecond clock.
    node->UI_InstallTimer(0.25f, 7);
    other->UI_InstallTimer(0.1f, 8);  // not the capture's node: nobody is told
    // At 249 the other node's timer, due at 100, has already passed without an entry, while timer
    // 7 is still one millisecond away.
    standin::testing::Clock::Advance(std::chrono::milliseconds(249));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    standin::testing::Clock::Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "timer 7 at 250"}));

    // Once the capture has ended, or the node is gone, a timer tells nobody.
    node->UI_InstallTimer(0.1f, 9);
    manager->EndInputCapture();
    other->UI_InstallTimer(0.1f, 10);
    other.reset();
    // Timers 9 and 10 were both set at 250 and fall due at 350. Advancing to 450 passes both, and
    // the log gains nothing after "end".
    standin::testing::Clock::Advance(std::chrono::milliseconds(200));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "timer 7 at 250", "end"}));
}

TEST_F(Capture, InteractiveControlSendsOneMessagePerCallWithItsKind) {
    boost::intrusive_ptr<UI_InteractiveControlView> control(new UI_InteractiveControlView);
    std::vector<std::pair<int, unsigned>> got;
    control->NotifyWhenChangedInteractively(std::make_shared<std::function<void(Message*)>>([&](Message* m) {
        auto* message = dynamic_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(m);
        // A failed assertion leaves just this handler, not the test; the message then goes
        // unrecorded and the comparison at the end fails as well.
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetControl(), control.get());
        got.emplace_back(message->GetChangeMessage(), message->GetModKeys());
    }));
    control->BeginInteractiveChange();
    control->ContinueInteractiveChange(kModShift);
    control->FinishInteractiveChange();
    control->FinishedUserChange();
    control->CancelInteractiveChange();
    // The kinds run from 0 to 4 in the order of the calls above. Each call sends its message
    // whatever came before, so a cancel after a finish still reports 4, and the modifier keys
    // belong to the one call that was given them.
    EXPECT_EQ(got, (std::vector<std::pair<int, unsigned>>{{0, 0}, {1, kModShift}, {2, 0}, {3, 0}, {4, 0}}));
}

}  // namespace
