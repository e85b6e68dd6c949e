// Catching the X errors of a few requests instead of ending the program
// through Xlib's default handler.
#pragma once

#include <X11/Xlib.h>

namespace orrery {

// While it lives, X errors on any display are counted instead of being
// fatal. One trap at a time.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server to answer every request made so far; true when
    // any of them, since the trap was set, failed.
    bool caught();

private:
    Display* display_;
    XErrorHandler previous_;
};

} // namespace orrery
