// Creating and destroying windows: CreateWindowExW, DestroyWindow, IsWindow.
#include "host/host.h"
#include "host/quit_signals.h"
#include "kernel/boundary.h"
#include "user/input/focus.h"
#include "user/messages/queue.h"
#include "user/messages/sent_messages.h"
#include "user/paint/paint.h"
#include "user/state.h"
#include "user/windows/frame.h"
#include "user/windows/host_requests.h"
#include "user/windows/placement.h"
#include "user/windows/window_class.h"
#include "user/windows/window_list.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unistd.h>

using tarn::win32::boundary;

using namespace tarn::user;

namespace {

// Where CW_USEDEFAULT puts windows: cascading from the top-left corner.
POINT default_position(const UserLock& lock) {
    // The step follows the number of windows that exist before the new one joins: none gives 26,
    // three give 26 + 78 = 104, and ten start again at 26.
    const int step = static_cast<int>(user_state(lock).windows.windows.size() % 10) * 26;
    return POINT{26 + step, 26 + step};
}

SIZE default_size() {
    const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
    return SIZE{screen.width * 3 / 4, screen.height * 3 / 4};
}

// The right or bottom edge of a window at `origin` of `size`, kept in range
// when the two together would pass it.
LONG far_edge(int origin, int size) {
    // The sum is taken in 64 bits, because adding two ints could overflow before the clamp saw the
    // result.
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{origin} + size, INT32_MIN, INT32_MAX));
}

// Sends the last message and forgets the window.
void finish_destroy(HWND hwnd) {
    // Sent before the removal and without the lock, so the procedure can still use its handle
    // while it handles the message.
    send_message(hwnd, WM_NCDESTROY, 0, 0);
    UserLock lock;
    remove_window(lock, hwnd);
}

} // namespace

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) noexcept {
    return boundary(nullptr, [&]() -> HWND {
        attach_to_host();
        UserLock lock;
        if (dwStyle & WS_CHILD) {
            SetLastError(ERROR_INVALID_PARAMETER); // every window is top-level
            return nullptr;
        }
        // The parent is only checked to exist and passed on in CREATESTRUCTW; the window's record
        // does not keep it.
        if (hWndParent && !window_or_fail(lock, hWndParent)) {
            return nullptr;
        }
        const std::shared_ptr<WindowClass> wc = find_class(lock, lpClassName);
        if (!wc) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
        // Visibility lives in Window::visible, not in the stored style. The caller's WS_VISIBLE is
        // acted on at the very end, by ShowWindow, once the procedure has accepted the window.
        DWORD style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
        if (!(style & WS_POPUP)) {
            style |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have a caption
        }
        // A default X replaces Y too, whatever the caller gave for it. This has to come before the
        // clamping, which would turn CW_USEDEFAULT, the lowest int, into -32768.
        if (X == CW_USEDEFAULT) {
            const POINT p = (style & WS_POPUP) ? POINT{0, 0} : default_position(lock);
            X = p.x;
            Y = p.y;
        }
        // As with the position, a default width replaces the height as well; a popup gets 0 by 0.
        if (nWidth == CW_USEDEFAULT) {
            const SIZE size = (style & WS_POPUP) ? SIZE{0, 0} : default_size();
            nWidth = size.cx;
            nHeight = size.cy;
        }
        X = window_coordinate(X);
        Y = window_coordinate(Y);
        nWidth = window_extent(nWidth);
        nHeight = window_extent(nHeight);

        auto owned = std::make_unique<Window>();
        Window& w = *owned;
        WindowList& list = user_state(lock).windows;
        w.handle = reinterpret_cast<HWND>(list.next_handle);
        // The counter is not wound back when a window goes, so a stale handle does not come to
        // name the next window created.
        list.next_handle += 4;
        w.thread = current_queue(lock).thread;
        w.window_class = wc;
        // The procedure is copied from the class, so a later GWLP_WNDPROC change affects this
        // window alone.
        w.proc = wc->proc;
        w.style = style;
        w.ex_style = dwExStyle;
        w.instance = hInstance;
        w.id = reinterpret_cast<LONG_PTR>(hMenu);
        w.extra.assign(static_cast<size_t>(wc->window_extra), 0);
        w.window_rect = RECT{X, Y, far_edge(X, nWidth), far_edge(Y, nHeight)};
        // A first estimate, so the record is usable during the early messages; the answer to
        // WM_NCCALCSIZE replaces it below.
        w.client_rect = client_from_window(w.window_rect, style, dwExStyle);
        w.pixels = std::make_shared<ClientPixels>();
        const HWND hwnd = w.handle;
        // In the list and the z-order, or in neither.
        list.windows.emplace(hwnd, std::move(owned));
        try {
            list.z_order.insert(list.z_order.begin(), hwnd);
        } catch (...) {
            list.windows.erase(hwnd);
            throw;
        }
        // Counted only once the window is in both containers, because remove_window takes the
        // count down again and UnregisterClassW refuses while it is above zero.
        ++wc->windows;
        // From here a creation that runs out of memory destroys the window,
        // as one its procedure refuses.
        struct DestroyIfUnwound {
            UserLock& lock;
            HWND hwnd;
            int uncaught = std::uncaught_exceptions();
            ~DestroyIfUnwound() {
                // Comparing with the count at construction tells an exception leaving this
                // function from a plain return, even if the call was made while another exception
                // was already unwinding.
                if (std::uncaught_exceptions() > uncaught) {
                    // The exception may come with the lock held or not. DestroyWindow takes the
                    // lock itself and sends messages, so it has to be free first. Being declared
                    // after `lock`, this object is destroyed before it, and the reference is still
                    // good.
                    if (lock.held()) {
                        lock.unlock();
                    }
                    DestroyWindow(hwnd);
                }
            }
        } destroy_if_unwound{lock, hwnd};
        list.owner_thread = GetCurrentThreadId();
        tarn::host::current_host().window_created(hwnd);
        // Messages go out without the lock, as the procedure may call back into functions that
        // take it. It may also destroy the window, so `w` is not used past this point and each
        // later step looks the handle up again.
        lock.unlock();
        tarn::host::install_quit_signals();

        // The window's answer limits the size it is created with, as a later
        // SetWindowPos is limited through WM_WINDOWPOSCHANGING.
        MINMAXINFO min_max = default_min_max_info();
        send_message(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&min_max));
        if (size_is_tracked(style)) {
            // The limits come from the program's own answer, so the result is brought back into
            // the range of 0 to 32,767.
            nWidth = window_extent(
                track_limit(nWidth, min_max.ptMinTrackSize.x, min_max.ptMaxTrackSize.x));
            nHeight = window_extent(
                track_limit(nHeight, min_max.ptMinTrackSize.y, min_max.ptMaxTrackSize.y));
            lock.lock();
            if (Window* live = find_window(lock, hwnd)) {
                live->window_rect = RECT{X, Y, far_edge(X, nWidth), far_edge(Y, nHeight)};
            }
            lock.unlock();
        }
        // WM_NCCREATE and WM_CREATE get this same structure: the position and size as adjusted
        // above, but the style as the caller passed it, WS_VISIBLE included.
        CREATESTRUCTW cs{lpParam,
                         hInstance,
                         hMenu,
                         hWndParent,
                         nHeight,
                         nWidth,
                         Y,
                         X,
                         static_cast<LONG>(dwStyle),
                         lpWindowName,
                         lpClassName,
                         dwExStyle};
        // Cleared so that, after a refusal, a code set while handling WM_NCCREATE can be told from
        // none at all.
        SetLastError(ERROR_SUCCESS);
        if (!send_message(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
            // A refusal at this stage sends WM_NCDESTROY only. One at WM_CREATE goes through
            // DestroyWindow, so WM_DESTROY comes first.
            finish_destroy(hwnd);
            // Refused, unless the default handling ran out of memory.
            if (GetLastError() == ERROR_SUCCESS) {
                SetLastError(ERROR_INVALID_PARAMETER);
            }
            return nullptr;
        }
        // With a wParam of FALSE the message carries a single RECT: it goes in as the whole window
        // and comes back as the client area, changed in place.
        RECT client = RECT{X, Y, far_edge(X, nWidth), far_edge(Y, nHeight)};
        send_message(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
        lock.lock();
        if (Window* live = find_window(lock, hwnd)) {
            live->client_rect = client;
            resize_client_pixels(*live);
            tarn::host::current_host().window_placed(hwnd, live->window_rect, live->client_rect);
        }
        lock.unlock();
        // Only -1 refuses; 0 and other answers go on. The error is set after DestroyWindow, so
        // nothing that happens there can replace it.
        if (send_message(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            DestroyWindow(hwnd);
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (!IsWindow(hwnd)) {
            return nullptr; // destroyed while being created
        }
        RECT c{};
        GetClientRect(hwnd, &c);
        send_message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        send_message(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
        if (dwStyle & WS_VISIBLE) {
            ShowWindow(hwnd, SW_SHOW);
        }
        // WM_SIZE, WM_MOVE and ShowWindow ran the procedure again, so the window may be gone by
        // now.
        return IsWindow(hwnd) ? hwnd : nullptr;
    });
}

BOOL WINAPI DestroyWindow(HWND hWnd) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        if (w->thread != GetCurrentThreadId()) {
            return fail(ERROR_ACCESS_DENIED); // only the window's own thread may destroy it
        }
        // A procedure that calls DestroyWindow again while handling the messages below ends up
        // here, so the sequence runs once. The flag is set before the lock is released for the
        // same reason.
        if (w->destroying) {
            return TRUE;
        }
        w->destroying = true;
        // Copied while the lock is held, since `w` may not be valid after the unlock.
        const bool visible = w->visible;
        lock.unlock();
        if (visible) {
            set_window_pos(hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                               SWP_NOACTIVATE);
        }
        // The window is hidden first and gives up activation next, both while its record still
        // exists; only then come WM_DESTROY, WM_NCDESTROY and the removal.
        move_activation_away(hWnd);
        send_message(hWnd, WM_DESTROY, 0, 0);
        finish_destroy(hWnd);
        return TRUE;
    });
}

BOOL WINAPI IsWindow(HWND hWnd) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        return find_window(lock, hWnd) != nullptr;
    });
}

BOOL WINAPI IsWindowVisible(HWND hWnd) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        const Window* w = find_window(lock, hWnd);
        return w && w->visible;
    });
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) noexcept {
    return boundary(0, [&]() -> DWORD {
        UserLock lock;
        const Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return 0;
        }
        if (lpdwProcessId) {
            *lpdwProcessId = static_cast<DWORD>(getpid());
        }
        return w->thread;
    });
}
