// The desktop host: every visible top-level window of the subset is a
// window on the user's desktop, of the same client size and title, showing
// what the subset presents to it; the desktop's input and window events come
// back as the subset's. The desktop itself is the desktop module (SDL2),
// loaded on demand; this side keeps what the subset needs answered at once
// (the screen, the pixels last presented) and hands the desktop's events,
// from the module's thread, to the window manager USER attached to it
// (host/window_manager.h), which answers them as a driver and a window
// manager would:
//
//   keys, moves, buttons, wheel   SendInput, by scan code and absolute position
//   close box                     WM_SYSCOMMAND SC_CLOSE, posted (WM_CLOSE by default handling)
//   exposure                      InvalidateRect of the whole client area
//   focus gained, lost            activation of the window, or of none
//   moved, resized on the desktop SetWindowPos (WM_SIZE by default handling)
#pragma once

#include "host/host.h"

#include <memory>

namespace tarn::host::desktop {

class DesktopHost : public Host {
public:
    // A host on the display the desktop module finds; null when there is
    // no module or no usable display.
    static std::unique_ptr<DesktopHost> open();

    // Returns once the desktop shows everything presented before the call.
    virtual void settle() = 0;
    // Closes the desktop windows and ends the desktop's thread, for the end
    // of the process; the host answers as before, but shows nothing more.
    virtual void stop() = 0;
};

} // namespace tarn::host::desktop
