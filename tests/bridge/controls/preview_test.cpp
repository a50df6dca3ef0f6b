// The preview control: zoom steps and texts, the children's geometry, panning, and the
// delivery of pixels through async_blit (sizes checked, clipped, copied before return).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/string.hpp>
#include <qelcore/string/Conversions.h>
#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/controls/UI_Preview.h>
#include <qelui/glyphon/ColorManagement.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

namespace {
using namespace qelmorrinvesp::controls;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using standin::testing::Pointer;

// Converts the control's UTF-16 zoom text to UTF-8, so that the tests can compare it with plain
// narrow literals such as "100%".
std::string text(const UI_Preview& preview) { return qelcore::string::UTF16to8(preview.GetZoomText().GetValue()); }

// Each test gets a fresh preview with a listener attached. The listener adds one entry to kinds_
// and one to states_ for each message, so as long as both are cleared together, character k of
// kinds_ belongs to states_[k].
class Preview : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        preview_.reset(new UI_Preview());  // after the reset of the identifier counter
        preview_->NotifyWhenChangedInteractively(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this](qelui::ui::Message* m) {
                // The cast relies on this notification carrying only interactive change messages.
                // The kinds that the tests expect are single digits, so one character stands for
                // one message.
                kinds_ += std::to_string(static_cast<qelui::controls::UI_InteractiveControlChangedMessage*>(m)->GetChangeMessage());
                // A copy is taken at the moment of the message. Later moves overwrite the deltas
                // in the preview, so reading the state after the gesture would show only the last
                // one.
                states_.push_back(preview_->GetPreviewState());
            }));
    }
    void TearDown() override {
        // The preview goes first, while the platform set up by the base class is still there for
        // its destruction.
        preview_.reset();
        PlatformTest::TearDown();
    }
    // A blit of a w × h tile whose pixel k is (k, k+1, k+2, 255), from the buffer given.
    static dictionary_t Blit(double left, double top, double w, double h, const void* buffer) {
        dictionary_t d;
        d[static_name_t("left")] = any_regular_t(left);
        d[static_name_t("top")] = any_regular_t(top);
        d[static_name_t("width")] = any_regular_t(w);
        d[static_name_t("height")] = any_regular_t(h);
        d[static_name_t("buffer")] = any_regular_t(const_cast<void*>(buffer));
        return d;
    }
    // Takes the same way as an outside caller: the preview is found by its identifier through the
    // free function, not by its pointer. Both arguments are passed by address and need to live
    // only for the call.
    void Deliver(const dictionary_t& d) {
        const brantel::string_t id(preview_->GetPreviewState().identifier);
        async_blit(&id, &d);
    }
    // The offscreen pixel (x, y) as four bytes.
    std::vector<unsigned char> Pixel(int x, int y) {
        const auto& p = preview_->GetSurface().GetPixels();
        const int w = static_cast<int>(preview_->GetSurface().UI_GetLocalRectF().width);
        const auto at = static_cast<std::size_t>((y * w + x) * 4);
        return {p[at], p[at + 1], p[at + 2], p[at + 3]};
    }

    boost::intrusive_ptr<UI_Preview> preview_;
    // The change messages seen so far, one digit each, in order of arrival.
    std::string kinds_;
    std::vector<PreviewState> states_;
};

TEST_F(Preview, ZoomStepsDoubleOrHalveWithinTheirBoundsAndShowTheirPercentage) {
    EXPECT_EQ(text(*preview_), "100%");
    EXPECT_EQ(preview_->GetPreviewState().zoom, 1.0);
    // Eight doublings take 1 to 256; the ninth click meets the upper bound and must change
    // nothing.
    for (int i = 0; i < 9; ++i) preview_->GetZoomInButton().SimulateClick();
    EXPECT_EQ(preview_->GetPreviewState().zoom, 256.0);
    EXPECT_EQ(text(*preview_), "25600%");
    // Sixteen halvings lead from 2^8 exactly to 2^-8, the lower bound. As a percentage that is 100
    // / 256 = 0.390625, shown without rounding.
    for (int i = 0; i < 16; ++i) preview_->GetZoomOutButton().SimulateClick();
    EXPECT_EQ(preview_->GetPreviewState().zoom, 1.0 / 256);
    EXPECT_EQ(text(*preview_), "0.390625%");
    preview_->GetZoomOutButton().SimulateClick();
    EXPECT_EQ(text(*preview_), "0.390625%");

    kinds_.clear();
    // Three steps at once: 1/256 * 2^3 = 8/256. They make a single run of messages, "012", not one
    // run for each doubling.
    preview_->ZoomBy(3, 0x02);
    EXPECT_EQ(preview_->GetPreviewState().zoom, 8.0 / 256);
    EXPECT_EQ(kinds_, "012");
    EXPECT_EQ(preview_->GetPreviewState().modifiers, 0) << "a zoom leaves the pan's modifiers alone";
}

TEST_F(Preview, AResizeLaysTheChildrenOutAndReportsTheSize) {
    preview_->UI_SetLocalRectF({0, 0, 400, 300});
    EXPECT_EQ(kinds_, "012");
    EXPECT_EQ(preview_->GetPreviewState().width, 400);
    EXPECT_EQ(preview_->GetPreviewState().height, 300);
    // In 400 × 300 the surface takes the full width and all but the lowest 25 units. The row below
    // is 20 high and starts at 300 - 20 = 280. The buttons stand 70 from either side (400 - 70 -
    // 20 = 310), and the text, 100 wide, is centred at (400 - 100) / 2 = 150.
    const struct {
        const char* child;
        const qelui::ui::UI_Node* node;
        qelui::ui::RectT<float> rect;
    } cases[] = {
        {"surface", &preview_->GetSurface(), {0, 0, 400, 275}},
        {"-", &preview_->GetZoomOutButton(), {70, 280, 20, 20}},
        {"+", &preview_->GetZoomInButton(), {310, 280, 20, 20}},
        {"zoom text", &preview_->GetZoomText(), {150, 280, 100, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        EXPECT_EQ(c.node->UI_GetLocalRectF(), c.rect);
    }
    // Sizes below 250 × 275 are measured as that minimum, and fractions are rounded up, so that
    // 300.5 × 400.2 asks for 301 × 401 and no part is cut off.
    const struct {
        float w, h;
        int ew, eh;
    } measures[] = {{100, 100, 250, 275}, {300, 400, 300, 400}, {300.5f, 400.2f, 301, 401}};
    for (const auto& m : measures) {
        preview_->UI_SetLocalRectF({0, 0, m.w, m.h});
        qelui::ui::LayoutExtents extents;
        preview_->Measure(extents);
        EXPECT_EQ(extents.horizontal.length, m.ew);
        EXPECT_EQ(extents.vertical.length, m.eh);
    }
}

TEST_F(Preview, ADragReportsTheStepSinceThePreviousMoveAndClearsItAtTheEnd) {
    preview_->UI_SetLocalRectF({0, 0, 400, 300});
    // The resize above has already sent messages of its own; without clearing both records the
    // indices below would not match the drag.
    states_.clear();
    kinds_.clear();
    Pointer::Press(*preview_, {100, 100});
    Pointer::Move(*preview_, {105, 100});
    Pointer::Move(*preview_, {110, 97});
    Pointer::Release(*preview_, {110, 97});
    // One message for the press, one for each of the two moves, and two for the release. An
    // assertion that ends the test is used because states_ is indexed next.
    ASSERT_EQ(kinds_, "01123");
    EXPECT_TRUE(states_[0].dragging);
    EXPECT_EQ(states_[1].delta_x, 5);
    // From 105 to 110 is 5; measured from the press at 100 it would be 10. A listener can
    // therefore add up the deltas to follow the drag.
    EXPECT_EQ(states_[2].delta_x, 5);
    EXPECT_EQ(states_[2].delta_y, -3);
    EXPECT_FALSE(states_[3].dragging);
    // With the deltas back at zero, a listener that adds them up at the end of the drag does not
    // count the last step twice.
    EXPECT_EQ(states_[3].delta_x, 0);
    EXPECT_EQ(states_[3].delta_y, 0);
}

TEST_F(Preview, TheWheelZoomsByItsDeltaInOneStep) {
    preview_->UI_SetLocalRectF({0, 0, 400, 300});
    // The event goes to the surface, yet the zoom of the whole preview changes. A delta of 3 means
    // three doublings, 2^3 = 8.
    qelui::ui::MouseEvent wheel(qelui::ui::MouseEvent::kWheel, {50, 50}, 0, 0, 0, 3);
    EXPECT_TRUE(preview_->GetSurface().UI_DoMouseEvent(wheel));
    EXPECT_EQ(preview_->GetPreviewState().zoom, 8.0);
    EXPECT_EQ(text(*preview_), "800%");
}

TEST_F(Preview, ABlitIsCopiedBeforeTheCallReturnsAndKeptWithAdjacentTiles) {
    preview_->UI_SetLocalRectF({0, 0, 20, 35});  // a surface of 20 × 10
    preview_->SetValue(any_regular_t(1.0));
    // A blit reaches only a registered surface, and setting a value is what registers it here.
    // Without this the pixel checks would fail for an unrelated reason.
    ASSERT_TRUE(preview_->GetSurface().IsRegistered());
    std::vector<unsigned char> tile(4 * 4 * 4);
    // Each colour byte equals its offset in the buffer, so pixel 0 is 0, 1, 2 and pixel 1 is 4, 5,
    // 6. Every pixel differs, which shows both the exchange of bytes and a wrong position.
    for (std::size_t k = 0; k < tile.size(); ++k) tile[k] = static_cast<unsigned char>(k % 4 == 3 ? 255 : k);
    Deliver(Blit(0, 0, 4, 4, tile.data()));
    std::fill(tile.begin(), tile.end(), 0);  // the caller's buffer is not read any more
    EXPECT_EQ(Pixel(0, 0), (std::vector<unsigned char>{2, 1, 0, 255})) << "swizzled, first and third byte";
    EXPECT_EQ(Pixel(1, 0), (std::vector<unsigned char>{6, 5, 4, 255}));
    // The pointer is not kept with the other parameters, because the caller may free the buffer as
    // soon as the call returns.
    EXPECT_FALSE(preview_->GetSurface().GetBlitParameters().count(static_name_t("buffer")));

    std::vector<unsigned char> second(4 * 4 * 4, 9);
    // Columns 4 to 7, directly beside the first tile. Its bytes are all alike, so the swizzle does
    // not show in it.
    Deliver(Blit(4, 0, 4, 4, second.data()));
    EXPECT_EQ(Pixel(0, 0), (std::vector<unsigned char>{2, 1, 0, 255})) << "the first tile stays";
    EXPECT_EQ(Pixel(4, 0), (std::vector<unsigned char>{9, 9, 9, 9}));

    // A tile reaching past the surface is clipped to it; one outside it draws nothing.
    std::vector<unsigned char> edge(6 * 6 * 4, 7);
    // The tile would cover columns 17 to 22 and rows 7 to 12. Only 3 × 3 pixels of it lie on the
    // surface, and (19, 9) is the last of these.
    Deliver(Blit(17, 7, 6, 6, edge.data()));
    EXPECT_EQ(Pixel(19, 9), (std::vector<unsigned char>{7, 7, 7, 7}));
    Deliver(Blit(-100, -100, 6, 6, edge.data()));
    EXPECT_EQ(Pixel(0, 0), (std::vector<unsigned char>{2, 1, 0, 255}));

    preview_->UI_SetLocalRectF({0, 0, 30, 35});
    preview_->GetSurface().UI_UpdateNow();
    EXPECT_EQ(Pixel(0, 0), (std::vector<unsigned char>{0, 0, 0, 0})) << "a resize clears the surface";
}

TEST_F(Preview, BlitsThatCannotBeReadSafelyDrawNothingAndAreDropped) {
    preview_->UI_SetLocalRectF({0, 0, 20, 35});
    preview_->SetValue(any_regular_t(1.0));
    std::vector<unsigned char> good(4 * 4 * 4, 5);
    Deliver(Blit(0, 0, 4, 4, good.data()));
    // A copy, not a reference, of a surface that already holds a tile: both a stray draw and an
    // unwanted clearing would differ from it.
    const std::vector<unsigned char> before = preview_->GetSurface().GetPixels();
    // Sixteen bytes are exactly 2 × 2 pixels. The 2 × 2 cases are thus complete except for the one
    // fault they are named after.
    std::vector<unsigned char> tiny(16, 1);

    dictionary_t noBuffer = Blit(0, 0, 2, 2, tiny.data());
    noBuffer.erase(static_name_t("buffer"));
    dictionary_t wrongType = Blit(0, 0, 2, 2, tiny.data());
    wrongType[static_name_t("width")] = any_regular_t(brantel::string_t("2"));
    dictionary_t shortBuffer = Blit(0, 0, 4, 4, tiny.data());
    // A tile of 4 × 4 needs 64 bytes; the stated size of 16 lets the control refuse it before it
    // reads.
    shortBuffer[static_name_t("buffer_size")] = any_regular_t(16.0);
    // The first width does not fit a 32-bit int. In the second case each side fits, but 2^15 *
    // 2^14 * 4 bytes is 2^31, one more than such an int can hold.
    const struct {
        const char* title;
        dictionary_t blit;
    } cases[] = {
        {"width of 2^31", Blit(0, 0, 2147483648.0, 1, tiny.data())},
        {"bytes past 2^31 - 1", Blit(0, 0, 32768, 16384, tiny.data())},
        {"zero width", Blit(0, 0, 0, 4, tiny.data())},
        {"negative height", Blit(0, 0, 4, -4, tiny.data())},
        {"null buffer", Blit(0, 0, 2, 2, nullptr)},
        {"buffer shorter than its size", shortBuffer},
        {"missing buffer", noBuffer},
        {"width not a number", wrongType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_NO_THROW(Deliver(c.blit)) << "reported, not thrown";
        EXPECT_EQ(preview_->GetSurface().GetPixels(), before);
        // The bad parameters are not kept: the next draw asks the colour management again.
        EXPECT_TRUE(preview_->GetSurface().IsRequestPending());
        // The forced draw must not fall back on the refused parameters. The earlier tile has to
        // survive it, as the next case compares with the same pixels.
        EXPECT_NO_THROW(preview_->GetSurface().UI_UpdateNow());
        EXPECT_EQ(preview_->GetSurface().GetPixels(), before);
    }
}

TEST_F(Preview, UnknownIdentifiersAndNullArgumentsChangeNothing) {
    preview_->UI_SetLocalRectF({0, 0, 20, 35});
    std::vector<unsigned char> tile(16, 3);
    const dictionary_t blit = Blit(0, 0, 2, 2, tile.data());
    // Never shown and never given a value: not registered yet.
    Deliver(blit);
    // Empty rather than blank: an unregistered surface was not found, so no storage for pixels was
    // made.
    EXPECT_TRUE(preview_->GetSurface().GetPixels().empty());
    const brantel::string_t other("{no such preview}");
    async_blit(&other, &blit);
    EXPECT_TRUE(preview_->GetSurface().GetPixels().empty());

    async_blit(nullptr, &blit);
    // The identifier names no preview, and still the null dictionary is reported: the pointers are
    // checked before the lookup.
    async_blit(&other, nullptr);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 2u);
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::controls::async_blit");
    EXPECT_EQ(assertions[0].expression, "preview_identifier");
    EXPECT_EQ(assertions[1].expression, "blit_parameters");
}

TEST_F(Preview, EachRequestHandsTheValueAndTheSurfacesRectangleToTheColourManagement) {
    std::vector<std::pair<qelui::glyphon::ImageDestinationProfile, any_regular_t>> seen;
    qelui::glyphon::SetColorManagementCallback([&](const auto*, const qelui::glyphon::ImageDestinationProfile* image,
                                                   const qelui::glyphon::OpaqueApplicationData& data, auto&) {
        ASSERT_NE(image, nullptr);
        // The cast to a reference throws if the request carries application data of another type,
        // so a wrong type cannot pass unnoticed.
        seen.emplace_back(*image, dynamic_cast<const qelmorrinvesp::RegularApplicationData&>(data).GetValue());
    });
    preview_->UI_SetLocalRectF({10, 20, 400, 300});
    preview_->SetValue(any_regular_t(brantel::string_t("picture")));
    preview_->GetSurface().UI_UpdateNow();
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the
    // callback would keep a reference to the local list.
    qelui::glyphon::SetColorManagementCallback({});
    ASSERT_EQ(seen.size(), 2u);
    // The position is that of the preview, (10, 20), while the size is the surface's: 300 - 25 =
    // 275 high.
    EXPECT_EQ(seen[0].first.bounds, (qelui::ui::RectT<float>{10, 20, 400, 275}));
    EXPECT_EQ(seen[0].second, any_regular_t(brantel::string_t("picture")));
    EXPECT_EQ(seen[1].second, any_regular_t(brantel::string_t("picture")));
}

TEST_F(Preview, IdentifiersAreUniqueAndLeaveTheRegistryWithTheirSurface) {
    std::string identifier;
    {
        boost::intrusive_ptr<UI_Preview> other(new UI_Preview());
        identifier = other->GetPreviewState().identifier;
        EXPECT_NE(identifier, preview_->GetPreviewState().identifier);
        EXPECT_EQ(other->GetSurface().UI_GetNodeID(), identifier);
        // Setting a value registers the surface; otherwise there would be no entry whose removal
        // could be tested.
        other->SetValue(any_regular_t(1.0));
    }
    std::vector<unsigned char> tile(16, 3);
    const dictionary_t blit = Blit(0, 0, 2, 2, tile.data());
    const brantel::string_t id(identifier);
    EXPECT_NO_THROW(async_blit(&id, &blit));  // the surface is gone: nothing, and no use after free (ASan)
}

} // namespace
