// Tarn reports no X errors, so the handlers are kept and never called.
#include "display/layer_state.h"
#include "display/lock.h"

#include <X11/Xlib.h>

namespace {

// Kept for the process, as Xlib keeps them across connections.
struct ErrorHandlers {
    XErrorHandler error = nullptr;
    XIOErrorHandler io = nullptr;
};

} // namespace

extern "C" {

XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
    ErrorHandlers& handlers = tarn::xlayer::layer_state(lock).process_part<ErrorHandlers>();
    XErrorHandler previous = handlers.error;
    handlers.error = handler;
    return previous;
}

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
    tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
    ErrorHandlers& handlers = tarn::xlayer::layer_state(lock).process_part<ErrorHandlers>();
    XIOErrorHandler previous = handlers.io;
    handlers.io = handler;
    return previous;
}

} // extern "C"
