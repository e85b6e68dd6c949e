/* Operating system definitions X programs test for.
 *
 * Written for Tarn, the X layer on Win32. Programs built on Tarn are
 * built with a POSIX C library: nothing here needs to be worked around. */
#ifndef TARN_X11_XOSDEFS_H
#define TARN_X11_XOSDEFS_H

#endif /* TARN_X11_XOSDEFS_H */
