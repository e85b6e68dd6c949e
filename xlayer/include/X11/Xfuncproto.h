/* Tarn's function prototype and attribute macros, for C and C++ programs
 * built on Tarn's Xlib.
 *
 * Written for Tarn, the X layer on Win32. The attributes expand to the
 * compiler's own where GCC or Clang is used and to nothing elsewhere. The
 * header is valid C99 and C++. */
#ifndef TARN_X11_XFUNCPROTO_H
#define TARN_X11_XFUNCPROTO_H

/* Every compiler Tarn supports has prototypes and const. */
#ifndef NeedFunctionPrototypes
#define NeedFunctionPrototypes 1
#endif
#ifndef NeedVarargsPrototypes
#define NeedVarargsPrototypes 1
#endif
#ifndef NeedNestedPrototypes
#define NeedNestedPrototypes 1
#endif
#ifndef NeedWidePrototypes
#define NeedWidePrototypes 0
#endif
#define FUNCPROTO 15
#define _Xconst const
#define _XFUNCPROTOBEGIN_DEFINED 1

/* Wraps the declarations of a C header for C++. */
#ifdef __cplusplus
#define _XFUNCPROTOBEGIN extern "C" {
#define _XFUNCPROTOEND }
#else
#define _XFUNCPROTOBEGIN
#define _XFUNCPROTOEND
#endif

/* Tarn's calls let no C++ exception out: each catches at its boundary and
 * returns its failure value, so C++ callers may rely on it. */
#ifdef __cplusplus
#define TARN_NOEXCEPT noexcept
#else
#define TARN_NOEXCEPT
#endif

#if defined(__GNUC__) || defined(__clang__)
/* A function or variable that may be left unused without a warning. */
#define _X_UNUSED __attribute__((__unused__))
/* A function whose arguments from `index` on are checked against the
 * printf format in argument `fmt`. */
#define _X_ATTRIBUTE_PRINTF(fmt, index) __attribute__((__format__(__printf__, fmt, index)))
/* A function that never returns. */
#define _X_NORETURN __attribute__((__noreturn__))
/* A function programs are warned against using. */
#define _X_DEPRECATED __attribute__((__deprecated__))
#define _X_SENTINEL(x) __attribute__((__sentinel__(x)))
#define _X_NONNULL(...) __attribute__((__nonnull__(__VA_ARGS__)))
#define _X_LIKELY(x) __builtin_expect(!!(x), 1)
#define _X_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define _X_COLD __attribute__((__cold__))
#define _X_EXPORT __attribute__((__visibility__("default")))
#define _X_HIDDEN __attribute__((__visibility__("hidden")))
#else
#define _X_UNUSED
#define _X_ATTRIBUTE_PRINTF(fmt, index)
#define _X_NORETURN
#define _X_DEPRECATED
#define _X_SENTINEL(x)
#define _X_NONNULL(...)
#define _X_LIKELY(x) (x)
#define _X_UNLIKELY(x) (x)
#define _X_COLD
#define _X_EXPORT
#define _X_HIDDEN
#endif

#define _X_INTERNAL _X_HIDDEN
#define _X_INLINE inline
#define _X_RESTRICT_KYWD restrict
#define _X_DEPRECATED_MSG(msg) _X_DEPRECATED

#endif /* TARN_X11_XFUNCPROTO_H */
