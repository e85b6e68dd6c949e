// The active window, the keyboard focus and the mouse capture.
//
// There is one desktop, so one active window, one focus and one capture for
// all threads; GetActiveWindow, GetFocus and GetCapture report them only to
// the thread that owns the window. Activation messages to a window of
// another thread are delivered without waiting for it.
#include "user/window_ops.h"

#include <algorithm>

namespace tarn::user {

// Changes to the active window, focus and capture follow one pattern: swap the handle in the
// shared State under its mutex, release the mutex, then notify the old window and after it the new
// one. Window procedures therefore see the new state and can call back in without meeting a lock
// held here. Activating a window also brings it to the front of `z_order`, and activating null
// clears the focus as well. The exported functions validate handles first and then go through
// these helpers or repeat the pattern.
void activate_window(HWND hwnd, WORD how) {
    State& s = state();
    Lock lock(s.mutex);
    if (hwnd && !find_window(s, hwnd)) {
        return;
    }
    const HWND old = s.active;
    // Raising comes before the comparison with `old`, so activating the window that is already
    // active still brings it to the front, but sends no messages.
    if (hwnd) {
        std::erase(s.z_order, hwnd);
        s.z_order.insert(s.z_order.begin(), hwnd);
    }
    if (old == hwnd) {
        return;
    }
    s.active = hwnd;
    lock.unlock();
    if (old) {
        send_notify(old, WM_NCACTIVATE, FALSE, 0);
        send_notify(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (hwnd) {
        send_notify(hwnd, WM_NCACTIVATE, TRUE, 0);
        send_notify(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    } else {
        set_focus(nullptr);
    }
}

// Takes activation, focus and capture off `hwnd`, handing activation to the frontmost other window
// that is visible and not being destroyed, or to none.
void move_activation_away(HWND hwnd) {
    State& s = state();
    Lock lock(s.mutex);
    const bool was_active = s.active == hwnd;
    const bool had_focus = s.focus == hwnd;
    const bool had_capture = s.capture == hwnd;
    HWND next = nullptr;
    if (was_active) {
        // The lookup result is used unchecked, so `z_order` must hold only handles that
        // `find_window` can resolve.
        for (HWND candidate : s.z_order) {
            const Window* w = find_window(s, candidate);
            if (candidate != hwnd && w->visible && !w->destroying) {
                next = candidate;
                break;
            }
        }
    }
    lock.unlock();
    if (had_capture) {
        ReleaseCapture();
    }
    if (was_active) {
        activate_window(next, WA_ACTIVE);
    }
    lock.lock();
    // Activating the next window may already have moved the focus, so it is read again; clearing
    // it blindly would take it from the window that just received it.
    const bool still_focused = s.focus == hwnd;
    lock.unlock();
    if (had_focus && still_focused) {
        set_focus(nullptr);
    }
}

HWND set_focus(HWND hwnd) {
    State& s = state();
    Lock lock(s.mutex);
    const HWND old = s.focus;
    if (old == hwnd) {
        // Setting the same focus again sends no messages.
        return old;
    }
    s.focus = hwnd;
    lock.unlock();
    if (old) {
        send_notify(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd) {
        send_notify(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

} // namespace tarn::user

using namespace tarn::user;

namespace {

bool check_window(HWND hwnd) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!find_window(s, hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

// `hwnd` when it belongs to the calling thread, else null.
HWND if_own(State& s, HWND hwnd) {
    const Window* w = find_window(s, hwnd);
    // The result is null both for no window and for one owned by another thread, so callers cannot
    // tell the two apart.
    return w && w->thread == GetCurrentThreadId() ? hwnd : nullptr;
}

} // namespace

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    if (!check_window(hWnd)) {
        return FALSE;
    }
    activate_window(hWnd, WA_ACTIVE);
    return TRUE;
}

HWND WINAPI GetForegroundWindow(void) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.active;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    if (!check_window(hWnd)) {
        return nullptr;
    }
    State& s = state();
    Lock lock(s.mutex);
    // Read before activating, since `activate_window` overwrites it and returns nothing.
    const HWND old = s.active;
    lock.unlock();
    activate_window(hWnd, WA_ACTIVE);
    return old;
}

HWND WINAPI GetActiveWindow(void) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return if_own(s, s.active);
}

HWND WINAPI SetFocus(HWND hWnd) {
    if (hWnd && !check_window(hWnd)) {
        return nullptr;
    }
    State& s = state();
    Lock lock(s.mutex);
    // Activation can move the focus by itself, so the previous holder must be read first; the
    // value `set_focus` returns later could already be `hWnd`.
    const HWND old = s.focus;
    const bool activate = hWnd && s.active != hWnd;
    lock.unlock();
    if (activate) {
        activate_window(hWnd, WA_ACTIVE); // its default handling focuses the window
    }
    // Still needed after activation, for a window whose own WM_ACTIVATE handling did not focus it;
    // otherwise it does nothing.
    set_focus(hWnd);
    return old;
}

HWND WINAPI GetFocus(void) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return if_own(s, s.focus);
}

HWND WINAPI SetCapture(HWND hWnd) {
    if (!check_window(hWnd)) {
        return nullptr;
    }
    State& s = state();
    Lock lock(s.mutex);
    const HWND old = s.capture;
    s.capture = hWnd;
    lock.unlock();
    // Capturing again with the same window loses nothing, so no WM_CAPTURECHANGED is sent.
    if (old && old != hWnd) {
        send_notify(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return old;
}

BOOL WINAPI ReleaseCapture(void) {
    State& s = state();
    Lock lock(s.mutex);
    const HWND old = s.capture;
    s.capture = nullptr;
    lock.unlock();
    // Releasing when nothing is captured still succeeds, just without a message.
    if (old) {
        send_notify(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND WINAPI GetCapture(void) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return if_own(s, s.capture);
}
