#ifndef QELMORRINVESP_DEBUGASSERT_H
#define QELMORRINVESP_DEBUGASSERT_H

// Programming errors are reported through the core library's assertion dialog; the
// caller then continues with its empty or null result.

#include <qelmorrinvesp/Export.h>

namespace qelmorrinvesp::detail {

QELMORRINVESP_API void ReportAssertion(const char* function, const char* file, int line, const char* expression,
                     const char* message = nullptr);

} // namespace qelmorrinvesp::detail

#define QMV_ASSERT(function, expression)                                                          \
    ((expression) ? void(0)                                                                       \
                  : ::qelmorrinvesp::detail::ReportAssertion(function, __FILE__, __LINE__, #expression))

#endif
