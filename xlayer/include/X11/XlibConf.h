/* How Tarn's Xlib was built, for programs that adapt to it.
 *
 * Written for Tarn, the X layer on Win32. Every call holds the layer's one
 * lock, so calls from several threads are safe (XInitThreads returns
 * nonzero), but Tarn offers no <X11/Xthreads.h>: XTHREADS and XUSE_MTSAFE_API
 * stay undefined and programs take their single-threaded path. */
#ifndef TARN_X11_XLIBCONF_H
#define TARN_X11_XLIBCONF_H

#endif /* TARN_X11_XLIBCONF_H */
