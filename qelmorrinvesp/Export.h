#ifndef QELMORRINVESP_EXPORT_H
#define QELMORRINVESP_EXPORT_H

// Marks what the module exports. The library is built with hidden visibility, so
// everything a host may call carries this mark. Where a module's interface is declared
// per side (Windows, Cygwin), the library exports it while it is built
// (QELMORRINVESP_BUILDING) and a host imports it; a compiler with neither form gets no mark.
#if defined(_WIN32) || defined(__CYGWIN__)
#ifdef QELMORRINVESP_BUILDING
#define QELMORRINVESP_API __declspec(dllexport)
#else
#define QELMORRINVESP_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define QELMORRINVESP_API __attribute__((visibility("default")))
#else
#define QELMORRINVESP_API
#endif

#endif
