/*
 * Pins down how a behavior_t runs the verbs and child behaviours inserted into it, first when
 * nothing disturbs the run, then when a verb changes, destroys or re-enters the behaviour that is
 * calling it. A test fills a behaviour, runs it through its call operator and compares the names
 * its verbs left in a Journal with the expected order. The flag given to the constructor or to
 * insert_behavior decides what a run leaves behind: true makes a one-shot that forgets what it
 * ran, false keeps everything for the next run. The tokens handed out by insert are what
 * disconnect and reconnect later work on.
 */
#include <qelmorrinvesp/Behavior.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using brantel::behavior_t;

// The verbs it makes point back to it, so a test declares the journal before the behaviour: locals
// are destroyed in reverse order, and the journal then outlives the verbs.
struct Journal {
    std::vector<std::string> calls;
    std::function<void()> verb(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    // Leaves the list empty, so that the next check sees only the calls of later runs. It also
    // restarts any count a verb reads from calls.size().
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST(Behavior, RunsVerbsAndChildrenInInsertionOrder) {
    Journal journal;
    behavior_t behavior(false);
    behavior.insert(journal.verb("A"));
    auto child = behavior.insert_behavior(false);
    child->insert(journal.verb("C1"));
    child->insert(journal.verb("C2"));
    behavior.insert(journal.verb("B"));

    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "C1", "C2", "B"}));
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "C1", "C2", "B"}));
}

TEST(Behavior, OneShotForgetsWhatItRan) {
    Journal journal;
    behavior_t behavior(true);
    behavior.insert(journal.verb("A"));
    // The child itself is not one-shot, yet it goes with the rest: the parent's flag decides what
    // the parent forgets.
    behavior.insert_behavior(false)->insert(journal.verb("C"));

    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "C"}));
    EXPECT_TRUE(behavior.empty());
    behavior();
    EXPECT_TRUE(journal.take().empty());

    behavior.insert(journal.verb("D"));
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"D"}));
}

// The two one-shot children lose their verbs after a run but keep their places around "relayout".
// That is why "show z", added to the old child two runs later, still comes after "relayout".
TEST(Behavior, OneShotChildEmptiesWhileParentKeepsItsVerbs) {
    Journal journal;
    behavior_t queue(false);
    auto hide = queue.insert_behavior(true);
    queue.insert(journal.verb("relayout"));
    auto show = queue.insert_behavior(true);

    hide->insert(journal.verb("hide x"));
    show->insert(journal.verb("show y"));
    queue();
    EXPECT_EQ(journal.take(), (Calls{"hide x", "relayout", "show y"}));
    queue();
    EXPECT_EQ(journal.take(), (Calls{"relayout"}));
    EXPECT_TRUE(hide->empty());
    show->insert(journal.verb("show z"));
    queue();
    EXPECT_EQ(journal.take(), (Calls{"relayout", "show z"}));
}

TEST(Behavior, DisconnectKeepsTheOrderOfTheOthers) {
    Journal journal;
    behavior_t behavior(false);
    behavior.insert(journal.verb("A"));
    behavior.insert_behavior(false)->insert(journal.verb("C1"));
    // B stands between two children, so taking it out has to leave verbs and children interleaved
    // as they were, not just the verbs in order among themselves.
    auto b = behavior.insert(journal.verb("B"));
    behavior.insert_behavior(false)->insert(journal.verb("C2"));
    behavior.insert(journal.verb("D"));

    behavior.disconnect(b);
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "C1", "C2", "D"}));
}

TEST(Behavior, ReconnectReplacesTheFunctionInPlace) {
    Journal journal;
    behavior_t behavior(false);
    behavior.insert(journal.verb("A"));
    auto b = behavior.insert(journal.verb("B"));
    behavior.insert(journal.verb("C"));

    behavior.reconnect(b, journal.verb("B2"));
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "B2", "C"}));
}

TEST(Behavior, EmptyVerbRaisesBadFunctionCall) {
    behavior_t behavior(false);
    // Inserting an empty function is accepted; the error appears only when the run reaches it.
    behavior.insert(behavior_t::verb_t{});
    EXPECT_THROW(behavior(), std::bad_function_call);
}

TEST(Behavior, DestructionDestroysEveryVerbAndChild) {
    auto token = std::make_shared<int>(0);
    {
        behavior_t behavior(false);
        behavior.insert([token] {});
        behavior.insert_behavior(true)->insert([token] {});
        // One reference is the local token and one belongs to each stored closure, 1 + 2 = 3. The
        // temporaries passed to insert are gone by now, so a higher count would mean a spare copy
        // was kept.
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

// Verbs that change the behaviour that is running them.

TEST(BehaviorDuringRun, InsertionsRunAtTheNextRun) {
    Journal journal;
    behavior_t behavior(false);
    behavior.insert([&] {
        journal.calls.push_back("A");
        // The journal is emptied between the runs, so its size is 1 here in the second run too,
        // and another "late" is queued then. The second run still shows a single "late", because
        // the new one has to wait for a third.
        if (journal.calls.size() == 1) behavior.insert(journal.verb("late"));
    });
    behavior.insert(journal.verb("B"));

    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "B"}));
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "B", "late"}));
}

// The verb queued by A is neither run at once nor thrown away with A when the run ends; it is the
// whole content of the second run, after which the behaviour is empty.
TEST(BehaviorDuringRun, OneShotKeepsWhatWasQueuedDuringItsRun) {
    Journal journal;
    behavior_t behavior(true);
    behavior.insert([&] {
        journal.calls.push_back("A");
        behavior.insert(journal.verb("queued by A"));
    });

    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A"}));
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"queued by A"}));
    EXPECT_TRUE(behavior.empty());
}

// A one-shot behaviour forgets only what it ran: a verb taken out during the run leaves
// the verb queued during the same run in place.
TEST(BehaviorDuringRun, OneShotKeepsWhatWasQueuedWhenAVerbIsDisconnected) {
    // The run starts with two verbs, A and B; A removes B and adds one. Dropping the first two
    // entries afterwards would take the queued verb along with A, so the entries that ran must be
    // told apart from the new one. The lambda holds b by reference because B's token exists only
    // after A has been inserted.
    Journal journal;
    behavior_t behavior(true);
    behavior_t::verb_token_t b;
    behavior.insert([&] {
        journal.calls.push_back("A");
        behavior.disconnect(b);
        behavior.insert(journal.verb("queued by A"));
    });
    b = behavior.insert(journal.verb("B"));

    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A"}));
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"queued by A"}));
    EXPECT_TRUE(behavior.empty());
}

TEST(BehaviorDuringRun, DisconnectedVerbIsNotCalledAfterwards) {
    Journal journal;
    behavior_t root(false);
    behavior_t::verb_token_t b;
    bool connected = true;
    root.insert([&] {
        journal.calls.push_back("A");
        // The exchange yields true once, so B is disconnected in the first run only; the second
        // run shows that it stays out.
        if (std::exchange(connected, false)) root.disconnect(b);
    });
    b = root.insert(journal.verb("B"));
    root.insert(journal.verb("C"));

    root();
    EXPECT_EQ(journal.take(), (Calls{"A", "C"}));
    root();
    EXPECT_EQ(journal.take(), (Calls{"A", "C"}));
}

TEST(BehaviorDuringRun, VerbMayDisconnectItselfAndItsAncestorsVerbs) {
    // A view released from a verb of its own queue takes its verb out of the root.
    Journal journal;
    behavior_t root(false);
    auto child = root.insert_behavior(false);
    behavior_t::verb_token_t self;
    behavior_t::verb_token_t sibling;
    // The closure still uses its captured references after it has disconnected itself, so it must
    // not be destroyed until it returns. The child goes on to "after self", while the sibling,
    // which the root had not reached yet, is skipped in this same run.
    self = child->insert([&] {
        journal.calls.push_back("self");
        child->disconnect(self);
        root.disconnect(sibling);
    });
    child->insert(journal.verb("after self"));
    sibling = root.insert(journal.verb("sibling"));

    root();
    EXPECT_EQ(journal.take(), (Calls{"self", "after self"}));
    root();
    EXPECT_EQ(journal.take(), (Calls{"after self"}));
}

// The function being replaced is the one running, so it has to stay intact until it returns. The
// first run logs "old", the second "new".
TEST(BehaviorDuringRun, ReconnectTakesEffectAfterTheRun) {
    Journal journal;
    behavior_t behavior(false);
    behavior_t::verb_token_t self;
    self = behavior.insert([&] {
        journal.calls.push_back("old");
        behavior.reconnect(self, journal.verb("new"));
    });
    behavior();
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"old", "new"}));
}

TEST(BehaviorDuringRun, DestroyedBehaviourStopsAfterTheVerb) {
    Journal journal;
    auto owner = std::make_unique<behavior_t>(false);
    auto child = owner->insert_behavior(false);
    child->insert([&] {
        journal.calls.push_back("release");
        // Destroys the root while its own call is still in progress, from inside a verb of its
        // child. Both levels must notice: neither the child's next verb nor the parent's later one
        // may run.
        owner.reset();
    });
    child->insert(journal.verb("after release"));
    owner->insert(journal.verb("parent after child"));

    (*owner)();
    EXPECT_EQ(journal.take(), (Calls{"release"}));
}

TEST(BehaviorDuringRun, RunRequestedFromInsideRunsOnceMoreAfterwards) {
    Journal journal;
    behavior_t behavior(true);
    behavior.insert([&] {
        journal.calls.push_back("A");
        behavior.insert(journal.verb("queued"));
        // This nested call returns without running anything, which is why "A done" comes before
        // "queued". The outer call makes the extra run once the current one is over; by then A is
        // forgotten, so only "queued" runs and A cannot ask for yet another run.
        behavior();
        journal.calls.push_back("A done");
    });

    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "A done", "queued"}));
    EXPECT_TRUE(behavior.empty());
}

TEST(BehaviorDuringRun, ThrowingVerbLeavesTheBehaviourUsable) {
    Journal journal;
    behavior_t behavior(false);
    behavior_t::verb_token_t b;
    behavior.insert([&] {
        journal.calls.push_back("A");
        // The journal is not emptied between these two runs, so the size is 1 only the first time
        // and the second run passes without throwing.
        if (journal.calls.size() == 1) {
            behavior.disconnect(b);
            throw std::runtime_error("A failed");
        }
    });
    b = behavior.insert(journal.verb("B"));
    behavior.insert(journal.verb("C"));

    // The failed run must not leave the behaviour marked as running, or the next call would count
    // as nested and run nothing. The disconnection made before the throw still holds: the second
    // run logs A and C, without B.
    EXPECT_THROW(behavior(), std::runtime_error);
    behavior();
    EXPECT_EQ(journal.take(), (Calls{"A", "A", "C"}));

    // A one-shot behaviour whose run failed keeps its verbs for the next run.
    behavior_t once(true);
    // After the failure both verbs are still there, even "first", which was called and threw. The
    // second run calls both and only then empties the behaviour.
    once.insert([&] {
        journal.calls.push_back("first");
        if (journal.calls.size() == 1) throw std::runtime_error("first failed");
    });
    once.insert(journal.verb("second"));
    EXPECT_THROW(once(), std::runtime_error);
    once();
    EXPECT_EQ(journal.take(), (Calls{"first", "first", "second"}));
    EXPECT_TRUE(once.empty());
}

} // namespace
