// The program's error handlers, X's error texts and the request serial.
#include "display/boundary.h"
#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/x_errors.h"

#include <X11/Xlib.h>

using tarn::xlayer::boundary;

namespace {

// Kept for the process, as Xlib keeps it across connections; called by no
// failure Tarn can have (a connection that cannot be lost).
struct IoErrorHandler {
    XIOErrorHandler io = nullptr;
};

} // namespace

extern "C" {

XErrorHandler XSetErrorHandler(XErrorHandler handler) noexcept {
    return boundary(nullptr, [&]() -> XErrorHandler {
        tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
        tarn::xlayer::LayerState& state = tarn::xlayer::layer_state(lock);
        XErrorHandler previous = tarn::xlayer::error_handler(state);
        tarn::xlayer::set_error_handler(state, handler);
        // As Xlib: the handler replaced, Xlib's default one when none was set.
        return previous != nullptr ? previous : tarn::xlayer::default_error_handler;
    });
}

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) noexcept {
    return boundary(nullptr, [&]() -> XIOErrorHandler {
        tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
        IoErrorHandler& handlers = tarn::xlayer::layer_state(lock).process_part<IoErrorHandler>();
        XIOErrorHandler previous = handlers.io;
        handlers.io = handler;
        return previous;
    });
}

int XGetErrorText(Display* /*display*/, int code, char* buffer_return, int length) noexcept {
    return boundary(0, [&]() -> int {
        tarn::xlayer::error_text(code, buffer_return, length);
        return 0;
    });
}

uint32_t XNextRequest(Display* display) noexcept {
    return boundary(0, [&]() -> uint32_t {
        tarn::xlayer::LayerLock lock = tarn::xlayer::lock_layer();
        Display* open = tarn::xlayer::layer_state(lock).display();
        return open != nullptr && open == display ? open->request + 1 : 0;
    });
}

} // extern "C"
