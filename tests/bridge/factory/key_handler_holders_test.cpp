// Key-handler holders over references, the pointer values in which handlers name what
// they belong to, and the other value types cells hold for adapters.
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>

#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using brantel::any_regular_t;
using qelui::ui::UI_Node;

// A host widget's place in the registry: consumes nothing, belongs to its container.
struct HostWidget {
    // This reference keeps the node alive; the raw pointer that underlying_handler() hands out
    // does not.
    boost::intrusive_ptr<UI_Node> container{new UI_Node};
    bool handle_key(int, bool, brantel::modifiers_t) { return false; }
    // The cast fixes the type held in the value, and equality compares that type as well as the
    // address.
    any_regular_t underlying_handler() { return any_regular_t(static_cast<qelmorrinvesp::NodePointer>(container.get())); }
};

// A button's handler: consumes the keys it is given.
struct ButtonHandler {
    int keys = 0;
    bool handle_key(int, bool pressed, brantel::modifiers_t) {
        if (pressed) ++keys;
        // A release returns false, so a dispatch that reaches this handler reports the key as
        // consumed on the press alone.
        return pressed;
    }
    any_regular_t underlying_handler() { return any_regular_t(static_cast<qelmorrinvesp::ButtonPointer>(nullptr)); }
};

class KeyHandlerHolders : public standin::testing::PlatformTest {};

TEST_F(KeyHandlerHolders, APlaceHandlerConsumesNothingAndNamesItsNode) {
    HostWidget host;
    ButtonHandler button;
    // std::ref makes the holder refer to the local host, so host must outlive both the holder and
    // its copy, which name the same node.
    brantel::poly_key_handler_t place(std::ref(host));
    const brantel::poly_key_handler_t copy(place);
    const any_regular_t node(static_cast<qelmorrinvesp::NodePointer>(host.container.get()));

    for (bool pressed : {true, false})
        for (auto m : {brantel::modifiers_none, brantel::modifiers_shift | brantel::modifiers_command})
            EXPECT_FALSE(place.handle_key(13, pressed, m));
    EXPECT_EQ(place.underlying_handler(), node);
    // The copy is const and underlying_handler() is not a const member, hence the cast.
    EXPECT_EQ(const_cast<brantel::poly_key_handler_t&>(copy).underlying_handler(), node);
    EXPECT_EQ(place.type_info(), typeid(std::reference_wrapper<HostWidget>));

    // In the registry, keys sent to the node reach the handlers below it.
    auto& keyboard = brantel::keyboard_t::get();
    const auto at = keyboard.insert_at({}, place);
    // Passed by reference so that the count lands in the local button; a copied handler would
    // leave button.keys at 0.
    const auto below = keyboard.insert_at(at, brantel::poly_key_handler_t(std::ref(button)));
    EXPECT_TRUE(keyboard.dispatch(13, true, brantel::modifiers_none, node));
    EXPECT_FALSE(keyboard.dispatch(13, false, brantel::modifiers_none, node));
    // One press and one release were dispatched, and the handler counts presses, so the total is
    // 1.
    EXPECT_EQ(button.keys, 1);
    // The registry holds references to this test's locals, so both entries must go before the test
    // returns, the lower one first.
    keyboard.erase(below);
    keyboard.erase(at);
}

TEST(ValueTypes, PointersCompareByTypeAndAddress) {
    qelui::controls::UI_Button* const button = nullptr;
    UI_Node* const node = nullptr;
    const any_regular_t a(node), b(node), c(button);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c); // the same address in another pointer type
    EXPECT_EQ(a.type_info().name(), "pointer");
    // ASSERT stops the test here on null, because the next line dereferences this pointer.
    ASSERT_NE(a.type_info().parameters_m[0], nullptr);
    EXPECT_EQ(*a.type_info().parameters_m[0]->type_info_m, typeid(UI_Node*));
    EXPECT_EQ(a.cast<qelmorrinvesp::NodePointer>(), node);
    // The cast goes by the held type, so even a null node pointer does not pass for a null button
    // pointer.
    EXPECT_THROW(a.cast<qelmorrinvesp::ButtonPointer>(), brantel::bad_cast);
}

TEST(ValueTypes, PairsAndButtonValuesCompareTheirContents) {
    using qelmorrinvesp::FloatPair;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        any_regular_t a, b;
        bool equal;
    };
    const Case cases[] = {
        {"equal pairs", any_regular_t(FloatPair(1, 2)), any_regular_t(FloatPair(1, 2)), true},
        {"second differs", any_regular_t(FloatPair(1, 2)), any_regular_t(FloatPair(1, 3)), false},
        {"zero and minus zero", any_regular_t(FloatPair(0.0f, 1)), any_regular_t(FloatPair(-0.0f, 1)), true},
        {"NaN is not equal to itself", any_regular_t(FloatPair(nan, 1)), any_regular_t(FloatPair(nan, 1)), false},
        {"button values", any_regular_t(qelui::controls::kButtonOn), any_regular_t(qelui::controls::kButtonOn), true},
        {"button value and number", any_regular_t(qelui::controls::kButtonOn), any_regular_t(1.0), false},
    };
    // The result of == is compared with the expected bool, which lets one loop check equal and
    // unequal rows alike.
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.name;

    any_regular_t x(FloatPair(1, 2)), y(FloatPair(3, 4));
    swap(x, y);
    EXPECT_EQ(x.cast<FloatPair>(), FloatPair(3, 4));
    // After the swap x holds (3, 4) and y holds (1, 2), so y equals x only if the assignment
    // replaces its contents.
    y = x;
    EXPECT_EQ(y, x);
}

} // namespace
