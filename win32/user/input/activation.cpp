// The active window, the keyboard focus and the mouse capture.
//
// There is one desktop, so one active window, one focus and one capture for
// all threads; GetActiveWindow, GetFocus and GetCapture report them only to
// the thread that owns the window. Activation messages to a window of
// another thread are delivered without waiting for it.
#include "kernel/boundary.h"
#include "user/input/focus.h"
#include "user/messages/sent_messages.h"
#include "user/state.h"
#include "user/windows/window_list.h"

#include <algorithm>

using tarn::win32::boundary;

namespace tarn::user {

// Keeps the active, focus and capture handles that all threads share, and tells windows when they
// change. The functions that send messages update a handle under UserLock, release the lock, then
// notify the old window before the new one. Handlers run by those messages can call back in and
// change the handles again, so a value read before a send may be stale after it. Forgetting a
// window is the exception: it clears matching slots under the caller's lock.
void forget_focus(const UserLock& lock, HWND hwnd) {
    Focus& f = user_state(lock).focus;
    for (HWND* slot : {&f.active, &f.focus, &f.capture}) {
        if (*slot == hwnd) {
            *slot = nullptr;
        }
    }
}

void activate_window(HWND hwnd, WORD how) {
    UserLock lock;
    Focus& f = user_state(lock).focus;
    // Callers checked the handle under an earlier lock, so the window may have gone since.
    if (hwnd && !find_window(lock, hwnd)) {
        return;
    }
    const HWND old = f.active;
    if (hwnd) {
        std::vector<HWND>& z_order = user_state(lock).windows.z_order;
        // Raising comes before the test for an unchanged active window, so activating the active
        // window again still brings it to the front. With z_order {A, B, C}, raising C gives {C,
        // A, B}.
        std::erase(z_order, hwnd);
        z_order.insert(z_order.begin(), hwnd);
    }
    if (old == hwnd) {
        return;
    }
    f.active = hwnd;
    lock.unlock();
    if (old) {
        send_notify(old, WM_NCACTIVATE, FALSE, 0);
        send_notify(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (hwnd) {
        send_notify(hwnd, WM_NCACTIVATE, TRUE, 0);
        send_notify(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    } else {
        // With no window gaining activation, no WM_ACTIVATE handler will move the focus on, so it
        // is cleared here.
        set_focus(nullptr);
    }
}

void move_activation_away(HWND hwnd) {
    UserLock lock;
    Focus& f = user_state(lock).focus;
    const bool was_active = f.active == hwnd;
    const bool had_focus = f.focus == hwnd;
    const bool had_capture = f.capture == hwnd;
    HWND next = nullptr;
    if (was_active) {
        // Takes the front-most other window that is visible and not being destroyed. If there is
        // none, next stays null and the call below deactivates.
        for (HWND candidate : user_state(lock).windows.z_order) {
            const Window* w = find_window(lock, candidate);
            if (candidate != hwnd && w->visible && !w->destroying) {
                next = candidate;
                break;
            }
        }
    }
    lock.unlock();
    if (had_capture) {
        release_capture(hwnd);
    }
    if (was_active) {
        activate_window(next, WA_ACTIVE);
    }
    lock.lock();
    // Activating the next window may already have moved the focus. Without this second look,
    // clearing it would take the focus from its new owner.
    const bool still_focused = f.focus == hwnd;
    lock.unlock();
    if (had_focus && still_focused) {
        set_focus(nullptr);
    }
}

void release_capture(HWND hwnd) {
    UserLock lock;
    Focus& f = user_state(lock).focus;
    // A null hwnd would otherwise match an empty capture slot. ReleaseCapture passes null when no
    // window of its thread holds the capture.
    if (!hwnd || f.capture != hwnd) {
        return;
    }
    f.capture = nullptr;
    lock.unlock();
    send_notify(hwnd, WM_CAPTURECHANGED, 0, 0);
}

HWND set_focus(HWND hwnd) {
    UserLock lock;
    Focus& f = user_state(lock).focus;
    const HWND old = f.focus;
    if (old == hwnd) {
        return old;
    }
    // Stored before WM_KILLFOCUS is sent, so if a handler moves the focus again, its choice is not
    // overwritten afterwards.
    f.focus = hwnd;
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

// `hwnd` when it belongs to the calling thread, else null.
HWND if_own(const UserLock& lock, HWND hwnd) {
    const Window* w = find_window(lock, hwnd);
    return w && w->thread == GetCurrentThreadId() ? hwnd : nullptr;
}

} // namespace

BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!check_window(hWnd)) {
            return FALSE;
        }
        activate_window(hWnd, WA_ACTIVE);
        return TRUE;
    });
}

HWND WINAPI GetForegroundWindow(void) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        UserLock lock;
        Focus& f = user_state(lock).focus;
        // Not filtered by thread, unlike GetActiveWindow.
        return f.active;
    });
}

HWND WINAPI SetActiveWindow(HWND hWnd) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        if (!check_window(hWnd)) {
            return nullptr;
        }
        UserLock lock;
        Focus& f = user_state(lock).focus;
        const HWND old = f.active;
        lock.unlock();
        activate_window(hWnd, WA_ACTIVE);
        return old;
    });
}

HWND WINAPI GetActiveWindow(void) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        UserLock lock;
        Focus& f = user_state(lock).focus;
        return if_own(lock, f.active);
    });
}

// Only a window of the calling thread takes the focus.
HWND WINAPI SetFocus(HWND hWnd) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        UserLock lock;
        if (hWnd) {
            const Window* w = window_or_fail(lock, hWnd);
            if (!w) {
                return nullptr;
            }
            if (w->thread != GetCurrentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        Focus& f = user_state(lock).focus;
        // Read before activation, whose default handling can focus hWnd. The later set_focus would
        // then find no change and return hWnd, not the earlier focus.
        const HWND old = f.focus;
        const bool activate = hWnd && f.active != hWnd;
        lock.unlock();
        if (activate) {
            activate_window(hWnd, WA_ACTIVE); // its default handling focuses the window
        }
        set_focus(hWnd);
        return old;
    });
}

HWND WINAPI GetFocus(void) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        UserLock lock;
        Focus& f = user_state(lock).focus;
        return if_own(lock, f.focus);
    });
}

HWND WINAPI SetCapture(HWND hWnd) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        if (!check_window(hWnd)) {
            return nullptr;
        }
        UserLock lock;
        Focus& f = user_state(lock).focus;
        const HWND old = f.capture;
        f.capture = hWnd;
        lock.unlock();
        // Capturing again with the same window is no loss of capture, so it sends nothing.
        if (old && old != hWnd) {
            send_notify(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
        }
        return old;
    });
}

// Releases the capture only when a window of the calling thread holds it.
BOOL WINAPI ReleaseCapture(void) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        const HWND own = if_own(lock, user_state(lock).focus.capture);
        lock.unlock();
        // A null handle is ignored, so the result is TRUE even when nothing was released.
        release_capture(own);
        return TRUE;
    });
}

HWND WINAPI GetCapture(void) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        UserLock lock;
        Focus& f = user_state(lock).focus;
        return if_own(lock, f.capture);
    });
}
