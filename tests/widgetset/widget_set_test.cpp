// The widget set's entry, one-time set-up, messages and shutdown, played from the host.
#include "host_fixture.hpp"

#include <brantel/localization.hpp>
#include <qelmorrinvesp/UI_VespManager.h>
#include <brantel/stream_error.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/config/Localizer.h>
#include <qelmorrinvesp/RegularColor.h>
#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/UI_NodeManager.h>
#include <standin/testing/Gestures.h>
#include <standin/testing/Toolkit.h>
#include <standin/testing/Windows.h>

#include <brantel/sheet.hpp>

#include <cmath>
#include <memory>

#include <stdexcept>
#include <typeinfo>

namespace widgetset_test {
namespace {

using standin::testing::Services;

// Plays a host against whole widget sets: making them, initializing, sending messages, opening a
// canvas and shutting down. The set-up behind them is shared: the first use installs the toolkit
// and core services, further sets join it, and the last Shutdown takes it down, after which a new
// use starts over. If the host set the toolkit up first, the widget set works on that and leaves
// it standing. Effects are read from the toolkit's global objects and the counters in Services.
class WidgetSet : public HostTest {};

// Sorted, because the dictionary's order of iteration is not something to compare against.
std::vector<std::string> Keys(const brantel::dictionary_t& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) keys.emplace_back(key.c_str());
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST_F(WidgetSet, TwoSetsShareOneSetUpThatInstallsTheToolkitAndTheCoreServices) {
    REQUIRE_OWN_SET_UP();
    // Nothing may be set up yet, or the checks below would pass on someone else's node manager.
    ASSERT_EQ(qelui::ui::UI_NodeManager::Get(), nullptr);
    pilk::ICanvasWidgetSet& first = NewSet();
    pilk::ICanvasWidgetSet& second = NewSet();
    EXPECT_NE(&first, &second);
    // GetMonitors alone is enough to run the set-up; the three monitors come with Initialize.
    EXPECT_TRUE(first.GetMonitors().empty());  // the set-up ran, no monitor yet

    auto* manager = qelui::ui::UI_NodeManager::Get();
    ASSERT_NE(dynamic_cast<qelmorrinvesp::QELOSNodeManager*>(manager), nullptr);
    EXPECT_TRUE(static_cast<qelui::ui::OS_NodeManager*>(manager)->ShouldForcePointerEventsToDefaultProc());
    const auto identity = Services::GetClientIdentity();
    EXPECT_EQ(identity.client, "Pilk-Canvas");
    EXPECT_EQ(identity.version, "1.0");
    EXPECT_EQ(identity.build, "0");
    EXPECT_FALSE(identity.company.empty());
    // The colour management reaches the widget set's callback (which, with no host procedure, does nothing).
    const std::size_t managed = qelui::glyphon::GetColorManagementCount();
    const boost::intrusive_ptr<qelmorrinvesp::RegularColor> color(new qelmorrinvesp::RegularColor(Value(1.0)));
    color->GetColor({});
    EXPECT_EQ(qelui::glyphon::GetColorManagementCount(), managed + 1);
    EXPECT_EQ(qelui::ui::OS_Window::GetInitializedInstance(), GetModuleHandleW(nullptr));
    EXPECT_NE(dynamic_cast<qelmorrinvesp::QELErrorManager*>(qelcore::config::ErrorManager::Get()), nullptr);
    EXPECT_NE(dynamic_cast<qelmorrinvesp::QELLocalizer*>(&qelcore::config::Localizer::Get()), nullptr);
    auto* editor = dynamic_cast<qelui::ui::KeyframeThemeEditor*>(&qelui::ui::Theme::Get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetColorCount(), 385);
    EXPECT_EQ(editor->GetVersion(), 3);
    EXPECT_TRUE(editor->IsIndependent(qelmorrinvesp::kCanvasBackgroundColorID));
    // The background is independent of the brightness keys, yet it starts out with the colour of
    // id 1000.
    EXPECT_EQ(editor->GetColor(qelmorrinvesp::kCanvasBackgroundColorID), editor->GetColor(1000));

    EXPECT_TRUE(first.Initialize({}));
    EXPECT_TRUE(second.Initialize({}));
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), manager);  // not set up again
    // The editor is the same object, so changes made to the theme survive another set's
    // Initialize.
    EXPECT_EQ(&qelui::ui::Theme::Get(), editor);
    EXPECT_EQ(Keys(first.GetMonitors()), (std::vector<std::string>{"brightness_monitor", "font_monitor", "theme_monitor"}));
    for (const auto& [key, monitor] : first.GetMonitors()) EXPECT_TRUE(monitor.is<pilk::monitor_option_t>());
}

TEST_F(WidgetSet, TheLastUserShutsTheSharedStateDownUninstallingTheServicesFirst) {
    REQUIRE_OWN_SET_UP();
    pilk::ICanvasWidgetSet& first = NewSet();
    pilk::ICanvasWidgetSet& second = NewSet();
    first.Initialize({});
    second.Initialize({});
    first.Shutdown();
    // The other widget set still works on the shared state.
    EXPECT_NE(qelui::ui::UI_NodeManager::Get(), nullptr);
    EXPECT_NE(dynamic_cast<qelmorrinvesp::QELErrorManager*>(qelcore::config::ErrorManager::Get()), nullptr);
    EXPECT_NE(dynamic_cast<qelui::ui::KeyframeThemeEditor*>(&qelui::ui::Theme::Get()), nullptr);
    EXPECT_EQ(Services::ActionRecorderShutdowns(), 0);

    second.Shutdown();
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), nullptr);
    EXPECT_EQ(qelcore::config::ErrorManager::Get(), nullptr);
    // Get returns a reference, so some localizer is still there; the null cast shows that it is no
    // longer the widget set's. The theme is checked the same way.
    EXPECT_EQ(dynamic_cast<qelmorrinvesp::QELLocalizer*>(&qelcore::config::Localizer::Get()), nullptr);
    EXPECT_EQ(dynamic_cast<qelui::ui::KeyframeThemeEditor*>(&qelui::ui::Theme::Get()), nullptr);
    EXPECT_EQ(Services::ParserFactoryResets(), 1);
    EXPECT_EQ(Services::ActionRecorderShutdowns(), 1);
    // An error raised now is the core library's own, not a destroyed manager's.
    EXPECT_THROW(qelcore::config::ThrowError(0, "$$$/a/b=Text", 0, 0), qelcore::config::qel_exception);
}

// One life cycle of a host: a canvas built from text takes typing into its field, and the
// monitors move the theme; the window goes before the set shuts down.
void CanvasTakesTypingAndMonitorsRun(pilk::ICanvasWidgetSet& set) {
    // The cell text starts empty and the field is bound to it, so what is typed into the control
    // has to turn up in the sheet.
    const std::string text = "layout typed { interface: text: ''; view panel(name: 'Typed') {"
                             " edit_text(identifier: 'field', name: 'Text', bind: @text); } }";
    brantel::sheet_t* sheet = nullptr;
    qelui::ui::UI_Node* container = nullptr;
    const HWND window = set.CreateCanvas(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, {}, &sheet,
                                         nullptr, nullptr, &container);
    // An assertion in this helper returns to the caller, which then goes on to Shutdown.
    ASSERT_NE(window, nullptr);
    standin::testing::Gestures::TypeInto(*container, "field", L"abc");
    EXPECT_EQ(sheet->get(brantel::name_t("text")), Value(brantel::string_t("abc")));
    const auto& monitors = set.GetMonitors();
    for (const double grey : {0.2, 0.8}) {
        monitors.find(brantel::name_t("brightness_monitor"))
            ->second.cast<pilk::monitor_option_t>()(Value(Dictionary({{"canvas_brightness_value", Value(grey)}})));
        EXPECT_NEAR(qelui::ui::GetColor(1000).r, std::lround(grey * 255), 1);
    }
    monitors.find(brantel::name_t("font_monitor"))
        ->second.cast<pilk::monitor_option_t>()(Value(Dictionary({{"canvas_theme_font_size", Value(15.0)}})));
    EXPECT_EQ(qelui::ui::Theme::Get().GetFontSize(0), 15.0f);
    DestroyWindow(window);
    standin::testing::Focus::Take();
}

// The shared set-up follows the life cycle of the widget sets: after the last one shut down,
// the next one to be set up sets the toolkit and the core library up again, and works.
TEST_F(WidgetSet, ASetUpAfterTheLastShutdownSetsTheToolkitUpAgainAndWorks) {
    REQUIRE_OWN_SET_UP();
    // The second pass starts from a torn-down state, so it fails if something the first one
    // removed is not built again.
    for (const char* cycle : {"first life cycle", "after the last shutdown"}) {
        SCOPED_TRACE(cycle);
        // Owned here, so the set is destroyed at the end of the pass, after its own Shutdown.
        const std::unique_ptr<pilk::ICanvasWidgetSet> set(get_widget_set());
        ASSERT_TRUE(set->Initialize({}));
        EXPECT_NE(dynamic_cast<qelmorrinvesp::QELOSNodeManager*>(qelui::ui::UI_NodeManager::Get()), nullptr);
        EXPECT_NE(dynamic_cast<qelmorrinvesp::QELErrorManager*>(qelcore::config::ErrorManager::Get()), nullptr);
        CanvasTakesTypingAndMonitorsRun(*set);
        set->Shutdown();
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), nullptr);
    }
    // A set that was shut down and is asked for a canvas sets up again as a fresh one does;
    // its own Shutdown tears down once more.
    pilk::ICanvasWidgetSet& shut = NewSet();
    shut.Initialize({});
    shut.Shutdown();
    // No Initialize comes in between: CreateCanvas itself runs the set-up.
    CanvasTakesTypingAndMonitorsRun(shut);
    // auto makes a copy, so the call after Shutdown does not depend on the set's dictionary.
    const auto brightness =
        shut.GetMonitors().find(brantel::name_t("brightness_monitor"))->second.cast<pilk::monitor_option_t>();
    shut.Shutdown();
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), nullptr);
    // A monitor the host kept and calls after the shutdown reports that there is no keyframe
    // theme to work on, and throws nothing into the host.
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(brightness(Value(Dictionary({{"canvas_brightness_value", Value(0.5)}}))));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("bad_cast"), std::string::npos);
    // Two from the loop and two from the reused set: each Shutdown was the last user's.
    EXPECT_EQ(Services::ActionRecorderShutdowns(), 4);
}

TEST_F(WidgetSet, ShutdownAfterTheHostSetTheToolkitUpReleasesOnlyWhatTheWidgetSetMade) {
    HostSetsTheToolkitUp();
    qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get();
    qelui::ui::Theme* theme = &qelui::ui::Theme::Get();
    pilk::ICanvasWidgetSet& set = NewSet();
    set.Initialize({});
    set.HandleMessage(brantel::name_t("action_change_use_tooltips"), Value(false));
    EXPECT_EQ(Services::ToolTipSuspensions(), 1);
    set.Shutdown();
    // The suspension was the widget set's own and ends; the host's manager and theme stay, and the
    // action recorder is not shut down.
    EXPECT_EQ(Services::ToolTipSuspensions(), 0);
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(), manager);
    EXPECT_EQ(&qelui::ui::Theme::Get(), theme);
    EXPECT_EQ(Services::ActionRecorderShutdowns(), 0);
}

TEST_F(WidgetSet, ASetUpOverAPlainThemeFailsWithBadCast) {
    REQUIRE_OWN_SET_UP();
    // The host set the toolkit up with a theme that is not a keyframe theme.
    standin::testing::HeadlessNodeManager hostManager;
    pilk::ICanvasWidgetSet& set = NewSet();
    // Initialize lets the cast error out to its caller, unlike a monitor, which reports it and
    // returns.
    EXPECT_THROW(set.Initialize({}), std::bad_cast);
}

#ifndef NDEBUG
// The test hooks exist in builds with debug checks only.
struct ThrowCase {
    const char* name;
    brantel::any_regular_t value;
    // kNothing stands for a normal return and kPlain for std::exception itself; for these two the
    // text is not compared.
    enum { kNothing, kPlain, kRuntime, kLogic, kStream } expected;
    const char* text;
};

TEST_F(WidgetSet, TestThrowExceptionThrowsTheKindOfItsCodesLow16Bits) {
    HostSetsTheToolkitUp();
    pilk::ICanvasWidgetSet& set = NewSet();
    // The number is truncated and its low 16 bits choose the kind: 65539 is 65536 + 3, so it acts
    // as 3, and -1 becomes 65535, which has no kind. Infinity, or a value that is not a number,
    // throws nothing.
    const ThrowCase cases[] = {
        {"0", Value(0.0), ThrowCase::kPlain, ""},
        {"2^16 wraps to 0", Value(65536.0), ThrowCase::kPlain, ""},
        {"1", Value(1.0), ThrowCase::kRuntime, "testing std::runtime_error"},
        {"1.9 truncated", Value(1.9), ThrowCase::kRuntime, "testing std::runtime_error"},
        {"2", Value(2.0), ThrowCase::kLogic, "testing std::logic_error"},
        {"3", Value(3.0), ThrowCase::kStream, "testing brantel::stream_error_t"},
        {"2^16 + 3", Value(65539.0), ThrowCase::kStream, "testing brantel::stream_error_t"},
        {"-1 is 65535", Value(-1.0), ThrowCase::kNothing, ""},
        {"4", Value(4.0), ThrowCase::kNothing, ""},
        {"a text", Value(brantel::string_t("1")), ThrowCase::kNothing, ""},
        {"infinity", Value(1.0 / 0.0), ThrowCase::kNothing, ""},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            set.HandleMessage(brantel::name_t("test_throw_exception"), c.value);
            // Reached only when the call returned, so a missing exception fails here.
            EXPECT_EQ(c.expected, ThrowCase::kNothing);
        } catch (const brantel::stream_error_t& e) {
            // This handler stands before the standard ones, because the first matching handler
            // wins and one for a base class would otherwise take the error.
            EXPECT_EQ(c.expected, ThrowCase::kStream);
            EXPECT_STREQ(e.what(), c.text);
            ASSERT_EQ(e.line_position_set().size(), 1u);
            EXPECT_EQ(e.line_position_set()[0].line_number_m, 1);  // line 0, stored counting from 1
            EXPECT_STREQ(e.line_position_set()[0].stream_name(), "");
        } catch (const std::logic_error& e) {
            EXPECT_EQ(c.expected, ThrowCase::kLogic);
            EXPECT_STREQ(e.what(), c.text);
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(c.expected, ThrowCase::kRuntime);
            EXPECT_STREQ(e.what(), c.text);
        } catch (const std::exception& e) {
            EXPECT_EQ(c.expected, ThrowCase::kPlain);
            // typeid of a polymorphic reference gives the dynamic type, so a class derived from
            // std::exception does not pass for the plain one.
            EXPECT_EQ(typeid(e), typeid(std::exception));
        }
    }
}

// The testers are plain function pointers without state, so the codes are logged in a static,
// which the test clears first.
std::vector<int>& TesterCodes() {
    static std::vector<int> codes;
    return codes;
}
void TesterThrowingNothing(int code) { TesterCodes().push_back(code); }
void TesterThrowingLogicForZero(int code) {
    TesterCodes().push_back(code);
    if (code == 0) throw std::logic_error("zero");
}
// An int is outside the std::exception family, so a handler for standard errors cannot catch it.
void TesterThrowingAnInt(int code) {
    if (code == 2) throw 42;
}
// runtime_error and logic_error are sibling classes, so a handler for the one lets the other pass
// through.
void TesterThrowingRuntimeForTwo(int code) {
    if (code == 2) throw std::runtime_error("not a logic error");
}

TEST_F(WidgetSet, TestCatchExceptionCallsTheTesterWithEachCodeAndLetsOnlyForeignErrorsThrough) {
    HostSetsTheToolkitUp();
    pilk::ICanvasWidgetSet& set = NewSet();
    const brantel::name_t message("test_catch_exception");
    TesterCodes().clear();
    // The function is wrapped as pilk::exception_tester because the message refuses a value of
    // another type, as the number in the last step shows.
    EXPECT_EQ(set.HandleMessage(message, Value(pilk::exception_tester(&TesterThrowingNothing))), Value(true));
    // The codes come in this fixed order, 2 before 1, and all four are tried.
    EXPECT_EQ(TesterCodes(), (std::vector<int>{0, 2, 1, 3}));
    // The logic error thrown for code 0 is absorbed and the answer is still true.
    EXPECT_EQ(set.HandleMessage(message, Value(pilk::exception_tester(&TesterThrowingLogicForZero))), Value(true));
    EXPECT_THROW(set.HandleMessage(message, Value(pilk::exception_tester(&TesterThrowingAnInt))), int);
    // Code 2 is caught only as a logic error.
    EXPECT_THROW(set.HandleMessage(message, Value(pilk::exception_tester(&TesterThrowingRuntimeForTwo))),
                 std::runtime_error);
    try {
        set.HandleMessage(message, Value(1.0));
        ADD_FAILURE() << "a value of another type must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid Argument");
    }
}

#else
TEST_F(WidgetSet, AReleaseBuildHasNoTestHooks) {
    HostSetsTheToolkitUp();
    pilk::ICanvasWidgetSet& set = NewSet();
    // In a build with debug checks the same value 1.0 would throw; here both names give the empty
    // value of an unhandled message.
    EXPECT_EQ(set.HandleMessage(brantel::name_t("test_throw_exception"), Value(1.0)), brantel::any_regular_t());
    EXPECT_EQ(set.HandleMessage(brantel::name_t("test_catch_exception"), Value(1.0)), brantel::any_regular_t());
    set.HandleMessage(brantel::name_t("allow_debug_ui"), Value(false));
    EXPECT_FALSE(Services::AssertsWriteToStdOut());
}
#endif

TEST_F(WidgetSet, TooltipsAndDebugUiFollowTheirBoolsAndIgnoreOtherValues) {
    HostSetsTheToolkitUp();
    pilk::ICanvasWidgetSet& set = NewSet();
    const brantel::name_t tooltips("action_change_use_tooltips");
    EXPECT_EQ(set.HandleMessage(tooltips, Value(true)), brantel::any_regular_t());
    EXPECT_EQ(Services::ToolTipSuspensions(), 0);
    set.HandleMessage(tooltips, Value(false));
    set.HandleMessage(tooltips, Value(false));
    // Two messages with false give one suspension, so a single true is enough to end it.
    EXPECT_EQ(Services::ToolTipSuspensions(), 1);
    // The number 0.0 is not a bool and leaves the suspension as it is.
    set.HandleMessage(tooltips, Value(0.0));
    EXPECT_EQ(Services::ToolTipSuspensions(), 1);
    set.HandleMessage(tooltips, Value(true));
    EXPECT_EQ(Services::ToolTipSuspensions(), 0);

#ifndef NDEBUG
    const brantel::name_t debug("allow_debug_ui");
    set.HandleMessage(debug, Value(false));
    // The flag runs opposite to the message: forbidding the debug UI sends assertions to standard
    // output, allowing it stops that.
    EXPECT_TRUE(Services::AssertsWriteToStdOut());
    set.HandleMessage(debug, Value(true));
    EXPECT_FALSE(Services::AssertsWriteToStdOut());
    // Sent after true, so a text mistaken for the bool false would switch the output on and show.
    set.HandleMessage(debug, Value(brantel::string_t("false")));
    EXPECT_FALSE(Services::AssertsWriteToStdOut());
#endif

    // Both messages are answered with an empty value instead of an error.
    EXPECT_EQ(set.HandleMessage(brantel::name_t("execute_root_behavior"), Value(1.0)), brantel::any_regular_t());
    EXPECT_EQ(set.HandleMessage(brantel::name_t("no_such_message"), Value(1.0)), brantel::any_regular_t());

    // The suspender belongs to its widget set: destroying the set ends the suspension.
    set.HandleMessage(tooltips, Value(false));
    DestroySet(set);
    EXPECT_EQ(Services::ToolTipSuspensions(), 0);
}

// Returns the bytes without a terminating null and brackets the whole key, so the test sees that
// the default text after = reaches the procedure too.
brantel::vector<unsigned char> Bracketing(const std::string& key) {
    const std::string text = "[" + key + "]";
    return brantel::vector<unsigned char>(text.begin(), text.end());
}
// An empty answer is still an answer: the result is an empty text, not the key.
brantel::vector<unsigned char> Nothing(const std::string&) { return {}; }

TEST_F(WidgetSet, InitializeInstallsTheHostsProceduresAndLocalizationFollowsTheLastOne) {
    HostSetsTheToolkitUp();
    pilk::ICanvasWidgetSet& set = NewSet();
    set.Initialize(Dictionary({{"color_management_proc", Value(pilk::color_management_proc(&RecordColorManagement))},
                               {"localization_proc", Value(pilk::localization_proc(&Bracketing))},
                               {"layout_cleanup_proc", Value(pilk::layout_cleanup_proc(&RecordCleanup))}}));
    EXPECT_EQ(qelmorrinvesp::GetColorManagementProc(), &RecordColorManagement);
    EXPECT_EQ(qelmorrinvesp::GetLayoutCleanupProc(), &RecordCleanup);
    EXPECT_EQ(brantel::invoke_localization("$$$/a=b"), "[$$$/a=b]");

    set.Initialize(Dictionary({{"localization_proc", Value(pilk::localization_proc(&Nothing))}}));
    EXPECT_EQ(brantel::invoke_localization("key"), "");
    // A second Initialize without the key: localization is the identity, the others stay.
    set.Initialize(Dictionary({{"color_management_proc", Value(1.0)}, {"localization_proc", Value(true)}}));
    // Both keys were present with values of another type, a number and a bool. For localization
    // that counts as no procedure, so the text comes back unchanged; for colour management the
    // earlier procedure is kept.
    EXPECT_EQ(brantel::invoke_localization("key"), "key");
    EXPECT_EQ(qelmorrinvesp::GetColorManagementProc(), &RecordColorManagement);
    EXPECT_EQ(qelmorrinvesp::GetLayoutCleanupProc(), &RecordCleanup);
}

TEST_F(WidgetSet, TheVirtualMachineIsTheViewManagersAndNeedsNoSetUp) {
    pilk::ICanvasWidgetSet& set = NewSet();
    brantel::virtual_machine_t& machine = set.GetVirtualMachine();
    // The addresses are compared, so it is the one shared machine and not an equal copy; no
    // Initialize was needed.
    EXPECT_EQ(&machine, &qelmorrinvesp::UI_VespManager::Instance()->GetLayoutEngineVM());
}

} // namespace
} // namespace widgetset_test
