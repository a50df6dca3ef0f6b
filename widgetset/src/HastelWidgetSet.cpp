// The widget set: entry, one-time set-up, messages and shutdown.
#include <HastelVespCanvas/HastelWidgetSet.h>

#include <HastelVespCanvas/QELCanvas.h>

#include <qelmorrinvesp/UI_VespManager.h>

#include <brantel/localization.hpp>
#include <brantel/stream_error.hpp>

#include <qelcore/config/TopLevel.h>
#include <qelcore/string/Conversions.h>
#include <qelcore/xml/Parser.h>
#include <qelui/automateui/ActionRecorder.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/UI_Dialog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace qelmorrinvesp {

namespace detail_procedures {
// Both functions return a reference to a static pointer that starts as null, so an assignment to
// the call's result, as Initialize makes it, installs the procedure for every widget set of the
// module.
pilk::color_management_proc& ColorManagementProc();
pilk::layout_cleanup_proc& LayoutCleanupProc();
} // namespace detail_procedures

namespace {

// The state every widget set of the module shares. The theme editor belongs to the toolkit
// theme once handed over: its holder only remembers it and never destroys it.
struct SharedState {
    // Not null only when RunSetUp found no node manager in the toolkit and made this one. Shutdown
    // reads it as the mark that the toolkit's set-up belongs to this module and has to be undone
    // here.
    std::unique_ptr<QELOSNodeManager> nodeManager;
    std::unique_ptr<QELErrorManager> errorManager;
    std::unique_ptr<QELLocalizer> localizer;
    qelui::ui::KeyframeThemeEditor* themeEditor = nullptr;
    // The widget sets that ran the set-up and have not shut down: the last one tears down.
    std::vector<const HastelWidgetSet*> users;
    // True from a set-up that went through until the teardown: the next widget set to be set
    // up after the last one shut down sets everything up again.
    bool setUp = false;
    // Held for the whole of RunSetUp, so a second caller waits for a finished set-up and never
    // goes on with half of one.
    std::mutex setUpMutex;

    // Both tests compare addresses, so a manager that someone else installed meanwhile stays in
    // place. After a full Shutdown both holders are null and nothing is left to do here.
    ~SharedState() {
        // At unload: what the core library still points at is uninstalled before it goes.
        if (errorManager && qelcore::config::ErrorManager::Get() == errorManager.get())
            qelcore::config::ErrorManager::Set(nullptr);
        if (localizer && &qelcore::config::Localizer::Get() == localizer.get()) qelcore::config::Localizer::Set(nullptr);
    }
};
// Built on the first call and destroyed at exit or unload, so it does not depend on the
// initialization order of other static objects.
SharedState& Shared() {
    static SharedState state;
    return state;
}

void RunSetUp() {
    SharedState& shared = Shared();
    // When the toolkit already has a node manager, the block is skipped: theme, error manager and
    // localizer stay as they are, and only the canvas background below is set.
    if (!qelui::ui::UI_NodeManager::Get(true)) {
        shared.nodeManager = std::make_unique<QELOSNodeManager>();
        shared.nodeManager->ForcePointerEventsToDefaultProc(true);
        qelcore::config::SetCompanyName(qelcore::string::AsciiToUTF16("Qelmorrin"));
        qelcore::config::SetClientName(qelcore::string::AsciiToUTF16("Pilk-Canvas"));
        qelcore::config::SetClientInternalVersion(qelcore::string::AsciiToUTF16("1.0"));
        qelcore::config::SetClientBuildNumber(qelcore::string::AsciiToUTF16("0"));
        qelui::glyphon::SetColorManagementCallback(&QELColorManager);
        qelui::ui::OS_Window::UI_Initialize(GetModuleHandleW(nullptr));
        shared.errorManager = std::make_unique<QELErrorManager>();
        shared.localizer = std::make_unique<QELLocalizer>();
        // The core library gets plain pointers while SharedState keeps the ownership, which is why
        // both must be uninstalled before their holders are reset.
        qelcore::config::ErrorManager::Set(shared.errorManager.get());
        qelcore::config::Localizer::Set(shared.localizer.get(), qelcore::filesupport::Dir());
        shared.themeEditor = new qelui::ui::KeyframeThemeEditor(385, 3);
        qelui::ui::Theme::Initialize(shared.themeEditor);
        auto& editor = dynamic_cast<qelui::ui::KeyframeThemeEditor&>(qelui::ui::Theme::Get());
        const KeyframeThemeTable table = GetKeyframeThemeTable();
        // The order of the rows counts, because a clearing row drops what earlier rows set for its
        // id. Colour 55 first gets brightness 0.25 and 0.85 at keys 0 and 1; its second group
        // clears these and leaves four keys with 0.3, 0.4, 0.7 and 0.9.
        for (std::size_t i = 0; i < table.size; ++i) ApplyKeyframeThemeEntry(table.rows[i], editor);
        qelui::ui::Theme::Get().SetBrightness(qelui::ui::Theme::Get().GetBrightness());
    }
    // Reached on both paths. A theme that is not a keyframe theme makes the cast throw
    // std::bad_cast, and the set-up then does not count as done.
    auto& editor = dynamic_cast<qelui::ui::KeyframeThemeEditor&>(qelui::ui::Theme::Get());
    const qelui::glyphon::ColorRGBA background =
        editor.GetColor(qelui::skins::core::utilities::GetContentBackgroundColorID());
    // The canvas background starts as a copy of the content background's present colour. The
    // brightness monitor writes to the same id when the host sends a canvas_background_color.
    editor.SetColor(kCanvasBackgroundColorID, background);
    editor.SetIndependent(kCanvasBackgroundColorID, true);
}

} // namespace

// Canvas creation calls this directly too, without entering a user. The mutex is not recursive, so
// nothing that RunSetUp calls may come back here.
void InitializeFrameworkOnce() {
    SharedState& shared = Shared();
    const std::lock_guard<std::mutex> lock(shared.setUpMutex);
    if (shared.setUp) return;
    RunSetUp();  // a set-up that throws is tried again by the next caller
    shared.setUp = true;
}

HastelWidgetSet::HastelWidgetSet() = default;
// Only takes the pointer off the list, so that no dead widget set counts as a user; the teardown
// is run by Shutdown alone.
HastelWidgetSet::~HastelWidgetSet() { std::erase(Shared().users, this); }

// The set-up comes first, so one that throws leaves this widget set unlisted. A set is listed once
// however often this runs, and a single Shutdown therefore balances many calls.
void HastelWidgetSet::SetUp() {
    InitializeFrameworkOnce();
    auto& users = Shared().users;
    if (std::find(users.begin(), users.end(), this) == users.end()) users.push_back(this);
}

bool HastelWidgetSet::Initialize(const brantel::dictionary_t& host) {
    SetUp();
    mMonitors[brantel::name_t("brightness_monitor")] = brantel::any_regular_t(pilk::monitor_option_t(&BrightnessMonitor));
    mMonitors[brantel::name_t("theme_monitor")] = brantel::any_regular_t(pilk::monitor_option_t(&ThemeMonitor));
    mMonitors[brantel::name_t("font_monitor")] = brantel::any_regular_t(pilk::monitor_option_t(&FontMonitor));
    // Stored only when the host gives one; otherwise the procedure from an earlier Initialize
    // stays in force.
    if (pilk::color_management_proc procedure = nullptr; ReadTyped(host, "color_management_proc", procedure))
        detail_procedures::ColorManagementProc() = procedure;
    pilk::localization_proc localization = nullptr;
    ReadTyped(host, "localization_proc", localization);
    // Unlike the two other procedures, this routine is replaced each time. The pointer is captured
    // by value, and a null one makes CallLocalizationProc return the key itself.
    brantel::set_localization_routine(
        [localization](const std::string& key) { return CallLocalizationProc(key, localization); });
    if (pilk::layout_cleanup_proc procedure = nullptr; ReadTyped(host, "layout_cleanup_proc", procedure))
        detail_procedures::LayoutCleanupProc() = procedure;
    // A failed set-up leaves as an exception, not as false.
    return true;
}

const brantel::dictionary_t& HastelWidgetSet::GetMonitors() {
    SetUp();
    return mMonitors;
}

brantel::virtual_machine_t& HastelWidgetSet::GetVirtualMachine() { return UI_VespManager::Instance()->GetLayoutEngineVM(); }

// An unknown message, or a value of the wrong type for most messages, gives an empty result and no
// error. The test and debug messages exist only in builds without NDEBUG.
brantel::any_regular_t HastelWidgetSet::HandleMessage(const brantel::name_t& message, const brantel::any_regular_t& value) {
    const std::string name = message.c_str();
    if (name == "execute_root_behavior") {
        UI_VespManager::Instance()->RunRootBehavior();
#ifndef NDEBUG
    } else if (name == "test_throw_exception") {
        double number = 0;
        // Infinity and NaN are turned away here, since std::fmod would give NaN for them and
        // converting that to an integer is undefined.
        if (!value.is<double>() || !value.cast(number) || !std::isfinite(number)) return {};
        // Truncated toward zero to 32 bits (wrapping as the platform's conversion does), then the low 16 bits.
        const double truncated = std::trunc(number);
        // A finite whole number reduced to (-2^32, 2^32): in the range of int64.
        const auto wide = static_cast<std::int64_t>(std::fmod(truncated, 4294967296.0));
        // For example, 65537.9 is cut to 65537 and gives code 1, a runtime_error; -1 becomes
        // 4294967295 and then 65535, which throws nothing.
        const auto code = static_cast<std::uint16_t>(static_cast<std::uint32_t>(wide)); // its low 16 bits, well defined
        switch (code) {
        case 0: throw std::exception();
        case 1: throw std::runtime_error("testing std::runtime_error");
        case 2: throw std::logic_error("testing std::logic_error");
        case 3: {
            const brantel::line_position_t position("", 0);
            throw brantel::stream_error_t("testing brantel::stream_error_t", position);
        }
        default: break;
        }
    } else if (name == "test_catch_exception") {
        pilk::exception_tester tester = nullptr;
        if (!value.is<pilk::exception_tester>() || !value.cast(tester) || !tester)
            throw std::runtime_error("Invalid Argument");
        // The codes are those of test_throw_exception. An exception of another type than the one
        // expected passes through to the caller, so true is returned only when all four calls got
        // by.
        try { tester(0); } catch (const std::exception&) {}
        try { tester(2); } catch (const std::logic_error&) {}
        try { tester(1); } catch (const std::runtime_error&) {}
        try { tester(3); } catch (const brantel::stream_error_t&) {}
        return brantel::any_regular_t(true);
#endif
    } else if (name == "action_change_use_tooltips") {
        bool use = false;
        if (!value.is<bool>() || !value.cast(use)) return {};
        // Holding the object is the whole state: false twice still leaves one suspender, and a
        // single true then ends it.
        if (use) {
            mToolTipSuspender.reset();
        } else {
            mToolTipSuspender.reset();  // the old one goes before the new one counts
            mToolTipSuspender = std::make_unique<qelui::ui::UI_SuspendToolTips>();
        }
#ifndef NDEBUG
    } else if (name == "allow_debug_ui") {
        bool allow = false;
        if (!value.is<bool>() || !value.cast(allow)) return {};
        // The flag is inverted: allowing the debug UI turns the writing of asserts to standard
        // output off.
        qelcore::debug::SetAssertWriteToStdOut(!allow);
#endif
    }
    return {};
}

// With two widget sets in use, the first Shutdown only drops its own suspender and list entry; the
// second finds the list empty and takes the shared state down.
void HastelWidgetSet::Shutdown() {
    mToolTipSuspender.reset();
    SharedState& shared = Shared();
    std::erase(shared.users, this);
    if (!shared.users.empty()) return;  // another widget set still uses the shared state
    {
        const std::lock_guard<std::mutex> lock(shared.setUpMutex);
        shared.setUp = false;
    }
    // Skipped when the toolkit was set up elsewhere, so its theme and managers outlive this widget
    // set.
    if (shared.nodeManager) {
        qelui::ui::Theme::Terminate();
        shared.themeEditor = nullptr;
        // Uninstalled before they go, so that the core library never holds a dangling one.
        if (qelcore::config::ErrorManager::Get() == shared.errorManager.get()) qelcore::config::ErrorManager::Set(nullptr);
        shared.errorManager.reset();
        if (&qelcore::config::Localizer::Get() == shared.localizer.get()) qelcore::config::Localizer::Set(nullptr);
        shared.localizer.reset();
        // The reset also makes a repeated Shutdown pass over this block.
        shared.nodeManager.reset();
        qelcore::xml::ResetParserFactory();
        qelui::automateui::ActionRecorder::GetInstance().ShutDown();
    }
    // Ended on both paths, whoever set up the toolkit.
    UI_VespManager::TerminateInstance();
}

HWND HastelWidgetSet::CreateCanvas(const char* text, std::uint32_t size, std::shared_ptr<brantel::sheet_t> modelSheet,
                                   const brantel::dictionary_t& parameters, brantel::sheet_t** layoutSheet,
                                   brantel::name_t* rootKind, brantel::dictionary_t* rootParameters,
                                   qelui::ui::UI_Node** container) {
    // Lists this widget set as a user, so another set's Shutdown does not tear down the shared
    // state under its canvases.
    SetUp();
    // The four values start as null and stay so when the host leaves them out; a null notifier or
    // provider then leaves the canvas without that callback. The data pointers are handed back to
    // the callbacks unchanged.
    pilk::button_notifier_t notifier = nullptr;
    ReadTyped(parameters, "button_notifier", notifier);
    void* notifierData = nullptr;
    ReadTyped(parameters, "button_notifier_data", notifierData);
    brantel::pilk_canvas::resource_provider_t provider = nullptr;
    ReadTyped(parameters, "resource_provider", provider);
    void* providerData = nullptr;
    ReadTyped(parameters, "resource_provider_data", providerData);
    HWND window = nullptr;
    HastelVespCanvasCreate(text, size, std::move(modelSheet), parameters, notifier, notifierData, provider, providerData,
                           &window, layoutSheet, rootKind, rootParameters, container);
    // Null when the layout gave no root, or when the root's container is not a canvas; exceptions
    // from the creation pass through to the host.
    return window;
}

} // namespace qelmorrinvesp

// C linkage keeps the exported name unmangled, so a host can look it up by name. Each call makes a
// new object that nothing here keeps, and the toolkit is not touched until its first SetUp.
extern "C" __attribute__((visibility("default"))) brantel::pilk_canvas::version_0::ICanvasWidgetSet* get_widget_set() {
    return new qelmorrinvesp::HastelWidgetSet();
}
