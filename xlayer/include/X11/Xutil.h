/* Tarn's Xlib utilities: key lookup and the image pixel functions.
 *
 * Written for Tarn, the X layer on Win32. XGetPixel, XPutPixel and
 * XDestroyImage are plain functions here, not macros dispatching through the
 * image's function table. The header is valid C99 and C++. */
#ifndef TARN_X11_XUTIL_H
#define TARN_X11_XUTIL_H

#include <X11/Xlib.h>
#include <X11/keysym.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Compose state of XLookupString; Tarn neither reads nor writes it. */
typedef struct _XComposeStatus {
    XPointer compose_ptr;
    int chars_matched;
} XComposeStatus;

/* The text the key press typed (UTF-8, cut to bytes_buffer bytes, no NUL
 * added) and its keysym. Returns the number of bytes copied; a release and
 * any other event give 0 bytes. */
int XLookupString(XKeyEvent* event_struct, char* buffer_return, int bytes_buffer,
                  KeySym* keysym_return, XComposeStatus* status_in_out);

/* Releases the image and its data (with free). */
int XDestroyImage(XImage* ximage);
/* 0 outside the image or for an image without data. */
uint32_t XGetPixel(XImage* ximage, int x, int y);
int XPutPixel(XImage* ximage, int x, int y, uint32_t pixel);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TARN_X11_XUTIL_H */
