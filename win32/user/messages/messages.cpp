// The message queue: PeekMessageW, GetMessageW, WaitMessage, posting,
// sending, TranslateMessage and DispatchMessageW.
//
// Retrieval order: messages sent by other threads are run first (never
// returned), then posted messages, then a pending quit, then input in
// arrival order (routed as it is taken), then WM_PAINT for a visible window
// of the thread with a non-empty update region, only when nothing else
// matches. WM_QUIT passes any range filter. Posting fails past the queue's
// quota (ERROR_NOT_ENOUGH_QUOTA), and for system messages that carry
// pointers (ERROR_MESSAGE_SYNC_ONLY).
#include "host/quit_signals.h"
#include "kernel/boundary.h"
#include "user/input/cursor.h"
#include "user/input/focus.h"
#include "user/input/input_state.h"
#include "user/messages/queue.h"
#include "user/messages/sent_messages.h"
#include "user/state.h"
#include "user/windows/window_list.h"

#include <cerrno>
#include <poll.h>

using tarn::win32::boundary;

using namespace tarn::user;

namespace {

const HWND thread_messages_only = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

struct Filter {
    HWND hwnd;
    UINT min;
    UINT max;

    bool matches(HWND target, UINT message) const {
        if (hwnd == thread_messages_only) {
            if (target) {
                return false;
            }
        } else if (hwnd && target != hwnd) {
            return false;
        }
        // WM_QUIT is retrieved whatever the range.
        return (min == 0 && max == 0) || (message >= min && message <= max) || message == WM_QUIT;
    }
};

// The quit signals (SIGINT, SIGTERM) become WM_QUIT for the thread that owns
// the windows, with exit code 128 + the signal number.
void take_quit_signal(const UserLock& lock, ThreadQueue& q) {
    if (q.thread != user_state(lock).windows.owner_thread) {
        return;
    }
    if (const int signo = tarn::host::take_quit_signal()) {
        q.quit = true;
        q.quit_code = 128 + signo;
        q.new_arrivals = true;
    }
}

bool is_button_down(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

bool is_non_client(UINT message) {
    return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
}

// System messages whose parameters point to memory of the caller: they may
// only be sent and waited for, never posted or sent without waiting.
bool carries_pointers(UINT message) {
    switch (message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
        return true;
    default:
        return false;
    }
}

enum class Found { nothing, message, eaten };

// A click on a window that is not active activates it first, as the window's
// answer to WM_MOUSEACTIVATE decides; the click may be eaten.
Found mouse_activate(const MSG& m) {
    const int hit = is_non_client(m.message) ? static_cast<int>(m.wParam) : HTCLIENT;
    const LRESULT answer = send_message(m.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m.hwnd),
                                        MAKELPARAM(hit, m.message));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
        activate_window(m.hwnd, WA_CLICKACTIVE);
    }
    return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT ? Found::eaten
                                                                        : Found::message;
}

Found find_message(MSG& out, const Filter& filter, bool remove) {
    UserLock lock;
    ThreadQueue& q = current_queue(lock);
    q.new_arrivals = false;
    take_quit_signal(lock, q);

    size_t posted_seen = 0;
look_again:
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (filter.matches(it->hwnd, it->message)) {
            out = *it;
            if (remove) {
                q.posted.erase(it);
            }
            q.last = out;
            return Found::message;
        }
    }
    posted_seen = q.posted.size();
    if (q.quit && (!filter.hwnd || filter.hwnd == thread_messages_only)) {
        out = MSG{nullptr, WM_QUIT,        static_cast<WPARAM>(q.quit_code),
                  0,       GetTickCount(), user_state(lock).cursor.position};
        if (remove) {
            q.quit = false;
        }
        q.last = out;
        return Found::message;
    }
    const auto wanted = [&](HWND hwnd, UINT message) { return filter.matches(hwnd, message); };
    if (take_input(lock, q.thread, wanted, remove, out, q.keys)) {
        q.last = out;
        if (!remove) {
            return Found::message;
        }
        const bool activate =
            is_button_down(out.message) && user_state(lock).focus.active != out.hwnd;
        lock.unlock();
        return activate ? mouse_activate(out) : Found::message;
    }
    if (q.posted.size() != posted_seen) {
        goto look_again; // input on its way posted a WM_MOUSELEAVE, which comes first
    }
    for (HWND hwnd : user_state(lock).windows.z_order) {
        const Window& w = *find_window(lock, hwnd);
        if (w.thread == q.thread && w.visible && !w.update.empty() &&
            filter.matches(hwnd, WM_PAINT)) {
            out = MSG{hwnd, WM_PAINT, 0, 0, GetTickCount(), user_state(lock).cursor.position};
            q.last = out;
            return Found::message;
        }
    }
    return Found::nothing;
}

} // namespace

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpMsg) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        if (hWnd && hWnd != thread_messages_only && !check_window(hWnd)) {
            return FALSE;
        }
        const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
        for (;;) {
            run_sent_messages();
            switch (find_message(*lpMsg, filter, (wRemoveMsg & PM_REMOVE) != 0)) {
            case Found::nothing:
                return FALSE;
            case Found::message:
                return TRUE;
            case Found::eaten:
                continue;
            }
        }
    });
}

BOOL WINAPI WaitMessage(void) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        for (;;) {
            if (run_sent_messages()) {
                return TRUE;
            }
            UserLock lock;
            ThreadQueue& q = current_queue(lock);
            q.drain_wakes();
            take_quit_signal(lock, q);
            if (q.new_arrivals) {
                q.new_arrivals = false;
                return TRUE;
            }
            if (!q.sent.empty()) {
                continue;
            }
            const bool owner = q.thread == user_state(lock).windows.owner_thread;
            pollfd fds[2] = {{q.wake_fd(), POLLIN, 0},
                             {owner ? tarn::host::quit_signal_fd() : -1, POLLIN, 0}};
            lock.unlock();
            // The queue outlives this wait: only its own thread removes it.
            while (poll(fds, 2, -1) < 0 && errno == EINTR) {
            }
        }
    });
}

// Fails (-1) only for a bad argument: what the procedures run while it waits
// leave in the last error is theirs.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept {
    return boundary(-1, [&]() -> BOOL {
        if (!lpMsg) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        for (;;) {
            if (hWnd && hWnd != thread_messages_only && !check_window(hWnd)) {
                return -1; // never was a window, or destroyed while waiting
            }
            if (PeekMessageW(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
                return lpMsg->message != WM_QUIT;
            }
            WaitMessage();
        }
    });
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (hWnd == HWND_BROADCAST) {
            return fail(ERROR_INVALID_PARAMETER); // broadcasting is not supported
        }
        if (carries_pointers(Msg)) {
            return fail(ERROR_MESSAGE_SYNC_ONLY);
        }
        UserLock lock;
        ThreadQueue* q = hWnd ? window_queue(lock, hWnd) : &current_queue(lock);
        if (!q) {
            return fail(ERROR_INVALID_WINDOW_HANDLE);
        }
        return post_to(lock, *q, hWnd, Msg, wParam, lParam);
    });
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (carries_pointers(Msg)) {
            return fail(ERROR_MESSAGE_SYNC_ONLY);
        }
        UserLock lock;
        ThreadQueue* q = find_queue(lock, idThread);
        if (!q) {
            return fail(ERROR_INVALID_THREAD_ID); // the thread has no message queue yet
        }
        return post_to(lock, *q, nullptr, Msg, wParam, lParam);
    });
}

void WINAPI PostQuitMessage(int nExitCode) noexcept {
    boundary([&] {
        UserLock lock;
        ThreadQueue& q = current_queue(lock);
        q.quit = true;
        q.quit_code = nExitCode;
        q.wake();
    });
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return boundary(0, [&]() -> LRESULT {
        if (hWnd == HWND_BROADCAST) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return send_message(hWnd, Msg, wParam, lParam);
    });
}

BOOL WINAPI SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (carries_pointers(Msg)) {
            return fail(ERROR_MESSAGE_SYNC_ONLY);
        }
        if (!check_window(hWnd)) {
            return FALSE;
        }
        send_notify(hWnd, Msg, wParam, lParam);
        return TRUE;
    });
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam) noexcept {
    return boundary(0, [&]() -> LRESULT {
        return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
    });
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) noexcept {
    return boundary(0, [&]() -> LRESULT {
        if (!lpMsg) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (!lpMsg->hwnd) {
            return 0; // thread messages have no window procedure
        }
        UserLock lock;
        const Window* w = window_or_fail(lock, lpMsg->hwnd);
        if (!w) {
            return 0;
        }
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED); // only the window's thread dispatches to it
            return 0;
        }
        const WNDPROC proc = w->proc;
        lock.unlock();
        return proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    });
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpMsg) {
            return FALSE;
        }
        UINT char_message;
        switch (lpMsg->message) {
        case WM_KEYDOWN:
            char_message = WM_CHAR;
            break;
        case WM_SYSKEYDOWN:
            char_message = WM_SYSCHAR;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
        }
        BYTE keys[256];
        GetKeyboardState(keys);
        WCHAR chars[8];
        const UINT scan = (static_cast<UINT>(lpMsg->lParam) >> 16) & 0xFF;
        const int n = ToUnicodeEx(static_cast<UINT>(lpMsg->wParam), scan, keys, chars, 8, 0,
                                  GetKeyboardLayout(0));
        UserLock lock;
        ThreadQueue* q = lpMsg->hwnd ? window_queue(lock, lpMsg->hwnd) : &current_queue(lock);
        for (int i = 0; q && i < n; ++i) {
            post_to(lock, *q, lpMsg->hwnd, char_message, chars[i], lpMsg->lParam);
        }
        return TRUE;
    });
}

LONG WINAPI GetMessageTime(void) noexcept {
    return boundary(0, [&]() -> LONG {
        UserLock lock;
        return static_cast<LONG>(current_queue(lock).last.time);
    });
}

DWORD WINAPI GetMessagePos(void) noexcept {
    return boundary(0, [&]() -> DWORD {
        UserLock lock;
        const POINT p = current_queue(lock).last.pt;
        return static_cast<DWORD>(MAKELONG(p.x, p.y));
    });
}
