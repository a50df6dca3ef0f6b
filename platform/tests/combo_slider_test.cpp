// The combo slider's edit box (its steps as increment messages, kept in its range), its
// measure with and without a sample text, its state hook; the unit names; the popup's
// interactive handlers and its recommended size for given settings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <qelui/controls/UI_ComboSlider.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UnitHandlerRegistry.h>
#include <qelui/standin_metrics.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>

namespace {
using namespace qelui;
namespace metrics = qelui::standin_metrics;

using ComboSliderStandIn = standin::testing::PlatformTest;

// With a range of 0 to 2 and a step of 1.5, the value goes from 0 to 1.5, then to 2 because 3
// would pass the upper end, then down to 0.5.
TEST_F(ComboSliderStandIn, EditBoxStepsSendIncrementsAndStayInTheEditBoxRange) {
    boost::intrusive_ptr<controls::UI_ComboSliderT<0>> combo(new controls::UI_ComboSliderT<0>(controls::kSliderHorizontal));
    EXPECT_EQ(combo->GetSlider(), combo.get());
    std::vector<bool> increments;
    // Each message adds one entry, true only if it has the increment type, reports an increment
    // and names the combo as sender. A message of another type makes the cast null and adds false,
    // so comparing with three trues checks all of this and the number of messages at once.
    combo->NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>([&](ui::Message* m) {
        auto* step = dynamic_cast<controls::UI_InteractiveNumberEditControlChangedMessage*>(m);
        increments.push_back(step && step->IsIncrement() && m->GetSender() == combo.get());
    }));
    combo->SetEditBoxExtent(0, 2);
    combo->SetEditBoxIncrement(1.5);
    combo->StepEditBox(true);
    EXPECT_EQ(combo->GetValue(), 1.5);
    combo->StepEditBox(true);
    EXPECT_EQ(combo->GetValue(), 2);
    // The step down starts from the held value 2, not from the 3 that was cut off, which would
    // have given 1.5.
    combo->StepEditBox(false);
    EXPECT_EQ(combo->GetValue(), 0.5);
    // The downward step also reports IsIncrement, so that flag does not tell the direction.
    EXPECT_EQ(increments, (std::vector<bool>{true, true, true}));

    int stateChanges = 0;
    // Installed only after the steps, so the count covers just the two changes of the disabled
    // state.
    combo->InstallStateChangedNotifyFunction([&] { ++stateChanges; });
    combo->SetDisabled(true);
    combo->SetDisabled(false);
    EXPECT_EQ(stateChanges, 2);
}

TEST_F(ComboSliderStandIn, TheShownEditBoxWidensTheMeasureBySampleOrDefaultWidth) {
    boost::intrusive_ptr<controls::UI_ComboSliderT<1>> combo(new controls::UI_ComboSliderT<1>(controls::kSliderHorizontal));
    combo->UI_SetLocalRectF({0, 0, 100, 12});
    ui::LayoutExtents hidden;
    // The box is not shown yet, so the sample text adds nothing and the length is the frame's own
    // width of 100.
    combo->MeasureSize(hidden, L"0000");
    EXPECT_EQ(hidden.horizontal.length, 100);
    combo->ShowEditBox();
    ui::LayoutExtents plain, sampled;
    combo->MeasureSize(plain, L"");
    combo->MeasureSize(sampled, L"0000");
    EXPECT_EQ(plain.horizontal.length, 100 + static_cast<int>(metrics::kComboEditBoxWidth + metrics::kComboEditBoxGap));
    // The four sample characters measure 28. That replaces the default box width, while the gap is
    // added in both cases.
    EXPECT_EQ(sampled.horizontal.length, 100 + 28 + static_cast<int>(metrics::kComboEditBoxGap));
}

// Placed at the measured length, the shown edit box stands at the right end of the frame
// after its gap and the track takes the rest: a press on the box focuses it and moves
// nothing, a drag on the track maps along the track alone.
TEST_F(ComboSliderStandIn, TheEditBoxAndTheTrackShareTheFrameTheControlMeasured) {
    // Pointer events below are given to this window, so the combo has to be a shown child of it.
    const boost::intrusive_ptr<ui::UI_Container> window(new ui::UI_Container);
    window->UI_SetLocalRectF({0, 0, 400, 100});
    window->UI_Show(true);
    boost::intrusive_ptr<controls::UI_ComboSliderT<0>> combo(new controls::UI_ComboSliderT<0>(controls::kSliderHorizontal));
    window->ChildPushBack(combo);
    combo->UI_Show(true);
    combo->SetExtent({0, 100});
    combo->SetValue(50);
    combo->ShowEditBox();
    // An empty sample takes the default box width, a sample of four zeros takes 28.
    for (const auto& [sample, box] : {std::pair{L"", metrics::kComboEditBoxWidth}, {L"0000", 28.0f}}) {
        SCOPED_TRACE(box);
        // Placing gives the control its measured, longer length. Without going back to 150 here,
        // the second round would measure from the widened frame.
        combo->UI_SetLocalRectF({0, 0, 150, 12});
        ui::LayoutExtents measured;
        combo->MeasureSize(measured, sample);
        ui::LayoutPlaceData place;
        // The position of 10 is there to show that the rectangles checked below, which start at 0,
        // are in the control's own coordinates.
        place.horizontal.position = 10;
        place.horizontal.length = measured.horizontal.length;
        place.vertical.length = 12;
        combo->DoPlace(place);
        EXPECT_EQ(combo->GetTrackRect(), (qelcore::geom::RectT<float>{0, 0, 150, 12}));
        EXPECT_EQ(combo->GetEditBox()->UI_GetLocalRectF(),
                  (qelcore::geom::RectT<float>{150 + metrics::kComboEditBoxGap, 0, box, 12}));

        // The middle of the box: half its width, and 6 of the 12 in height.
        const auto boxMiddle = standin::testing::Pointer::At(*combo->GetEditBox(), {box / 2, 6});
        standin::testing::Pointer::Press(*window, boxMiddle);
        standin::testing::Pointer::Release(*window, boxMiddle);
        EXPECT_TRUE(combo->GetEditBox()->UI_HasKeyboardFocus());
        EXPECT_EQ(combo->GetValue(), 50);
        // On a track of 150, 149.5 maps to 149.5 / 150 * 100, about 99.7, within the tolerance.
        // Mapped along the whole frame with a box of 28, it would stay below 84.
        standin::testing::Pointer::Drag(*window, standin::testing::Pointer::At(*combo, {75, 6}),
                                        {standin::testing::Pointer::At(*combo, {149.5f, 6})});
        EXPECT_NEAR(combo->GetValue(), 100, 0.5);
        // The next round expects 50 after its press on the box, so the dragged value must not
        // carry over.
        combo->SetValue(50);
    }
}

// The lookup is exact in case: "px" is found, while "PX" gets the same 0 as an empty name.
TEST_F(ComboSliderStandIn, UnitsAreFoundByTheirShortNamesOnly) {
    const auto& registry = controls::UnitHandlerRegistry::Get();
    EXPECT_EQ(static_cast<int>(registry.GetNativeUnitFromString(L"px")), 11);
    EXPECT_EQ(static_cast<int>(registry.GetNativeUnitFromString(L"m")), 16);
    EXPECT_EQ(static_cast<int>(registry.GetNativeUnitFromString(L"%")), 7);
    EXPECT_EQ(static_cast<int>(registry.GetNativeUnitFromString(L"PX")), 0);
    EXPECT_EQ(static_cast<int>(registry.GetNativeUnitFromString(L"")), 0);
}

TEST_F(ComboSliderStandIn, APopupsChoiceReachesItsInteractiveHandlersAndItsSizeFollowsTheSettings) {
    boost::intrusive_ptr<controls::UI_Popup> popup(new controls::UI_Popup());
    popup->AddItem(L"one");
    popup->AddItem(L"three", L"icon");
    std::vector<int> seen;
    // The plain handler logs 0 and the interactive one 1, or -1 for a wrong sender, so the one
    // list shows who was called, how often and in what order.
    popup->NotifyWhenChanged(std::make_shared<std::function<void(ui::Message*)>>([&](ui::Message*) { seen.push_back(0); }));
    popup->NotifyWhenChangedInteractively(
        std::make_shared<std::function<void(ui::Message*)>>([&](ui::Message* m) {
            seen.push_back(m->GetSender() == popup.get() ? 1 : -1);
        }));
    EXPECT_TRUE(popup->ChooseItem(1));
    // The result is true here too, so it does not tell whether handlers ran; only the list does.
    EXPECT_TRUE(popup->ChooseItem(1)); // the entry already chosen: nothing sent
    // One choice reaches both kinds of handler, the plain one first.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));

    EXPECT_EQ(popup->GetIconColumnWidth(), metrics::kPopupIconColumnWidth);
    // "three" is 35 wide at 12 points; the arrow, the icon column and the offset are added.
    const auto size = controls::UI_Popup::UI_GetRecommendedSize(nullptr, popup->GetItems(), 12, 10, 20, 5, 20, 3,
                                                                false, true, 0, 0);
    EXPECT_EQ(size.x, 35 + 20 + 3 + metrics::kPopupArrowWidth); // the maximum width does not cut the face
    EXPECT_EQ(size.y, metrics::kPopupHeight);
    // With 200 and 30 passed in, exactly these come back: nothing is added for the text, the arrow
    // or an offset.
    const auto given = controls::UI_Popup::UI_GetRecommendedSize(nullptr, popup->GetItems(), 12, 200, 0, 30, 0, 0,
                                                                 false, false, 0, 1);
    EXPECT_EQ(given.x, 200);
    EXPECT_EQ(given.y, 30);
}

}  // namespace
