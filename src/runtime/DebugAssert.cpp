/*
 * Gathers an assertion's details and a stack trace, hands them to a dialog and can break into the
 * debugger.
 */
#include <qelmorrinvesp/DebugAssert.h>

#include <qelcore/debug/Debug.h>

#include <csignal>

namespace qelmorrinvesp::detail {

void ReportAssertion(const char* function, const char* file, int line, const char* expression,
                     const char* message) {
    using namespace qelcore::debug;
    DebugDictionaryRef dictionary = CreateDebugDictionary(function, file, line);
    (*dictionary)[kDebugExpression] = expression;
    if (message) (*dictionary)[kDebugMessage] = message;
    const std::string trace = GenerateStackTrace(GetDefaultCallstackDepth());
    // Without a debugger attached SIGTRAP would by default end the process, hence the second
    // condition.
    if (BreakAfterAssertDialog(dictionary, trace) && IsDebuggerAttached()) std::raise(SIGTRAP);
}

} // namespace qelmorrinvesp::detail
