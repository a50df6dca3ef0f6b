// The assertion log and the diagnostics.
#include <utility>
#include <qelcore/debug/Debug.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "qelcore_standin.h"

namespace qelcore {
namespace {
// Collects failed assertions and diagnostic texts in one process-wide store until a caller takes
// them. BreakAfterAssertDialog flattens a dictionary, such as CreateDebugDictionary builds, into a
// record and appends it, while Diagnose appends plain text. TakeAssertions and TakeDiagnostics
// hand the lists over and leave them empty, so an entry is delivered once. Every access to the
// store holds its mutex, which is not recursive: code that holds the lock must not call another of
// these functions.
struct Logs {
    std::mutex mutex;
    std::vector<standin::AssertionRecord> assertions;
    std::vector<std::string> diagnostics;
    bool writeToStdOut = false;
};
Logs& logs() {
    // Built on first use, so code that runs during static initialization can already log.
    static Logs instance;
    return instance;
}
std::string entry(const debug::DebugDictionary& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second;
}
}  // namespace

namespace debug {

// A null function or file is stored as empty text, since a std::string must not be built from
// null. The line number becomes decimal text, which BreakAfterAssertDialog turns back into an int.
DebugDictionaryRef CreateDebugDictionary(const char* function, const char* file, int line) {
    auto dictionary = std::make_shared<DebugDictionary>();
    (*dictionary)[kDebugSourceFunction] = function ? function : "";
    (*dictionary)[kDebugSourceFile] = file ? file : "";
    (*dictionary)[kDebugSourceLine] = std::to_string(line);
    return dictionary;
}

std::string GenerateStackTrace(int) { return "(no stack trace in the headless platform)"; }
int GetDefaultCallstackDepth() { return 32; }

bool BreakAfterAssertDialog(const DebugDictionaryRef& dictionary, const std::string&) {
    standin::AssertionRecord record;
    record.dictionary = dictionary ? dictionary : std::make_shared<DebugDictionary>();
    const auto& d = *record.dictionary;
    record.function = entry(d, kDebugSourceFunction);
    record.file = entry(d, kDebugSourceFile);
    record.line = std::atoi(entry(d, kDebugSourceLine).c_str());
    record.expression = entry(d, kDebugExpression);
    record.message = entry(d, kDebugMessage);
    std::lock_guard lock(logs().mutex);
    // Printing has to come before the append, which moves the record's strings away.
    if (logs().writeToStdOut)
        std::printf("assertion: %s: %s (%s) %s:%d\n", record.function.c_str(), record.expression.c_str(),
                    record.message.c_str(), record.file.c_str(), record.line);
    logs().assertions.push_back(std::move(record));
    return false;
}

bool IsDebuggerAttached() { return false; }

void SetAssertWriteToStdOut(bool write) {
    std::lock_guard lock(logs().mutex);
    logs().writeToStdOut = write;
}

}  // namespace debug

namespace standin {

bool AssertsWriteToStdOut() {
    std::lock_guard lock(logs().mutex);
    return logs().writeToStdOut;
}

std::vector<AssertionRecord> TakeAssertions() {
    std::lock_guard lock(logs().mutex);
    // The old list is moved into the result before the lock is released, so no assertion can slip
    // in between reading and emptying.
    return std::exchange(logs().assertions, {});
}
std::size_t PendingAssertions() {
    std::lock_guard lock(logs().mutex);
    return logs().assertions.size();
}
void Diagnose(std::string text) {
    std::lock_guard lock(logs().mutex);
    logs().diagnostics.push_back(std::move(text));
}
std::vector<std::string> TakeDiagnostics() {
    std::lock_guard lock(logs().mutex);
    return std::exchange(logs().diagnostics, {});
}
namespace detail {
// Also switches printing to standard output off again, not only the lists.
void ResetDebugLogs() {
    std::lock_guard lock(logs().mutex);
    logs().assertions.clear();
    logs().diagnostics.clear();
    logs().writeToStdOut = false;
}
}  // namespace detail

}  // namespace standin
}  // namespace qelcore
