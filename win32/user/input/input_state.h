// The system input queue and the state of the keyboard and mouse as input
// arrives (GetAsyncKeyState). SendInput appends raw events; a thread that
// looks for messages routes the waiting events at that moment (keys to the
// focus, mouse to the capture or the window under the event's position) and
// takes those that are for it. Callers hold the lock.
#pragma once

#include "user/input/keyboard_layout.h"

#include "user/lock.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <vector>

namespace tarn::user {

enum class RawKind { key, move, button, wheel };

// One event as the devices gave it, with the keyboard and buttons right
// after it.
struct RawInput {
    RawKind kind = RawKind::move;
    DWORD time = 0;
    POINT where{}; // the cursor, screen coordinates
    KeyState keys{};
    // Keys: the generic virtual key (VK_SHIFT, not VK_LSHIFT), scan code and
    // flags.
    UINT vk = 0;
    WORD scan = 0;
    bool extended = false;
    bool up = false;
    bool repeat = false;
    bool alt_tap = false; // the release of an Alt tapped on its own
    // Buttons: the client message of the press or release (WM_LBUTTONDOWN
    // ...), and XBUTTON1 or XBUTTON2 for the X buttons. Wheels: the message
    // and the delta.
    UINT message = 0;
    WORD x_button = 0;
    int delta = 0;
    bool coalesce = true; // a move that a later move may replace while both wait
    DWORD woken = 0;      // the thread last told this event may be for it
};

struct ClickRecord {
    HWND hwnd = nullptr;
    UINT button_message = 0; // WM_LBUTTONDOWN, ...; 0 = none
    DWORD time = 0;
    POINT where{};
};

struct InputState {
    KeyState async_keys{}; // the keyboard and buttons as input arrives
    ClickRecord last_click;
    bool alt_alone = false; // Alt is down and no other key was pressed since
    std::deque<RawInput> queue;
    // Windows whose thread asked for a WM_MOUSELEAVE (TrackMouseEvent), one
    // per thread at most.
    std::vector<HWND> leave_tracking;
};

// Lets go of a window that is being removed.
void forget_input_window(const UserLock& lock, HWND hwnd);

// Whether the cursor at `screen` is over the client area of `hwnd`, with
// no other window above it there.
bool over_client_area(const UserLock& lock, HWND hwnd, POINT screen);

// Ends the leave tracking of every window the cursor at `screen` is no
// longer over, posting each its WM_MOUSELEAVE with that position. True when
// one of them went to a window of `thread`.
bool report_mouse_leaves(const UserLock& lock, POINT screen, DWORD thread);

// Appends an event and wakes the thread it would go to now. A move right
// after a move still waiting replaces it when both would go to the same
// window now, unless either of them is one of MOUSEEVENTF_MOVE_NOCOALESCE.
void queue_raw_input(const UserLock& lock, const RawInput& event);

// The first waiting event that routes to a window of `thread` and passes
// `wanted`, as its message. Events that route to no window are dropped on
// the way; when dropping one posts a WM_MOUSELEAVE to the thread, the
// search stops there, so that the leave comes before later input. With `remove` the event leaves
// the queue, the click record moves on, and `keys` receives the keyboard state after it.
using MessageWanted = std::function<bool(HWND, UINT)>;
bool take_input(const UserLock& lock, DWORD thread, const MessageWanted& wanted, bool remove,
                MSG& out, KeyState& keys);

} // namespace tarn::user
