#pragma once
// Internals of the core library stand-in, reached only by the stand-in libraries and
// the testing interface.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <qelcore/debug/Debug.h>

namespace qelcore::standin {

struct AssertionRecord {
    std::string function;
    std::string file;
    int line = 0;
    std::string expression;
    std::string message;
    debug::DebugDictionaryRef dictionary;
};

std::vector<AssertionRecord> TakeAssertions();
// What debug::SetAssertWriteToStdOut last set.
bool AssertsWriteToStdOut();
std::size_t PendingAssertions();

// Something a stand-in could not honour, or a fallback it took.
void Diagnose(std::string text);
std::vector<std::string> TakeDiagnostics();

std::vector<std::string> TakeTopLevelFailures();
std::size_t PendingTopLevelFailures();

void SetLumaFirst(bool value);
void AddTranslation(const std::string& path, const std::wstring& text);

std::vector<std::wstring> TakeOpenedURLs();

// What the client identity calls stored (UTF-8), and how often the XML parser factory was reset.
struct ClientIdentity {
    std::string company, client, version, build;
};
ClientIdentity GetClientIdentity();
int ParserFactoryResets();

void SetGlobalPrefDir(const std::filesystem::path& path);
void SetUserDocumentsDir(const std::filesystem::path& path);

// The manual clock: tasks run only when Advance passes their due time, earliest first,
// ties in order of scheduling. A repeating task is due again every interval until cancelled.
using TaskId = std::uint64_t;
TaskId Schedule(std::chrono::milliseconds delay, std::chrono::milliseconds repeat, std::function<void()> task);
bool Cancel(TaskId id);
std::chrono::milliseconds Now();
void Advance(std::chrono::milliseconds step);
std::size_t ScheduledTasks();

// Initializers, run when a node manager is installed.
void RunInitializers();
void TerminateInitializers();
std::vector<std::string> InitializerOrder();  // names in the order they ran

// Back to the state at load: logs emptied, clock at 0 with no task, counters restarted,
// translations and folders dropped, initializers terminated. Registrations stay.
void Reset();

}  // namespace qelcore::standin

namespace qelcore::standin::detail {
// The parts of Reset, one per source file.
void ResetDebugLogs();
void ResetConfig();
void ResetCounters();
void ResetFolders();
void ResetClock();
void ResetModules();
}  // namespace qelcore::standin::detail
