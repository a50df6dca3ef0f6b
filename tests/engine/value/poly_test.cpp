/*
 * Exercises the type-erasing wrapper poly and the cleanup list assemblage_t. Two interfaces, the
 * second extending the first, each have an instance template that forwards virtual calls to the
 * held value and a handle class through which poly is called. The tests hold a box by value, by
 * pointer or by reference wrapper and check copies made, held addresses and failed casts.
 * box::copies is static and shared between tests, so it is zeroed right before the step being
 * measured.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <boost/signals2/signal.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace brantel;

namespace {

// Two small interfaces, one extending the other, as the layout engine's
// placeables do.
struct poly_measurable_interface : poly_copyable_interface {
    virtual int measure() = 0;
};
template <class T>
struct poly_measurable_instance : implementation::optimized_storage_type<T, poly_measurable_interface> {
    using implementation::optimized_storage_type<T, poly_measurable_interface>::optimized_storage_type;
    // get() yields T as stored, which may be a value, a pointer or a reference wrapper, so the
    // call goes through deref first. For a box* both U* and U& match; the more specialized U* wins
    // and gives the box itself.
    int measure() override { return deref(this->get()).measure(); }
    template <class U>
    static U& deref(U* p) { return *p; }
    template <class U>
    static U& deref(std::reference_wrapper<U> r) { return r.get(); }
    template <class U>
    static U& deref(U& x) { return x; }
};
struct measurable : poly_base<poly_measurable_interface, poly_measurable_instance> {
    template <class T>
    explicit measurable(T x) : poly_base(std::move(x)) {}
    int measure() { return interface_ref().measure(); }
};

struct poly_twopass_interface : poly_measurable_interface {
    virtual int measure_again(int) = 0;
};
template <class T>
struct poly_twopass_instance : implementation::optimized_storage_type<T, poly_twopass_interface> {
    using implementation::optimized_storage_type<T, poly_twopass_interface>::optimized_storage_type;
    // Called straight on the held value, without deref, so T must have both members itself.
    int measure() override { return this->get().measure(); }
    int measure_again(int x) override { return this->get().measure_again(x); }
};
struct twopass : poly_base<poly_twopass_interface, poly_twopass_instance> {
    template <class T>
    explicit twopass(T x) : poly_base(std::move(x)) {}
    int measure() { return interface_ref().measure(); }
    int measure_again(int x) { return interface_ref().measure_again(x); }
};

struct box {
    static inline int copies = 0;
    int size;
    explicit box(int s) : size(s) {}
    // Declaring the copy operations leaves box without implicit moves, so std::move of a box also
    // lands here and is counted.
    box(const box& o) : size(o.size) { ++copies; }
    box& operator=(const box& o) {
        size = o.size;
        ++copies;
        return *this;
    }
    int measure() const { return size; }
    int measure_again(int x) const { return size * x; }
};

} // namespace

TEST(Poly, ForwardsAndCastsBackOnlyToWhatItHolds) {
    poly<measurable> m(box(3));
    EXPECT_EQ(m.measure(), 3);
    EXPECT_EQ(m.type_info(), typeid(box));
    EXPECT_EQ(m.cast<box>().size, 3);
    EXPECT_THROW(m.cast<int>(), bad_cast);
    EXPECT_STREQ(fixtures::bad_cast_text([&] { m.cast<int>(); }).c_str(), "bad_cast: (anonymous namespace)::box -> int");

    box b(5);
    poly<measurable> by_pointer(&b);
    EXPECT_EQ(by_pointer.measure(), 5);
    EXPECT_EQ(by_pointer.cast<box*>(), &b);
}

TEST(Poly, PointersAreLocalAndClassTypesRemote) {
    box b(1);
    box::copies = 0;
    poly<measurable> local(&b);
    poly<measurable> local_copy(local);
    EXPECT_EQ(box::copies, 0);
    EXPECT_EQ(local_copy.cast<box*>(), &b);

    poly<measurable> remote(box(2));
    // Zeroed again because building remote already copied the box on its way in; only the copy of
    // the handle is to be counted.
    box::copies = 0;
    poly<measurable> remote_copy(remote);
    EXPECT_EQ(box::copies, 1); // exactly one heap copy
    EXPECT_NE(&remote_copy.cast<box>(), &remote.cast<box>());

    // Even a one-word class type, such as a reference wrapper, is held remotely.
    poly<measurable> wrapped{std::cref(b)};
    EXPECT_NE(static_cast<const void*>(&wrapped.cast<std::reference_wrapper<const box>>()),
              static_cast<const void*>(&wrapped));
}

TEST(Poly, SwapExchangesWithoutCopying) {
    poly<measurable> a(box(1)), b(box(2));
    // Taken before the swap: finding the same address in b afterwards shows that the box changed
    // owner without being moved or rebuilt.
    const box* pa = &a.cast<box>();
    box::copies = 0;
    swap(a, b);
    EXPECT_EQ(box::copies, 0);
    EXPECT_EQ(&b.cast<box>(), pa);
    EXPECT_EQ(a.measure(), 2);

    box local(7);
    poly<measurable> p(&local);
    swap(a, p); // different held types
    EXPECT_EQ(box::copies, 0);
    EXPECT_EQ(a.measure(), 7);
    EXPECT_EQ(p.measure(), 2);

    // Here a holds a pointer to local (7) and p the box of size 2, so the assignment replaces the
    // held type as well as the value.
    a = p; // assignment between held types
    EXPECT_EQ(a.measure(), 2);
    poly<measurable> moved(std::move(a));
    EXPECT_EQ(moved.measure(), 2);
}

TEST(Poly, CastBetweenInterfaces) {
    poly<twopass> t(box(4));
    poly<measurable>& as_measurable = poly_cast<poly<measurable>&>(t);
    // The cast gives the same object seen through the smaller interface, so the address is
    // unchanged and the way back to twopass succeeds.
    EXPECT_EQ(static_cast<void*>(&as_measurable), static_cast<void*>(&t));
    EXPECT_EQ(as_measurable.measure(), 4);
    EXPECT_EQ(poly_cast<poly<twopass>*>(&as_measurable), &t);

    poly<measurable> plain(box(1));
    // The held instance implements only the smaller interface; the reference form reports this by
    // throwing, the pointer form by returning null.
    EXPECT_THROW(poly_cast<poly<twopass>&>(plain), bad_cast);
    EXPECT_EQ(poly_cast<poly<twopass>*>(&plain), nullptr);
}

TEST(Poly, FunctionAsViewReadsTheValueAsItsParameter) {
    std::vector<double> seen;
    auto view = make_function_as_view<double>([&](double d) { seen.push_back(d); });
    view.display(any_regular_t(2.5));
    EXPECT_EQ(seen, std::vector<double>{2.5});
    // A held bool is not converted to the double parameter; the mismatch raises.
    EXPECT_THROW(view.display(any_regular_t(true)), bad_cast);

    any_regular_t last;
    auto any_view = make_function_as_view<any_regular_t>([&](const any_regular_t& v) { last = v; });
    any_view.display(any_regular_t(name_t("n")));
    EXPECT_EQ(last, any_regular_t(name_t("n")));
}

TEST(Assemblage, RunsCleanupsInRegistrationOrder) {
    std::string order;
    boost::signals2::signal<void()> signal;
    int calls = 0;
    fixtures::counted::live = 0;
    {
        assemblage_t list;
        list.push_back([&] { order += 'A'; });
        list.push_back([&] { order += 'B'; });
        list.push_back(std::function<void()>()); // not kept
        list.push_back([&] { order += 'C'; });
        assemblage_cleanup_ptr(list, new fixtures::counted(1));
        boost::signals2::connection live = signal.connect([&] { ++calls; });
        boost::signals2::connection dead = signal.connect([] {});
        dead.disconnect();
        assemblage_cleanup_connection(list, live);
        assemblage_cleanup_connection(list, dead);
        // Three functions, the pointer cleanup and two connections make six. The empty function
        // adds nothing, while the already disconnected connection still takes an entry.
        EXPECT_EQ(list.size(), 6u);
        signal();
        EXPECT_EQ(fixtures::counted::live, 1);
    }
    EXPECT_EQ(order, "ABC");
    EXPECT_EQ(fixtures::counted::live, 0);
    signal();
    EXPECT_EQ(calls, 1); // disconnected by the list
}
