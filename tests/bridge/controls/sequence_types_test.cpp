// Keys, key sets and shared values as regular values, and the three holders.
#include "sequence_fixtures.hpp"
#include "messages.hpp"

#include <brantel/array.hpp>
#include <brantel/serialization.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace sequence_testing;

namespace {

TEST(SequenceKeyTest, RegularValueRecordsAndTextFailure) {
    cow_t element(any_regular_t(1.0));
    // The key is built from the element's address, not from a copy of its value, so the element
    // must outlive the key and the copies of it in as_value and keys.
    const seq_key_t key(&element);
    const any_regular_t as_value(key);
    EXPECT_EQ(type_name(as_value.type_info()), "sequence_key:version_0:brantel<any_regular_t:version_1:brantel>");
    EXPECT_EQ(as_value.cast<seq_key_t>(), key);

    const any_regular_t keys(key_set_t{key, seq_key_t()});
    EXPECT_EQ(type_name(keys.type_info()),
              "vector:version_1:brantel<sequence_key:version_0:brantel<any_regular_t:version_1:brantel>>");
    // Both types are vectors, yet neither casts to the other. The array in the last cast is empty,
    // so the refusal rests on the type and not on an element that fails to convert.
    EXPECT_NE(keys.type_info(), type_info<array_t>());
    EXPECT_THROW(keys.cast<array_t>(), bad_cast);
    EXPECT_THROW(any_regular_t(array_t()).cast<key_set_t>(), bad_cast);

    EXPECT_EQ(type_name(any_regular_t(element).type_info()),
              "copy_on_write:version_1:brantel<any_regular_t:version_1:brantel>");

    // A lone key and a set of keys must fail with the same text, and each gets a stream of its
    // own.
    for (const any_regular_t& value : {as_value, keys}) {
        std::ostringstream out;
        EXPECT_EQ(test::message_of<std::logic_error>([&] { serialize(out, value); }), "Type not serializable.");
    }
}

TEST(SequenceKeyTest, EqualOnlyForTheSameElement) {
    cow_t a(any_regular_t(1.0));
    cow_t b(any_regular_t(1.0)); // an equal value in another element
    EXPECT_EQ(seq_key_t(&a), seq_key_t(&a));
    EXPECT_NE(seq_key_t(&a), seq_key_t(&b));
    EXPECT_NE(seq_key_t(&a), seq_key_t());
    EXPECT_TRUE(seq_key_t().is_null());
    // Comparison looks at which element a key refers to, while value() reads through to what the
    // element holds.
    EXPECT_EQ(seq_key_t(&b).value(), any_regular_t(1.0));

    // A key set compares as a sequence: the same two keys in another order differ, and a repeated
    // key counts, so one a is not equal to two.
    EXPECT_EQ((key_set_t{seq_key_t(&a), seq_key_t(&b)}), (key_set_t{seq_key_t(&a), seq_key_t(&b)}));
    EXPECT_NE((key_set_t{seq_key_t(&a), seq_key_t(&b)}), (key_set_t{seq_key_t(&b), seq_key_t(&a)}));
    EXPECT_NE((key_set_t{seq_key_t(&a)}), (key_set_t{seq_key_t(&a), seq_key_t(&a)}));
}

// Counts live instances, to see when a shared value is destroyed.
struct tracked {
    // The counter is shared by the whole program, so the test compares it with the count it found
    // at its start instead of with zero.
    static inline int alive = 0;
    int v = 0;
    tracked() { ++alive; }
    explicit tracked(int x) : v(x) { ++alive; }
    // Declaring the copy constructor leaves the type without a move constructor, so moves come
    // through here too and every construction is matched by one destruction.
    tracked(const tracked& o) : v(o.v) { ++alive; }
    ~tracked() { --alive; }
};

TEST(CopyOnWriteTest, CopiesShareAndTheLastReleaseDestroys) {
    const int before = tracked::alive;
    {
        // The temporary is gone by the end of this statement, which leaves one more live instance
        // than before.
        copy_on_write<tracked> a(tracked(7));
        EXPECT_EQ(tracked::alive, before + 1);
        {
            copy_on_write<tracked> b = a;
            // c takes over the reference that b held. The count is therefore 2, for a and c, while
            // b holds nothing and no further instance was made.
            copy_on_write<tracked> c(std::move(b));
            EXPECT_TRUE(c.identity(a));
            EXPECT_EQ(a.use_count(), 2u);
            EXPECT_EQ(b.use_count(), 0u);
            EXPECT_EQ(tracked::alive, before + 1);
            EXPECT_EQ(c->v, 7);
        }
        // Leaving the block releases c only, since the emptied b has nothing to give up: 2 falls
        // to 1.
        EXPECT_EQ(a.use_count(), 1u);
        a = copy_on_write<tracked>(tracked(8)); // the old value goes with its last handle
        EXPECT_EQ(tracked::alive, before + 1);
        EXPECT_EQ(a->v, 8);
        const copy_on_write<tracked>& same = a;
        // With a count of 1, an assignment that released the old value before taking the new one
        // would destroy the very value it is about to keep.
        a = same; // self-assignment keeps the value
        EXPECT_EQ(a->v, 8);
        EXPECT_EQ(a.use_count(), 1u);
    }
    EXPECT_EQ(tracked::alive, before);
}

TEST(CopyOnWriteTest, EqualWhenSharedOrEqualValues) {
    const cow_t one(any_regular_t(1.0));
    EXPECT_EQ(one, cow_t(one));
    // Unlike keys, shared values in separate storage are equal when their contents are.
    EXPECT_EQ(one, cow_t(any_regular_t(1.0)));
    EXPECT_NE(one, cow_t(any_regular_t(2.0)));
    EXPECT_NE(one, cow_t(any_regular_t(name_t("1"))));
    EXPECT_EQ(cow_t().read(), any_regular_t());
}

// A view that records its calls as text.
struct recording_view {
    std::vector<std::string> calls;
    std::size_t last_use_count = 0;
    void refresh(seq_key_t, cow_t value) {
        // The parameter is itself a handle, so a count of 2 means the caller's handle and this
        // one, with none left over in the holder.
        last_use_count = value.use_count();
        calls.push_back("refresh");
    }
    void extend(seq_key_t, seq_key_t, cow_t) { calls.push_back("extend"); }
    void extend_set(seq_key_t, const key_set_t& keys) { calls.push_back("extend_set " + std::to_string(keys.size())); }
    void erase(const key_set_t& keys) { calls.push_back("erase " + std::to_string(keys.size())); }
    void clear() { calls.push_back("clear"); }
};

TEST(SequenceHoldersTest, ReferenceHoldersForwardToOneObject) {
    recording_view view;
    view_holder_t holder{std::ref(view)};
    view_holder_t copy = holder;
    cow_t shared(any_regular_t(3.0));
    holder.refresh(seq_key_t(&shared), shared);
    copy.extend_set(seq_key_t(), key_set_t{seq_key_t(&shared)});
    {
        // Destroying the moved holder must not touch the view, because what it holds is only a
        // reference. The last call through the first holder shows that.
        view_holder_t moved(std::move(copy));
        moved.clear();
    }
    holder.erase(key_set_t());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"refresh", "extend_set 1", "clear", "erase 0"}));
    // The value was shared, never copied, and the extra reference is gone again.
    EXPECT_EQ(view.last_use_count, 2u);
    EXPECT_EQ(shared.use_count(), 1u);
    // The holder reports the type it stores, which is the wrapper and not the view behind it.
    EXPECT_EQ(holder.type_info(), typeid(std::reference_wrapper<recording_view>));
}

// A model that records its calls, and a controller that drives the model it is handed.
struct recording_model {
    std::vector<std::string> calls;
    void push_back(const any_regular_t&) { calls.push_back("push_back"); }
    void set(seq_key_t, const any_regular_t&) { calls.push_back("set"); }
    void insert_set(seq_key_t, const array_t& values) { calls.push_back("insert_set " + std::to_string(values.size())); }
    void insert(seq_key_t, const any_regular_t&) { calls.push_back("insert"); }
    void erase(const key_set_t&) { calls.push_back("erase"); }
    void clear() { calls.push_back("clear"); }
};
struct driving_controller {
    model_holder_t* model = nullptr;
    // Only the address is kept, so the holder passed in must outlive every later use of model.
    void monitor(model_holder_t& m) { model = &m; }
};

TEST(SequenceHoldersTest, ControllerDrivesTheModelItIsHanded) {
    recording_model model;
    model_holder_t model_holder{std::ref(model)};
    driving_controller controller;
    controller_holder_t controller_holder{&controller}; // a pointer is held in place
    controller_holder.monitor(model_holder);
    // Equal addresses show that the model holder came through the controller holder by reference.
    // The check is an assertion because the lines below dereference the pointer.
    ASSERT_EQ(controller.model, &model_holder);
    controller.model->push_back(any_regular_t(1.0));
    controller.model->set(seq_key_t(), any_regular_t(1.0));
    controller.model->insert_set(seq_key_t(), array_t{any_regular_t(1.0), any_regular_t(2.0)});
    controller.model->insert(seq_key_t(), any_regular_t());
    controller.model->erase(key_set_t());
    controller.model->clear();
    EXPECT_EQ(model.calls,
              (std::vector<std::string>{"push_back", "set", "insert_set 2", "insert", "erase", "clear"}));
}

} // namespace
