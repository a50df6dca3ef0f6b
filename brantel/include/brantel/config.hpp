#ifndef BRANTEL_CONFIG_HPP
#define BRANTEL_CONFIG_HPP

// What the engine asks of the compiler beyond the language, one macro for each.
//
//   BRANTEL_ALWAYS_INLINE   an inline function the optimizer must inline (the hot copies
//                           and moves of a value, the sheet's reads)
//   BRANTEL_NOINLINE        a function kept out of line (the cold path beside a hot one)
//
// A compiler that knows neither form gets the plain inline function and no hint.

#if defined(_MSC_VER) && !defined(__clang__)
#define BRANTEL_ALWAYS_INLINE __forceinline
#define BRANTEL_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define BRANTEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#define BRANTEL_NOINLINE [[gnu::noinline]]
#else
#define BRANTEL_ALWAYS_INLINE inline
#define BRANTEL_NOINLINE
#endif

#endif
