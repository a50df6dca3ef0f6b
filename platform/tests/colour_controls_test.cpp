// Colour management without and with the host's callback, the swatch, the swatch pair,
// the colour ramp's drag and drawing, and the brush-tip editor's drag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <qelui/controls/UI_BrushShape.h>
#include <qelui/controls/UI_ColorRamp.h>
#include <qelui/controls/UI_ColorSwatchPair.h>
#include <qelui/controls/UI_Swatch.h>
#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>

namespace {
using namespace qelui;
using standin::testing::Pointer;

// A managed visual whose data is a number.
struct Number : glyphon::OpaqueApplicationData {
    // Deriving from the opaque base lets the number travel through Manage to the callback, which
    // casts it back.
    explicit Number(int v) : value(v) {}
    int value;
};
struct NumberColor : glyphon::AbstractColor {
    bool IsColorManaged() const override { return true; }
    // Wraps the number 7, lets Manage fill in the result, and converts it. The bytes are in alpha,
    // red, green, blue order while ColorF takes alpha last, so index 0 moves to the end: {255,
    // 255, 0, 0} becomes {1, 0, 0, 1}.
    glyphon::ColorF GetColor(const glyphon::ColorDestinationProfile& profile) const override {
        const boost::intrusive_ptr<Number> data(new Number(7));
        glyphon::ManagedResult result;
        Manage(profile, *data, result);
        return {result.argb[1] / 255.0f, result.argb[2] / 255.0f, result.argb[3] / 255.0f, result.argb[0] / 255.0f};
    }
};

using Handler = std::shared_ptr<std::function<void(ui::Message*)>>;
// The handler refers to the caller's counter, which must live as long as messages can arrive.
Handler counting(int& count) { return std::make_shared<std::function<void(ui::Message*)>>([&count](ui::Message*) { ++count; }); }

class ColourControls : public standin::testing::PlatformTest {};

TEST_F(ColourControls, WithoutACallbackManagementLeavesThePreparedResultAndIsCounted) {
    const boost::intrusive_ptr<NumberColor> colour(new NumberColor);
    // With no callback the result stays opaque black, that is argb {255, 0, 0, 0}.
    EXPECT_EQ(colour->GetColor({}), (glyphon::ColorF{0, 0, 0, 1}));
    EXPECT_EQ(glyphon::GetColorManagementCount(), 1u);
    int seen = 0;
    glyphon::SetColorManagementCallback([&](const glyphon::ColorDestinationProfile* profile,
                                            const glyphon::ImageDestinationProfile* image,
                                            const glyphon::OpaqueApplicationData& data, glyphon::ManagedResult& result) {
        // A colour request comes with a colour profile and a null image profile. The gradient test
        // further down uses the other one.
        EXPECT_TRUE(profile);
        EXPECT_FALSE(image);
        // Casting to a reference throws on a wrong type, so data of another kind could not slip
        // through as a number.
        seen = dynamic_cast<const Number&>(data).value;
        result.argb = {255, 255, 0, 0};
    });
    EXPECT_EQ(colour->GetColor({}), (glyphon::ColorF{1, 0, 0, 1}));
    EXPECT_EQ(seen, 7);
    // An empty function removes the callback, and the next request is opaque black again.
    glyphon::SetColorManagementCallback({});
    EXPECT_EQ(colour->GetColor({}), (glyphon::ColorF{0, 0, 0, 1}));
    // Requests are counted whether or not a callback handles them: one before, one during and one
    // after.
    EXPECT_EQ(glyphon::GetColorManagementCount(), 3u);
}

TEST_F(ColourControls, ASwatchPickSendsTheChangeAndASetterDoesNot) {
    const boost::intrusive_ptr<controls::UI_Swatch> swatch(new controls::UI_Swatch);
    int changes = 0;
    swatch->NotifyWhenChanged(counting(changes));
    const boost::intrusive_ptr<glyphon::AbstractColor> red(new glyphon::UnManagedRGBA(1, 0, 0, 1));
    swatch->SetValue(red.get());
    EXPECT_EQ(changes, 0);
    // Picking null is a real change: it sends a message and empties the swatch.
    swatch->SimulatePick(nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(swatch->GetValue(), nullptr);
    swatch->UI_SetEnabled(false);
    swatch->SimulatePick(red.get());
    EXPECT_EQ(changes, 1);
    // The disabled pick leaves the value as well as the count alone, so the red is not stored
    // silently.
    EXPECT_EQ(swatch->GetValue(), nullptr);
}

TEST_F(ColourControls, EachPartOfTheSwatchPairReachesItsOwnHandlers) {
    const boost::intrusive_ptr<controls::UI_ColorSwatchPair> pair(new controls::UI_ColorSwatchPair);
    int first = 0, second = 0, swap = 0, defaults = 0;
    pair->NotifyFirstSwatchClick(counting(first));
    pair->NotifySecondSwatchClick(counting(second));
    pair->NotifySwapButtonClick(counting(swap));
    pair->NotifyDefaultsButtonClick(counting(defaults));
    pair->SimulatePartClick(controls::UI_ColorSwatchPair::kSwapButton);
    pair->SimulatePartClick(controls::UI_ColorSwatchPair::kSwapButton);
    pair->SimulatePartClick(controls::UI_ColorSwatchPair::kSecondSwatch);
    // Unequal click counts, two on swap and one on the second swatch, would show up any mix-up
    // between the handlers.
    EXPECT_EQ((std::vector<int>{first, second, swap, defaults}), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(pair->UI_GetRecommendedSize().x, controls::UI_ColorSwatchPair::kSide);
    pair->SetSmallMode(true);
    EXPECT_EQ(pair->UI_GetRecommendedSize().y, controls::UI_ColorSwatchPair::kSmallSide);
    EXPECT_EQ(pair->GetDefaultFirstValue()->GetColor({}), (glyphon::ColorF{0, 0, 0, 1}));
}

class Dragged : public ColourControls {
protected:
    void SetUp() override {
        ColourControls::SetUp();
        window = new ui::UI_Container;
        window->UI_SetLocalRectF({0, 0, 300, 300});
    }
    void TearDown() override {
        // Released before the base class tears down, the reverse of the order in SetUp, so the
        // controls go while the platform is still up.
        window.reset();
        ColourControls::TearDown();
    }
    // Records each message's kind with the value read at that moment, which shows whether the
    // control changes before or after it reports. The function is copied into the handler, but
    // what it captures by reference must outlive the control's messages.
    template <class Control>
    void Watch(Control& control, const std::function<double()>& value) {
        control.NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>([this, value](ui::Message* m) {
            seen.emplace_back(dynamic_cast<controls::UI_InteractiveControlChangedMessage&>(*m).GetChangeMessage(), value());
        }));
    }
    boost::intrusive_ptr<ui::UI_Container> window;
    std::vector<std::pair<int, double>> seen;
};

TEST_F(Dragged, ARampDragFollowsThePointerAlongTheTrackAndACancelPutsTheValueBack) {
    const boost::intrusive_ptr<controls::UI_ColorRamp> ramp(new controls::UI_ColorRamp(0));
    ramp->UI_SetLocalRectF({10, 10, 200, 13});
    ramp->SetExtent({-1, 1});
    window->ChildPushBack(ramp);
    Watch(*ramp, [&] { return ramp->GetValue(); });
    // At turns the control's own coordinates into the window's, where the pointer acts.
    Pointer::Drag(*window, Pointer::At(*ramp, {50, 5}), {Pointer::At(*ramp, {150, 5}), Pointer::At(*ramp, {400, 5})});
    // The track is 200 wide for -1 to 1, so 50 gives -1 + 2 * 50 / 200 = -0.5 and 150 gives 0.5,
    // while 400 lies past the end and stops at 1. Kind 0 goes out with the old value, before the
    // press moves it; the release sends 2 and then 3.
    const std::vector<std::pair<int, double>> drag = {{0, 0}, {1, -0.5}, {1, 0.5}, {1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(seen, drag);
    seen.clear();
    Pointer::Press(*window, Pointer::At(*ramp, {100, 5}));
    // The argument makes this a cancel, in place of the release that would accept the value.
    ui::UI_NodeManager::Get()->EndInputCapture(true);
    // The press at 100 moves the value from 1 to the middle, 0. The cancel first puts 1 back and
    // reports that as an ordinary change, and sends kind 4 after it.
    const std::vector<std::pair<int, double>> cancelled = {{0, 1}, {1, 0}, {1, 1}, {4, 1}};
    EXPECT_EQ(seen, cancelled);

    const boost::intrusive_ptr<controls::UI_ColorRamp> vertical(new controls::UI_ColorRamp(4));
    vertical->UI_SetLocalRectF({0, 0, 13, 100});
    EXPECT_FALSE(vertical->IsHorizontal());
    // 100 - 75 = 25 on the extent that a new ramp starts with.
    EXPECT_EQ(vertical->ValueAt({5, 75}), 25);  // from the bottom up
}

TEST_F(Dragged, TheRampsTrackIsDrawnAndItsGradientPaintedThroughTheHost) {
    struct Gradient : glyphon::AbstractImage {
        void Manage(const glyphon::ImageDestinationProfile& profile, glyphon::ManagedResult& result) const override {
            const boost::intrusive_ptr<Number> data(new Number(3));
            // The qualified name is needed because the override above hides the base's
            // three-argument Manage.
            AbstractVisual::Manage(profile, *data, result);
        }
    };
    std::vector<glyphon::RectT<float>> bounds;
    glyphon::SetColorManagementCallback([&](const glyphon::ColorDestinationProfile*, const glyphon::ImageDestinationProfile* image,
                                            const glyphon::OpaqueApplicationData&, glyphon::ManagedResult& result) {
        // The image profile's bounds tell the host where the gradient will lie, so they are kept
        // for the check at the end.
        bounds.push_back(image->bounds);
        result.image = new glyphon::ImageInterface("gradient", 1, 1, 1);
    });
    controls::DrawColorRampParameters parameters;
    const boost::intrusive_ptr<Gradient> gradient(new Gradient);
    parameters.gradient = gradient.get();
    parameters.slideableRect = {5, 6, 100, 7};
    parameters.globalOffset = {20, 30};
    parameters.borderColor = {0.5f, 0.5f, 0.5f, 1};
    parameters.sliderDirection = 3;
    glyphon::Glyphon surface;
    controls::UI_ColorRamp::DrawSlider(surface, parameters);
    const auto ops = surface.TakeDisplayList();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, glyphon::DrawOp::kColorRamp);
    // The drawn rectangle stays in local coordinates: the global offset does not touch it.
    EXPECT_EQ(ops[0].rect, parameters.slideableRect);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(ops[0].color, (glyphon::ColorRGBA{128, 128, 128, 255}));
    EXPECT_EQ(ops[0].alignment, 3);
    EXPECT_EQ(ops[1].imageName, "gradient");
    ASSERT_EQ(bounds.size(), 1u);
    // The host gets the slideable rectangle moved by the global offset: 5 + 20 and 6 + 30, with
    // the size unchanged.
    EXPECT_EQ(bounds[0], (glyphon::RectT<float>{25, 36, 100, 7}));
}

TEST_F(Dragged, TheBrushTipTurnsTowardThePointerAndShiftSetsItsRoundness) {
    const boost::intrusive_ptr<controls::UI_BrushShape> shape(new controls::UI_BrushShape);
    shape->UI_SetLocalRectF({0, 0, 40, 40});
    window->ChildPushBack(shape);
    // Packs both properties into one number: 90050 means angle 90 and roundness 50. It works as
    // long as the roundness stays below 1000.
    Watch(*shape, [&] { return shape->GetAngle() * 1000 + shape->GetRoundness(); });
    // Dragging from the centre to the middle of the top edge points straight up, which is 90:
    // angles run counter-clockwise although y grows downward.
    Pointer::Drag(*window, Pointer::At(*shape, {20, 20}), {Pointer::At(*shape, {20, 0})});
    EXPECT_EQ(shape->GetAngle(), 90);
    EXPECT_EQ(shape->GetRoundness(), 100);
    Pointer::Drag(*window, Pointer::At(*shape, {20, 20}), {Pointer::At(*shape, {30, 20})}, ui::kModShift);
    // The pointer is 10 from the centre, half of the 20 to the edge, hence 50. With Shift held the
    // angle does not follow the pointer.
    EXPECT_EQ(shape->GetRoundness(), 50);
    EXPECT_EQ(shape->GetAngle(), 90);
    seen.clear();
    Pointer::Press(*window, Pointer::At(*shape, {20, 20}));
    Pointer::Move(*window, Pointer::At(*shape, {0, 20}));
    ui::UI_NodeManager::Get()->EndInputCapture(true);
    EXPECT_EQ(shape->GetAngle(), 90);  // put back
    // Unlike on the ramp, the press at the centre sends kind 0 with no change after it. The move
    // to the left edge gives 180, then the cancel reports the restored 90 as a change before
    // sending kind 4.
    const std::vector<std::pair<int, double>> cancelled = {{0, 90050}, {1, 180050}, {1, 90050}, {4, 90050}};
    EXPECT_EQ(seen, cancelled);
}

}  // namespace
