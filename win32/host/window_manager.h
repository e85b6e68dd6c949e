// What a host may ask of the window manager: the user's doings on the
// desktop, handed back as the subset's own input and window requests. USER
// implements this and registers it with the host of the process before the
// host learns of the first window (Host::attach); a host without a desktop
// asks nothing. A host reaches USER only through this, so the hosts neither
// see nor link user/.
//
// A host calls these from any thread of its own, never from one of its
// notifications (USER's lock is held there); each call takes what locks it
// needs, as a Win32 call from any thread would.
#pragma once

#include <windows.h>

namespace tarn::host {

class WindowManager {
public:
    // Input from the desktop's devices, routed as SendInput's records are.
    virtual void input(INPUT* records, UINT count) = 0;
    // The user asked to close the window (its close box).
    virtual void close_requested(HWND) = 0;
    // The desktop no longer shows what the window's client area showed.
    virtual void uncovered(HWND) = 0;
    // The desktop gave the window the focus: it becomes the active window.
    virtual void desktop_activated(HWND) = 0;
    // The desktop took the focus away from the window, to another program's:
    // if it is the active window, no window of the process is active now.
    virtual void desktop_deactivated(HWND) = 0;
    // The user moved or resized the window on the desktop: its outer
    // rectangle's new top-left corner, or its new outer size.
    virtual void desktop_moved(HWND, POINT window_origin) = 0;
    virtual void desktop_resized(HWND, SIZE window_size) = 0;
    // Whether the user may resize the window with its frame.
    virtual bool resizable(HWND) = 0;

protected:
    ~WindowManager() = default;
};

} // namespace tarn::host
