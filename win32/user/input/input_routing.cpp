// Routing input when a thread retrieves it, as the system does: a key goes
// to the window that has the focus at that moment (with no focus, to the
// active window as a system key); a mouse event goes to the capture window
// when the capture takes it (see captures(lock)), else to the window under the
// event's position, in the client coordinates the window has at that moment,
// or as a non-client message over its frame. Wheels go to the focus. So a
// window that takes the capture on a press gets the release even when both
// were queued together.
#include "user/input/focus.h"
#include "user/input/input_state.h"
#include "user/messages/queue.h"
#include "user/state.h"
#include "user/windows/frame.h"
#include "user/windows/window_list.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tarn::user {

namespace {

constexpr BYTE down_bit = 0x80;

bool down(const KeyState& keys, UINT vk) {
    return (keys[vk] & down_bit) != 0;
}

HWND live(const UserLock& lock, HWND hwnd) {
    return hwnd && find_window(lock, hwnd) ? hwnd : nullptr;
}

MSG message(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam, const RawInput& e) {
    return MSG{hwnd, id, wParam, lParam, e.time, e.where};
}

std::optional<MSG> route_key(const UserLock& lock, const RawInput& e) {
    HWND target = live(lock, user_state(lock).focus.focus);
    const bool to_active = !target;
    if (to_active) {
        target = live(lock, user_state(lock).focus.active);
    }
    if (!target) {
        return std::nullopt;
    }
    const bool alt = down(e.keys, VK_MENU);
    const bool ctrl = down(e.keys, VK_CONTROL);
    // Alt held (without Ctrl, which makes AltGr), F10, or an Alt tapped on
    // its own make system keys.
    const bool system = to_active || (alt && !ctrl) || e.alt_tap || e.vk == VK_F10;
    const UINT id =
        e.up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    const bool context = system && alt && !to_active;
    const DWORD lparam = 1u | (static_cast<DWORD>(e.scan & 0xFF) << 16) |
                         (e.extended ? 1u << 24 : 0u) | (context ? 1u << 29 : 0u) |
                         ((e.up || e.repeat) ? 1u << 30 : 0u) | (e.up ? 1u << 31 : 0u);
    return message(target, id, e.vk, static_cast<LPARAM>(lparam), e);
}

WPARAM mouse_key_flags(const KeyState& keys) {
    WPARAM flags = 0;
    const struct {
        UINT vk;
        WPARAM flag;
    } map[] = {{VK_LBUTTON, MK_LBUTTON},   {VK_RBUTTON, MK_RBUTTON},   {VK_MBUTTON, MK_MBUTTON},
               {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2}, {VK_SHIFT, MK_SHIFT},
               {VK_CONTROL, MK_CONTROL}};
    for (const auto& m : map) {
        if (down(keys, m.vk)) {
            flags |= m.flag;
        }
    }
    return flags;
}

bool is_press(UINT client_message) {
    return client_message == WM_LBUTTONDOWN || client_message == WM_RBUTTONDOWN ||
           client_message == WM_MBUTTONDOWN || client_message == WM_XBUTTONDOWN;
}

// A second press of the same button, soon enough and near enough.
bool double_click(const UserLock& lock, const ClickRecord& last, HWND target, UINT press,
                  const RawInput& e) {
    const Window& w = *find_window(lock, target);
    return (w.window_class->style & CS_DBLCLKS) && last.hwnd == target &&
           last.button_message == press && e.time - last.time <= double_click_time &&
           std::abs(e.where.x - last.where.x) * 2 <= double_click_width &&
           std::abs(e.where.y - last.where.y) * 2 <= double_click_width;
}

// A button is held through the event: down after it, or released by it.
bool button_held(const RawInput& e) {
    if (e.kind == RawKind::button && !is_press(e.message)) {
        return true;
    }
    for (UINT vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2}) {
        if (down(e.keys, vk)) {
            return true;
        }
    }
    return false;
}

// Whether the capture window `capture` takes an event over `under` (null:
// the desktop, which belongs to no thread of ours). It does over itself and
// over the other windows of its thread. Over a window of another thread, or
// the desktop, it takes only what happens while a button is held, a press
// included (the button is down once pressed): a second button pressed
// during a drag outside the window is the capture window's, as is the click
// outside that closes a popup holding the capture. A capture window that is
// not in the foreground takes only events over itself.
bool captures(const UserLock& lock, HWND capture, const Window* under, const RawInput& e) {
    if (under && under->handle == capture) {
        return true;
    }
    if (user_state(lock).focus.active != capture) {
        return false;
    }
    if (under && under->thread == find_window(lock, capture)->thread) {
        return true;
    }
    return button_held(e);
}

// `click` is the click record before the event; it is updated to the one
// after it.
std::optional<MSG> route_mouse(const UserLock& lock, const RawInput& e, ClickRecord& click) {
    const Window* under = window_at(lock, e.where);
    HWND target = live(lock, user_state(lock).focus.capture);
    int hit = HTCLIENT;
    if (target && !captures(lock, target, under, e)) {
        target = nullptr;
    }
    if (!target) {
        if (!under) {
            return std::nullopt; // over the empty desktop
        }
        target = under->handle;
        hit = hit_test(under->window_rect, under->client_rect, under->style, e.where);
    }
    const Window& w = *find_window(lock, target);
    const UINT client_message = e.kind == RawKind::move ? WM_MOUSEMOVE : e.message;
    UINT id = client_message;
    if (is_press(client_message)) {
        if (double_click(lock, click, target, client_message, e)) {
            id = client_message + 2; // WM_xBUTTONDBLCLK
            click = ClickRecord{};
        } else {
            click = ClickRecord{target, client_message, e.time, e.where};
        }
    }
    if (hit != HTCLIENT) {
        if (e.x_button) {
            return std::nullopt; // the frame ignores the X buttons
        }
        // WM_NCMOUSEMOVE = WM_MOUSEMOVE - 0x160, and likewise for the buttons.
        return message(target, id - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), static_cast<WPARAM>(hit),
                       MAKELPARAM(e.where.x, e.where.y), e);
    }
    WPARAM wParam = mouse_key_flags(e.keys);
    if (e.x_button) {
        wParam = MAKEWPARAM(wParam, e.x_button);
    }
    return message(target, id, wParam,
                   MAKELPARAM(e.where.x - w.client_rect.left, e.where.y - w.client_rect.top), e);
}

std::optional<MSG> route_wheel(const UserLock& lock, const RawInput& e) {
    HWND target = live(lock, user_state(lock).focus.focus);
    if (!target) {
        target = live(lock, user_state(lock).focus.active);
    }
    if (!target) {
        return std::nullopt;
    }
    const WPARAM wParam = MAKEWPARAM(mouse_key_flags(e.keys), static_cast<SHORT>(e.delta));
    return message(target, e.message, wParam, MAKELPARAM(e.where.x, e.where.y), e);
}

std::optional<MSG> route(const UserLock& lock, const RawInput& e, ClickRecord& click) {
    switch (e.kind) {
    case RawKind::key:
        return route_key(lock, e);
    case RawKind::move:
    case RawKind::button:
        return route_mouse(lock, e, click);
    case RawKind::wheel:
        return route_wheel(lock, e);
    }
    return std::nullopt;
}

// Tells the thread of `hwnd` that `e` may be for it, once.
void wake_for(const UserLock& lock, RawInput& e, HWND hwnd) {
    const DWORD thread = find_window(lock, hwnd)->thread;
    if (e.woken == thread) {
        return;
    }
    e.woken = thread;
    if (ThreadQueue* q = find_queue(lock, thread)) {
        q->wake();
    }
}

// A move replaces the move waiting before it only when both go to the same
// window: moves are merged in the queue of the thread they are for, so a
// move for another window is never lost.
bool merges_with(const UserLock& lock, const RawInput& waiting, const RawInput& event) {
    if (event.kind != RawKind::move || !event.coalesce || waiting.kind != RawKind::move ||
        !waiting.coalesce) {
        return false;
    }
    ClickRecord click = user_state(lock).input.last_click;
    const std::optional<MSG> before = route(lock, waiting, click);
    const std::optional<MSG> now = route(lock, event, click);
    return before.has_value() == now.has_value() && (!before || before->hwnd == now->hwnd);
}

} // namespace

void forget_input_window(const UserLock& lock, HWND hwnd) {
    if (user_state(lock).input.last_click.hwnd == hwnd) {
        user_state(lock).input.last_click = ClickRecord{};
    }
    std::erase(user_state(lock).input.leave_tracking, hwnd);
}

bool over_client_area(const UserLock& lock, HWND hwnd, POINT screen) {
    const Window* under = window_at(lock, screen);
    return under && under->handle == hwnd &&
           hit_test(under->window_rect, under->client_rect, under->style, screen) == HTCLIENT;
}

bool report_mouse_leaves(const UserLock& lock, POINT screen, DWORD thread) {
    bool to_thread = false;
    std::vector<HWND>& tracking = user_state(lock).input.leave_tracking;
    for (auto it = tracking.begin(); it != tracking.end();) {
        if (over_client_area(lock, *it, screen)) {
            ++it;
            continue;
        }
        if (ThreadQueue* q = window_queue(lock, *it);
            q && post_to(lock, *q, *it, WM_MOUSELEAVE, 0, 0)) {
            q->posted.back().pt = screen;
            to_thread = to_thread || q->thread == thread;
        }
        it = tracking.erase(it);
    }
    return to_thread;
}

void queue_raw_input(const UserLock& lock, const RawInput& event) {
    std::deque<RawInput>& queue = user_state(lock).input.queue;
    if (!queue.empty() && merges_with(lock, queue.back(), event)) {
        queue.back() = event;
    } else {
        queue.push_back(event);
    }
    ClickRecord click = user_state(lock).input.last_click;
    if (const std::optional<MSG> m = route(lock, queue.back(), click)) {
        wake_for(lock, queue.back(), m->hwnd);
    }
}

bool take_input(const UserLock& lock, DWORD thread, const MessageWanted& wanted, bool remove,
                MSG& out, KeyState& keys) {
    std::deque<RawInput>& queue = user_state(lock).input.queue;
    for (auto it = queue.begin(); it != queue.end();) {
        ClickRecord click = user_state(lock).input.last_click;
        const std::optional<MSG> m = route(lock, *it, click);
        if (!m) {
            const bool left =
                it->kind != RawKind::key && report_mouse_leaves(lock, it->where, thread);
            it = queue.erase(it); // nobody to take it
            if (left) {
                return false; // the thread's WM_MOUSELEAVE comes before later input
            }
            continue;
        }
        if (find_window(lock, m->hwnd)->thread != thread) {
            wake_for(lock, *it, m->hwnd);
            ++it;
            continue;
        }
        if (!wanted(m->hwnd, m->message)) {
            ++it;
            continue;
        }
        out = *m;
        if (remove) {
            user_state(lock).input.last_click = click;
            keys = it->keys;
            if (it->kind != RawKind::key) {
                report_mouse_leaves(lock, it->where, thread);
            }
            queue.erase(it);
        }
        return true;
    }
    return false;
}

} // namespace tarn::user
