/* The old BSD memory functions X programs use, on the C library's.
 *
 * Written for Tarn, the X layer on Win32. bzero, bcopy and bcmp come from
 * <strings.h> where the C library has them; the macros below stand in
 * where it does not. The header is valid C99 and C++. */
#ifndef TARN_X11_XFUNCS_H
#define TARN_X11_XFUNCS_H

#include <X11/Xosdefs.h>

#include <string.h>
#include <strings.h>

#ifndef bzero
#define bzero(b, len) memset((b), 0, (len))
#endif
#ifndef bcopy
#define bcopy(src, dst, len) memmove((dst), (src), (len))
#endif
#ifndef bcmp
#define bcmp(b1, b2, len) memcmp((b1), (b2), (len))
#endif

#endif /* TARN_X11_XFUNCS_H */
