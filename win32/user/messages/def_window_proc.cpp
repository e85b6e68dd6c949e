// The default handling of window messages.
#include "host/host.h"
#include "kernel/boundary.h"
#include "user/input/focus.h"
#include "user/windows/frame.h"
#include "user/windows/window_list.h"

#include <algorithm>

using tarn::win32::boundary;

using namespace tarn::user;

namespace {

// Pointer parameters may carry a 16-bit identifier instead of an address. Such a value must be
// recognised before anything reads through it.
bool is_int_resource(LPCWSTR s) {
    return reinterpret_cast<uintptr_t>(s) <= 0xFFFF;
}

// Stores a copy, so the caller's buffer need not outlive the call. Null or an identifier gives an
// empty title, and a window that no longer exists is ignored. The host is told under the same
// lock, so it hears of titles in the order they are stored.
void set_title(HWND hwnd, LPCWSTR text) {
    UserLock lock;
    if (Window* w = find_window(lock, hwnd)) {
        w->title = text && !is_int_resource(text) ? std::u16string(text) : std::u16string();
        tarn::host::current_host().window_titled(hwnd, w->title);
    }
}

// The capacity includes the terminator, the result does not: "Hello" with room for 4 copies "Hel"
// and a zero and returns 3. A capacity of 0 has to leave early, or capacity - 1 would wrap around.
LRESULT copy_title(HWND hwnd, WPARAM capacity, LPWSTR out) {
    UserLock lock;
    const Window* w = find_window(lock, hwnd);
    if (!w || !out || capacity == 0) {
        return 0;
    }
    const size_t n = std::min<size_t>(w->title.size(), capacity - 1);
    std::copy_n(w->title.begin(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// A copy of what the default handling needs from a window, taken so that messages can be sent
// afterwards without the lock. When `known` is false the window was not found and the other fields
// are zero.
struct Placement {
    bool known = false;
    RECT window{};
    RECT client{};
    DWORD style = 0;
    DWORD ex_style = 0;
    UINT class_style = 0;
    HBRUSH background = nullptr;
};

Placement placement(HWND hwnd) {
    UserLock lock;
    const Window* w = find_window(lock, hwnd);
    if (!w) {
        return {};
    }
    // The values follow the order of the fields in Placement; reordering one means reordering the
    // other.
    return Placement{true,
                     w->window_rect,
                     w->client_rect,
                     w->style,
                     w->ex_style,
                     w->window_class->style,
                     w->window_class->background};
}

void set_close_box_pressed(HWND hwnd, bool pressed) {
    UserLock lock;
    if (Window* w = find_window(lock, hwnd)) {
        w->close_box_pressed = pressed;
    }
}

// Reads and clears the mark under one lock, so a press counts for one release at most.
bool take_close_box_press(HWND hwnd) {
    UserLock lock;
    Window* w = find_window(lock, hwnd);
    const bool pressed = w && w->close_box_pressed;
    if (w) {
        w->close_box_pressed = false;
    }
    return pressed;
}

} // namespace

// No lock is held across the switch. The helpers lock for themselves, the mutex is not recursive,
// and the messages sent from here run window procedures that may change or destroy the window.
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return boundary(0, [&]() -> LRESULT {
        switch (Msg) {
        case WM_NCCREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            set_title(hWnd, cs ? cs->lpszName : nullptr);
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            const Placement p = placement(hWnd);
            // With a nonzero wParam the rectangle is the first of three in a larger structure;
            // otherwise lParam points straight at it. Either way it holds the window rectangle on
            // entry and the client rectangle on return.
            RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(lParam);
            if (r && p.known) {
                *r = client_from_window(*r, p.style, p.ex_style);
            }
            return 0;
        }
        case WM_NCHITTEST: {
            const Placement p = placement(hWnd);
            // The halves are signed: 0xFFF6 is -10, a point left of or above the origin, not
            // 65526.
            const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            return p.known ? hit_test(p.window, p.client, p.style, pt) : HTNOWHERE;
        }
        case WM_WINDOWPOSCHANGING: {
            // A new size is kept within the window's tracking sizes.
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            const Placement p = placement(hWnd);
            if (pos && p.known && !(pos->flags & SWP_NOSIZE) && size_is_tracked(p.style)) {
                // The defaults go in first, so a window that ignores WM_GETMINMAXINFO still gets
                // usable limits.
                MINMAXINFO limits = default_min_max_info();
                SendMessageW(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
                pos->cx = track_limit(pos->cx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
                pos->cy = track_limit(pos->cy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            const Placement p = placement(hWnd);
            if (!pos || !p.known) {
                return 0;
            }
            // WM_SIZE and WM_MOVE arise only here, so a procedure that handles WM_WINDOWPOSCHANGED
            // without passing it on gets neither from this change. They report the client area,
            // not the outer size in `pos`.
            if (!(pos->flags & SWP_NOSIZE)) {
                SendMessageW(
                    hWnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(p.client.right - p.client.left, p.client.bottom - p.client.top));
            }
            if (!(pos->flags & SWP_NOMOVE)) {
                SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(p.client.left, p.client.top));
            }
            return 0;
        }
        case WM_SETTEXT:
            set_title(hWnd, reinterpret_cast<LPCWSTR>(lParam));
            return TRUE;
        case WM_GETTEXT:
            return copy_title(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
        case WM_GETTEXTLENGTH: {
            UserLock lock;
            const Window* w = find_window(lock, hWnd);
            return w ? static_cast<LRESULT>(w->title.size()) : 0;
        }
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_PAINT: {
            // Painting nothing still matters: BeginPaint empties the update region, without which
            // the queue would keep producing WM_PAINT.
            PAINTSTRUCT ps;
            if (BeginPaint(hWnd, &ps)) {
                EndPaint(hWnd, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND: {
            const Placement p = placement(hWnd);
            if (!p.known || !p.background) {
                return 0;
            }
            // Moved to the origin, as the DC counts from the client corner: left 100 and right 740
            // become 0 and 640.
            const RECT client{0, 0, p.client.right - p.client.left, p.client.bottom - p.client.top};
            return FillRect(reinterpret_cast<HDC>(wParam), &client, p.background) ? 1 : 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                set_focus(hWnd);
            }
            return 0;
        case WM_MOUSEACTIVATE:
            // Activates the window and lets the click through; the eating answers would drop it.
            return MA_ACTIVATE;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_NCLBUTTONDOWN:
            // A press elsewhere on the frame also clears an earlier mark.
            set_close_box_pressed(hWnd, wParam == HTCLOSE);
            return 0;
        case WM_NCLBUTTONUP:
            // A close box pressed and released is the close command.
            if (take_close_box_press(hWnd) && wParam == HTCLOSE) {
                // The mark is taken before the position is checked, so releasing on the caption
                // cancels the press instead of leaving it for a later release.
                SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            }
            return 0;
        case WM_LBUTTONUP:
            // Released over the client area: the press on the close box is given up.
            set_close_box_pressed(hWnd, false);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes.
            if (wParam == VK_F4 && (lParam & (1 << 29))) {
                SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are masked off before comparing, so 0xF063 still counts as
            // SC_CLOSE (0xF060). The close box and Alt+F4 both come through here, which lets
            // CS_NOCLOSE stop either one.
            if ((wParam & 0xFFF0) == SC_CLOSE && !(placement(hWnd).class_style & CS_NOCLOSE)) {
                // Sent rather than destroying the window directly, so its procedure can refuse to
                // close.
                SendMessageW(hWnd, WM_CLOSE, 0, 0);
            }
            return 0;
        default:
            return 0;
        }
    });
}
