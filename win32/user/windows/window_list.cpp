#include "user/windows/window_list.h"

#include "host/host.h"
#include "user/input/focus.h"
#include "user/input/input_state.h"
#include "user/messages/queue.h"
#include "user/paint/paint.h"
#include "user/windows/frame.h"

#include <algorithm>

namespace tarn::user {

constinit kernel::FutexMutex user_mutex_instance;

WindowList& window_list() {
    static WindowList* list = new WindowList;
    return *list;
}

Window* find_window(HWND hwnd) {
    WindowList& list = window_list();
    const auto it = list.windows.find(hwnd);
    return it == list.windows.end() ? nullptr : it->second.get();
}

Window* window_or_fail(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return w;
}

bool check_window(HWND hwnd) {
    Guard lock(user_mutex());
    return window_or_fail(hwnd) != nullptr;
}

Window* window_at(POINT screen) {
    for (HWND hwnd : window_list().z_order) {
        Window& w = *find_window(hwnd);
        if (w.visible && hit_test(w.window_rect, w.client_rect, w.style, screen) != HTNOWHERE) {
            return &w;
        }
    }
    return nullptr;
}

void remove_window(HWND hwnd) {
    WindowList& list = window_list();
    const auto it = list.windows.find(hwnd);
    if (it == list.windows.end()) {
        return;
    }
    Window& w = *it->second;
    --w.window_class->windows;
    std::erase(list.z_order, hwnd);
    forget_focus(hwnd);
    forget_input_window(hwnd);
    // Messages posted to the window die with it.
    if (ThreadQueue* queue = find_queue(w.thread)) {
        std::erase_if(queue->posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    }
    keep_dcs_of_removed(w);
    tarn::host::current_host().window_destroyed(hwnd);
    list.windows.erase(it);
}

void remove_thread_windows(DWORD thread) {
    WindowList& list = window_list();
    std::vector<HWND> doomed;
    for (const auto& [hwnd, w] : list.windows) {
        if (w->thread == thread) {
            doomed.push_back(hwnd);
        }
    }
    for (HWND hwnd : doomed) {
        remove_window(hwnd);
    }
    if (list.owner_thread == thread) {
        // Quit signals go on to a thread that still has windows, if any.
        list.owner_thread = list.windows.empty() ? 0 : list.windows.begin()->second->thread;
    }
}

} // namespace tarn::user
