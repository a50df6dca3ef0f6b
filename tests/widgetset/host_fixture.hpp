// The test host of the canvas widget set: recording procedures, typed host values, and a
// fixture that sets the platform up the way a host does.
#pragma once

#include <HastelVespCanvas/HastelWidgetSet.h>
#include <HastelVespCanvas/QELCanvas.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>

#include <qelui/ui/Theme.h>
#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace widgetset_test {

namespace pilk = brantel::pilk_canvas::version_0;

// What the host's procedures were called with.
struct HostLog {
    std::vector<HWND> cleanups;
    std::vector<brantel::dictionary_t> colorDescriptions;
    std::vector<brantel::any_regular_t> colorValues;
    std::vector<void*> colorDestinations;
    std::vector<std::pair<std::string, brantel::any_regular_t>> actions;
    std::vector<void*> actionData;
};
inline HostLog& Log() {
    static HostLog log;
    return log;
}
inline void RecordCleanup(HWND window) { Log().cleanups.push_back(window); }
inline void RecordColorManagement(const brantel::dictionary_t& description, const brantel::any_regular_t& value,
                                  void* destination) {
    Log().colorDescriptions.push_back(description);
    Log().colorValues.push_back(value);
    Log().colorDestinations.push_back(destination);
}
inline void RecordAction(brantel::name_t action, const brantel::any_regular_t& value, void* data) {
    Log().actions.emplace_back(action.c_str(), value);
    Log().actionData.push_back(data);
}

template <class T>
brantel::any_regular_t Value(T value) {
    return brantel::any_regular_t(value);
}

inline brantel::dictionary_t Dictionary(std::initializer_list<std::pair<const char*, brantel::any_regular_t>> entries) {
    brantel::dictionary_t out;
    for (const auto& [key, value] : entries) out[brantel::name_t(key)] = value;
    return out;
}

// The set-up runs once until the last widget set shuts down (ctest runs every test alone). A
// test that looks at what the set-up itself did needs the process to itself; the others see
// the toolkit set up by the host (the fixture's node manager and a keyframe theme), which
// works in any order.
inline bool& SetUpRanInThisProcess() {
    static bool ran = false;
    return ran;
}

class HostTest : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Log() = HostLog();
    }
    void TearDown() override {
        for (auto& set : mSets) set->Shutdown();
        mSets.clear();
        PlatformTest::TearDown();
    }

    // A widget set from the exported entry, shut down and destroyed at the end of the test.
    pilk::ICanvasWidgetSet& NewSet() {
        mSets.emplace_back(get_widget_set());
        return *mSets.back();
    }
    void DestroySet(pilk::ICanvasWidgetSet& set) {
        std::erase_if(mSets, [&set](const auto& held) { return held.get() == &set; });
    }

    // The toolkit as a host sets it up before it loads the widget set: a node manager (the
    // fixture's) and a keyframe theme with the built-in table and the canvas background.
    void HostSetsTheToolkitUp() {
        auto* editor = new qelui::ui::KeyframeThemeEditor(385, 3);
        qelui::ui::Theme::Initialize(editor);
        const auto table = qelmorrinvesp::GetKeyframeThemeTable();
        for (std::size_t i = 0; i < table.size; ++i) qelmorrinvesp::ApplyKeyframeThemeEntry(table.rows[i], *editor);
        qelmorrinvesp::InitializeFrameworkOnce();
        SetUpRanInThisProcess() = true;
        editor->SetColor(qelmorrinvesp::kCanvasBackgroundColorID, editor->GetColor(1000));
        editor->SetIndependent(qelmorrinvesp::kCanvasBackgroundColorID, true);
    }

    // True when the widget set's own set-up can still run in this process (no node manager).
    bool WidgetSetSetsTheToolkitUp() {
        if (SetUpRanInThisProcess()) return false;
        SetUpRanInThisProcess() = true;
        UninstallNodeManager();
        return true;
    }

    std::vector<std::unique_ptr<pilk::ICanvasWidgetSet>> mSets;
};

#define REQUIRE_OWN_SET_UP()                                                                       \
    if (!WidgetSetSetsTheToolkitUp())                                                              \
    GTEST_SKIP() << "the widget set's one-time set-up has run in this process already; ctest runs " \
                    "every test in a process of its own"

} // namespace widgetset_test
