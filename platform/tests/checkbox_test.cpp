// Check boxes, image check boxes, the text part of text controls and the focus log.
#include <gtest/gtest.h>

#include <qelui/controls/UI_Controls.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/UI_Dialog.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui;
using controls::CheckboxValue;
using controls::UI_Checkbox;
using controls::UI_ImageCheckbox;
using qelcore::geom::PointT;
using qelcore::geom::RectT;
namespace metrics = qelui::standin_metrics;
namespace testing_ = standin::testing;

class Checkboxes : public testing_::PlatformTest {
protected:
    // A check box whose change messages record the value the box shows when they arrive.
    boost::intrusive_ptr<UI_Checkbox> MakeCheckbox(std::vector<CheckboxValue>& seen) {
        // The handler captures the raw pointer, since an intrusive one would make the box own
        // itself through its own handler. It also refers to the caller's vector, which must
        // therefore outlive the box.
        boost::intrusive_ptr<UI_Checkbox> box(new UI_Checkbox);
        box->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>([&seen, raw = box.get()](ui::Message* m) {
            auto* message = dynamic_cast<controls::UI_ControlChangedMessage*>(m);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetControl(), raw);
            // The box must already have left the unknown state, and hold its new value, when the
            // message arrives.
            EXPECT_FALSE(raw->IsValueUnknown());
            seen.push_back(raw->GetValue());
        }));
        return box;
    }
};

TEST_F(Checkboxes, ClicksCycleTheValueAndSendOneChangeEach) {
    using controls::kCheckboxChecked;
    using controls::kCheckboxMixed;
    using controls::kCheckboxUnchecked;
    struct Case {
        bool triState;
        bool unknown;
        CheckboxValue start;
        std::vector<CheckboxValue> afterClicks;
    };
    // Two states alternate; three go unchecked, checked, mixed and round again. A mixed box
    // without tri-state goes to checked. From the unknown state the first click gives checked
    // whatever value is stored: the last row stores checked, which would otherwise step to mixed.
    const Case cases[] = {
        {false, false, kCheckboxUnchecked, {kCheckboxChecked, kCheckboxUnchecked, kCheckboxChecked}},
        {true, false, kCheckboxUnchecked, {kCheckboxChecked, kCheckboxMixed, kCheckboxUnchecked, kCheckboxChecked}},
        {false, false, kCheckboxMixed, {kCheckboxChecked, kCheckboxUnchecked}},  // a mixed box set by code
        {true, false, kCheckboxMixed, {kCheckboxUnchecked, kCheckboxChecked}},
        {false, true, kCheckboxUnchecked, {kCheckboxChecked, kCheckboxUnchecked}},  // no state shown
        {true, true, kCheckboxChecked, {kCheckboxChecked, kCheckboxMixed}},
    };
    for (const auto& c : cases) {
        std::vector<CheckboxValue> seen;
        auto box = MakeCheckbox(seen);
        box->SetTriState(c.triState);
        box->SetValue(c.start);
        box->SetValueUnknown(c.unknown);
        // Checked before the first click, so that a message sent by any of the three setters
        // cannot be mistaken for one caused by clicking.
        EXPECT_TRUE(seen.empty()) << "setters send nothing";
        // One click per expected value, so a click that sent no message or two would make the
        // lists differ in length.
        for (std::size_t i = 0; i < c.afterClicks.size(); ++i) box->SimulateClick();
        EXPECT_EQ(seen, c.afterClicks) << "tri-state " << c.triState << ", unknown " << c.unknown;
    }
}

TEST_F(Checkboxes, ADisabledOrHiddenBoxIgnoresClicks) {
    std::vector<CheckboxValue> seen;
    auto box = MakeCheckbox(seen);
    box->SetDisabled(true);
    box->SimulateClick();
    // Enabled again before hiding, so that the second click tests hiding by itself.
    box->SetDisabled(false);
    box->UI_Hide(true);
    box->SimulateClick();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(box->GetValue(), controls::kCheckboxUnchecked);
}

TEST_F(Checkboxes, AScriptedClickWithModifiersHoldsThemDuringTheClick) {
    auto dialog = boost::intrusive_ptr<ui::UI_Dialog>(new ui::UI_Dialog(
        nullptr, L"Flags", {0, 0}, {200, 100}, false, HWND(nullptr), false, false, false, false, 0, 1u, {}));
    std::vector<CheckboxValue> seen;
    auto box = MakeCheckbox(seen);
    // The scripted click finds the box by this identifier.
    box->UI_SetNodeID("sharpen");
    unsigned heldDuringClick = 0;
    // A second handler joins the one from MakeCheckbox and does not replace it: the test needs
    // both the recorded value and the keys held while the message is being delivered.
    box->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>(
        [&](ui::Message*) { heldDuringClick = utility::GetCurrentModKeys(); }));
    dialog->GetViewContainer()->ChildPushBack(box);

    // The script is queued before RunModal, which plays it while the dialog is up. It has to end
    // with a close so that the modal run returns.
    testing_::Modal::Expect({testing_::Click("sharpen", ui::kModShift | ui::kModOption), testing_::CloseOk()});
    EXPECT_EQ(dialog->RunModal(), ui::UI_DialogViewContainer::kResponseOk);
    EXPECT_EQ(seen, std::vector<CheckboxValue>{controls::kCheckboxChecked});
    EXPECT_EQ(heldDuringClick, ui::kModShift | ui::kModOption);
    EXPECT_EQ(utility::GetCurrentModKeys(), 0u);  // released after the click
}

TEST_F(Checkboxes, RecommendedSizeFollowsTheVariationAndTheText) {
    // The first argument picks the switch sizes over the check sizes, the second is the size
    // variation.
    EXPECT_EQ(UI_Checkbox::GetDefaultCheckSize(false, 0), metrics::kCheckSizeSmall);
    EXPECT_EQ(UI_Checkbox::GetDefaultCheckSize(false, 1), metrics::kCheckSizeMedium);
    EXPECT_EQ(UI_Checkbox::GetDefaultCheckSize(true, 0), metrics::kSwitchWidthSmall);
    EXPECT_EQ(UI_Checkbox::GetDefaultCheckSize(true, 1), metrics::kSwitchWidthMedium);
    EXPECT_EQ(UI_Checkbox::GetDefaultCheckSize(false, 7), metrics::kCheckSizeSmall);  // unknown: small

    struct Case {
        bool toggle;
        int variation;
        std::wstring text;
        float width, height;
    };
    const float line = 14;  // trunc(9 + 3 + 2) at size 12
    // Text is 7 wide per character at size 12, so "Sharpen" adds 49 and "On" adds 14, plus the gap
    // between mark and text. An empty text adds neither width nor gap. The height is the larger of
    // the text line and the mark.
    const Case cases[] = {
        {false, 0, L"", metrics::kCheckSizeSmall, line},
        {false, 0, L"Sharpen", metrics::kCheckSizeSmall + metrics::kCheckTextGap + 49, line},
        {false, 1, L"Sharpen", metrics::kCheckSizeMedium + metrics::kCheckTextGap + 49,
         std::max(line, metrics::kCheckSizeMedium)},
        {true, 0, L"On", metrics::kSwitchWidthSmall + metrics::kCheckTextGap + 14, line},
    };
    for (const auto& c : cases) {
        boost::intrusive_ptr<UI_Checkbox> box(new UI_Checkbox);
        box->SetIsOnOffToggle(c.toggle);
        box->SetDesiredSizeVariation(c.variation);
        box->SetText(c.text);
        glyphon::Glyphon measuring;
        EXPECT_EQ(box->UI_GetRecommendedSize(&measuring), (PointT<float>{c.width, c.height}))
            << c.toggle << " " << c.variation;
    }
}

TEST_F(Checkboxes, TextPartTakesCustomSizesStylesAndTheExplicitBaseline) {
    boost::intrusive_ptr<UI_Checkbox> box(new UI_Checkbox);
    box->SetText(L"abcd");
    EXPECT_EQ(box->GetFontSize(), 12);
    box->SetFontSizeId(2);
    EXPECT_EQ(box->GetFontSize(), 10);
    box->SetCustomFontSize(24);  // wins over the size identifier
    EXPECT_EQ(box->GetFontSize(), 24);
    // The width grows with the font size: 4 characters at 14 each, twice their width at size 12.
    EXPECT_DOUBLE_EQ(box->GetTextFont().GetTextWidth(box->GetText()), 56);
    box->ClearCustomFontSize();
    // Clearing the custom size goes back to the chosen identifier's 10, not to the default 12.
    EXPECT_EQ(box->GetFontSize(), 10);

    testing_::Fonts::SetStyleFactor("Bold", 1.5);
    box->SetFontSizeId(0);
    box->SetFontStyleName(L"Bold");
    // Four characters at 7 make 28, times the Bold factor of 1.5 makes 42. The size identifier was
    // put back to 0 first so that the size is 12 again.
    EXPECT_DOUBLE_EQ(box->GetTextFont().GetTextWidth(L"abcd"), 42);

    const auto supplier = glyphon::NewOSSupplier();
    // The 12 high text is centred in the rectangle and the baseline lies 9 below its top: (14 -
    // 12) / 2 + 9 = 10. The next check has (21 - 12) / 2 = 4.5 below a top of 30, so the result is
    // not rounded.
    EXPECT_EQ(box->GetTextBaselineExplicit(supplier.get(), {0, 0, 100, 14}, 12), 10);
    EXPECT_EQ(box->GetTextBaselineExplicit(supplier.get(), {0, 30, 100, 21}, 12), 30 + 4.5f + 9);
    // A null supplier gives 0 and records an assertion, which is taken and examined below.
    EXPECT_EQ(box->GetTextBaselineExplicit(nullptr, {0, 0, 100, 14}, 12), 0);
    const auto assertions = testing_::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "supplierP");
}

TEST_F(Checkboxes, DrawingShowsTheMarkOnlyForCheckedAndMixed) {
    struct Case {
        CheckboxValue value;
        bool unknown;
        std::size_t fills;
    };
    // The last case is checked but unknown, and expects no mark: the unknown state wins over the
    // stored value.
    for (const Case c : {Case{controls::kCheckboxUnchecked, false, 0}, Case{controls::kCheckboxChecked, false, 1},
                         Case{controls::kCheckboxMixed, false, 1}, Case{controls::kCheckboxChecked, true, 0}}) {
        boost::intrusive_ptr<UI_Checkbox> box(new UI_Checkbox);
        box->SetText(L"Mode");
        box->UI_SetLocalRectF({0, 0, 80, 15});
        box->SetValue(c.value);
        box->SetValueUnknown(c.unknown);
        glyphon::Glyphon surface;
        box->UI_Draw(&surface);
        std::size_t fills = 0, texts = 0;
        for (const auto& op : surface.GetDisplayList()) {
            // Adds the comparison as 0 or 1. An unchecked box must come to 0, so its frame may not
            // be drawn as a filled rectangle without changing these counts.
            fills += op.kind == glyphon::DrawOp::kFillRect;
            texts += op.kind == glyphon::DrawOp::kText && op.text == L"Mode";
        }
        EXPECT_EQ(fills, c.fills) << c.value << " " << c.unknown;
        // The label is drawn once in every state, unknown included.
        EXPECT_EQ(texts, 1u);
    }
}

TEST_F(Checkboxes, ImageCheckboxAsksForTheDownPictureWhileChecked) {
    testing_::Resources::Add(L"tool", L"png", testing_::PngOfSize(16, 12));
    const auto supplier = glyphon::NewOSSupplier();
    boost::intrusive_ptr<UI_ImageCheckbox> box(new UI_ImageCheckbox);
    EXPECT_EQ(box->UI_GetRecommendedSize(), (PointT<float>{0, 0}));  // no supply function
    std::vector<unsigned> states;
    box->SetImageSupplyFunction(std::make_shared<std::function<void(ui::Message*)>>([&](ui::Message* m) {
        auto* message = static_cast<controls::UI_PictureSupplyMessage*>(m);
        // Records the state of every request, so the test can tell how often the picture was asked
        // for as well as with which flags.
        states.push_back(message->GetStateFlags());
        message->SetImage(ui::UI_NodeManager::Get()->GetImage(supplier.get(), "tool.png", 1, nullptr).get());
    }));
    EXPECT_EQ(box->UI_GetRecommendedSize(), (PointT<float>{16, 12}));
    box->SetDrawsLikeAButton(true);
    // The inset applies on both sides, hence twice in each direction.
    const float inset = 2 * metrics::kImageCheckboxInset;
    EXPECT_EQ(box->UI_GetRecommendedSize(), (PointT<float>{16 + inset, 12 + inset}));
    box->SimulateClick();
    EXPECT_EQ(box->GetValue(), controls::kCheckboxChecked);
    box->GetImage();
    // Two size requests while unchecked, then one from GetImage after the click. The click itself
    // asks for no picture, and neither did the first size query, made before there was a function
    // to ask.
    EXPECT_EQ(states, (std::vector<unsigned>{0, 0, controls::UI_ControlView::kStateDown}));

    box->UI_SetLocalRectF({0, 0, 40, 20});
    for (const bool fit : {false, true}) {
        box->SetFitImageSize(fit);
        glyphon::Glyphon surface;
        box->UI_Draw(&surface);
        const auto& ops = surface.GetDisplayList();
        ASSERT_EQ(ops.size(), 2u);  // the button face's frame, then the image
        EXPECT_EQ(ops[1].kind, glyphon::DrawOp::kImage);
        // Fitted, the image takes the full 40 by 20. Otherwise it keeps its 16 by 12 and is
        // centred: (40 - 16) / 2 = 12 and (20 - 12) / 2 = 4.
        EXPECT_EQ(ops[1].rect, fit ? (RectT<float>{0, 0, 40, 20}) : (RectT<float>{12, 4, 16, 12}));
    }
}

TEST_F(Checkboxes, TheFocusLogRecordsNodeIdentifierAndReason) {
    boost::intrusive_ptr<ui::UI_Container> root(new ui::UI_Container);
    boost::intrusive_ptr<UI_Checkbox> box(new UI_Checkbox);
    box->UI_SetNodeID("sharpen");
    boost::intrusive_ptr<controls::UI_StaticText> label(new controls::UI_StaticText(L"Mode:"));
    root->ChildPushBack(label);
    root->ChildPushBack(box);

    EXPECT_FALSE(box->UI_GainKeyboardFocus(3));  // it does not want the focus yet
    EXPECT_FALSE(label->UI_GainKeyboardFocus(3));
    // Refused attempts leave no entry, so the log holds successful focus changes alone.
    EXPECT_TRUE(testing_::Focus::Take().empty());
    box->SetWantsKeyboardFocus(true);
    EXPECT_TRUE(box->UI_GainKeyboardFocus(3));
    box->UI_SetNodeID("renamed");  // the log keeps the identifier of the time
    const auto log = testing_::Focus::Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].node.get(), box.get());
    EXPECT_EQ(log[0].identifier, "sharpen");
    EXPECT_EQ(log[0].reason, 3);
    // Taking the log empties it, which is why the entries were kept in a local above.
    EXPECT_TRUE(testing_::Focus::Take().empty());  // taken once
}

}  // namespace
