// Window titles and the values kept with a window (GWLP_USERDATA ...).
#include "kernel/boundary.h"
#include "user/messages/sent_messages.h"
#include "user/windows/window_list.h"

#include <cstring>

using tarn::win32::boundary;

using namespace tarn::user;

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        // check_window sets the error for a bad handle and lets go of the lock before returning,
        // so the procedure runs without it.
        if (!check_window(hWnd)) {
            return FALSE;
        }
        // The title is not touched here: the message lets the window's own procedure store, change
        // or refuse the text.
        return send_message(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
    });
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) noexcept {
    return boundary(0, [&]() -> int {
        if (!check_window(hWnd)) {
            return 0;
        }
        // With no buffer or no room, 0 is returned without asking the window and without setting
        // an error.
        if (!lpString || nMaxCount <= 0) {
            return 0;
        }
        return static_cast<int>(send_message(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                             reinterpret_cast<LPARAM>(lpString)));
    });
}

int WINAPI GetWindowTextLengthW(HWND hWnd) noexcept {
    return boundary(0, [&]() -> int {
        if (!check_window(hWnd)) {
            return 0;
        }
        return static_cast<int>(send_message(hWnd, WM_GETTEXTLENGTH, 0, 0));
    });
}

namespace {

constexpr DWORD error_invalid_index = 1413; // ERROR_INVALID_INDEX

// The slot of `index` in the window, or null (after setting the error).
LONG_PTR* extra_slot(Window& w, int index) {
    // The whole value must fit. With 16 extra bytes and an 8-byte LONG_PTR, index 8 is the last
    // that passes, as 9 + 8 = 17 is too many. Negative indexes are refused before the cast, which
    // would make them huge.
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w.extra.size()) {
        SetLastError(error_invalid_index);
        return nullptr;
    }
    // The index need not be a multiple of the value's size, so the address may be unaligned;
    // callers copy through memcpy and do not dereference it.
    return reinterpret_cast<LONG_PTR*>(w.extra.data() + index);
}

} // namespace

// On success the last error is left as it was, so a previous value of 0 is
// told from a failure by clearing the error first, as on the platform.
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) noexcept {
    return boundary(0, [&]() -> LONG_PTR {
        UserLock lock;
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return 0;
        }
        LONG_PTR old = 0;
        // The named indexes are negative and offsets into the extra bytes start at 0, so the two
        // cannot collide. An unknown negative index reaches the default case and fails in
        // extra_slot.
        switch (nIndex) {
        case GWLP_USERDATA:
            old = w->user_data;
            w->user_data = dwNewLong;
            return old;
        case GWLP_WNDPROC:
            // Refused because the window's messages would have no procedure to go to.
            if (!dwNewLong) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            // The previous procedure is returned so that the new one can pass on the messages it
            // does not handle.
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            return old;
        case GWLP_ID:
            old = w->id;
            w->id = dwNewLong;
            return old;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            return old;
        case GWL_STYLE:
            // Visibility changes through ShowWindow only.
            old =
                static_cast<LONG_PTR>(static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0)));
            // Only the stored bits change: no message is sent and client_rect stays as it is, even
            // if the new style has a different frame.
            w->style = static_cast<DWORD>(dwNewLong) & ~static_cast<DWORD>(WS_VISIBLE);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG>(w->ex_style);
            w->ex_style = static_cast<DWORD>(dwNewLong);
            return old;
        default:
            if (LONG_PTR* slot = extra_slot(*w, nIndex)) {
                std::memcpy(&old, slot, sizeof old);
                std::memcpy(slot, &dwNewLong, sizeof dwNewLong);
            }
            // Still 0 if extra_slot found no slot; the last error then tells this from a stored 0.
            return old;
        }
    });
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) noexcept {
    return boundary(0, [&]() -> LONG_PTR {
        UserLock lock;
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return 0;
        }
        switch (nIndex) {
        case GWLP_USERDATA:
            return w->user_data;
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_ID:
            return w->id;
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_STYLE:
            // WS_VISIBLE is added from the `visible` flag, as the stored style does not hold it.
            // The step through LONG extends the sign: with a 64-bit LONG_PTR, a style of
            // 0x80000000 comes back as 0xFFFFFFFF80000000.
            return static_cast<LONG_PTR>(
                static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0)));
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->ex_style);
        default: {
            LONG_PTR value = 0;
            if (const LONG_PTR* slot = extra_slot(*w, nIndex)) {
                std::memcpy(&value, slot, sizeof value);
            }
            return value;
        }
        }
    });
}
