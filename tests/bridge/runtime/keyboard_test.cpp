/*
 * Checks how keyboard_t offers a key to its tree of handlers: dispatch picks the top-level node
 * whose owner equals the target, then offers the key to children before their parent until one
 * consumes it. The fixture builds the trees and the handlers write to one shared journal, from
 * which the tests read the order. Further tests erase nodes, between dispatches and from inside
 * one. The registry lasts as long as the process, so each test has to leave it without its own
 * handlers.
 */
#include <qelmorrinvesp/Keyboard.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::keyboard_t;
using brantel::modifiers_t;
using brantel::poly_key_handler_t;

// Empty on purpose: only the address of an object serves, as the identity of a dispatch target.
struct Dialog {};

// A handler that writes down every key offered to it.
struct RecordingHandler {
    std::string name;
    std::vector<std::string>* journal;
    // What underlying_handler reports and a dispatch target is compared with. The widgets below a
    // dialog leave it empty.
    any_regular_t owner;
    bool consume = false;
    std::function<void()> onKey;

    bool handle_key(int key, bool pressed, modifiers_t modifiers) {
        journal->push_back(name + ":" + std::to_string(key) + (pressed ? " down" : " up") + " " +
                           std::to_string(static_cast<unsigned>(modifiers)));
        // Runs after the entry is written, so a handler that erases itself here still shows up as
        // offered.
        if (onKey) onKey();
        return consume;
    }
    any_regular_t underlying_handler() { return owner; }
};

// Registers handlers in the process-wide registry and takes them out again.
class KeyDispatch : public ::testing::Test {
protected:
    // Goes from the newest to the oldest, so a child leaves before the parent it was added under,
    // and skips the positions a test has erased already.
    ~KeyDispatch() override {
        for (auto it = positions_.rbegin(); it != positions_.rend(); ++it)
            if (it->second) keyboard_t::get().erase(it->first);
    }

    // An empty iterator as parent puts the handler at the top level.
    keyboard_t::iterator Add(keyboard_t::iterator parent, const std::string& name,
                             any_regular_t owner = any_regular_t(), bool consume = false) {
        // The registry gets a pointer to the element. A deque keeps its elements in place on
        // push_back; a vector could move them and leave the earlier pointers dangling.
        handlers_.push_back(RecordingHandler{name, &journal_, owner, consume, {}});
        return Register(keyboard_t::get().insert_at(parent, poly_key_handler_t(&handlers_.back())));
    }
    keyboard_t::iterator Register(keyboard_t::iterator position) {
        positions_.emplace_back(position, true);
        return position;
    }
    void Erase(keyboard_t::iterator position) {
        // The flag is cleared rather than the entry removed, so that the destructor does not erase
        // the same position twice.
        for (auto& p : positions_)
            if (p.first == position) p.second = false;
        keyboard_t::get().erase(position);
    }
    RecordingHandler& Handler(const std::string& name) {
        for (RecordingHandler& h : handlers_)
            if (h.name == name) return h;
        throw std::logic_error(name);
    }
    std::vector<std::string> Offered() {
        std::vector<std::string> names;
        // Keeps the part before the colon: "C:13 down 3" becomes "C".
        for (const std::string& line : journal_) names.push_back(line.substr(0, line.find(':')));
        journal_.clear();
        return names;
    }

    std::vector<std::string> journal_;
    std::deque<RecordingHandler> handlers_;
    std::vector<std::pair<keyboard_t::iterator, bool>> positions_;
    Dialog dialog_, other_;
    any_regular_t dialogValue_{&dialog_};
    any_regular_t otherValue_{&other_};
};

using Names = std::vector<std::string>;

TEST_F(KeyDispatch, TargetSubtreeChildrenFirstDialogLast) {
    auto other = Add({}, "E", otherValue_);
    Add(other, "E1");
    auto d = Add({}, "D", dialogValue_);
    auto b1 = Add(d, "B1");
    Add(b1, "C");
    Add(d, "B2");

    EXPECT_FALSE(keyboard_t::get().dispatch(13, true, brantel::modifiers_shift, dialogValue_));
    EXPECT_EQ(journal_.front(), "C:13 down 3");
    EXPECT_EQ(Offered(), (Names{"C", "B1", "B2", "D"}));

    EXPECT_FALSE(keyboard_t::get().dispatch(27, false, brantel::modifiers_none, otherValue_));
    EXPECT_EQ(Offered(), (Names{"E1", "E"}));
}

TEST_F(KeyDispatch, UnknownTargetCallsNoHandler) {
    auto d = Add({}, "D", dialogValue_);
    Add(d, "B");
    int unregistered = 0;
    EXPECT_FALSE(keyboard_t::get().dispatch(13, true, brantel::modifiers_none, any_regular_t(&unregistered)));
    // B has an empty owner as well, but it stands below D, and an empty target does not reach it
    // there.
    EXPECT_FALSE(keyboard_t::get().dispatch(13, true, brantel::modifiers_none, any_regular_t()));
    EXPECT_TRUE(journal_.empty());
}

// "cancel" is offered the key and declines, "default" takes it; neither "after" nor the dialog D
// hears of it.
TEST_F(KeyDispatch, FirstHandlerThatConsumesEndsTheWalk) {
    auto d = Add({}, "D", dialogValue_);
    Add(d, "cancel");
    Add(d, "default", any_regular_t(), true);
    Add(d, "after");
    EXPECT_TRUE(keyboard_t::get().dispatch(13, true, brantel::modifiers_none, dialogValue_));
    EXPECT_EQ(Offered(), (Names{"cancel", "default"}));
}

TEST_F(KeyDispatch, ErasedNodesChildrenTakeItsPlace) {
    auto d = Add({}, "D", dialogValue_);
    Add(d, "B1");
    auto group = Add(d, "G");
    Add(group, "G1");
    Add(group, "G2");
    Add(d, "B3");

    // G stood between B1 and B3, so G1 and G2 now come between them as children of D.
    Erase(group);
    keyboard_t::get().dispatch(9, true, brantel::modifiers_none, dialogValue_);
    EXPECT_EQ(Offered(), (Names{"B1", "G1", "G2", "B3", "D"}));

    // Erasing the dialog first lifts its widgets to the top level: they answer only for
    // themselves.
    Erase(d);
    EXPECT_FALSE(keyboard_t::get().dispatch(9, true, brantel::modifiers_none, dialogValue_));
    EXPECT_TRUE(journal_.empty());
}

TEST_F(KeyDispatch, HandlersErasedDuringTheDispatchAreNotOfferedIt) {
    // A button whose action releases the view: the clean-ups erase the dialog's handlers.
    auto d = Add({}, "D", dialogValue_);
    auto b1 = Add(d, "B1");
    auto b2 = Add(d, "B2");
    Add(d, "B3");
    // B1 takes out itself and the sibling that would be next. The walk has to get past both erased
    // nodes and go on with B3 and then D.
    Handler("B1").onKey = [&] {
        Erase(b1);
        Erase(b2);
    };

    EXPECT_FALSE(keyboard_t::get().dispatch(13, true, brantel::modifiers_none, dialogValue_));
    EXPECT_EQ(Offered(), (Names{"B1", "B3", "D"}));
    keyboard_t::get().dispatch(13, true, brantel::modifiers_none, dialogValue_);
    EXPECT_EQ(Offered(), (Names{"B3", "D"}));

    // Here a child erases its parent, which is due after it: D is not offered the key, even though
    // the walk began from it.
    Handler("B3").onKey = [&] { Erase(d); };
    keyboard_t::get().dispatch(13, true, brantel::modifiers_none, dialogValue_);
    EXPECT_EQ(Offered(), (Names{"B3"}));

    // D went when that dispatch was over: B3 stands at the top level now, and answers
    // only a dispatch whose target is what it belongs to.
    Handler("B3").onKey = nullptr;
    EXPECT_FALSE(keyboard_t::get().dispatch(13, true, brantel::modifiers_none, dialogValue_));
    EXPECT_EQ(Offered(), Names{});
    // B3 has an empty owner, so now that it is at the top level an empty target matches it.
    keyboard_t::get().dispatch(13, true, brantel::modifiers_none, any_regular_t());
    EXPECT_EQ(Offered(), (Names{"B3"}));
}

TEST_F(KeyDispatch, HandlersHeldByValueAndByReference) {
    RecordingHandler byValue{"value", &journal_, dialogValue_, false, {}};
    auto d = Register(keyboard_t::get().insert_at({}, poly_key_handler_t(byValue)));
    // This child consumes the key, so the parent held by value is not offered it and the journal
    // has a single line.
    RecordingHandler child{"reference", &journal_, any_regular_t(), true, {}};
    Register(keyboard_t::get().insert_at(d, poly_key_handler_t(std::ref(child))));

    EXPECT_TRUE(keyboard_t::get().dispatch(27, true, brantel::modifiers_command, dialogValue_));
    EXPECT_EQ(journal_, (std::vector<std::string>{"reference:27 down 128"}));
}

} // namespace
