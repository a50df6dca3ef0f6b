// The dialog a "dialog" layout builds: its root, its keys, Return and Escape, resizing,
// the post-close function and the placement of the dialog adapter.

#include "dialog_fixture.hpp"

#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespDialogAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelui/ui/UI_NodeManager.h>

#include <gmock/gmock.h>

#include <memory>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;
using ::testing::Pair;
using qelcore::geom::PointT;
using qelcore::geom::RectT;
using Response = qelui::ui::UI_DialogViewContainer::Response;

using DialogView = DialogFixture;

// Drives dialogs with synthetic keys, size changes and close calls, then reads back rectangles,
// click counts and recorded notifications. Most tests build the dialog from layout text through
// the fixture's BuildWith and look it up with Dialog and Control; those about the dialog's own
// state use the helper below, which gives a dialog without a root or a view. What the host widgets
// saw collects in the shared hosts object, so a test that builds more than once has to clear it or
// allow for it. Reported assertions are taken out with TakeAssertions, which a test does after
// provoking one.
boost::intrusive_ptr<UI_VespDialog> standalone_dialog() {
    return new UI_VespDialog(nullptr, L"standalone", {100, 100}, {100, 50}, false,
                             static_cast<qelui::ui::UI_Node*>(nullptr), true, false, true, true, nullptr);
}

// One cell is enough because the layouts here bind nothing to it; the one bind in these tests
// names a cell that is absent on purpose.
const char* const kSheet = "sheet s { interface: flag: false; }";

TEST_F(DialogView, ADialogLayoutBuildsADialogWindowThatHoldsTheElementsAndIsItsViewsRoot) {
    UI_QELVespRoot* root = BuildWith(kSheet,
                                     "layout l { view dialog(name: 'Settings', identifier: 'dlg', grow: true) {"
                                     " leaf(identifier: 'x', width: 300, height: 200, leaf: true); } }");
    // A fatal assertion, because the root is dereferenced on the next line.
    ASSERT_NE(dynamic_cast<DialogQELVespRoot*>(root), nullptr);
    EXPECT_EQ(root->GetName(), "dialog");
    UI_VespDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->UI_GetTitle(), L"Settings");
    EXPECT_EQ(dialog->UI_GetNodeID(), "dlg");
    EXPECT_TRUE(dialog->GetResizeChildren());
    EXPECT_EQ(dialog->GetQELVespRoot(), root);
    // Root and dialog point at each other, so both directions are checked.
    EXPECT_EQ(root->GetParentDialog().get(), dialog);
    // The element's identifier names the content node, which holds the children.
    EXPECT_EQ(Control(L"dlg").get(), dialog->GetViewContainer());
    EXPECT_EQ(Control(L"x")->UI_GetParentNode(), dialog->GetViewContainer());
    // The window sized to the layout while it ran; the layout was not spoilt by a second one.
    EXPECT_EQ(Rect(L"x")[2], 300);
    // Rect lists left, top, width and height in that order, so indices 2 and 3 are the sizes the
    // leaf asked for.
    EXPECT_EQ(Rect(L"x")[3], 200);
    // Laid out: the window takes the content's size, is positioned once and keeps that as its minimum.
    const RectT<float> content = dialog->GetViewContainer()->UI_GetLocalRectF();
    const RectT<float> window = dialog->UI_GetLocalRectF();
    EXPECT_EQ(window.width, content.width);
    EXPECT_EQ(window.height, content.height);
    // Strictly greater, since the content also leaves space around the 300 by 200 leaf.
    EXPECT_GT(content.width, 300);
    EXPECT_GT(content.height, 200);
    // Counts how often the dialog was positioned, not how often it was resized; a second
    // positioning could move a window that already has its place.
    EXPECT_EQ(dialog->GetPositionCount(), 1);
    EXPECT_EQ(dialog->GetMinimumSize(), PointT<float>(window.width, window.height));
}

TEST_F(DialogView, AnEmptyDialogIsFramedAtItsMinimumSize) {
    // With the margin at 0 and no children nothing in the text asks for any space, so the 100 by
    // 50 can come from the dialog's minimum alone.
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg', margin: 0) {} }");
    EXPECT_EQ(RectOf(*Dialog()->GetViewContainer()), (std::vector<float>{0, 0, 100, 50}));
}

TEST_F(DialogView, TheAdapterMeasuresTheMinimumAndPositionsTheDialogAtTheFirstChangeOnly) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') {} }");
    const FactoryToken token = Token();
    brantel::dictionary_t parameters;
    parameters[brantel::static_name_t("identifier")] = brantel::any_regular_t(brantel::string_t("second"));
    // The adapter is made by hand on the widget node and token of the finished build, so measure
    // and place can be called with chosen numbers instead of those of a real layout run.
    auto adapter = std::make_unique<UI_VespDialogAdapter>(brantel::name_t("dialog"), parameters, WidgetNode(), token);
    UI_VespDialog& dialog = *adapter->GetDialog();
    // The view has its root already: the second dialog makes none and points at the view's.
    EXPECT_EQ(dialog.GetQELVespRoot(), Manager().GetView(L"view"));

    brantel::extents_t extents;
    adapter->measure(extents);
    // Measuring comes before any placement and has to report the minimum, 100 by 50, although the
    // dialog has no content.
    EXPECT_EQ(extents.horizontal().length_m, 100);
    EXPECT_EQ(extents.vertical().length_m, 50);

    // Hands the adapter one finished layout result: x and width go to the horizontal axis, y and
    // height to the vertical one.
    auto place = [&](int x, int y, int width, int height) {
        brantel::place_data_t data;
        data.horizontal().position_m = x;
        data.vertical().position_m = y;
        data.horizontal().length_m = width;
        data.vertical().length_m = height;
        adapter->place(data);
    };
    place(5, 7, 60, 30); // below the minimum on both axes
    // The lengths are raised to the minimum, 60 to 100 and 30 to 50, while the position 5, 7 is
    // passed on to the content unchanged.
    EXPECT_EQ(RectOf(*dialog.GetViewContainer()), (std::vector<float>{5, 7, 100, 50}));
    EXPECT_EQ(dialog.UI_GetLocalRectF().width, 100);
    EXPECT_EQ(dialog.UI_GetLocalRectF().height, 50);
    EXPECT_EQ(dialog.GetPositionCount(), 1);
    // Remembers where the first placement put the window; both later placements are compared with
    // it.
    const RectT<float> positioned = dialog.UI_GetLocalRectF();
    // Repeating the same placement must change nothing, neither the count nor the rectangle.
    place(5, 7, 60, 30);
    EXPECT_EQ(dialog.GetPositionCount(), 1);
    EXPECT_EQ(dialog.UI_GetLocalRectF(), positioned);
    // Both lengths are above the minimum and are taken as they are. The position differs from the
    // first one, yet the window must stay where it stands.
    place(0, 0, 240, 130);
    EXPECT_EQ(dialog.UI_GetLocalRectF().width, 240);
    EXPECT_EQ(dialog.UI_GetLocalRectF().height, 130);
    EXPECT_EQ(dialog.UI_GetLocalRectF().left, positioned.left); // resized, not moved
    EXPECT_EQ(dialog.GetPositionCount(), 1);
}

TEST_F(DialogView, ANewWindowSizeLaysTheViewOutAgainAtThatSize) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') { leaf(identifier: 'x', width: 30, height: 20,"
                      " leaf: true, horizontal: @align_fill); } }");
    UI_VespDialog* dialog = Dialog();
    const float widthBefore = Rect(L"x")[2];
    const RectT<float> window = dialog->UI_GetLocalRectF();
    // Left and top are repeated from the current rectangle, so the size is the one thing that
    // changes.
    dialog->UI_SetLocalRectF({window.left, window.top, 500, 400});
    EXPECT_EQ(RectOf(*dialog->GetViewContainer()), (std::vector<float>{0, 0, 500, 400}));
    // The whole difference goes to the leaf: a window 120 wide would grow by 380, and the leaf by
    // the same 380.
    EXPECT_EQ(Rect(L"x")[2], widthBefore + (500 - window.width)); // the filling leaf took the new width
}

// One key press and what must follow from it; the tests below read the keys as text because they
// are pasted into the layout.
struct key_case_t {
    const char* name;
    const char* consumed; // the hotkey's keys
    // Signed, because the keypad's Enter is -13 beside 13 for Return; 27 is Escape.
    short code;
    int okClicks;         // Return clicks the OK-role button unless a handler consumed it
    bool closed;          // Escape closes the dialog unless a handler consumed it
};

TEST_F(DialogView, KeysGoToTheRegistryFirstAndReachTheToolkitUnlessAHandlerConsumedThem) {
    const key_case_t cases[] = {
        {"return reaches the default button", "[]", 13, 1, false},
        {"keypad enter reaches the default button", "[]", -13, 1, false},
        {"a consumed return fires nothing more", "[13]", 13, 0, false},
        {"escape closes", "[]", 27, 0, true},
        {"a consumed escape leaves the dialog open", "[27]", 27, 0, false},
    };
    for (const key_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The record survives from one build to the next, so without this the second case would
        // also see the keys of the first.
        hosts.keysOffered.clear();
        BuildWith(kSheet, std::string("layout l { view dialog(identifier: 'dlg') { hotkey(keys: ") + c.consumed +
                              "); button(identifier: 'okButton', name: 'OK', action: @ok); } }");
        UI_VespDialog* dialog = Dialog();
        // Has to follow the build, which creates the button. It tells the dialog which button
        // Return clicks.
        dialog->SetOkButton(Control(L"okButton").get());
        standin::testing::Events::Key(c.code, 0, dialog);
        // A press and its release are two entries, true for down and false for up. Both are
        // offered even if the handler consumes the key.
        EXPECT_THAT(hosts.keysOffered, ElementsAre(Pair(c.code, true), Pair(c.code, false)));
        // The count belongs to the button of this build: the third case expects 0 after two cases
        // that expected 1.
        EXPECT_EQ(hosts.live.at(L"okButton")->clicks, c.okClicks);
        EXPECT_EQ(dialog->IsClosed(), c.closed);
    }
}

TEST_F(DialogView, CharacterEventsNeverReachTheRegistry) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') { hotkey(keys: [65]); } }");
    standin::testing::Events::Character(L'a', 0, Dialog());
    EXPECT_TRUE(hosts.keysOffered.empty());
    // Shows that the empty list above means something: the same dialog does record a key going
    // down. KeyDown sends no release, hence the single entry.
    standin::testing::Events::KeyDown(65, 0, Dialog());
    EXPECT_THAT(hosts.keysOffered, ElementsAre(Pair(65, true)));
}

TEST_F(DialogView, AReturnNotificationReplacesTheDefaultButtonUntilCleared) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') {"
                      " button(identifier: 'okButton', name: 'OK', action: @ok); } }");
    UI_VespDialog* dialog = Dialog();
    dialog->SetOkButton(Control(L"okButton").get());
    int notified = 0;
    UI_VespDialog::ReturnKeyNotify notify = std::make_shared<std::function<void()>>([&] { ++notified; });
    dialog->SetOnReturnKeyNotify(notify);
    standin::testing::Events::Key(13, 0, dialog);
    // The notification takes the place of the click, so one press must not do both.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(hosts.live.at(L"okButton")->clicks, 0);
    // A null pointer clears the notification. That differs from the pointer further down, which is
    // set but holds an empty function.
    UI_VespDialog::ReturnKeyNotify none;
    dialog->SetOnReturnKeyNotify(none);
    standin::testing::Events::Key(13, 0, dialog);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(hosts.live.at(L"okButton")->clicks, 1);
    // A notification that holds no function fails as calling it does.
    UI_VespDialog::ReturnKeyNotify empty = std::make_shared<std::function<void()>>();
    dialog->SetOnReturnKeyNotify(empty);
    // OnReturnKey is called directly, so the exception is seen as the dialog throws it, without
    // event delivery in between.
    EXPECT_THROW(dialog->OnReturnKey(), std::bad_function_call);
}

TEST_F(DialogView, EscapeCancelsOnlyWhileCancelIsAllowed) {
    const boost::intrusive_ptr<UI_VespDialog> dialog = standalone_dialog();
    EXPECT_TRUE(dialog->IsCancelAllowed());
    // The refused Escape is tried first, since the accepted one closes the dialog and ends what
    // can be tested.
    dialog->SetAllowCancel(false);
    EXPECT_FALSE(dialog->IsCancelAllowed());
    standin::testing::Events::Key(27, 0, dialog.get());
    EXPECT_FALSE(dialog->IsClosed());
    dialog->SetAllowCancel(true);
    standin::testing::Events::Key(27, 0, dialog.get());
    EXPECT_TRUE(dialog->IsClosed());
    // Escape closes with the cancel response, as a cancel button would, and does not merely hide
    // the window.
    EXPECT_EQ(dialog->GetResponse(), qelui::ui::UI_DialogViewContainer::kResponseCancel);
}

TEST_F(DialogView, ASizeChangeTellsHowFarTheFarEdgesMovedAndFramesTheContentToIt) {
    const boost::intrusive_ptr<UI_VespDialog> dialog = standalone_dialog();
    qelui::ui::UI_DialogViewContainer& content = *dialog->GetViewContainer();
    content.UI_SetLocalRectF({0, 0, 400, 300});
    // Neither notification nor root: nothing changes, not even the content's frame.
    dialog->UI_SizeChanged({0, 0, 430, 310});
    EXPECT_EQ(RectOf(content), (std::vector<float>{0, 0, 400, 300}));

    std::vector<PointT<float>> moved;
    UI_VespDialog::SizeChangedNotify notify = std::make_shared<std::function<void(PointT<float>*)>>(
        [&](PointT<float>* delta) { moved.push_back(*delta); });
    dialog->SetSizeChangedNotify(notify);
    // The difference is taken against the content's present size: 430 - 400 = 30 across and 310 -
    // 300 = 10 down.
    dialog->UI_SizeChanged({0, 0, 430, 310});
    EXPECT_EQ(RectOf(content), (std::vector<float>{0, 0, 430, 310}));
    // The content has this size by now, so the difference is 0, 0, and the notification still
    // arrives.
    dialog->UI_SizeChanged({0, 0, 430, 310});
    // The rectangle's origin is where the window stands; the content stays at its own origin.
    dialog->UI_SizeChanged({10, 5, 400, 300});
    // Going back from 430 by 310 to 400 by 300 gives -30, -10. The origin 10, 5 enters neither the
    // difference nor the frame.
    EXPECT_EQ(RectOf(content), (std::vector<float>{0, 0, 400, 300}));
    EXPECT_THAT(moved, ElementsAre(PointT<float>(30, 10), PointT<float>(0, 0), PointT<float>(-30, -10)));
    UI_VespDialog::SizeChangedNotify empty = std::make_shared<std::function<void(PointT<float>*)>>();
    dialog->SetSizeChangedNotify(empty);
    // The pointer is not null, so the notification path is taken and the call of the empty
    // function throws.
    EXPECT_THROW(dialog->UI_SizeChanged({0, 0, 1, 1}), std::bad_function_call);
}

// The window of a built dialog stands somewhere on the screen; the user grows it by 30 x 30.
TEST_F(DialogView, AWindowGrownWhereItStandsReportsHowFarItsFarEdgesMovedAndKeepsTheContentAtItsOrigin) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') { placeholder(width: 30, height: 20); } }");
    UI_VespDialog& dialog = *Dialog();
    qelui::ui::UI_DialogViewContainer& content = *dialog.GetViewContainer();
    RectT<float> window = dialog.UI_GetLocalRectF();
    // Clearly not zero, so that an origin mixed into the difference would show: 30 would become
    // 940.
    window.left = 910;
    window.top = 512;
    // The move happens before the notification is set, so it does not appear among the recorded
    // differences.
    dialog.UI_SetLocalRectF(window);
    std::vector<PointT<float>> moved;
    std::vector<std::vector<float>> framed;
    UI_VespDialog::SizeChangedNotify notify = std::make_shared<std::function<void(PointT<float>*)>>(
        [&](PointT<float>* delta) {
            moved.push_back(*delta);
            // The frame is read inside the notification, which proves that the content already has
            // its new size when the listener is told.
            framed.push_back(RectOf(content));
        });
    dialog.SetSizeChangedNotify(notify);
    dialog.UI_SetLocalRectF({window.left, window.top, window.width + 30, window.height + 30});
    EXPECT_THAT(moved, ElementsAre(PointT<float>(30, 30)));
    EXPECT_THAT(framed, ElementsAre(std::vector<float>{0, 0, window.width + 30, window.height + 30}));
}

// Window rectangles at the ends of the integer range: the view is laid out at the size,
// saturated, or the layout refuses lengths that large; no integer overflows on the way.
TEST_F(DialogView, AWindowRectangleAtTheEndsOfTheIntegerRangeIsLaidOutOrRefusedWithoutOverflow) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') { placeholder(width: 30, height: 20); } }");
    UI_VespDialog& dialog = *Dialog();
    // The lowest 32-bit integer. As a power of two it is exact in a float, which the highest one,
    // 2147483647, is not.
    const float low = -2147483648.0f;
    int refused = 0;
    // The second rectangle is 4294967296 on a side, so its far edges lie at 2147483648, one past
    // the integer range. The third is too long on one axis only.
    for (const RectT<float>& rect : {RectT<float>(low, low, 100, 100), RectT<float>(low, low, -2.0f * low, -2.0f * low),
                                     RectT<float>(low, 0, 4e9f, 10)}) {
        SCOPED_TRACE(rect.width);
        try {
            dialog.UI_SizeChanged(rect);
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "vesp_t::evaluate: lengths too large to lay out.");
            ++refused;
        }
    }
    // The first rectangle is just 100 by 100 at an extreme origin and is laid out; the two with
    // huge lengths are refused.
    EXPECT_EQ(refused, 2);
}

TEST_F(DialogView, ThePostCloseFunctionRunsAfterTheCloseOnACopyOfTheResponse) {
    const boost::intrusive_ptr<UI_VespDialog> dialog = standalone_dialog();
    // Without a function there is nothing to run, and the result is false.
    EXPECT_FALSE(dialog->HandlePostCloseCallback(qelui::ui::UI_DialogViewContainer::kResponseOk));
    std::vector<Response> seen;
    // The function receives a reference and overwrites it on purpose, so a response passed on
    // without a copy would come back as cancel.
    dialog->SetOnHandlePostClosedFxn(std::make_shared<std::function<bool(Response&)>>([&](Response& response) {
        seen.push_back(response);
        response = qelui::ui::UI_DialogViewContainer::kResponseCancel;
        return true;
    }));
    Response mine = qelui::ui::UI_DialogViewContainer::kResponseOk;
    EXPECT_TRUE(dialog->HandlePostCloseCallback(mine));
    EXPECT_EQ(mine, qelui::ui::UI_DialogViewContainer::kResponseOk);
    // The ordinary close runs the same function, which makes the second entry in seen.
    dialog->DefaultCloseOk();
    EXPECT_THAT(seen, ElementsAre(qelui::ui::UI_DialogViewContainer::kResponseOk,
                                  qelui::ui::UI_DialogViewContainer::kResponseOk));
    // The dialog's own response is protected by the copy as well: it stays OK although the
    // function wrote cancel.
    EXPECT_EQ(dialog->GetResponse(), qelui::ui::UI_DialogViewContainer::kResponseOk);
}

TEST_F(DialogView, ASecondRootIsReportedAndReplacesTheFirst) {
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') {} }");
    UI_VespDialog* dialog = Dialog();
    // Lives on the stack of this test, so the dialog must not keep pointing at it once the test
    // ends.
    DialogQELVespRoot other(dialog, "dialog", Token());
    dialog->SetQELVespRoot(&other);
    const auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "m_vespRootP0 == 0");
    EXPECT_EQ(reports[0].message, "Root should not be set more than once.");
    EXPECT_EQ(dialog->GetQELVespRoot(), &other);
    // Puts the view's root back before the local one is destroyed. This replaces a set root too,
    // so the report it makes is taken and dropped.
    dialog->SetQELVespRoot(Manager().GetView(L"view"));
    standin::testing::TakeAssertions();
}

TEST_F(DialogView, TheHostsNodeFactoryMaySupplyTheDialogAndAnyOtherNodeIsReported) {
    boost::intrusive_ptr<UI_VespDialog> supplied = standalone_dialog();
    int asked = 0;
    Facade().SetClientWidgetNodeFactory([&](const brantel::name_t& keyword, const brantel::dictionary_t&,
                                            const WidgetNode&, const FactoryToken&) -> qelui::ui::UI_Node* {
        ++asked;
        EXPECT_EQ(keyword, brantel::name_t("dialog"));
        // The first request gets a real dialog, the second a plain container, which cannot serve
        // as one.
        return asked == 1 ? static_cast<qelui::ui::UI_Node*>(supplied.get()) : new qelui::ui::UI_Container();
    });
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') {} }");
    EXPECT_EQ(Dialog(), supplied.get());
    EXPECT_EQ(standin::testing::PendingAssertions(), 0u);
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') {} }");
    ASSERT_NE(Dialog(), nullptr);
    // The test still holds the supplied dialog, so the new one cannot have been given its address
    // by chance. It is the replacement built when the container was rejected.
    EXPECT_NE(Dialog(), supplied.get());
    const auto reports = standin::testing::TakeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "mQelDialog");
    supplied.reset();
}

TEST_F(DialogView, AFailedBuildLeavesNoDialogNoRootAndNoKeyHandlerBehind) {
    // The hotkey stands before the faulty check box, so the failing build has a key handler that
    // it could leave behind.
    const std::string error = BuildError(kSheet, "layout l { view dialog(identifier: 'dlg') { hotkey(keys: [13]);"
                                                 " checkbox(name: 'X', bind: @missing); } }");
    EXPECT_THAT(error, ::testing::HasSubstr("missing"));
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    EXPECT_EQ(LiveDialogs(), 0u);
    // A later dialog under the same identifier starts from an empty registry.
    BuildWith(kSheet, "layout l { view dialog(identifier: 'dlg') { hotkey(keys: []); } }");
    // The hotkey here lists no keys but is still offered each one. A handler left from the failed
    // build would be offered this key too and make a second entry.
    standin::testing::Events::KeyDown(65, 0, Dialog());
    EXPECT_EQ(hosts.keysOffered.size(), 1u);
}

} // namespace
} // namespace dialog_test
