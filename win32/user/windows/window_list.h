// Windows: their records, the stacking order, and the thread that owns the
// windows (the one quit signals go to). Callers hold the lock.
#pragma once

#include "gdi/surface_dc.h"
#include "host/client_pixels.h"
#include "user/lock.h"
#include "user/paint/update_region.h"
#include "user/windows/window_class.h"

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarn::user {

// The pixels a window's DCs draw on, 0x00RRGGBB, top-down, stride = width;
// the host shows them once a DC is released. Shared with the DCs, so a DC
// that outlives a resize keeps drawing on the old pixels safely.
//
// Presenting hands the drawn buffer itself to the host as a frame, and puts
// an older frame's buffer in its place, which owes a copy of the new frame
// (`owed`) until a DC needs its pixels or overwrites them all.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::shared_ptr<gdi::OwedPixels> owed;    // null when never owed
    std::shared_ptr<host::ClientImage> shown; // the frame last handed to the host
};

// A DC handed out on a window's pixels (or the screen's), with the thread
// that asked for it: only that thread may release it, as on Windows.
struct HeldDc {
    std::shared_ptr<ClientPixels> pixels;
    DWORD thread = 0;
};

struct Window {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<WindowClass> window_class;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR user_data = 0;
    std::vector<BYTE> extra;
    RECT window_rect{}; // screen coordinates
    RECT client_rect{}; // screen coordinates
    std::u16string title;
    bool visible = false;
    bool destroying = false;
    bool close_box_pressed = false;
    UpdateRegion update; // client coordinates
    bool erase_pending = false;
    std::shared_ptr<ClientPixels> pixels;
    std::unordered_map<HDC, HeldDc> dcs; // from GetDC and BeginPaint
};

struct WindowList {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> z_order; // topmost first
    uintptr_t next_handle = 0x20000;
    DWORD owner_thread = 0; // the thread that last created a window: SIGINT goes there
};

Window* find_window(const UserLock& lock, HWND hwnd);
// As find_window, but sets ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* window_or_fail(const UserLock& lock, HWND hwnd);
// window_or_fail for callers that do not hold the lock: takes it.
bool check_window(HWND hwnd);
// The topmost visible window at a screen point, or null.
Window* window_at(const UserLock& lock, POINT screen);

// Forgets a window at once: no messages are sent. Everything that refers to
// it lets go (focus, capture, queued messages, input records, the host); DCs
// still held keep their pixels until ReleaseDC.
void remove_window(const UserLock& lock, HWND hwnd);
// The windows of a thread that ended.
void remove_thread_windows(const UserLock& lock, DWORD thread);

} // namespace tarn::user
