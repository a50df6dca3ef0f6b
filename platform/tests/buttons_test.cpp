// Push buttons: click timing and modifier keys, sizes of the four kinds, modified names,
// tooltips and pictures, appearance settings, the skin generation switch.
#include <gtest/gtest.h>

#include <qelui/controls/UI_Controls.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_Dialog.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui;
using namespace qelui::controls;
using qelcore::geom::PointT;
using qelcore::geom::RectT;
namespace metrics = qelui::standin_metrics;
namespace testing_ = standin::testing;

// What the listener saw for one change message: the modifier keys it carried and the state of the
// button on arrival.
struct Press {
    unsigned char modifiers;
    bool down;  // the button was down when the message arrived
};

class Buttons : public testing_::PlatformTest {
protected:
    // Shared by the tests of this fixture for measuring text and for loading images.
    std::unique_ptr<glyphon::SupplierInterface> supplier = glyphon::NewOSSupplier();

    // Records each change message: its modifier keys and whether the button was down.
    static void Record(UI_Button& button, std::vector<Press>& presses) {
        // The handler refers to the button and the vector without owning them. A counted pointer
        // here would make the button own a handler that owns the button. The vector must outlive
        // every message the button can still send.
        button.NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>([&presses, &button](ui::Message* m) {
            auto* message = dynamic_cast<UI_ButtonChangedMessage*>(m);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetControl(), &button);
            presses.push_back({message->GetModKeys().Value(),
                               (button.GetControlState() & UI_ControlView::kStateDown) != 0});
        }));
    }
    void AddImage(const std::wstring& name, int width, int height) {
        // Stored under the bare name with the type "png"; the tests then ask for it with the
        // extension, as in "tool.png". Only the size can be read from these bytes.
        testing_::Resources::Add(name, L"png", testing_::PngOfSize(width, height));
    }
    // A supply function that answers the image of that name and records each request's modifier keys.
    ui::MessageHandler Supply(const std::string& name, std::vector<unsigned char>* modifiers = nullptr) {
        return std::make_shared<std::function<void(ui::Message*)>>([this, name, modifiers](ui::Message* m) {
            // An unchecked cast, in contrast to Record, so this handler may be installed only
            // where picture supply messages arrive.
            auto* message = static_cast<UI_PictureSupplyMessage*>(m);
            if (modifiers) modifiers->push_back(message->GetModKeys().Value());
            message->SetImage(ui::UI_NodeManager::Get()->GetImage(supplier.get(), name, 1, nullptr).get());
        });
    }
};

TEST_F(Buttons, AClickSendsOneMessageAtThePressOrAtTheRelease) {
    struct Case {
        bool onDown, onUp;
        bool atPress;
    };
    // The message comes at the press only when notification on mouse down is set alone. With both
    // settings, with neither, or with mouse up alone, it comes at the release, so even the double
    // setting sends just one.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false},
                         Case{false, true, false}}) {
        boost::intrusive_ptr<UI_Button> button(new UI_Button);
        button->SetNotificationOnMouseDown(c.onDown);
        button->SetNotificationOnMouseUp(c.onUp);
        std::vector<Press> presses;
        Record(*button, presses);
        button->SimulateClick(ui::kModShift);
        ASSERT_EQ(presses.size(), 1u) << c.onDown << c.onUp;
        EXPECT_EQ(presses[0].down, c.atPress) << c.onDown << c.onUp;
        EXPECT_EQ(presses[0].modifiers, ui::kModShift);
        // Checked after the click in every case, since a press that is never released would leave
        // the bit set.
        EXPECT_EQ(button->GetControlState() & UI_ControlView::kStateDown, 0u);  // released
    }
}

TEST_F(Buttons, AThrowingHandlerAtThePressLeavesTheButtonUp) {
    boost::intrusive_ptr<UI_Button> button(new UI_Button);
    // Makes the handler throw while the button is down and the modifier key is held, so both have
    // to be undone while the exception passes through SimulateClick.
    button->SetNotifyOnDown(true);
    button->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>(
        [](ui::Message*) { throw std::runtime_error("handler failed"); }));
    EXPECT_THROW(button->SimulateClick(ui::kModOption), std::runtime_error);
    EXPECT_EQ(button->GetControlState(), 0u);
    EXPECT_EQ(utility::GetCurrentModKeys(), 0u);  // the keys are let go as well
}

TEST_F(Buttons, ScriptedClicksCarryTheirModifierKeys) {
    boost::intrusive_ptr<ui::UI_Dialog> dialog(new ui::UI_Dialog(nullptr, L"Buttons", {0, 0}, {200, 100}, false,
                                                                 HWND(nullptr), false, false, false, false, 0, 1u, {}));
    boost::intrusive_ptr<UI_TextButton> reset(new UI_TextButton(L"Reset"));
    // The scripted click finds the button by this identifier, not by its label.
    reset->UI_SetNodeID("reset");
    std::vector<Press> presses;
    Record(*reset, presses);
    dialog->GetViewContainer()->ChildPushBack(reset);
    // Queued before RunModal, which plays the steps while it runs. The last step closes the
    // dialog, so no step is left when it goes.
    testing_::Modal::Expect({testing_::Click("reset"), testing_::Click("reset", ui::kModOption | ui::kModControl),
                             testing_::CloseCancel()});
    dialog->RunModal();
    ASSERT_EQ(presses.size(), 2u);
    // Neither click inherits keys from the other: the first carries none, and the second exactly
    // the two it was given.
    EXPECT_EQ(presses[0].modifiers, 0u);
    EXPECT_EQ(presses[1].modifiers, ui::kModOption | ui::kModControl);
}

TEST_F(Buttons, TextButtonSizesFollowTheFontModelAndTheVariation) {
    struct Case {
        std::wstring text;
        float size;
        std::wstring style;
        int variation;
        PointT<float> expected;
    };
    // Has to come before the measuring. It widens Bold text by half, which takes "OK" from 14 to
    // 21.
    testing_::Fonts::SetStyleFactor("Bold", 1.5);
    // Each character is 7 wide at size 12, so "OK" gives 14 and eight zeros give 56. The width
    // grows with the font size: 14 becomes 28 at size 24, and "abc" at size 10 is 3 * 7 * 10 / 12
    // = 17.5, which becomes 18. The padding comes on top, and an empty text leaves the padding
    // alone. The height follows the size variation, not the font size.
    const Case cases[] = {
        {L"OK", 12, L"", 0, {14 + metrics::kButtonPadding, metrics::kButtonHeight}},
        {L"00000000", 12, L"", 0, {56 + metrics::kButtonPadding, metrics::kButtonHeight}},
        {L"OK", 24, L"", 1, {28 + metrics::kButtonPadding, metrics::kButtonHeightMedium}},
        {L"OK", 12, L"Bold", 0, {21 + metrics::kButtonPadding, metrics::kButtonHeight}},
        {L"abc", 10, L"", 0, {18 + metrics::kButtonPadding, metrics::kButtonHeight}},  // rounded up
        {L"", 12, L"", 0, {metrics::kButtonPadding, metrics::kButtonHeight}},
    };
    for (const auto& c : cases) {
        ButtonComponents components;
        components.SetSizeVariation(c.variation);
        EXPECT_EQ(UI_TextButton::UI_GetRecommendedSize(supplier.get(), c.text, c.size, c.style, components), c.expected);
        // The minimum width equals the recommended one: a text button has no narrower form.
        EXPECT_EQ(UI_TextButton::UI_GetMinimumWidth(supplier.get(), c.text, c.size, c.style, components), c.expected.x);

        boost::intrusive_ptr<UI_TextButton> button(new UI_TextButton(c.text));  // the same from the control's settings
        button->SetCustomFontSize(c.size);
        button->SetFontStyleName(c.style);
        button->SetDesiredSizeVariation(c.variation);
        EXPECT_EQ(button->GetButtonComponents().GetSizeVariation(), c.variation);
        EXPECT_EQ(button->UI_GetRecommendedSize(), c.expected);
    }
    // Without a supplier the text cannot be measured and counts as 0 wide, so the size is that of
    // an empty label. The call also raises one assertion, which is taken and checked below.
    EXPECT_EQ(UI_TextButton::UI_GetRecommendedSize(nullptr, L"OK", 12, L"", ButtonComponents()),
              (PointT<float>{metrics::kButtonPadding, metrics::kButtonHeight}));
    const auto assertions = testing_::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "supplierP");
}

TEST_F(Buttons, PictureTextAndHotTextSizes) {
    AddImage(L"tool", 16, 30);
    const auto image = ui::UI_NodeManager::Get()->GetImage(supplier.get(), "tool.png", 1, nullptr);
    ASSERT_NE(image, nullptr);
    const float spacing = UI_PictureTextButton::GetDefaultSpacing();
    EXPECT_EQ(spacing, metrics::kPictureTextSpacing);
    const ButtonComponents components;
    struct Case {
        const glyphon::ImageInterface* image;
        std::wstring text;
        PointT<float> expected;
    };
    // The image is 30 high, and the inset is added above and below it. This replaces the standard
    // button height as soon as there is an image.
    const float tall = 30 + 2 * metrics::kPictureButtonInset;
    // "Open" measures 4 * 7 = 28. With an image, its width of 16 and the spacing are added between
    // the padding and the text.
    const Case cases[] = {
        {nullptr, L"Open", {metrics::kButtonPadding + 28, metrics::kButtonHeight}},
        {image.get(), L"Open", {metrics::kButtonPadding + 16 + spacing + 28, tall}},
        {image.get(), L"", {metrics::kButtonPadding + 16, tall}},  // no spacing without a text
    };
    for (const auto& c : cases)
        EXPECT_EQ(UI_PictureTextButton::UI_GetRecommendedSize(supplier.get(), c.image, c.text, 12, spacing, L"",
                                                               components),
                  c.expected);

    boost::intrusive_ptr<UI_PictureTextButton> both(new UI_PictureTextButton);
    both->SetText(L"Open");
    // The same size has to result when the button obtains the image through its supply function
    // instead of being handed it directly.
    both->SetImageSupplyFunction(Supply("tool.png"));
    EXPECT_EQ(both->UI_GetRecommendedSize(), cases[1].expected);
    EXPECT_EQ(both->GetIconType(), 1);
    // The button already exists when the theme changes and nothing is set on it, so the second
    // answer shows that it asks the theme at each call.
    ui::Theme::Get().SetIconType(2);
    EXPECT_EQ(both->GetIconType(), 2);

    // Five characters of 7 make 35. A hot text button adds no padding, and its height is that of a
    // label.
    EXPECT_EQ(UI_HotTextButton::UI_GetRecommendedSize(supplier.get(), ui::Theme::Get(), L"More…", 12),
              (PointT<float>{35, metrics::kLabelHeight}));
    EXPECT_EQ(UI_HotTextButton::UI_GetRecommendedSize(supplier.get(), ui::Theme::Get(), L"abc", 10),
              (PointT<float>{18, 12}));  // ceil(17.5) by trunc(7.5 + 2.5 + 2)
    boost::intrusive_ptr<UI_HotTextButton> link(new UI_HotTextButton);
    link->SetText(L"More…");
    EXPECT_EQ(link->UI_GetRecommendedSize(), (PointT<float>{35, metrics::kLabelHeight}));
}

TEST_F(Buttons, PictureButtonSizesComeFromItsImage) {
    boost::intrusive_ptr<UI_PictureButton> button(new UI_PictureButton);
    // Without a supply function there is no image, and the answer is an empty rectangle.
    EXPECT_EQ(button->GetImageRect(), (RectT<int>{}));
    AddImage(L"brush", 24, 18);
    button->SetImageSupplyFunction(Supply("brush.png"));
    EXPECT_EQ(button->GetImageRect(), (RectT<int>{0, 0, 24, 18}));
    // Both sides together, added once to the width and once to the height.
    const float inset = 2 * metrics::kPictureButtonInset;
    EXPECT_EQ(button->UI_GetRecommendedSize(), (PointT<float>{24 + inset, 18 + inset}));

    struct Case {
        float width, height;
        RectT<float> expected;
    };
    // A width or height of zero or below falls back to the image plus the extra 8, so 24 by 18
    // gives 32 by 26. A positive value replaces that side alone: a width of 50 keeps the height at
    // 26, and a height of 40 keeps the width at 32.
    for (const Case c : {Case{0, 0, {0, 0, 32, 26}}, Case{50, 0, {0, 0, 50, 26}}, Case{0, 40, {0, 0, 32, 40}},
                         Case{-5, 60, {0, 0, 32, 60}}})
        EXPECT_EQ(UI_PictureButton::GetMorrinVespAdapterSize({0, 0, 24, 18}, 8.0f, c.width, c.height), c.expected)
            << c.width << " " << c.height;
}

TEST_F(Buttons, ModifiedNamesTooltipsAndPicturesFollowTheHeldKeys) {
    boost::intrusive_ptr<UI_PictureTextButton> button(new UI_PictureTextButton);
    button->SetText(L"Cancel");
    button->UI_SetToolTip(L"Close the dialog", 400);
    button->InsertModifiedName(ModifierFlags(ui::kModOption), L"Reset");
    button->InsertModifiedToolTip(ModifierFlags(ui::kModOption), L"Restore the values");
    struct Case {
        unsigned held;
        std::wstring text, tip;
    };
    // The held keys must match an entry exactly. Option with Shift has no entry of its own, so the
    // plain name and tooltip return although Option is among the keys.
    for (const Case& c : {Case{0, L"Cancel", L"Close the dialog"}, Case{ui::kModOption, L"Reset", L"Restore the values"},
                          Case{ui::kModOption | ui::kModShift, L"Cancel", L"Close the dialog"}}) {
        testing_::Events::SetModKeys(c.held);
        EXPECT_EQ(button->GetDisplayedText(), c.text) << c.held;
        EXPECT_EQ(button->GetDisplayedToolTip(), c.tip) << c.held;
    }

    AddImage(L"swap", 12, 12);
    boost::intrusive_ptr<UI_PictureButton> picture(new UI_PictureButton);
    std::vector<unsigned char> asked;
    picture->SetImageSupplyFunction(Supply("swap.png", &asked));
    picture->InsertModifiedPicture(ModifierFlags(ui::kModShift));
    // The conversions give all three elements one type, which the braced list needs. The image is
    // requested once per round, so the supply function records one entry for each.
    for (const unsigned held : {0u, unsigned(ui::kModShift), unsigned(ui::kModOption)}) {
        testing_::Events::SetModKeys(held);
        picture->GetImage();
    }
    EXPECT_EQ(asked, (std::vector<unsigned char>{0, ui::kModShift, 0}));  // only keys with a modified picture
}

TEST_F(Buttons, AppearanceSettingsKeepTheComponentsInStep) {
    boost::intrusive_ptr<UI_TextButton> button(new UI_TextButton(L"Go"));
    EXPECT_EQ(button->GetButtonComponents(), ButtonComponents());
    button->SetIsQuiet(true);
    button->SetDesiredSizeVariation(SizedComponent::kSizeMedium);
    // These changes go through the reference that the button hands out, while the quiet look and
    // the size go through its own setters. Both routes must end in the same components object.
    button->GetButtonComponents().SetVariant(3);
    button->GetButtonComponents().SetStyle(1);
    button->GetButtonComponents().SetStaticColor(2);
    // The constructor takes the variant and the quiet flag; the other three values have to be set
    // one by one.
    ButtonComponents expected(3, true);
    expected.SetStyle(1);
    expected.SetStaticColor(2);
    expected.SetSizeVariation(SizedComponent::kSizeMedium);
    EXPECT_EQ(button->GetButtonComponents(), expected);
    EXPECT_TRUE(button->GetIsQuiet());
    // Shows that the size variation also reaches the measuring and is not merely stored.
    EXPECT_EQ(button->UI_GetRecommendedSize().y, metrics::kButtonHeightMedium);

    button->SetDisplayBorderAlways(true);
    button->SetDisplayBorderNever(true);  // never and always exclude each other
    EXPECT_TRUE(button->ShouldDisplayBorderNever());
    EXPECT_FALSE(button->ShouldDisplayBorderAlways());
    // The opposite order: the later call wins in both directions.
    button->SetDisplayBorderAlways(true);
    EXPECT_FALSE(button->ShouldDisplayBorderNever());
}

TEST_F(Buttons, TheFaceShowsChromeDefaultQuietAndBorder) {
    struct Case {
        int chrome;
        bool isDefault, quiet, never, always;
        std::vector<int> colors;  // identifiers of the face's operations, in order
    };
    const int border = UI_Button::kBorderColorID;
    // The chrome type is added to the identifier of the face colour, so types 1 and 4 give
    // different faces. The default appearance puts its own face colour in that place. A quiet
    // button paints neither face nor border, unless the border is set to show always, and "never"
    // removes the border but keeps the face.
    const Case cases[] = {
        {1, false, false, false, false, {UI_Button::kFaceColorID + 1, border}},
        {4, false, false, true, false, {UI_Button::kFaceColorID + 4}},
        {1, true, false, false, false, {UI_Button::kDefaultFaceColorID, border}},
        {2, false, true, false, false, {}},
        {2, false, true, false, true, {border}},
    };
    for (const auto& c : cases) {
        boost::intrusive_ptr<UI_PictureButton> button(new UI_PictureButton);
        button->UI_SetLocalRectF({0, 0, 30, 20});
        button->SetButtonChromeType(c.chrome);
        button->SetDefaultAppearance(c.isDefault);
        button->SetIsQuiet(c.quiet);
        if (c.never) button->SetDisplayBorderNever(true);
        if (c.always) button->SetDisplayBorderAlways(true);
        glyphon::Glyphon surface;
        button->UI_Draw(&surface);
        std::vector<int> colors;
        for (const auto& op : surface.GetDisplayList()) {
            EXPECT_EQ(op.rect, (RectT<float>{0, 0, 30, 20}));
            // In this test the colour of an operation spells the identifier it was looked up by,
            // so packing the three channels gives it back. Channels 0, 1 and 2 would read as 258.
            colors.push_back(op.color.r << 16 | op.color.g << 8 | op.color.b);
        }
        EXPECT_EQ(colors, c.colors) << c.chrome;
    }
}

// A face that records what it was asked to paint and paints one rectangle inside the frame,
// moved by a translation of its own.
struct RecordingFace : DrawButtonFace {
    // Mutable because DrawFace is const and still has to record its calls.
    mutable std::vector<std::pair<unsigned, RectT<float>>> calls;
    void DrawFace(unsigned state, const RectT<float>& rect, glyphon::Glyphon* surface) const override {
        calls.emplace_back(state, rect);
        // Left in force when DrawFace returns. UI_Button::Draw has to undo it, and the test checks
        // that with a rectangle painted afterwards.
        surface->Translate(100, 100);
        surface->FillRect({0, 0, 1, 1}, glyphon::ColorRGBA{9, 9, 9, 255});
    }
};

// The static button frame: one recorded frame with the rectangle, state and flags; the
// container and outline drawn as the flags say, in the parameters' theme; the face painted
// last, inside the frame, the surface's state restored after it.
TEST_F(Buttons, AButtonFrameIsRecordedWithItsFlagsAndPaintsItsFace) {
    using glyphon::DrawOp;
    ui::Theme theme;
    // Three different colours, so that each recorded operation shows which theme entry it was
    // painted with.
    theme.SetColor(UI_Button::kFrameContainerColorID, glyphon::ColorRGBA{1, 0, 0, 255});
    theme.SetColor(UI_Button::kFrameSelectedColorID, glyphon::ColorRGBA{2, 0, 0, 255});
    theme.SetColor(UI_Button::kFrameOutlineColorID, glyphon::ColorRGBA{3, 0, 0, 255});
    struct frame_case_t {
        bool container, outline, selected, semiRounded;
        std::vector<DrawOp::Kind> kinds;  // after the frame, before the face
    };
    // The container always comes before the outline. The selected and semi-rounded settings add no
    // operation: they show up in the flags, and selected also in the container colour.
    const frame_case_t cases[] = {
        {false, false, false, false, {}},
        {true, false, false, false, {DrawOp::kFillRect}},
        {false, true, true, false, {DrawOp::kFrameRect}},
        {true, true, true, true, {DrawOp::kFillRect, DrawOp::kFrameRect}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.container << c.outline << c.selected << c.semiRounded);
        RecordingFace face;
        DrawButtonParameters parameters;
        parameters.SetControlState(UI_ControlView::kStateDown | UI_ControlView::kStateRollover);
        parameters.SetRect({1, 2, 30, 20});
        parameters.SetTheme(theme);
        parameters.SetDrawContainer(c.container);
        parameters.SetDrawOutline(c.outline);
        parameters.SetSelectedAppearance(c.selected);
        parameters.SetSemiRounded(c.semiRounded);
        parameters.SetDrawButtonFace(&face);
        glyphon::Glyphon surface;
        // Moves the surface so that the two coordinate systems can be told apart: the recorded
        // frame lies at (1 + 10, 2 + 20) = (11, 22), while the face is handed the rectangle as it
        // was set, at (1, 2).
        surface.Translate(10, 20);
        UI_Button::Draw(parameters, &surface);
        surface.FillRect({0, 0, 1, 1}, glyphon::ColorRGBA{});  // the face's translation is gone
        const auto& ops = surface.GetDisplayList();
        // The three on top are the frame itself, the face's rectangle and the one painted after
        // the call.
        ASSERT_EQ(ops.size(), c.kinds.size() + 3);
        const glyphon::ColorRGBA container{static_cast<std::uint8_t>(c.selected ? 2 : 1), 0, 0, 255};
        // The frame record carries the container colour even in the cases where no container is
        // filled.
        EXPECT_EQ(ops[0].kind, DrawOp::kButtonFrame);
        EXPECT_EQ(ops[0].rect, (RectT<float>{11, 22, 30, 20}));
        EXPECT_EQ(ops[0].state, 3u);
        // One bit for each setting, so with all four on the flags are 1 + 2 + 4 + 8 = 15.
        EXPECT_EQ(ops[0].buttonFlags, (c.container ? 1u : 0u) | (c.outline ? 2u : 0u) | (c.selected ? 4u : 0u) |
                                          (c.semiRounded ? 8u : 0u));
        EXPECT_EQ(ops[0].color, container);
        const glyphon::ColorRGBA outline{3, 0, 0, 255};
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(ops[i + 1].kind, c.kinds[i]);
            EXPECT_EQ(ops[i + 1].rect, ops[0].rect);
            EXPECT_EQ(ops[i + 1].color, c.kinds[i] == DrawOp::kFillRect ? container : outline);
        }
        // The face's own translation adds to that of the surface: 10 + 100 and 20 + 100. The next
        // rectangle is back at (10, 20), which proves that the surface was restored.
        EXPECT_EQ(ops[c.kinds.size() + 1].rect, (RectT<float>{110, 120, 1, 1}));
        EXPECT_EQ(ops[c.kinds.size() + 2].rect, (RectT<float>{10, 20, 1, 1}));
        // Painted exactly once, whatever the flags say, and with both state bits passed on.
        ASSERT_EQ(face.calls.size(), 1u);
        EXPECT_EQ(face.calls[0].first, 3u);
        EXPECT_EQ(face.calls[0].second, (RectT<float>{1, 2, 30, 20}));
    }
    // Without a surface nothing happens; without a face only the frame is drawn.
    UI_Button::Draw(DrawButtonParameters{}, nullptr);
    glyphon::Glyphon surface;
    UI_Button::Draw(DrawButtonParameters{}, &surface);
    ASSERT_EQ(surface.GetDisplayList().size(), 2u);  // default-made: the outline only
    EXPECT_EQ(surface.GetDisplayList()[1].kind, DrawOp::kFrameRect);
}

// Parameters made from a control take its state, its own rectangle and its theme; made from
// a button, the container and outline follow the button's quiet look and border settings.
TEST_F(Buttons, ButtonParametersMadeFromAControlTakeItsStateRectangleAndLook) {
    boost::intrusive_ptr<UI_ControlView> control(new UI_ControlView);
    control->UI_SetLocalRectF({5, 6, 40, 18});
    control->SetControlStateFlags(UI_ControlView::kStateRollover);
    const DrawButtonParameters fromControl(*control);
    EXPECT_EQ(fromControl.GetControlState(), unsigned{UI_ControlView::kStateRollover});
    // The position (5, 6) within the parent is dropped and only the size is kept, because the
    // button is drawn in its own coordinates.
    EXPECT_EQ(fromControl.GetRect(), (RectT<float>{0, 0, 40, 18}));
    // Compares addresses: the parameters refer to the control's theme itself, not to an equal
    // copy.
    EXPECT_EQ(&fromControl.GetTheme(), &control->UI_GetCurrentTheme());
    EXPECT_EQ(fromControl.GetColorChangeMap(), control.get());
    // A plain control gets both container and outline, whereas parameters made without a control
    // start with the outline only.
    EXPECT_TRUE(fromControl.GetDrawContainer() && fromControl.GetDrawOutline());
    EXPECT_FALSE(fromControl.GetSelectedAppearance() || fromControl.GetSemiRounded());
    struct look_case_t {
        bool quiet, never, always;
        bool container, outline;
    };
    // A quiet button loses both parts, and showing the border always brings back the outline
    // alone. On a button that is not quiet, never showing the border removes the outline and keeps
    // the container.
    const look_case_t cases[] = {
        {false, false, false, true, true}, {true, false, false, false, false}, {true, false, true, false, true},
        {false, true, false, true, false},
    };
    for (const auto& c : cases) {
        boost::intrusive_ptr<UI_Button> button(new UI_Button);
        button->SetIsQuiet(c.quiet);
        if (c.never) button->SetDisplayBorderNever(true);
        if (c.always) button->SetDisplayBorderAlways(true);
        const DrawButtonParameters fromButton(*button);
        EXPECT_EQ(fromButton.GetDrawContainer(), c.container) << c.quiet << c.never << c.always;
        EXPECT_EQ(fromButton.GetDrawOutline(), c.outline) << c.quiet << c.never << c.always;
    }
}

TEST_F(Buttons, TheNewerSkinGenerationIsOffUnlessATestSwitchesItOn) {
    using skins::core::SkinManager;
    EXPECT_FALSE(SkinManager::IsRunningV7OrBeyond());
    // Seven itself already counts as the newer generation. Going back to 6 below switches it off
    // again, so the answer follows the current version and is not fixed by the first query.
    testing_::Skins::SetVersion(7);
    EXPECT_TRUE(SkinManager::IsRunningV7OrBeyond());
    EXPECT_EQ(SkinManager::GetSkinVersion(), 7);
    testing_::Skins::SetVersion(6);
    EXPECT_FALSE(SkinManager::IsRunningV7OrBeyond());
}

}  // namespace
