// The contract between the desktop host, linked into programs on the Win32
// subset, and the module that alone links SDL2 (libtarn-desktop.so, loaded
// with dlopen). SDL2 links the system's libX11, whose names Tarn defines as
// well: kept in a module of its own, loaded locally by a program that exports
// no X name, the system's Xlib never meets ours.
//
// The module runs SDL on a thread of its own. The calls of Desktop only
// record what the desktop should show and wake that thread: they never wait
// for it (but settle) and never call back, so they may be made with the
// window manager's lock held. What happens on the desktop comes back to
// DesktopEvents on the module's thread, with no lock of the module held.
#pragma once

#include "host/client_pixels.h"

#include <cstdint>
#include <string>

namespace tarn::host::desktop {

// A window of the subset, by the value of its HWND.
using WindowId = uintptr_t;

// A client area in screen coordinates.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

enum class EventKind {
    key,          // usage, down
    motion,       // x, y
    button,       // x, y, button, down
    wheel,        // x, y, wheel_x, wheel_y
    close,        // the close box, or the window manager's close request
    exposed,      // the desktop lost what the window showed
    focus_gained, // the window became the desktop's focus
    focus_lost,
    moved,   // x, y: the client area's new origin on the screen
    resized, // x, y: the client area's new size, chosen on the desktop
};

struct DesktopEvent {
    EventKind kind = EventKind::motion;
    WindowId window = 0; // 0 when the desktop names no window of ours (keys)
    // The pointer in the window's client coordinates, or as the kind says.
    int x = 0;
    int y = 0;
    // The key's USB HID usage (keyboard page): the key's place on the
    // keyboard, whatever the desktop's layout makes it type.
    int usage = 0;
    bool down = false;
    // 1 left, 2 middle, 3 right, 4 first X button, 5 second X button.
    int button = 0;
    // Wheel notches: y away from the user, x to the right.
    int wheel_x = 0;
    int wheel_y = 0;
};

class DesktopEvents {
public:
    virtual void desktop_event(const DesktopEvent& event) = 0;
    // Whether the user may resize the window; asked before it first appears.
    virtual bool resizable(WindowId window) = 0;

protected:
    ~DesktopEvents() = default;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // The primary screen's size, as it was when the module was opened.
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;

    virtual void create(WindowId window) = 0;
    virtual void destroy(WindowId window) = 0;
    // Only visible windows are on the desktop.
    virtual void show(WindowId window, bool visible) = 0;
    virtual void place(WindowId window, const Placement& client) = 0;
    virtual void title(WindowId window, std::string utf8) = 0;
    // The desktop window shows `frame` next; a frame whose size is not the
    // client size is dropped, and the frame already shown is not copied again.
    virtual void present(WindowId window, ClientFrame frame) = 0;
    // Returns once the desktop shows everything asked of it before the call.
    virtual void settle() = 0;
    // Closes the desktop windows and ends SDL's thread, waiting for that a
    // short while; later calls change nothing on the desktop. For the
    // end of the process: the system's libraries are torn down then, and SDL
    // must not be using them.
    virtual void stop() = 0;
};

// The module's one entry point: a desktop on the display SDL finds, or null
// when there is none (or the module is of another version). The events go
// to `events`, which outlives the desktop.
inline constexpr int module_version = 1;
inline constexpr const char* open_symbol = "tarn_desktop_open";
using OpenDesktop = Desktop* (*)(int version, DesktopEvents* events);

} // namespace tarn::host::desktop
