// Showing, moving, sizing and stacking windows; their rectangles.
#include "user/windows/placement.h"
#include "kernel/boundary.h"
#include "user/state.h"

#include "host/host.h"
#include "user/input/focus.h"
#include "user/messages/sent_messages.h"
#include "user/paint/paint.h"
#include "user/windows/frame.h"
#include "user/windows/window_list.h"

#include <algorithm>

using tarn::win32::boundary;

namespace tarn::user {

namespace {

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

// The special values are constants rather than windows, so they are compared before the lookup.
bool valid_insert_after(const UserLock& lock, HWND after) {
    return after == HWND_TOP || after == HWND_BOTTOM || after == HWND_TOPMOST ||
           after == HWND_NOTOPMOST || find_window(lock, after);
}

void restack(const UserLock& lock, HWND hwnd, HWND after) {
    std::vector<HWND>& z_order = user_state(lock).windows.z_order;
    // Taking the window out first keeps it from being listed twice and leaves the iterator found
    // below valid. The front of the list is the top: with A, B, C, placing C after A gives A, C,
    // B.
    std::erase(z_order, hwnd);
    if (after == HWND_BOTTOM) {
        z_order.push_back(hwnd);
        return;
    }
    // `after` was checked before messages were sent, so its window may be gone by now; the window
    // then goes to the top.
    const auto below = std::find(z_order.begin(), z_order.end(), after);
    if (below == z_order.end()) {
        z_order.insert(z_order.begin(), hwnd); // HWND_TOP and the topmost forms
    } else {
        z_order.insert(below + 1, hwnd);
    }
}

} // namespace

// Works in stages and drops the lock around each message, because a window procedure may call back
// into USER. After each relock the window is looked up again, since a handler may have destroyed
// it and the old pointer cannot be relied on.
BOOL set_window_pos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    UserLock lock;
    Window* w = window_or_fail(lock, hwnd);
    if (!w) {
        return FALSE;
    }
    // With SWP_NOZORDER `after` is ignored and may be anything. Otherwise a window cannot be
    // placed behind itself.
    if (!(flags & SWP_NOZORDER) && (after == hwnd || !valid_insert_after(lock, after))) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    // Filling in the current values gives the later steps a complete rectangle, whatever the flags
    // leave out.
    if (flags & SWP_NOMOVE) {
        x = w->window_rect.left;
        y = w->window_rect.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = width(w->window_rect);
        cy = height(w->window_rect);
    }
    WINDOWPOS pos{hwnd,
                  after,
                  window_coordinate(x),
                  window_coordinate(y),
                  window_extent(cx),
                  window_extent(cy),
                  flags};
    lock.unlock();

    if (!(flags & SWP_NOSENDCHANGING)) {
        send_message(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    lock.lock();
    w = window_or_fail(lock, hwnd);
    if (!w) {
        return FALSE;
    }
    // Read after WM_WINDOWPOSCHANGING, whose handler may itself have moved the window; the
    // comparisons below need the rectangles as they are now.
    const RECT old_window = w->window_rect;
    const RECT old_client = w->client_rect;
    // The window procedure may have changed the numbers to any others.
    pos.x = window_coordinate(pos.x);
    pos.y = window_coordinate(pos.y);
    pos.cx = window_extent(pos.cx);
    pos.cy = window_extent(pos.cy);
    RECT new_window{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // SWP_FRAMECHANGED counts as a size change, so the client area is computed afresh even when
    // the window keeps its size.
    const bool sized = width(new_window) != width(old_window) ||
                       height(new_window) != height(old_window) || (flags & SWP_FRAMECHANGED);
    lock.unlock();

    RECT new_client = new_window;
    if (sized) {
        // With wParam FALSE the message carries one RECT: the window rectangle goes in, and the
        // handler replaces it with the client rectangle in the same coordinates.
        send_message(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&new_client));
    } else {
        // A move carries the client area along.
        const int dx = new_window.left - old_window.left;
        // A window going from (10,10) to (30,15) shifts its client area by 20 and 5.
        const int dy = new_window.top - old_window.top;
        new_client = RECT{old_client.left + dx, old_client.top + dy, old_client.right + dx,
                          old_client.bottom + dy};
    }

    lock.lock();
    w = window_or_fail(lock, hwnd);
    if (!w) {
        return FALSE;
    }
    tarn::host::Host& host = tarn::host::current_host();
    w->window_rect = new_window;
    // Must be stored before resize_client_pixels, which works from the window's current client
    // size.
    w->client_rect = new_client;
    const int old_cw = width(old_client), old_ch = height(old_client);
    const int new_cw = width(new_client), new_ch = height(new_client);
    const bool client_sized = old_cw != new_cw || old_ch != new_ch;
    if (client_sized) {
        resize_client_pixels(*w);
        const UINT class_style = w->window_class->style;
        // These class styles ask for a full repaint when the width or the height changes, for
        // instance because the content is centred.
        if (((class_style & CS_HREDRAW) && old_cw != new_cw) ||
            ((class_style & CS_VREDRAW) && old_ch != new_ch)) {
            invalidate(lock, *w, nullptr, true);
        } else {
            // Only what the new size uncovers needs painting.
            const RECT right_strip{old_cw, 0, new_cw, new_ch};
            // Growing from 100x80 to 120x100 gives the strips (100,0,120,100) and (0,80,120,100);
            // the shared corner is harmless, as a region counts it once. When a side shrinks, its
            // strip is inverted and counts as empty.
            const RECT bottom_strip{0, old_ch, new_cw, new_ch};
            invalidate(lock, *w, &right_strip, true);
            invalidate(lock, *w, &bottom_strip, true);
        }
        // After shrinking, parts of the update region may lie beyond the new client area and must
        // not be reported for painting.
        w->update.clip(RECT{0, 0, new_cw, new_ch});
    }
    if (!(flags & SWP_NOZORDER)) {
        restack(lock, hwnd, after);
    }
    bool hidden = false;
    // Showing a visible window or hiding a hidden one changes nothing, so the host hears of actual
    // changes alone.
    if ((flags & SWP_SHOWWINDOW) && !w->visible) {
        w->visible = true;
        invalidate(lock, *w, nullptr, true);
        host.window_shown(hwnd, true);
    } else if ((flags & SWP_HIDEWINDOW) && w->visible) {
        w->visible = false;
        // Just noted here; activation is passed on after the lock is dropped and the window has
        // been told of the change.
        hidden = true;
        host.window_shown(hwnd, false);
    }
    host.window_placed(hwnd, new_window, new_client);
    // Decided after the visibility change, so a window shown by this call can become active, and
    // one hidden by it cannot.
    const bool activate =
        !(flags & SWP_NOACTIVATE) && w->visible && user_state(lock).focus.active != hwnd;
    pos.x = new_window.left;
    pos.y = new_window.top;
    pos.cx = width(new_window);
    pos.cy = height(new_window);
    pos.flags = flags;
    // The flags sent on describe what happened to the client area, not what the caller asked for.
    // A plain move made without SWP_NOSIZE still reports SWP_NOSIZE, so the receiver sees no size
    // change.
    if (!client_sized) {
        pos.flags |= SWP_NOSIZE;
    } else {
        pos.flags &= ~static_cast<UINT>(SWP_NOSIZE);
    }
    if (new_client.left == old_client.left && new_client.top == old_client.top) {
        pos.flags |= SWP_NOMOVE;
    } else {
        pos.flags &= ~static_cast<UINT>(SWP_NOMOVE);
    }
    lock.unlock();

    // Runs without the lock, as activate_window requires, and before WM_WINDOWPOSCHANGED, so that
    // handler already finds the window activated.
    if (activate) {
        activate_window(hwnd, WA_ACTIVE);
    }
    send_message(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (hidden) {
        move_activation_away(hwnd);
    }
    return TRUE;
}

} // namespace tarn::user

using namespace tarn::user;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return set_window_pos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
    });
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        // The null handle equals HWND_TOP but has no effect, because SWP_NOZORDER is set.
        return set_window_pos(hWnd, nullptr, X, Y, nWidth, nHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
    });
}

// Minimising and maximising are not modelled: those commands show the
// window as it is.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        // Both facts are copied while the lock is held, since the messages below must be sent
        // without it. The result is the earlier visibility, not success: FALSE also comes back
        // when a hidden window is shown.
        const bool was_visible = w->visible;
        const bool is_active = user_state(lock).focus.active == hWnd;
        lock.unlock();
        if (nCmdShow == SW_HIDE) {
            if (was_visible) {
                send_message(hWnd, WM_SHOWWINDOW, FALSE, 0);
                set_window_pos(hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                   SWP_NOACTIVATE);
            }
            return was_visible;
        }
        // Apart from SW_HIDE, handled above, every command but these three activates the window.
        const bool activate = nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWNA &&
                              nCmdShow != SW_SHOWMINNOACTIVE;
        if (!was_visible) {
            send_message(hWnd, WM_SHOWWINDOW, TRUE, 0);
            // Without activation the stacking order stays as it is too, and HWND_TOP is then
            // ignored.
            set_window_pos(hWnd, HWND_TOP, 0, 0, 0, 0,
                           SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                               (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
        } else if (activate && !is_active) {
            // Already visible, so there is no WM_SHOWWINDOW; leaving out SWP_NOACTIVATE and
            // SWP_NOZORDER raises and activates the window.
            set_window_pos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        return was_visible;
    });
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        const Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        if (!lpRect) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        *lpRect = w->window_rect;
        return TRUE;
    });
}

// client_rect is held in screen coordinates, so only its size is reported: (108,131,508,431) gives
// (0,0,400,300).
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        const Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        if (!lpRect) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        *lpRect = RECT{0, 0, w->client_rect.right - w->client_rect.left,
                       w->client_rect.bottom - w->client_rect.top};
        return TRUE;
    });
}

namespace {

// `sign` is 1 from client to screen and -1 for the way back. With the client area at (108,131),
// the client point (5,5) becomes (113,136). On failure the point is left unchanged.
BOOL offset_point(HWND hwnd, LPPOINT p, int sign) {
    UserLock lock;
    const Window* w = window_or_fail(lock, hwnd);
    if (!w) {
        return FALSE;
    }
    if (!p) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    p->x += sign * w->client_rect.left;
    p->y += sign * w->client_rect.top;
    return TRUE;
}

} // namespace

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) noexcept {
    return boundary(FALSE, [&]() -> BOOL { return offset_point(hWnd, lpPoint, 1); });
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) noexcept {
    return boundary(FALSE, [&]() -> BOOL { return offset_point(hWnd, lpPoint, -1); });
}

HWND WINAPI WindowFromPoint(POINT Point) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        UserLock lock;
        const Window* w = window_at(lock, Point);
        // The handle is read while the lock still protects the record; the window may be gone by
        // the time the caller uses it.
        return w ? w->handle : nullptr;
    });
}
