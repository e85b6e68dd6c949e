/* The system headers X programs expect through <X11/Xos.h>: types, strings,
 * file control, the time of day and the POSIX calls.
 *
 * Written for Tarn, the X layer on Win32, for programs built with a POSIX C
 * library. The header is valid C99 and C++. */
#ifndef TARN_X11_XOS_H
#define TARN_X11_XOS_H

#include <X11/Xosdefs.h>

#include <sys/types.h>

#include <string.h>
#include <strings.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/time.h>
#include <time.h>

/* The time of day; the second argument is the obsolete time zone. */
#define X_GETTIMEOFDAY(t) gettimeofday((t), NULL)

#endif /* TARN_X11_XOS_H */
