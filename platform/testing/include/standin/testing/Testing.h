#pragma once
// Controls of the headless platform for tests. System code never includes this.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <qelcore/debug/Debug.h>

namespace qelui::ui {
class UI_Node;
}

namespace standin::testing {

// Restores the initial state of every stand-in library: logs emptied, clock at 0 with no
// timer, default locale, features off, plain theme, no skin set, GUID counter restarted.
void Reset();

struct Clock {
    // Fires every due timer in due order (ties in creation order), then stands at now + step.
    static void Advance(std::chrono::milliseconds step);
    static std::chrono::milliseconds Now();
    static std::size_t PendingTasks();
};

struct AssertionEntry {
    std::string function;
    std::string file;
    int line = 0;
    std::string expression;
    std::string message;
    qelcore::debug::DebugDictionaryRef dictionary;
};
std::vector<AssertionEntry> TakeAssertions();
std::size_t PendingAssertions();
// Failures that top-level execution swallowed, as their texts.
std::vector<std::string> TakeTopLevelFailures();
std::size_t PendingTopLevelFailures();
// What a stand-in could not honour or answered by a fallback.
std::vector<std::string> TakeDiagnostics();

struct Locale {
    static void Set(std::uint32_t lcid, const std::string& language, const std::string& country);
    static void FailQueries(bool fail);
};

struct Features {
    static void Enable(const std::string& name, bool enabled = true);
};

struct Folders {
    static void SetGlobalPrefDir(const std::filesystem::path& path);
    static void SetUserDocumentsDir(const std::filesystem::path& path);
};

struct Core {
    static void SetLumaFirst(bool value);
    // A translation for the key path (the text between "$$$/" and "=").
    static void AddTranslation(const std::string& path, const std::wstring& text);
    static std::vector<std::wstring> TakeOpenedURLs();
    static void RunInitializers();
    static void TerminateInitializers();
    static std::vector<std::string> InitializerOrder();
};

struct Skins {
    static void SetVersion(int version);
};

std::size_t LiveTimers();
std::size_t LiveCountedObjects();
std::vector<qelui::ui::UI_Node*> LiveNodes();
// The first live node with the identifier, or null.
qelui::ui::UI_Node* FindNode(const std::string& identifier);

}  // namespace standin::testing
