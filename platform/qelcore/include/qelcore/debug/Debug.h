#pragma once
// Debug assertions. A report is a dictionary of texts; the host's assertion dialog
// (here: the assertion log) receives it and answers whether to break.
#include <map>
#include <memory>
#include <string>

namespace qelcore::debug {

using DebugDictionary = std::map<std::string, std::string>;
using DebugDictionaryRef = std::shared_ptr<DebugDictionary>;

inline constexpr char kDebugExpression[] = "Expression";
inline constexpr char kDebugMessage[] = "Message";
inline constexpr char kDebugSourceFile[] = "SourceFile";
inline constexpr char kDebugSourceLine[] = "SourceLine";
inline constexpr char kDebugSourceFunction[] = "SourceFunction";
inline constexpr char kDebugErrorKey[] = "ErrorKey";

// A dictionary holding the function's qualified name, the source file and the line.
DebugDictionaryRef CreateDebugDictionary(const char* function, const char* file, int line);

std::string GenerateStackTrace(int depth);
int GetDefaultCallstackDepth();

// Shows the report; true asks the caller to break into the debugger.
bool BreakAfterAssertDialog(const DebugDictionaryRef& dictionary, const std::string& stackTrace);
bool IsDebuggerAttached();

// When true, every assertion is also printed as one line on standard output.
void SetAssertWriteToStdOut(bool write);

}  // namespace qelcore::debug
