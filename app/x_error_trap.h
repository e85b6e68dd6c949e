// X errors that need not end the program through Xlib's default handler:
// those of a few requests whose failure the caller handles, and those of a
// window that another client destroyed.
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

namespace orrery {

// While it lives, errors saying that `window` does not exist (BadWindow,
// BadDrawable) are dropped: another client may destroy the window while
// requests for it are on their way, and the window's DestroyNotify, queued
// behind the errors, tells the program. Every other error goes to the
// handler set before (by default Xlib's, which ends the program). An inner
// one for the same window changes nothing.
class DestroyedWindowErrors {
public:
    explicit DestroyedWindowErrors(Window window);
    ~DestroyedWindowErrors();
    DestroyedWindowErrors(const DestroyedWindowErrors&) = delete;
    DestroyedWindowErrors& operator=(const DestroyedWindowErrors&) = delete;

private:
    bool installed_ = false;
    XErrorHandler previous_ = nullptr;
};

} // namespace orrery
