#include "app/x_error_trap.h"

namespace orrery {

namespace {

int trapped_errors = 0;

int count_error(Display* /*display*/, XErrorEvent* /*event*/) {
    ++trapped_errors;
    return 0;
}

} // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    // Errors of earlier requests are not this trap's.
    XSync(display_, False);
    trapped_errors = 0;
    previous_ = XSetErrorHandler(count_error);
}

XErrorTrap::~XErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::caught() {
    XSync(display_, False);
    return trapped_errors != 0;
}

} // namespace orrery
