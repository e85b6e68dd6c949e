// Tarn reports no X errors, so the handlers are kept and never called.
#include "display/lock.h"

#include <X11/Xlib.h>

namespace {

XErrorHandler error_handler = nullptr;
XIOErrorHandler io_error_handler = nullptr;

} // namespace

extern "C" {

XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
    XErrorHandler previous = error_handler;
    error_handler = handler;
    return previous;
}

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
    tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
    XIOErrorHandler previous = io_error_handler;
    io_error_handler = handler;
    return previous;
}

} // extern "C"
