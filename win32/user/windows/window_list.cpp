/*
 * Finds, hit-tests and removes windows in the shared user state, where a map owns the records by
 * handle and a separate list holds their stacking order. Lookups return plain pointers into the
 * map, good only while the lock is held and the window is not removed. Removal first detaches a
 * window from whatever refers to it and frees the record last; the end of a thread repeats this
 * for each of its windows.
 */
#include "user/windows/window_list.h"
#include "user/state.h"

#include "host/host.h"
#include "user/input/focus.h"
#include "user/input/input_state.h"
#include "user/messages/queue.h"
#include "user/paint/paint.h"
#include "user/windows/frame.h"

#include <algorithm>

namespace tarn::user {

Window* find_window(const UserLock& lock, HWND hwnd) {
    WindowList& list = user_state(lock).windows;
    const auto it = list.windows.find(hwnd);
    return it == list.windows.end() ? nullptr : it->second.get();
}

Window* window_or_fail(const UserLock& lock, HWND hwnd) {
    Window* w = find_window(lock, hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return w;
}

bool check_window(HWND hwnd) {
    UserLock lock;
    return window_or_fail(lock, hwnd) != nullptr;
}

Window* window_at(const UserLock& lock, POINT screen) {
    for (HWND hwnd : user_state(lock).windows.z_order) {
        // Not checked for null: creation adds a handle to both the map and the z-order or to
        // neither, and removal takes it out of both.
        Window& w = *find_window(lock, hwnd);
        if (w.visible && hit_test(w.window_rect, w.client_rect, w.style, screen) != HTNOWHERE) {
            return &w;
        }
    }
    return nullptr;
}

void remove_window(const UserLock& lock, HWND hwnd) {
    WindowList& list = user_state(lock).windows;
    const auto it = list.windows.find(hwnd);
    // Reached when a procedure destroys its window during WM_NCCREATE and then refuses it, so that
    // the window is removed twice.
    if (it == list.windows.end()) {
        return;
    }
    Window& w = *it->second;
    --w.window_class->windows;
    std::erase(list.z_order, hwnd);
    forget_focus(lock, hwnd);
    forget_input_window(lock, hwnd);
    // Messages posted to the window die with it.
    if (ThreadQueue* queue = find_queue(lock, w.thread)) {
        std::erase_if(queue->posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    }
    keep_dcs_of_removed(lock, w);
    tarn::host::current_host().window_destroyed(hwnd);
    // This frees the Window that `w` refers to, so it has to stay last.
    list.windows.erase(it);
}

void remove_thread_windows(const UserLock& lock, DWORD thread) {
    WindowList& list = user_state(lock).windows;
    // The handles are gathered first because remove_window erases from the map, which would break
    // the loop walking it.
    std::vector<HWND> doomed;
    for (const auto& [hwnd, w] : list.windows) {
        if (w->thread == thread) {
            doomed.push_back(hwnd);
        }
    }
    for (HWND hwnd : doomed) {
        remove_window(lock, hwnd);
    }
    if (list.owner_thread == thread) {
        // Quit signals go on to a thread that still has windows, if any.
        list.owner_thread = list.windows.empty() ? 0 : list.windows.begin()->second->thread;
    }
}

} // namespace tarn::user
