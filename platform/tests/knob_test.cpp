// The knob: increment steps by modifier keys, kept inside its limits, each one increment message.
#include <gtest/gtest.h>

#include <vector>

#include <qelui/controls/UI_Knob.h>
#include <qelui/ui/Events.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui;
using controls::UI_Knob;

// Keys are handed straight to the knob, and its interactive messages are logged as the values it
// then holds. A key picks the direction, the modifiers pick the increment, and the limits are
// applied before the message goes out, so the log shows the kept value.
class Knob : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        knob = new UI_Knob;
        knob->NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>([this](ui::Message* m) {
            auto* number = dynamic_cast<controls::UI_InteractiveNumberEditControlChangedMessage*>(m);
            // -1000 lies outside the limits used here, so a message of the wrong kind can't pass
            // for a value.
            increments.push_back(number && number->IsIncrement() ? knob->GetValue() : -1000);
        }));
    }
    void TearDown() override {
        knob.reset();
        PlatformTest::TearDown();
    }
    bool Key(short code, unsigned modifiers = 0) {
        return knob->UI_DoKeyboardEvent(knob.get(), ui::KeyboardEvent(ui::KeyboardEvent::kKeyDown, code, 0, modifiers));
    }
    boost::intrusive_ptr<UI_Knob> knob;
    std::vector<double> increments;
};

TEST_F(Knob, ArrowKeysStepByTheIncrementOfTheModifiersInsideTheLimits) {
    knob->SetIncrement(2);
    knob->SetCmdModifierIncrement(0.5);
    knob->SetShiftModifierIncrement(30);
    knob->SetMinValue(-10);
    knob->SetMaxValue(40);
    // From 0: +2 gives 2, +0.5 gives 2.5, +30 gives 32.5, then 40 at the limit, and -30 gives 10.
    // Key 65 is refused and logs nothing.
    EXPECT_TRUE(Key(38));
    EXPECT_TRUE(Key(39, 0x04));
    EXPECT_TRUE(Key(38, 0x02));
    EXPECT_TRUE(Key(38, 0x02)); // 62.5 kept to 40
    EXPECT_TRUE(Key(40, 0x02));
    EXPECT_FALSE(Key(65));
    EXPECT_EQ(increments, (std::vector<double>{2, 2.5, 32.5, 40, 10}));

    knob->SetDisabled(true);
    EXPECT_FALSE(Key(38));
    EXPECT_EQ(increments.size(), 5u);
}

}  // namespace
