// The list-backed model: element order, keys, and what its views and controllers are told.
#include "sequence_fixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sequence_testing;

namespace {

using log_t = std::vector<std::string>;

using ModelWithTwo = ModelHoldingAB;

// The late view starts with an entry the model never sent, so the test can tell a real reset from
// a plain append. Both existing elements then arrive in a single extend_set before the null key,
// under the same keys the fixture's view was given earlier.
TEST_F(ModelWithTwo, AttachingClearsTheViewThenTellsEveryKeyOnce) {
    mirror_view late;
    view_holder_t late_holder{std::ref(late)};
    // Were the view not cleared first, this entry would stay in front and keys() would return
    // three keys instead of ka and kb.
    late.entries.emplace_back(seq_key_t(), cow_t(nm("stale"))); // what the view showed before
    model.attach_view(late_holder);
    model.attach_view(late_holder); // the same holder again: ignored
    EXPECT_EQ(late.log, (log_t{"clear()", "extend_set(null, [a, b])"}));
    EXPECT_EQ(late.keys(), (std::vector<seq_key_t>{ka, kb}));
    model.detach_view(late_holder);

    model_t empty;
    mirror_view on_empty;
    view_holder_t on_empty_holder{std::ref(on_empty)};
    empty.attach_view(on_empty_holder);
    // With no elements to tell, attaching stops after the clear. This differs from insert_set with
    // an empty array, which does send an empty extend_set.
    EXPECT_EQ(on_empty.log, (log_t{"clear()"}));
    empty.detach_view(on_empty_holder);
}

TEST_F(ModelWithTwo, InsertSetStandsBeforeItsKeyInArrayOrderWithOneNotification) {
    model.insert_set(ka, array_t{num(1), num(2), num(3)});
    EXPECT_EQ(view.log, (log_t{"extend_set(a, [1, 2, 3])"}));
    // contents attaches its own temporary view, so reading the model this way adds nothing to the
    // log of the fixture's view.
    EXPECT_EQ(contents(model), values({num(1), num(2), num(3), nm("a"), nm("b")}));
    EXPECT_EQ(view.values(), contents(model));
    // Three elements now stand before a, so its entry moves from index 0 to index 3 while its key
    // stays equal to ka.
    EXPECT_EQ(view.entries[3].first, ka) << "other elements keep their keys";
    EXPECT_EQ(model.size(), 5u);

    view.log.clear();
    model.insert_set(kb, array_t());
    EXPECT_EQ(view.log, (log_t{"extend_set(b, [])"})) << "an empty set still notifies";
}

// Each case: what is done to the model holding a and b, the views' log, the order after.
struct step_case {
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so a case works with its
    // three arguments and with names of static storage.
    void (*apply)(model_t&, seq_key_t a, seq_key_t b);
    // Keys appear as the view labels them when the call arrives, before it applies the change:
    // setting b to 7 logs refresh(b, 7), not refresh(7, 7). During an erase each entry goes as
    // soon as it is logged, so a repeated a shows as a the first time and as ? the second.
    log_t log;
    std::vector<any_regular_t> after;
};

TEST_F(ModelWithTwo, EveryOperationChangesTheElementsThenTellsTheView) {
    const cow_t foreign_element(nm("x"));
    static const seq_key_t foreign(&foreign_element); // a key this model never made
    const std::vector<step_case> cases = {
        {"push_back appends", [](model_t& m, seq_key_t, seq_key_t) { m.push_back(num(5)); }, {"extend(null, 5)"},
         {nm("a"), nm("b"), num(5)}},
        {"insert before a key", [](model_t& m, seq_key_t a, seq_key_t) { m.insert(a, num(5)); }, {"extend(a, 5)"},
         {num(5), nm("a"), nm("b")}},
        {"insert before null appends", [](model_t& m, seq_key_t, seq_key_t) { m.insert(seq_key_t(), num(5)); },
         {"extend(null, 5)"}, {nm("a"), nm("b"), num(5)}},
        {"insert before a key of no element appends and passes that key on",
         [](model_t& m, seq_key_t, seq_key_t) { m.insert(foreign, num(5)); }, {"extend(?, 5)"},
         {nm("a"), nm("b"), num(5)}},
        {"set keeps the key", [](model_t& m, seq_key_t, seq_key_t b) { m.set(b, num(7)); }, {"refresh(b, 7)"},
         {nm("a"), num(7)}},
        {"set of the null key does nothing", [](model_t& m, seq_key_t, seq_key_t) { m.set(seq_key_t(), num(7)); }, {},
         {nm("a"), nm("b")}},
        {"set of a key of no element does nothing", [](model_t& m, seq_key_t, seq_key_t) { m.set(foreign, num(7)); }, {},
         {nm("a"), nm("b")}},
        {"erase tells the whole set once", [](model_t& m, seq_key_t a, seq_key_t b) { m.erase(key_set_t{b, a}); },
         {"erase([b, a])"}, {}},
        {"erase skips the null key, a key of no element and a repeated key",
         [](model_t& m, seq_key_t a, seq_key_t) { m.erase(key_set_t{seq_key_t(), foreign, a, a}); },
         {"erase([null, ?, a, ?])"}, {nm("b")}},
        {"clear", [](model_t& m, seq_key_t, seq_key_t) { m.clear(); }, {"clear()"}, {}},
    };
    // Every case builds its own model, because the cases append, erase and clear; on a shared
    // model each expected order would depend on the cases before it.
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.what);
        model_t m;
        m.push_back(nm("a"));
        m.push_back(nm("b"));
        mirror_view v;
        view_holder_t holder{std::ref(v)};
        m.attach_view(holder);
        // The keys are taken from what the view was told on attaching, and they must be read
        // before the case runs, since it may erase these entries.
        const seq_key_t a = v.entries[0].first, b = v.entries[1].first;
        // Drops the clear and extend_set caused by attaching, so the log holds only what the case
        // itself causes.
        v.log.clear();
        c.apply(m, a, b);
        EXPECT_EQ(v.log, c.log);
        EXPECT_EQ(contents(m), c.after);
        EXPECT_EQ(v.values(), c.after);
        EXPECT_EQ(m.size(), c.after.size());
        m.detach_view(holder);
    }
}

// A view that checks, when told, that the model is already consistent.
struct checking_view {
    explicit checking_view(model_t* m) : model(m) {}
    model_t* model;
    std::vector<std::size_t> sizes;
    // The key reads the element in the model, so this holds only if the model stores the new value
    // before it tells its views. No size is recorded here, so a set leaves no trace in sizes.
    void refresh(seq_key_t key, cow_t value) { EXPECT_EQ(key.value(), value.read()); }
    void extend(seq_key_t, seq_key_t key, cow_t value) {
        EXPECT_EQ(key.value(), value.read()) << "the new key reads the new value";
        sizes.push_back(model->size());
    }
    void extend_set(seq_key_t, const key_set_t&) { sizes.push_back(model->size()); }
    void erase(const key_set_t&) { sizes.push_back(model->size()); }
    void clear() { sizes.push_back(model->size()); }
};

TEST(SequenceModelTest, ViewsAreToldInAttachOrderAfterTheChange) {
    model_t model;
    checking_view first{&model}, second{&model};
    mirror_view third;
    view_holder_t h1{std::ref(first)}, h2{std::ref(second)}, h3{std::ref(third)};
    // All views attach while the model is empty, so each attach yields just the clear. With
    // elements present, an extend_set would follow and add one more size.
    model.attach_view(h1);
    model.attach_view(h2);
    model.attach_view(h3);
    model.push_back(num(1));
    model.insert_set(seq_key_t(), array_t{num(2), num(3)});
    // The third view serves as the source of keys: entry 0 holds 1 and becomes 4, then entry 1,
    // holding 2, is erased. The set adds no size, so the recorded sizes go from 3 straight to 2.
    model.set(third.entries[0].first, num(4));
    model.erase(key_set_t{third.entries[1].first});
    model.clear();
    // Each attach clears the new view (size 0); then the sizes after each change.
    const std::vector<std::size_t> expected{0, 1, 3, 2, 0};
    EXPECT_EQ(first.sizes, expected);
    EXPECT_EQ(second.sizes, expected);

    // A detached view hears nothing more; the others keep their order.
    model.detach_view(h1);
    model.push_back(num(9));
    EXPECT_EQ(first.sizes.size(), expected.size());
    // The push_back adds one size to the second view, from five to six, while the detached first
    // view stays at five.
    EXPECT_EQ(second.sizes.size(), expected.size() + 1);
    EXPECT_EQ(third.values(), values({num(9)}));
    model.detach_view(h2);
    model.detach_view(h3);
}

TEST(SequenceModelTest, AValueReadThroughAKeyIsTheCurrentOne) {
    model_t model;
    mirror_view view;
    view_holder_t holder{std::ref(view)};
    model.attach_view(holder);
    model.push_back(num(1));
    const seq_key_t key = view.entries[0].first;
    // At this point the value 1 is shared by the model's element, the view's entry and this copy.
    const cow_t old = key.handle();
    model.set(key, num(2));
    EXPECT_EQ(key.value(), num(2));
    EXPECT_EQ(old.read(), num(1)) << "a handle read earlier keeps its value";
    // A count of one needs both others to let go: the model by replacing its element, and the
    // mirror view by replacing its entry on refresh.
    EXPECT_EQ(old.use_count(), 1u) << "the model released the old handle";
    model.detach_view(holder);
}

// A controller that keeps the model it is handed.
struct keeping_controller {
    // Keeps the address of the holder rather than a copy, so that two controllers can be compared
    // for having received the very same object.
    model_holder_t* model = nullptr;
    int monitored = 0;
    void monitor(model_holder_t& m) {
        model = &m;
        ++monitored;
    }
};

TEST(SequenceModelTest, ControllersShareTheModelsOwnHolder) {
    model_t model;
    keeping_controller one, two;
    controller_holder_t h1{std::ref(one)}, h2{std::ref(two)};
    model.attach_controller(h1);
    // Had this second attach counted, monitored would be 2 in the check below.
    model.attach_controller(h1); // ignored
    model.attach_controller(h2);
    EXPECT_EQ(one.monitored, 1);
    ASSERT_NE(one.model, nullptr);
    EXPECT_EQ(one.model, two.model);

    // Driving the model through its own holder, also its clear.
    mirror_view view;
    view_holder_t view_holder{std::ref(view)};
    model.attach_view(view_holder);
    // Calls made through the holder reach this same model and are reported to its views like
    // direct calls; the insert before the null key therefore appends and logs extend(null, 2).
    one.model->push_back(num(1));
    one.model->insert(seq_key_t(), num(2));
    one.model->clear();
    EXPECT_EQ(view.log, (log_t{"clear()", "extend(null, 1)", "extend(null, 2)", "clear()"}));
    EXPECT_EQ(model.size(), 0u);

    model.detach_controller(h1);
    // Detaching makes the model forget the holder, so this attach is not taken for a duplicate and
    // monitor runs a second time.
    model.attach_controller(h1); // attached anew: handed the model again
    EXPECT_EQ(one.monitored, 2);
    EXPECT_EQ(one.model, two.model);
    model.detach_controller(h1);
    model.detach_controller(h2);
    model.detach_view(view_holder);
}

// A view that answers an extend by sending a command to the model it watches.
struct echoing_view {
    explicit echoing_view(model_t* m) : model(m) {}
    model_t* model;
    void refresh(seq_key_t, cow_t) {}
    void extend(seq_key_t, seq_key_t key, cow_t value) {
        // The set comes back to this view as a refresh, which it ignores, so the nested command
        // does not set off another one.
        if (value.read() == num(1)) model->set(key, num(10)); // while the first view is still being told
    }
    void extend_set(seq_key_t, const key_set_t&) {}
    void erase(const key_set_t&) {}
    void clear() {}
};

TEST(SequenceModelTest, AViewMayChangeTheModelWhileItIsBeingTold) {
    model_t model;
    echoing_view echo{&model};
    mirror_view after;
    view_holder_t h1{std::ref(echo)}, h2{std::ref(after)};
    // The echoing view must be attached first. Its set then runs inside the push_back, before the
    // second view has heard of the new element.
    model.attach_view(h1);
    model.attach_view(h2);
    // The model appends 1 and tells the echoing view, which sets the element to 10. That refresh
    // reaches the second view while it does not hold the key yet, so the key is logged as ? and
    // the refresh is skipped; only then does the outer extend arrive with 1.
    model.push_back(num(1));
    // The second view hears of the refresh first, then of the extend, whose handle
    // still reads the value it was made with.
    EXPECT_EQ(after.log, (log_t{"clear()", "refresh(?, 10)", "extend(null, 1)"}));
    // The model is read through a fresh view because the second view skipped the refresh and still
    // holds 1.
    EXPECT_EQ(contents(model), values({num(10)}));
    model.detach_view(h1);
    model.detach_view(h2);
}

} // namespace
