// Controller holders: the setter that an adapter is handed, and how the enabled state
// reaches it.
#include <qelmorrinvesp/UI_VespControllerWrappers.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>

#include "values.hpp"

#include <qelui/controls/UI_ControlView.h>
#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace holders_test;
using brantel::controller;
using brantel::poly;

// An adapter whose setter takes values of type V; it keeps the setter it is given.
template <class V>
struct Editor {
    // A copy of the function handed to monitor, so it stays callable after the holder that made it
    // is destroyed.
    std::function<void(const V&)> setter;
    std::vector<bool> enabled;
    void monitor(const std::function<void(const V&)>& s) { setter = s; }
    void enable(bool e) { enabled.push_back(e); }
    // Empty, but they let a pointer to this adapter also be held as a placeable, as the identity
    // test at the end does.
    void measure(brantel::extents_t&) {}
    void place(const brantel::place_data_t&) {}
};

// What the cell receives when an adapter with setters of type V reports `v`.
template <class V>
any_regular_t Reported(const V& v) {
    Editor<V> editor;
    // Starts empty and is filled through the reference captured below, so the setter has to be
    // called before this function returns.
    any_regular_t written;
    {
        poly<controller> holder(&editor);
        holder.monitor([&](const any_regular_t& x) { written = x; });
    } // the kept setter outlives the holder
    // The setter takes a V and the cell's function takes a regular value, so the conversion
    // happens inside this call: an int -3 arrives as Number(-3.0).
    editor.setter(v);
    return written;
}

TEST(ControllerHolders, SettersConvertToRegularValues) {
    struct Case {
        const char* name;
        any_regular_t written, expected;
    };
    // Each Reported call runs while the table is being initialised, so an exception there ends the
    // test before a row is compared. The fractions 0.5, 1.5 and 2.25 are exact in binary, which
    // lets float and double results be compared for equality.
    const Case cases[] = {
        {"int", Reported<int>(-3), Number(-3.0)},
        {"float", Reported<float>(0.5f), Number(0.5)},
        {"double", Reported<double>(2.25), Number(2.25)},
        {"bool", Reported<bool>(true), any_regular_t(true)},
        {"string", Reported<std::string>("ab"), Text("ab")},
        {"name", Reported<brantel::name_t>(brantel::name_t("n")), Name("n")},
        {"dictionary", Reported<brantel::dictionary_t>(Dict({{"k", Number(1)}})), any_regular_t(Dict({{"k", Number(1)}}))},
        {"array", Reported<brantel::array_t>(Array({Number(1)})), any_regular_t(Array({Number(1)}))},
        {"pair of floats", Reported<qelmorrinvesp::FloatPair>({1.5f, 2.0f}), any_regular_t(qelmorrinvesp::FloatPair(1.5f, 2.0f))},
        {"button value", Reported<qelmorrinvesp::ButtonValue>(qelui::controls::kButtonOn), any_regular_t(qelui::controls::kButtonOn)},
        {"any", Reported<any_regular_t>(Name("x")), Name("x")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(ControllerHolders, AnEmptySetterFailsWhenCalled) {
    Editor<double> editor;
    poly<controller> holder(&editor);
    holder.monitor({});
    // An empty std::function would throw the same exception below. This check shows that the
    // adapter got a real setter and that the failure comes from the empty function wrapped inside
    // it.
    ASSERT_TRUE(editor.setter);
    EXPECT_THROW(editor.setter(1.0), std::bad_function_call);
}

// Adapters whose holders enable in their own way.
struct Inert : Editor<double> {};
// The adapter owns its node, and the specialization below names this member so that the holder can
// find it.
struct NodeEnabled : Editor<double> {
    boost::intrusive_ptr<qelui::ui::UI_Node> control{new qelui::ui::UI_Node};
};
struct ControlDisabled : Editor<double> {
    boost::intrusive_ptr<qelui::controls::UI_ControlView> control{new qelui::controls::UI_ControlView};
};

} // namespace

// These specializations match the exact adapter type; deriving from Editor selects none of them.
// They must be declared before a holder of that type is first made, and outside the unnamed
// namespace because they belong to brantel.
template <>
struct brantel::controller_operations<Inert> : qelmorrinvesp::controller_rows::enables_nothing<Inert> {};
template <>
struct brantel::controller_operations<NodeEnabled>
    : qelmorrinvesp::controller_rows::enables_control<NodeEnabled, &NodeEnabled::control> {};
// Despite the row's name, the control follows the state both ways: enable(false) disables it and
// enable(true) enables it again.
template <>
struct brantel::controller_operations<ControlDisabled>
    : qelmorrinvesp::controller_rows::disables_control<ControlDisabled, &ControlDisabled::control> {};

namespace {

class ControllerRows : public standin::testing::PlatformTest {};

TEST_F(ControllerRows, EnableReachesTheAdapterOrItsControl) {
    Editor<double> plain;
    Inert inert;
    NodeEnabled node;
    ControlDisabled control;
    // The holders keep pointers, so the adapters are declared first and outlive them. The order
    // matters too: holders[1] is used below as the inert one.
    poly<controller> holders[] = {poly<controller>(&plain), poly<controller>(&inert), poly<controller>(&node),
                                  poly<controller>(&control)};
    // False goes first, so that the later checks for true see a change and not the state a node
    // started in.
    for (auto& h : holders) h.enable(false);
    EXPECT_EQ(plain.enabled, std::vector<bool>{false});
    EXPECT_TRUE(inert.enabled.empty());
    // The row acts on the control instead of calling the adapter's own enable, so nothing is
    // recorded here.
    EXPECT_TRUE(node.enabled.empty());
    EXPECT_FALSE(node.control->UI_IsSelfEnabled());
    EXPECT_FALSE(control.control->UI_IsSelfEnabled());
    for (auto& h : holders) h.enable(true);
    EXPECT_TRUE(node.control->UI_IsSelfEnabled());
    EXPECT_TRUE(control.control->UI_IsSelfEnabled());

    // Every row still hands the adapter its setter.
    any_regular_t written;
    holders[1].monitor([&](const any_regular_t& v) { written = v; });
    inert.setter(4.0);
    EXPECT_EQ(written, Number(4));
}

TEST(ControllerHolders, BoundFunctionsCallOneAdapterFromEveryCopy) {
    Editor<int> editor;
    // std::ref makes both functions act on this editor; std::bind would otherwise store copies of
    // it, and the calls would be recorded where the test cannot see them.
    auto holder = std::make_unique<poly<controller>>(brantel::make_functions_as_controller<int>(
        std::bind(&Editor<int>::monitor, std::ref(editor), std::placeholders::_1),
        std::bind(&Editor<int>::enable, std::ref(editor), std::placeholders::_1)));
    {
        // The copy is destroyed at the end of this block, and the original must still reach the
        // editor afterwards.
        poly<controller> copy(*holder);
        copy.enable(false);
    }
    holder->enable(true);
    EXPECT_EQ(editor.enabled, (std::vector<bool>{false, true}));

    any_regular_t written;
    holder->monitor([&](const any_regular_t& v) { written = v; });
    // The editor's setter is called after its holder is gone, as in Reported, but here for a
    // holder made from functions.
    holder.reset();
    editor.setter(-3);
    EXPECT_EQ(written, Number(-3.0));
}

TEST(ControllerHolders, OnePointerIsOneTypeIdentity) {
    Editor<double> editor;
    const poly<controller> c(&editor);
    const poly<brantel::placeable> p(&editor);
    const poly<controller> bound(brantel::make_functions_as_controller<double>(
        [](const std::function<void(const double&)>&) {}, [](bool) {}));
    // The identity is that of the held pointer type, whichever concept wraps it. The bound
    // controller also takes doubles but holds an object made from two functions, so it differs.
    EXPECT_EQ(c.type_info(), p.type_info());
    EXPECT_NE(c.type_info(), bound.type_info());
    // The cast gives back the same address, so the adapter was not copied.
    EXPECT_EQ(c.cast<Editor<double>*>(), &editor);
}

} // namespace
