// View holders: how a cell's value reaches what shows it, read as the model type.
#include <qelmorrinvesp/UI_VespValueTypes.h>
#include <qelmorrinvesp/UI_VespViewWrappers.h>

#include "values.hpp"
#include "messages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace holders_test;
using brantel::poly;
using brantel::view;

// M is the model type under test. The holder has to turn the regular value into M before it can
// call display, so an entry in seen means that the conversion succeeded.
template <class M>
struct Recorder {
    std::vector<M> seen;
    void display(const M& v) { seen.push_back(v); }
};

// Shows nothing.
struct Inert {};

} // namespace

// Inert has no display member, and the void model type is what lets a holder be made over it all
// the same. The specialization must precede the first such holder.
template <>
struct brantel::view_model_type<Inert> {
    using type = void;
};

namespace {

// Seventeen digits are enough to tell any two doubles apart, as nine are for floats below. The
// stream still drops trailing zeros, so 2.5 prints as "2.5".
std::string Describe(double d) {
    std::ostringstream s;
    s.precision(17);
    s << d;
    return s.str();
}
std::string Describe(int i) { return std::to_string(i); }
std::string Describe(float f) {
    std::ostringstream s;
    s.precision(9);
    s << f;
    return s.str();
}
std::string Describe(bool b) { return b ? "true" : "false"; }
// The quotes keep a text apart from the other results: a string holding bad_cast would print with
// quotes, unlike the failure.
std::string Describe(const std::string& s) { return "'" + s + "'"; }
std::string Describe(brantel::name_t n) { return std::string("name ") + n.c_str(); }
std::string Describe(const brantel::array_t& a) { return "array of " + std::to_string(a.size()); }
std::string Describe(const brantel::dictionary_t& d) { return "dictionary of " + std::to_string(d.size()); }
std::string Describe(qelmorrinvesp::ButtonValue b) { return "button " + std::to_string(static_cast<int>(b)); }
std::string Describe(const qelmorrinvesp::FloatPair& p) { return Describe(p.first) + "," + Describe(p.second); }

// What arrives when `value` is shown through a holder over a view object of model type M.
template <class M>
std::string Through(const any_regular_t& value) {
    // The holder refers to this local recorder, so what arrived can be read here after the
    // display.
    Recorder<M> recorder;
    poly<view> holder(std::ref(recorder));
    try {
        holder.display(value);
    } catch (const brantel::bad_cast&) {
        // Tells a refusal ahead of the call from an exception that comes once the object has
        // already been shown something.
        return recorder.seen.empty() ? "bad_cast" : "bad_cast after the call";
    }
    // Anything but exactly one call is reported as a count, which also protects the seen[0] below
    // from an empty vector.
    if (recorder.seen.size() != 1) return "called " + std::to_string(recorder.seen.size()) + " times";
    // Describe has no overload for any_regular_t, so that type is compared with the input instead.
    // The branch must be if constexpr, as the other one would not suit this M.
    if constexpr (std::is_same_v<M, any_regular_t>) return recorder.seen[0] == value ? "unchanged" : "changed";
    else return Describe(recorder.seen[0]);
}

TEST(ViewHolders, ModelTypesReadTheValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const any_regular_t pair(qelmorrinvesp::FloatPair(1.5f, 2.0f));
    // Holds a button value and not a number. It arrives as "button 2", while Number(2) is refused
    // for the same model type: the held type decides, not the numeric value.
    const any_regular_t mixed(qelui::controls::kButtonMixed);
    struct Case {
        const char* name;
        std::string arrived, expected;
    };
    // Each arrived text is computed while the table is built. Int reads cut toward zero, 2.9 to 2
    // and -2.9 to -2, turn NaN into 0 and stop at the limits of int. The empty value is accepted
    // by the any_regular_t model alone.
    const Case cases[] = {
        {"int 2.9", Through<int>(Number(2.9)), "2"},
        {"int -2.9", Through<int>(Number(-2.9)), "-2"},
        {"int NaN", Through<int>(Number(nan)), "0"},
        {"int too large", Through<int>(Number(1e300)), "2147483647"},
        {"int too small", Through<int>(Number(-1e300)), "-2147483648"},
        {"int from a name", Through<int>(Name("n")), "bad_cast"},
        {"float 0.1", Through<float>(Number(0.1)), Describe(0.1f)},
        {"float from bool", Through<float>(any_regular_t(true)), "bad_cast"},
        {"double", Through<double>(Number(2.5)), "2.5"},
        {"double from bool", Through<double>(any_regular_t(true)), "bad_cast"},
        {"bool", Through<bool>(any_regular_t(true)), "true"},
        {"string", Through<std::string>(Text("abc")), "'abc'"},
        {"string from a name", Through<std::string>(Name("abc")), "bad_cast"},
        {"name", Through<brantel::name_t>(Name("n")), "name n"},
        {"name from a text", Through<brantel::name_t>(Text("n")), "bad_cast"},
        {"array", Through<brantel::array_t>(any_regular_t(Array({Number(1), Number(2)}))), "array of 2"},
        {"dictionary", Through<brantel::dictionary_t>(any_regular_t(Dict({{"k", Number(1)}}))), "dictionary of 1"},
        {"dictionary from an array", Through<brantel::dictionary_t>(any_regular_t(Array({}))), "bad_cast"},
        {"button value", Through<qelmorrinvesp::ButtonValue>(mixed), "button 2"},
        {"button value from a number", Through<qelmorrinvesp::ButtonValue>(Number(2)), "bad_cast"},
        {"pair of floats", Through<qelmorrinvesp::FloatPair>(pair), "1.5,2"},
        {"any: a name", Through<any_regular_t>(Name("n")), "unchanged"},
        {"any: a number", Through<any_regular_t>(Number(2.9)), "unchanged"},
        {"any: the empty value", Through<any_regular_t>(any_regular_t()), "unchanged"},
        {"int: the empty value", Through<int>(any_regular_t()), "bad_cast"},
        {"string: the empty value", Through<std::string>(any_regular_t()), "bad_cast"},
        {"name: the empty value", Through<brantel::name_t>(any_regular_t()), "bad_cast"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.arrived, c.expected) << c.name;

    // With nothing to convert to, no value can be refused, so a name and the empty value both pass
    // without an exception.
    Inert inert;
    poly<view> nothing(std::ref(inert));
    EXPECT_NO_THROW(nothing.display(Name("anything")));
    EXPECT_NO_THROW(nothing.display(any_regular_t()));
}

TEST(ViewHolders, BadCastNamesTheHeldAndTheNeededType) {
    Recorder<int> recorder;
    poly<view> holder(std::ref(recorder));
    // The needed type is double although the recorder takes int: numbers are held as doubles, and
    // an int is read by way of one. A bool is not converted to either.
    EXPECT_EQ(test::message_of<brantel::bad_cast>([&] { holder.display(any_regular_t(true)); }),
              "bad_cast: bool -> double");
}

TEST(ViewHolders, AFunctionViewIsReachedThroughAHolderOfAHolder) {
    std::vector<int> seen;
    poly<view> inner(brantel::make_function_as_view<int>([&](int i) { seen.push_back(i); }));
    // The outer holder refers to inner and passes the value on; the reading as int belongs to the
    // function view inside. The refused name therefore throws through both holders and adds
    // nothing to seen.
    poly<view> outer(std::ref(inner));
    outer.display(Number(2.9));
    outer.display(Number(-2.9));
    EXPECT_THROW(outer.display(Name("n")), brantel::bad_cast);
    EXPECT_EQ(seen, (std::vector<int>{2, -2}));
}

TEST(ViewHolders, CopiesShareTheObjectAndOwnTheirBoundParts) {
    Recorder<double> a, b;
    poly<view> one(std::ref(a));
    {
        // The copy refers to the same recorder, and its end at the closing brace leaves that
        // recorder and the first holder usable.
        poly<view> two(one);
        two.display(Number(1));
    }
    one.display(Number(2));
    EXPECT_EQ(a.seen, (std::vector<double>{1, 2}));

    poly<view> other(std::ref(b));
    // Exchanges what the holders refer to, not the recorders: one now shows in b, and a keeps its
    // two values.
    swap(one, other);
    one.display(Number(3));
    EXPECT_EQ(b.seen, (std::vector<double>{3}));

    poly<view> taken(std::move(one));
    // After the move the source holds no object, so it is only asked for its pointer here and not
    // displayed to again.
    EXPECT_EQ(one.interface_ref().cast(), nullptr);
    taken.display(Number(4));
    EXPECT_EQ(b.seen, (std::vector<double>{3, 4}));

    // A bound share lives as long as some copy of the function view.
    auto share = std::make_shared<int>(0);
    auto first = std::make_unique<poly<view>>(
        brantel::make_function_as_view<any_regular_t>([share](const any_regular_t&) { ++*share; }));
    // One share is the test's own and one sits in the lambda inside the holder; the temporaries of
    // the statement above are gone. Copying the holder copies the lambda and makes it three.
    EXPECT_EQ(share.use_count(), 2);
    auto second = std::make_unique<poly<view>>(*first);
    EXPECT_EQ(share.use_count(), 3);
    second.reset();
    EXPECT_EQ(share.use_count(), 2);
    // The share still works after the copy has been destroyed, since first holds its own.
    first->display(any_regular_t());
    EXPECT_EQ(*share, 1);
    first.reset();
    EXPECT_EQ(share.use_count(), 1);
}

// A function object with a bound dictionary, that can be assigned.
struct ShowFilters {
    brantel::dictionary_t filters;
    // A pointer and not a reference, because a reference member would take away the copy
    // assignment this type is meant to have.
    std::vector<brantel::dictionary_t>* shown;
    void operator()(const any_regular_t&) const { shown->push_back(filters); }
};

// After `target = source` and the end of the source, the target shows the source's
// dictionary from a copy of its own.
template <class MakeView>
void CheckAssignment(MakeView make) {
    std::vector<brantel::dictionary_t> shown;
    const brantel::dictionary_t txt = Dict({{"filter", Text("*.txt")}});
    auto source = std::make_unique<poly<view>>(make(txt, &shown));
    // The target starts with a different filter, so an assignment that did nothing would show
    // *.png and fail the comparison.
    poly<view> target(make(Dict({{"filter", Text("*.png")}}), &shown));
    target = *source;
    // Destroys the source before the display, so the target cannot be relying on the source's
    // dictionary.
    source.reset();
    target.display(Number(1));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], txt);
}

TEST(ViewHolders, AssigningABoundDictionaryCopiesIt) {
    CheckAssignment([](brantel::dictionary_t d, std::vector<brantel::dictionary_t>* out) {
        return brantel::make_function_as_view<any_regular_t>(ShowFilters{std::move(d), out});
    });
    // A lambda cannot be assigned; its holder still can.
    CheckAssignment([](brantel::dictionary_t d, std::vector<brantel::dictionary_t>* out) {
        // A closure with captures has no copy assignment, so the holder has to replace its object
        // by a copy of the source's instead of assigning one lambda to the other.
        return brantel::make_function_as_view<any_regular_t>([d, out](const any_regular_t&) { out->push_back(d); });
    });
}

} // namespace
