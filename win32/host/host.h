// What the window manager needs from the place its windows appear. The
// headless host has a primary screen of 1920 x 1080 and no desktop: windows
// exist only as state and pixels in this process. The desktop host
// (desktop/desktop_host.h) mirrors the notifications below onto real windows
// and feeds real input in through SendInput's path.
//
// The notifications are made with the window manager's lock held: a host
// must not call USER32 from them.
#pragma once

#include "host/client_pixels.h"
#include "host/window_manager.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace tarn::host {

struct Screen {
    int width = 0;
    int height = 0;
};

class Host {
public:
    virtual ~Host() = default;
    virtual Screen primary_screen() const = 0;

    // The window manager the host hands the desktop's events to; made once,
    // before the first window, and kept for the process.
    virtual void attach(WindowManager&) {}

    virtual void window_created(HWND) {}
    virtual void window_destroyed(HWND) {}
    virtual void window_shown(HWND, bool /*visible*/) {}
    // Both rectangles in screen coordinates.
    virtual void window_placed(HWND, const RECT& /*window_rect*/, const RECT& /*client_rect*/) {}
    virtual void window_titled(HWND, std::u16string_view) {}
    // A DC drawing on the client area was released or painting ended: the
    // client area now shows this image. The host may keep it.
    virtual void client_presented(HWND, ClientFrame /*frame*/) {}

    // What the window's client area shows now: the pixels last presented.
    // False for a window the host was not told about or was told is gone.
    virtual bool read_client(HWND, ClientImage&) const = 0;
};

// The host of the process, chosen at its first use (host_choice.cpp):
// the desktop host when a display is usable, else the headless one;
// TARN_HOST=headless or TARN_HOST=desktop forces either.
Host& current_host();
Host& headless_host();

} // namespace tarn::host
