// The storage of the holders: pointers in place, everything else as one heap copy
// per holder, moved and exchanged without copying, and the type identity they report.
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Every allocation of the program is counted, so a test can tell whether a step
// allocated at all. The replacements are kept out of line: inlined into a caller, the
// optimiser would see a `new` expression's pointer reach std::free and report the pair
// as mismatched.
namespace {
long allocations = 0;
long frees = 0;
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) ++frees;
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using brantel::extents_t;
using brantel::place_data_t;
using brantel::placeable;
using brantel::placeable_twopass;
using brantel::poly;

struct Adapter {
    int measured = 0;
    void measure(extents_t&) { ++measured; }
    void place(const place_data_t&) {}
    void measure_vertical(extents_t&, const place_data_t&) {}
    bool handle_key(int, bool, brantel::modifiers_t) { return false; }
    brantel::any_regular_t underlying_handler() { return {}; }
};

// A reference-wrapper placeable: the remote form of the same interface.
struct AdapterRef {
    std::reference_wrapper<Adapter> target;
    void measure(extents_t& e) { target.get().measure(e); }
    void place(const place_data_t&) {}
};

struct Counts {
    long allocations, frees;
};
Counts Now() { return {allocations, frees}; }

TEST(WrapperMechanics, PointerHoldersLiveInPlace) {
    Adapter adapter;
    poly<placeable> a(&adapter);
    poly<placeable_twopass> t(&adapter);
    brantel::poly_key_handler_t k(&adapter);

    const Counts before = Now();
    poly<placeable> copy(a);
    poly<placeable> moved(std::move(copy));
    poly<placeable_twopass> t_copy(t);
    brantel::poly_key_handler_t k_copy(k);
    Adapter other;
    poly<placeable> b(&other);
    swap(moved, b);
    EXPECT_EQ(moved.cast<Adapter*>(), &other);
    EXPECT_EQ(b.cast<Adapter*>(), &adapter);
    moved = a;
    EXPECT_EQ(Now().allocations, before.allocations);

    // The held word is the pointer itself, inside the holder.
    auto* word = static_cast<Adapter* const*>(a.interface_ref().cast());
    EXPECT_EQ(*word, &adapter);
    EXPECT_GE(reinterpret_cast<const char*>(word), reinterpret_cast<const char*>(&a));
    EXPECT_LT(reinterpret_cast<const char*>(word), reinterpret_cast<const char*>(&a) + sizeof a);
    // A moved-from pointer holder keeps its pointer; copies reach the same adapter.
    EXPECT_EQ(copy.cast<Adapter*>(), &adapter);
    extents_t e;
    moved.measure(e);
    t_copy.measure(e);
    EXPECT_EQ(adapter.measured, 2);
    EXPECT_EQ(other.measured, 0);
}

TEST(WrapperMechanics, RemoteHoldersOwnOneHeapCopy) {
    Adapter adapter;
    poly<placeable> a(AdapterRef{adapter});

    Counts before = Now();
    poly<placeable> clone(a);
    EXPECT_EQ(Now().allocations - before.allocations, 1);

    before = Now();
    poly<placeable> moved(std::move(clone));
    EXPECT_EQ(clone.interface_ref().cast(), nullptr);
    EXPECT_EQ(Now().allocations, before.allocations);
    { poly<placeable> gone(std::move(clone)); } // a moved-from holder frees nothing
    EXPECT_EQ(Now().frees, before.frees);

    Adapter other;
    poly<placeable> b(AdapterRef{other});
    before = Now();
    swap(moved, b);
    b = moved; // same held type: assigned into the existing copy
    EXPECT_EQ(Now().allocations, before.allocations);
    extents_t e;
    b.measure(e);
    EXPECT_EQ(other.measured, 1);
    EXPECT_EQ(adapter.measured, 0);
}

TEST(WrapperMechanics, TypeIdentityIsTheWrappedType) {
    Adapter adapter;
    const poly<placeable> p(&adapter);
    const poly<placeable_twopass> t(&adapter);
    const brantel::poly_key_handler_t k(&adapter);
    const poly<placeable> r(AdapterRef{adapter});
    struct Derived : Adapter {} derived;
    const poly<placeable> q(&derived);

    EXPECT_EQ(p.type_info(), typeid(Adapter*));
    EXPECT_EQ(p.type_info(), t.type_info());
    EXPECT_EQ(p.type_info(), k.type_info());
    EXPECT_NE(p.type_info(), r.type_info());
    EXPECT_NE(p.type_info(), q.type_info());
    EXPECT_THROW(r.cast<Adapter*>(), brantel::bad_cast);
}

// A value whose copies can be made to fail.
struct Fragile {
    static inline int fail_after = -1; // copies left before one throws; -1 never
    static inline int live = 0;
    std::string text;
    explicit Fragile(std::string t) : text(std::move(t)) { ++live; }
    Fragile(const Fragile& x) : text(x.text) {
        if (fail_after == 0) throw std::runtime_error("copy failed");
        if (fail_after > 0) --fail_after;
        ++live;
    }
    Fragile& operator=(const Fragile&) = default;
    ~Fragile() { --live; }
    void measure(extents_t& e) { e.horizontal().length_m = static_cast<int>(text.size()); }
    void place(const place_data_t&) {}
};

int Length(poly<placeable>& h) {
    extents_t e;
    h.measure(e);
    return e.horizontal().length_m;
}

TEST(WrapperMechanics, AFailedCloneLeavesNothingToDestroy) {
    Fragile::live = 0;
    {
        poly<placeable> source(Fragile("four"));
        Fragile::fail_after = 0;
        EXPECT_THROW(poly<placeable> copy(source), std::runtime_error);
        Adapter adapter;
        poly<placeable> other(&adapter);
        EXPECT_THROW(other = source, std::runtime_error); // different type: through a copy
        Fragile::fail_after = -1;
        EXPECT_EQ(other.type_info(), typeid(Adapter*));
        EXPECT_EQ(Length(source), 4);
        EXPECT_EQ(Fragile::live, 1);
    }
    EXPECT_EQ(Fragile::live, 0);
}

// Random copies, moves, assignments and swaps among holders of three wrapped types,
// checked against what each holder should hold.
TEST(WrapperMechanics, RandomSequenceKeepsEveryHolderWhole) {
    Fragile::live = 0;
    Fragile::fail_after = -1;
    std::mt19937 random(17);
    Adapter adapter;
    struct Slot {
        std::unique_ptr<poly<placeable>> holder;
        int expected; // the length it measures; -1 pointer holder; -2 moved from
    };
    std::vector<Slot> slots;
    auto make = [&](int n) -> Slot {
        if (n == 0) return {std::make_unique<poly<placeable>>(&adapter), -1};
        return {std::make_unique<poly<placeable>>(Fragile(std::string(n, 'x'))), n};
    };
    for (int i = 0; i < 6; ++i) slots.push_back(make(i % 3 == 0 ? 0 : i));

    for (int step = 0; step < 2000; ++step) {
        Slot& a = slots[random() % slots.size()];
        Slot& b = slots[random() % slots.size()];
        switch (random() % 5) {
        case 0: if (b.expected != -2) { *a.holder = *b.holder; a.expected = b.expected; } break;
        case 1: if (&a != &b) { *a.holder = std::move(*b.holder); a.expected = b.expected;
                    if (b.expected >= 0) b.expected = -2; } break;
        case 2: swap(*a.holder, *b.holder); std::swap(a.expected, b.expected); break;
        case 3: if (b.expected != -2) { a.holder = std::make_unique<poly<placeable>>(*b.holder); a.expected = b.expected; } break;
        case 4: a = make(static_cast<int>(random() % 5)); break;
        }
        int remote = 0;
        for (auto& s : slots) {
            SCOPED_TRACE(step);
            if (s.expected == -2) {
                EXPECT_EQ(s.holder->interface_ref().cast(), nullptr);
            } else if (s.expected == -1) {
                EXPECT_EQ(s.holder->cast<Adapter*>(), &adapter);
            } else {
                ++remote;
                ASSERT_EQ(s.holder->type_info(), typeid(Fragile));
                EXPECT_EQ(Length(*s.holder), s.expected);
            }
        }
        ASSERT_EQ(Fragile::live, remote) << "step " << step;
    }
}

} // namespace
