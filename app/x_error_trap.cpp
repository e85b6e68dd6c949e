/*
 * Swaps Xlib's process-wide error handler for an object's lifetime, with file-level state because
 * Xlib passes handlers no user data; overlapping objects must end in reverse order of creation.
 */
#include "app/x_error_trap.h"

namespace orrery {

namespace {

int trapped_errors = 0;

int count_error(Display* /*display*/, XErrorEvent* /*event*/) {
    ++trapped_errors;
    return 0;
}

Window destroyable_window = 0;
XErrorHandler handler_before = nullptr;

int drop_destroyed_window_errors(Display* display, XErrorEvent* event) {
    const bool gone = event->error_code == BadWindow || event->error_code == BadDrawable;
    if (gone && event->resourceid == destroyable_window) {
        return 0;
    }
    return handler_before != nullptr ? handler_before(display, event) : 0;
}

} // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    // Errors of earlier requests are not this trap's.
    XSync(display_, False);
    trapped_errors = 0;
    previous_ = XSetErrorHandler(count_error);
}

XErrorTrap::~XErrorTrap() {
    // Errors of requests still on their way must arrive before the earlier handler returns, or
    // they would go to it uncounted.
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::caught() {
    XSync(display_, False);
    return trapped_errors != 0;
}

DestroyedWindowErrors::DestroyedWindowErrors(Window window) {
    // Installing twice for one window would make handler_before the dropping handler itself, which
    // would then call itself endlessly on other errors.
    if (destroyable_window == window) {
        return;
    }
    installed_ = true;
    destroyable_window = window;
    previous_ = XSetErrorHandler(drop_destroyed_window_errors);
    handler_before = previous_;
}

DestroyedWindowErrors::~DestroyedWindowErrors() {
    if (!installed_) {
        return;
    }
    XSetErrorHandler(previous_);
    destroyable_window = 0;
    handler_before = nullptr;
}

} // namespace orrery
