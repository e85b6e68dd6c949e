// TrackMouseEvent: a WM_MOUSELEAVE, posted once, when the cursor leaves the
// client area of a window (input_routing.cpp sees it go as it takes the
// input). A thread tracks one window at a time. Hover tracking and the
// non-client area are not supported and fail.
#include "kernel/boundary.h"
#include "user/input/input_state.h"
#include "user/lock.h"
#include "user/messages/queue.h"
#include "user/state.h"
#include "user/windows/window_list.h"

#include <algorithm>

using tarn::win32::boundary;

using namespace tarn::user;

namespace {

// The window the calling thread tracks, in `tracking`; end() for none.
std::vector<HWND>::iterator tracked_by_caller(const UserLock& lock, std::vector<HWND>& tracking) {
    const DWORD thread = GetCurrentThreadId();
    return std::find_if(tracking.begin(), tracking.end(), [&](HWND hwnd) {
        const Window* w = find_window(lock, hwnd);
        return w && w->thread == thread;
    });
}

} // namespace

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpEventTrack || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        TRACKMOUSEEVENT& track = *lpEventTrack;
        UserLock lock;
        std::vector<HWND>& tracking = user_state(lock).input.leave_tracking;
        if (track.dwFlags & TME_QUERY) {
            const auto it = tracked_by_caller(lock, tracking);
            track.dwFlags = it == tracking.end() ? 0 : TME_LEAVE;
            track.hwndTrack = it == tracking.end() ? nullptr : *it;
            track.dwHoverTime = 0;
            return TRUE;
        }
        if (track.dwFlags & (TME_HOVER | TME_NONCLIENT)) {
            return fail(ERROR_INVALID_FLAGS);
        }
        if (!find_window(lock, track.hwndTrack)) {
            return fail(ERROR_INVALID_WINDOW_HANDLE);
        }
        if (!(track.dwFlags & TME_LEAVE)) {
            return TRUE;
        }
        if (track.dwFlags & TME_CANCEL) {
            std::erase(tracking, track.hwndTrack);
            return TRUE;
        }
        if (const auto it = tracked_by_caller(lock, tracking); it != tracking.end()) {
            tracking.erase(it);
        }
        const POINT cursor = user_state(lock).cursor.position;
        if (!over_client_area(lock, track.hwndTrack, cursor)) {
            // Already outside: the leave comes at once and nothing is tracked.
            if (ThreadQueue* q = window_queue(lock, track.hwndTrack)) {
                post_to(lock, *q, track.hwndTrack, WM_MOUSELEAVE, 0, 0);
            }
            return TRUE;
        }
        tracking.push_back(track.hwndTrack);
        return TRUE;
    });
}
