// The pointer on the controls a user clicks: a press and a release of the primary button over
// a button, a check box, a radio button, a hot text or a label with control events click it
// at the release, as a test's click does, and a release elsewhere does not (a button of a
// button bar chooses it); a press on a popup opens its menu, on a list row picks it, on a
// tab brings its page to the front; a swatch sends its colour and a file picker opens its
// dialog at the release; an
// editable popup is focused by the press, which its parents still see, and opens at the
// release; a disabled control takes no press.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Controls.h>
#include <qelui/controls/UI_FilePicker.h>
#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_ListBox.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_RadioButton.h>
#include <qelui/controls/UI_RadioGroup.h>
#include <qelui/controls/UI_Swatch.h>
#include <qelui/controls/UI_TabContainer.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Toolkit.h>

namespace {
using namespace qelui;
using namespace qelui::controls;
using standin::testing::Answers;
using standin::testing::Pointer;

// A window of its own that counts the presses its controls leave to it.
class Window : public ui::UI_Container {
public:
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override {
        if (event.IsAction(ui::MouseEvent::kPress)) ++presses;
        return false;
    }
    int presses = 0;
};

// The control to press (at its centre) and what it shows: a text of its state.
struct Target {
    ui::UI_Node* pressed;
    std::function<std::string()> state;
};

struct Case {
    const char* title;
    std::function<Target(ui::UI_Container& window, std::vector<std::string>& messages)> make;
    bool takesPress;          // the press stops at the control
    std::string afterPress;   // the state after the press
    std::string afterClick;   // after the release over it
    std::string afterLeave;   // after a press there and a release outside the control
};

ui::MessageHandler Recorder(std::vector<std::string>& messages, std::string what) {
    return std::make_shared<std::function<void(ui::Message*)>>([&messages, what](ui::Message*) { messages.push_back(what); });
}

template <class Control>
boost::intrusive_ptr<Control> Add(ui::UI_Container& parent, Control* control, const RectT<float>& rect = {10, 10, 80, 20}) {
    boost::intrusive_ptr<Control> held(control);
    parent.ChildPushBack(held);
    held->UI_SetLocalRectF(rect);
    held->UI_Show(true);
    return held;
}

std::string Down(const UI_ControlView& control) {
    return (control.GetControlState() & UI_ControlView::kStateDown) ? "down" : "up";
}

std::string Count(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += " " + message;
    return "[" + (text.empty() ? text : text.substr(1)) + "]";
}

const char* kChecks[] = {"unchecked", "checked", "mixed"};

// A label that reports its clicks as a control would, or one that does not.
std::function<Target(ui::UI_Container&, std::vector<std::string>&)> Label(bool reportsClicks) {
    return [reportsClicks](ui::UI_Container& w, std::vector<std::string>& m) {
        auto label = Add(w, new UI_StaticText(L"Name:"));
        label->SetEnableControlEvents(reportsClicks);
        label->NotifyWhenChanged(Recorder(m, "clicked"));
        return Target{label.get(), [&m] { return Count(m); }};
    };
}

const std::vector<Case> kCases = {
    {"a push button",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto button = Add(w, new UI_TextButton(L"Go"));
         button->NotifyWhenChanged(Recorder(m, "pressed"));
         return Target{button.get(), [b = button.get(), &m] { return Down(*b) + " " + Count(m); }};
     },
     true, "down []", "up [pressed]", "up []"},
    {"a check box",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto box = Add(w, new UI_Checkbox());
         box->NotifyWhenChanged(Recorder(m, "changed"));
         return Target{box.get(), [b = box.get(), &m] { return Down(*b) + " " + kChecks[b->GetValue()] + " " + Count(m); }};
     },
     true, "down unchecked []", "up checked [changed]", "up unchecked []"},
    {"a radio button of a group",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto group = Add(w, new UI_RadioGroup(), {0, 0, 200, 100});
         auto first = Add(*group, new UI_RadioButton(), {10, 10, 80, 20});
         auto second = Add(*group, new UI_RadioButton(), {10, 40, 80, 20});
         first->SetValue(kRadioSelected);
         second->NotifyWhenChanged(Recorder(m, "second"));
         first->NotifyWhenChanged(Recorder(m, "first"));
         return Target{second.get(), [a = first.get(), b = second.get(), &m] {
                           return Down(*b) + " " + (a->GetValue() == kRadioSelected ? "first" : "second") + " " + Count(m);
                       }};
     },
     true, "down first []", "up second [second first]", "up first []"},
    {"a hot text edited in place",
     [](ui::UI_Container& w, std::vector<std::string>&) {
         auto hot = Add(w, new UI_HotTextEdit());
         return Target{hot.get(), [h = hot.get()] {
                           return Down(*h) + (h->IsEditingInPlace() ? " editing" : "") + (h->UI_HasKeyboardFocus() ? " focused" : "");
                       }};
     },
     true, "down", "up editing focused", "up"},
    {"a label that reports clicks", Label(true), true, "[]", "[clicked]", "[]"},
    {"a label that does not", Label(false), false, "[]", "[]", "[]"},
    {"a disabled button",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto button = Add(w, new UI_TextButton(L"Go"));
         button->NotifyWhenChanged(Recorder(m, "pressed"));
         button->SetDisabled(true);
         return Target{button.get(), [b = button.get(), &m] { return Down(*b) + " " + Count(m); }};
     },
     false, "up []", "up []", "up []"},
    {"a popup",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto popup = Add(w, new UI_Popup());
         popup->AddItem(L"One");
         popup->AddItem(L"Two");
         popup->NotifyWhenChanged(Recorder(m, "chosen"));
         Answers::PopupItem(1);
         return Target{popup.get(), [p = popup.get(), &m] { return std::to_string(p->GetValue()) + " " + Count(m); }};
     },
     true, "1 [chosen]", "1 [chosen]", "1 [chosen]"},
    {"an editable popup",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto popup = Add(w, new UI_Popup(kPopupPlain, true));
         popup->SetWantsKeyboardFocus(true);
         popup->AddItem(L"One");
         popup->AddItem(L"Two");
         popup->NotifyWhenChanged(Recorder(m, "chosen"));
         Answers::PopupItem(1);
         return Target{popup.get(), [p = popup.get(), &m] {
                           return Down(*p) + " " + std::to_string(p->GetValue()) + (p->UI_HasKeyboardFocus() ? " focused " : " ") +
                                  Count(m);
                       }};
     },
     false, "down 0 focused []", "up 1 focused [chosen]", "up 0 focused []"},
    {"a row of a list",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto list = Add(w, new UI_ListBox(), {10, 10, 80, 60});
         for (const wchar_t* text : {L"One", L"Two", L"Three"}) list->AppendItem(text);
         list->SelectItem(0, true, false);
         list->SetItemSelectedCallback(std::make_shared<std::function<void(UI_ListBox::SelectionFlags)>>(
             [&m](UI_ListBox::SelectionFlags) { m.push_back("picked"); }));
         return Target{list->GetItem(1).get(), [l = list.get(), &m] {
                           std::string selected;
                           for (std::size_t i : l->GetSelectedItems()) selected += std::to_string(i);
                           return selected + " " + Count(m);
                       }};
     },
     true, "1 [picked]", "1 [picked]", "1 [picked]"},
    {"a button of a button bar",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto bar = Add(w, new UI_ButtonBarT<0>(), {0, 0, 200, 40});
         bar->AddTextButton(L"One", 5);
         bar->AddTextButton(L"Two", 7);
         bar->NotifyWhenChanged(Recorder(m, "chosen"));
         return Target{bar->GetButton(1), [b = bar.get(), &m] { return std::to_string(b->GetValue()) + " " + Count(m); }};
     },
     true, "-1 []", "7 [chosen]", "-1 []"},
    {"a swatch",
     [](ui::UI_Container& w, std::vector<std::string>& m) {
         auto swatch = Add(w, new UI_Swatch(), {10, 10, 21, 21});
         swatch->NotifyWhenChanged(Recorder(m, "clicked"));
         return Target{swatch.get(), [&m] { return Count(m); }};
     },
     true, "[]", "[clicked]", "[]"},
    {"a file picker",
     [](ui::UI_Container& w, std::vector<std::string>&) {
         auto picker = Add(w, new UI_FilePicker(L"Choose", 10), {10, 10, 94, 22});
         Answers::FilePicker("/tmp/chosen.txt");
         return Target{picker.get(), [p = picker.get()] { return "[" + qelcore::string::UTF16to8(p->GetValue()) + "]"; }};
     },
     true, "[]", "[/tmp/chosen.txt]", "[]"},
    {"a tab",
     [](ui::UI_Container& w, std::vector<std::string>&) {
         auto tabs = Add(w, new UI_TabContainer(), {0, 0, 200, 100});
         for (const wchar_t* name : {L"One", L"Two"}) {
             UI_TabViewP page(new UI_TabView());
             page->SetName(name);
             tabs->AddTab(page);
         }
         return Target{tabs->GetTabWell()->GetTab(1), [t = tabs.get()] {
                           return std::to_string(t->GetFrontTabIndex()) + (t->GetTabView(1)->UI_IsShown() ? " shown" : "");
                       }};
     },
     true, "1 shown", "1 shown", "1 shown"},
};

class PointerClicks : public standin::testing::PlatformTest {
protected:
    struct Run {
        boost::intrusive_ptr<Window> window{new Window};
        std::vector<std::string> messages;
        Target target;
        Pointer::Point centre;
        explicit Run(const Case& c) {
            window->UI_SetLocalRectF({0, 0, 400, 300});
            window->UI_Show(true);
            target = c.make(*window, messages);
            const auto r = target.pressed->UI_GetLocalRectF();
            centre = Pointer::At(*target.pressed, {r.width / 2, r.height / 2});
        }
    };
    // Takes the answers of a menu or a dialog that did not open, so that none is left to the
    // next run.
    static void DropUnusedAnswers() {
        const boost::intrusive_ptr<UI_Popup> menu(new UI_Popup());
        menu->AddItem(L"x");
        const boost::intrusive_ptr<UI_FilePicker> picker(new UI_FilePicker(L"", 1));
        while (Answers::Pending() != 0) {
            menu->SimulateClick();
            picker->Browse();
        }
        standin::testing::TakeDiagnostics();
    }
};

TEST_F(PointerClicks, APressAndAReleaseOverAControlClickItAsAClickDoes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.title);
        {
            Run run(c);
            EXPECT_EQ(Pointer::Press(*run.window, run.centre), c.takesPress);
            EXPECT_EQ(run.window->presses, c.takesPress ? 0 : 1) << "the parents see a press the control leaves";
            EXPECT_EQ(run.target.state(), c.afterPress) << "after the press";
            Pointer::Release(*run.window, run.centre);
            EXPECT_EQ(run.target.state(), c.afterClick) << "after the release over it";
            DropUnusedAnswers();
        }
        {
            Run run(c);
            Pointer::Press(*run.window, run.centre);
            Pointer::Move(*run.window, {390, 290});
            Pointer::Release(*run.window, {390, 290});
            EXPECT_EQ(run.target.state(), c.afterLeave) << "after a release outside it";
            DropUnusedAnswers();
        }
    }
}

// The tabs stand side by side along the well, each as wide as its name and the padding, cut
// at the well's right edge.
TEST_F(PointerClicks, TabsStandAlongTheWellAsWideAsTheirNames) {
    const boost::intrusive_ptr<UI_TabContainer> tabs(new UI_TabContainer());
    for (const wchar_t* name : {L"One", L"Four", L"Eleven"}) {
        UI_TabViewP page(new UI_TabView());
        page->SetName(name);
        tabs->AddTab(page);
    }
    tabs->UI_SetLocalRectF({0, 0, 100, 80});
    std::vector<std::vector<float>> frames;
    for (std::size_t i = 0; i != 3; ++i) {
        const auto r = tabs->GetTabWell()->GetTab(i)->UI_GetLocalRectF();
        frames.push_back({r.left, r.top, r.width, r.height});
    }
    const float padding = standin_metrics::kTabPadding, well = UI_TabContainer::kTabWellHeight;
    EXPECT_EQ(frames, (std::vector<std::vector<float>>{{0, 0, 21 + padding, well},
                                                       {37, 0, 28 + padding, well},
                                                       {81, 0, 19, well}}));
    EXPECT_EQ(tabs->GetTabWell()->GetTab(3), nullptr);
}

}  // namespace
