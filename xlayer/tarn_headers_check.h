/* Force-included into every translation unit built on Tarn: the compilation
 * stops here if the system's Xlib headers were found instead of Tarn's,
 * whose ids are 32 bits wide. */
#ifndef TARN_HEADERS_CHECK_H
#define TARN_HEADERS_CHECK_H

#include <X11/Xlib.h>

#ifndef TARN_X11_XLIB_H
#error "Tarn is built against the system's Xlib headers instead of its own"
#endif
TARN_LAYOUT_CHECK(sizeof(Window) == 4, "Tarn's X11 headers are on the include path");

#endif
