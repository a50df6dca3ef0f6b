// The gestures of the testing interface called directly on a window's controls, outside a
// modal run: what each sends the control, as the user's own input does, and what a gesture
// that cannot run says.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_Slider.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_Dialog.h>
#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui::ui;
namespace controls = qelui::controls;
namespace testing_ = standin::testing;

class GestureCalls : public testing_::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = new UI_Dialog(nullptr, L"Window", {0, 0}, {400, 300}, false, HWND(nullptr), false, false, false,
                               false, 0, qelcore::utility::Flags<unsigned>(1u), {});
    }
    void TearDown() override {
        window.reset();
        PlatformTest::TearDown();
    }

    // A control of the window under a plain container, as a composite holds its parts: the
    // identifier is the container's; every message the control sends is logged.
    template <class Control>
    Control& Add(const std::string& identifier, Control* control, RectT<float> rect = {0, 0, 100, 20}) {
        boost::intrusive_ptr<UI_Container> composite(new UI_Container);
        composite->UI_SetNodeID(identifier);
        composite->UI_SetLocalRectF(rect);
        control->UI_SetLocalRectF({0, 0, rect.width, rect.height});
        control->NotifyWhenChanged(std::make_shared<std::function<void(Message*)>>([this](Message*) { log.push_back("change"); }));
        if constexpr (std::is_base_of_v<controls::UI_InteractiveControlView, Control>)
            control->NotifyWhenChangedInteractively(std::make_shared<std::function<void(Message*)>>([this](Message* m) {
                log.push_back(std::to_string(static_cast<controls::UI_InteractiveControlChangedMessage*>(m)->GetChangeMessage()));
            }));
        composite->ChildPushBack(control);
        window->GetViewContainer()->ChildPushBack(composite);
        return *control;
    }

    std::string Log() {
        std::string text;
        for (const auto& entry : log) text += (text.empty() ? "" : " ") + entry;
        log.clear();
        return text;
    }

    boost::intrusive_ptr<UI_Dialog> window;
    std::vector<std::string> log;
};

TEST_F(GestureCalls, EachGestureSendsWhatTheUsersInputSends) {
    auto& edit = Add("field", new controls::UI_TextEdit);
    edit.SetValue(L"old");
    testing_::Gestures::TypeInto(*window, "field", L"new");
    EXPECT_EQ(edit.GetValue(), L"new");
    EXPECT_EQ(Log(), "0 1 1 1 2");  // one edit: begin, a keystroke each, the finish as the focus left
    EXPECT_FALSE(edit.UI_HasKeyboardFocus());

    auto& popup = Add("popup", new controls::UI_Popup);
    for (const wchar_t* item : {L"One", L"", L"&Two"}) popup.AddItem(item);
    testing_::Gestures::Choose(*window, "popup", L"Two");
    EXPECT_EQ(popup.GetValue(), 2);
    EXPECT_EQ(Log(), "change");
    EXPECT_EQ(testing_::Answers::Pending(), 0u);

    auto& box = Add("box", new controls::UI_Checkbox);
    testing_::Gestures::Check(*window, "box");
    testing_::Gestures::Check(*window, "box");  // already ticked: no click
    EXPECT_EQ(box.GetValue(), controls::kCheckboxChecked);
    EXPECT_EQ(Log(), "change");

    auto& slider = Add("slider", new controls::UI_Slider, {0, 100, 200, 20});
    slider.SetExtent({0, 50});
    slider.SetValue(10);
    testing_::Gestures::DragTo(*window, "slider", 40);
    EXPECT_NEAR(slider.GetValue(), 40, 1e-3);  // as near as the track's float points come
    EXPECT_EQ(Log(), "0 1 1 2 3");  // pressed on the thumb, moved, released
    slider.SetWantsKeyboardFocus(true);
    testing_::Gestures::Step(*window, "slider", -3);
    EXPECT_NEAR(slider.GetValue(), 37, 1e-3);
    EXPECT_EQ(Log(), "1 2 1 2 1 2");
}

// The typing is checked against what its keys leave in the field: a Backspace removes the
// character before it, the first one the selected text; a message shows it as \b.
TEST_F(GestureCalls, ABackspaceInTheTypedTextRemovesTheCharacterBeforeIt) {
    auto& edit = Add("field", new controls::UI_TextEdit);
    auto& hot = Add("hot", new controls::UI_HotTextEdit);
    const struct {
        const char* identifier;
        std::wstring keys;
        std::wstring shows;
    } cases[] = {
        {"field", L"7\b64", L"64"},
        {"field", L"\b5", L"5"},
        {"field", L"ab\b\b\bc", L"c"},
        {"hot", L"7\b64", L"64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        edit.SetValue(L"12");
        hot.SetText(L"12");
        try {
            testing_::Gestures::TypeInto(*window, c.identifier, c.keys);
        } catch (const testing_::ScriptError& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_EQ(std::string(c.identifier) == "hot" ? hot.GetText() : edit.GetValue(), c.shows);
    }
    edit.SetMaximumCharacters(2);
    try {
        testing_::Gestures::TypeInto(*window, "field", L"ab\bcd");
        ADD_FAILURE() << "the typing passed";
    } catch (const testing_::ScriptError& error) {
        EXPECT_STREQ(error.what(), "type \"ab\\bcd\" into field: \"field\" shows \"ac\" after the typing");
    }
    Log();
}

// Choose answers the menu it opens itself: the answers the host queued stay for the host, in
// their order, also when the menu does not open.
TEST_F(GestureCalls, ChooseLeavesTheAnswersTheHostQueuedAsTheyWere) {
    struct Shut : controls::UI_Popup {
        void DoPopupMenu() override {}  // its menu never opens
    };
    auto& popup = Add("popup", new controls::UI_Popup);
    auto& shut = Add("shut", new Shut);
    auto& host = Add("host", new controls::UI_Popup);
    for (controls::UI_Popup* control : {&popup, static_cast<controls::UI_Popup*>(&shut), &host})
        for (const wchar_t* item : {L"One", L"Two", L"Three"}) control->AddItem(item);
    testing_::Answers::PopupItem(0);  // for the host's own popup, twice
    testing_::Answers::PopupItem(1);
    testing_::Gestures::Choose(*window, "popup", L"Three");
    EXPECT_EQ(popup.GetValue(), 2);
    try {
        testing_::Gestures::Choose(*window, "shut", L"Three");
        ADD_FAILURE() << "the menu opened";
    } catch (const testing_::ScriptError& error) {
        EXPECT_STREQ(error.what(), "choose \"Three\" in shut: the menu of \"shut\" did not open");
    }
    EXPECT_EQ(testing_::Answers::Pending(), 2u);
    host.SimulateClick();
    EXPECT_EQ(host.GetValue(), 0);
    host.SimulateClick();
    EXPECT_EQ(host.GetValue(), 1);
    Log();
}

// Open clicks the control and fails when the click opened nothing: a popup's menu, a popup
// window or a dialog count. The controls inside a popup window over the window are found by
// their identifiers, a closed one's hidden.
TEST_F(GestureCalls, OpenFailsWhenTheClickOpensNothingAndPopupWindowsAreSearched) {
    struct Opener : controls::UI_Button {
        boost::intrusive_ptr<OS_PopupWindow> popup{new OS_PopupWindow(nullptr, nullptr, true, true, true, nullptr, false)};
        void Clicked(unsigned) override {
            popup->UI_Show(true);
            popup->UI_Activate();
        }
    };
    struct Asker : controls::UI_Button {
        void Clicked(unsigned) override {
            testing_::Modal::Expect({testing_::CloseOk()});
            boost::intrusive_ptr<UI_Dialog> dialog(new UI_Dialog(nullptr, L"Asked", {0, 0}, {100, 100}, false,
                                                                 HWND(nullptr), false, false, false, false, 0,
                                                                 qelcore::utility::Flags<unsigned>(1u), {}));
            dialog->RunModal();
        }
    };
    auto& opener = Add("opener", new Opener);
    Add("asker", new Asker);
    Add("popup", new controls::UI_Popup).AddItem(L"One");
    struct Shut : controls::UI_Popup {
        void DoPopupMenu() override {}
    };
    Add("shut", new Shut);
    Add("plain", new controls::UI_Button);
    boost::intrusive_ptr<controls::UI_TextEdit> inside(new controls::UI_TextEdit);
    inside->UI_SetNodeID("inside");
    opener.popup->ChildPushBack(inside);

    try {
        testing_::Gestures::TypeInto(*window, "inside", L"x");
        ADD_FAILURE() << "typed into a closed popup";
    } catch (const testing_::ScriptError& error) {
        EXPECT_STREQ(error.what(), "type \"x\" into inside: \"inside\" is hidden");
    }
    testing_::Answers::PopupItem(0);
    for (const char* identifier : {"opener", "asker", "popup"}) {
        SCOPED_TRACE(identifier);
        EXPECT_NO_THROW(testing_::Gestures::Open(*window, identifier));
    }
    testing_::Gestures::TypeInto(*window, "inside", L"x");  // the popup is open now
    EXPECT_EQ(inside->GetValue(), L"x");
    for (const char* identifier : {"shut", "plain"}) {
        try {
            testing_::Gestures::Open(*window, identifier);
            ADD_FAILURE() << identifier << " opened something";
        } catch (const testing_::ScriptError& error) {
            EXPECT_EQ(error.what(), "open " + std::string(identifier) + ": \"" + identifier + "\" opened nothing");
        }
    }
    Log();
    testing_::Focus::Take();
}

TEST_F(GestureCalls, AGestureThatCannotRunSaysWhichAndWhy) {
    auto& edit = Add("field", new controls::UI_TextEdit);
    edit.SetMaximumCharacters(2);
    auto& locked = Add("locked", new controls::UI_TextEdit(controls::UI_TextEdit::kReadOnly));
    auto& hidden = Add("hidden", new controls::UI_Popup);
    hidden.UI_Hide(true);
    auto& slider = Add("slider", new controls::UI_Slider);
    const struct {
        std::function<void()> gesture;
        const char* says;
    } cases[] = {
        {[&] { testing_::Gestures::TypeInto(*window, "field", L"abc"); },
         "type \"abc\" into field: \"field\" shows \"ab\" after the typing"},
        {[&] { testing_::Gestures::TypeInto(*window, "locked", L"a"); }, "type \"a\" into locked: \"locked\" is read-only"},
        {[&] { testing_::Gestures::Choose(*window, "hidden", L"x"); }, "choose \"x\" in hidden: \"hidden\" is hidden"},
        {[&] { testing_::Gestures::Step(*window, "slider", 1); },
         "step slider by 1: \"slider\" does not take the keyboard focus"},
        {[&] { testing_::Gestures::Check(*window, "missing"); }, "check missing: no control \"missing\""},
    };
    for (const auto& c : cases) {
        try {
            c.gesture();
            ADD_FAILURE() << "no failure for: " << c.says;
        } catch (const testing_::ScriptError& error) {
            EXPECT_STREQ(error.what(), c.says);
        }
    }
    EXPECT_EQ(locked.GetValue(), L"");
    EXPECT_EQ(slider.GetValue(), 0);
}

}  // namespace
