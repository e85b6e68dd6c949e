// Synthetic input: SendInput and SetCursorPos, routed as the system routes
// hardware input. Keys go to the focus window (or, with no focus, to the
// active window as system keys); mouse messages go to the capture window, or
// to the visible window under the cursor as client or non-client messages.
// Each message is queued with the keyboard state right after it, which the
// receiving thread takes over when it retrieves the message.
#include "host/host.h"
#include "user/cursor.h"
#include "user/focus.h"
#include "user/frame.h"
#include "user/input_state.h"
#include "user/queue.h"
#include "user/window_list.h"

#include <algorithm>
#include <cstdlib>

using namespace tarn::user;

namespace tarn::user {

// Turns synthetic events into queued window messages. SendInput holds the user mutex for a whole
// batch and passes each event to `key_input` or `mouse_input`, which first update the shared key
// state or cursor position, then pick a target window and build the message. `queue_input` appends
// it to the queue of the thread owning that window, with a snapshot of the keys, and wakes the
// queue. That order matters, because message flags and snapshots are read from the state just
// updated. The helpers take no lock themselves and rely on the caller's.
InputState& input_state() {
    // Allocated once and never freed, so it stays usable even while static objects are being
    // destroyed at exit.
    static InputState* input = new InputState;
    return *input;
}

void forget_input_window(HWND hwnd) {
    // Without this, a later window with an equal handle value could have its first press taken for
    // the second half of a double click.
    if (input_state().last_click.hwnd == hwnd) {
        input_state().last_click = ClickRecord{};
    }
}

} // namespace tarn::user

namespace {

constexpr BYTE down_bit = 0x80;
constexpr BYTE toggle_bit = 0x01;

// A target without a window or without a thread queue drops the message silently; key and cursor
// changes made before the call stay in effect.
void queue_input(HWND target, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
    const Window* w = find_window(target);
    if (!w) {
        return;
    }
    ThreadQueue* q = find_queue(w->thread);
    if (!q) {
        return;
    }
    q->input.push_back(
        InputMessage{MSG{target, message, wParam, lParam, time, cursor_state().position},
                     input_state().async_keys});
    q->wake();
}

DWORD event_time(DWORD given) {
    // A time of 0 means the caller gave none, so the current tick count is used.
    return given ? given : GetTickCount();
}

// ---- keyboard ----

// The left/right key a generic modifier stands for, and back.
UINT sided_key(UINT vk, WORD scan, bool extended) {
    // Shift keys are told apart by scan code, Ctrl and Alt by the extended flag. Keys that already
    // name a side pass through unchanged.
    switch (vk) {
    case VK_SHIFT:
        return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return vk;
    }
}

UINT generic_key(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// The toggle bit flips on request, whatever `down` is. Callers ask for it only when a key goes
// from up to down, so auto-repeat does not flip it again.
void set_key(KeyState& keys, UINT vk, bool down, bool toggle) {
    if (down) {
        keys[vk] |= down_bit;
    } else {
        keys[vk] &= static_cast<BYTE>(~down_bit);
    }
    if (toggle) {
        keys[vk] ^= toggle_bit;
    }
}

// Returns false only for input it does not support, which makes SendInput stop. Events that
// produce no message, such as an unmapped key or one with no target window, return true and count
// as handled.
bool key_input(const KEYBDINPUT& ki) {
    if (ki.dwFlags & KEYEVENTF_UNICODE) {
        return false; // typing arbitrary characters (VK_PACKET) is not supported
    }
    const bool up = ki.dwFlags & KEYEVENTF_KEYUP;
    const bool extended = ki.dwFlags & KEYEVENTF_EXTENDEDKEY;
    WORD scan = ki.wScan;
    UINT vk = ki.wVk;
    if (ki.dwFlags & KEYEVENTF_SCANCODE) {
        vk = key_for_scan_code(scan, extended);
    } else if (scan == 0) {
        scan = scan_code_for_key(vk).code; // the scan code the key has on the layout
    }
    if (vk == 0 || vk > 0xFF) {
        return true;
    }
    const UINT side = sided_key(vk, scan, extended);
    const UINT generic = generic_key(side);
    KeyState& keys = input_state().async_keys;
    const bool was_down = keys[side] & down_bit;
    // Read before the update: releasing the only Alt held clears this bit, and the Alt tap test
    // below needs to know it was down.
    const bool alt_before = keys[VK_MENU] & down_bit;
    set_key(keys, side, !up, !up && !was_down);
    if (side != generic) {
        const UINT left = generic == VK_SHIFT     ? VK_LSHIFT
                          : generic == VK_CONTROL ? VK_LCONTROL
                                                  : VK_LMENU;
        // The generic key stays down while either side is: with both Shifts held, releasing the
        // left one leaves VK_SHIFT down. `left + 1` works because each right-hand code directly
        // follows its left-hand one.
        const bool either = (keys[left] & down_bit) || (keys[left + 1] & down_bit);
        const bool generic_was_down = keys[generic] & down_bit;
        set_key(keys, generic, either, !up && !generic_was_down);
    }

    HWND target =
        focus_state().focus && find_window(focus_state().focus) ? focus_state().focus : nullptr;
    // The key state has been updated by now, so it stays correct even when there is no window to
    // receive the key.
    const bool to_active = !target;
    if (to_active) {
        target = focus_state().active && find_window(focus_state().active) ? focus_state().active
                                                                           : nullptr;
    }
    if (!target) {
        return true;
    }
    const bool alt = keys[VK_MENU] & down_bit;
    const bool ctrl = keys[VK_CONTROL] & down_bit;
    // Alt tapped on its own is a system key when released too (it opens the
    // window menu); released after a combination it is a plain key.
    if (generic == VK_MENU && !up && !was_down) {
        input_state().alt_alone = true;
    } else if (generic != VK_MENU && !up && alt_before) {
        input_state().alt_alone = false;
    }
    const bool alt_tap_release = generic == VK_MENU && up && alt_before && input_state().alt_alone;
    // Alt held (without Ctrl, which makes AltGr) or F10 make system keys.
    const bool system = to_active || (alt && !ctrl) || alt_tap_release || generic == VK_F10;
    const UINT msg = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    const bool context = system && alt && !to_active;
    // The repeat count is always 1, and bit 30 is the previous key state, which is set for every
    // release. For scan code 0x1E, a first plain press gives 0x001E0001 and its release
    // 0xC01E0001.
    const DWORD lparam = 1u | (static_cast<DWORD>(scan & 0xFF) << 16) | (extended ? 1u << 24 : 0u) |
                         (context ? 1u << 29 : 0u) | ((up || was_down) ? 1u << 30 : 0u) |
                         (up ? 1u << 31 : 0u);
    queue_input(target, msg, generic, static_cast<LPARAM>(lparam), event_time(ki.time));
    return true;
}

// ---- mouse ----

WPARAM mouse_key_flags(const KeyState& keys) {
    WPARAM flags = 0;
    const struct {
        UINT vk;
        WPARAM flag;
    } map[] = {{VK_LBUTTON, MK_LBUTTON},   {VK_RBUTTON, MK_RBUTTON},   {VK_MBUTTON, MK_MBUTTON},
               {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2}, {VK_SHIFT, MK_SHIFT},
               {VK_CONTROL, MK_CONTROL}};
    for (const auto& m : map) {
        if (keys[m.vk] & down_bit) {
            flags |= m.flag;
        }
    }
    return flags;
}

// `client_message` is the client form (WM_MOUSEMOVE, WM_LBUTTONDOWN ...);
// `x_button` is XBUTTON1 or XBUTTON2 for the X buttons.
void mouse_message(UINT client_message, WORD x_button, DWORD time) {
    const POINT p = cursor_state().position;
    HWND target = focus_state().capture && find_window(focus_state().capture)
                      ? focus_state().capture
                      : nullptr;
    // With a capture window the hit test is skipped, so the message stays a client message even
    // when the cursor is outside that window.
    int hit = HTCLIENT;
    if (!target) {
        target = window_at(p) ? window_at(p)->handle : nullptr;
        if (!target) {
            return; // over the empty desktop
        }
        const Window& w = *find_window(target);
        // The hit test decides below between client and non-client messages.
        hit = hit_test(w.window_rect, w.client_rect, w.style, p);
    }
    const Window& w = *find_window(target);
    UINT message = client_message;
    const bool down = client_message == WM_LBUTTONDOWN || client_message == WM_RBUTTONDOWN ||
                      client_message == WM_MBUTTONDOWN || client_message == WM_XBUTTONDOWN;
    if (down) {
        // A second press of the same button, soon enough and near enough.
        const ClickRecord& last = input_state().last_click;
        // The unsigned time difference survives tick wraparound: from 0xFFFFFFF0 to 0x10 is 32 ms.
        // Distances are doubled because the width spans both sides of the first press: a width of
        // 4 would allow 2 pixels either way.
        const bool double_click = (w.window_class->style & CS_DBLCLKS) && last.hwnd == target &&
                                  last.button_message == client_message &&
                                  time - last.time <= double_click_time &&
                                  std::abs(p.x - last.where.x) * 2 <= double_click_width &&
                                  std::abs(p.y - last.where.y) * 2 <= double_click_width;
        if (double_click) {
            message = client_message + 2; // WM_xBUTTONDBLCLK
            // Clearing the record makes a third quick press start a new sequence instead of
            // forming another double click with the second.
            input_state().last_click = ClickRecord{};
        } else {
            input_state().last_click = ClickRecord{target, client_message, time, p};
        }
    }
    if (hit != HTCLIENT) {
        if (client_message == WM_XBUTTONDOWN || client_message == WM_XBUTTONUP) {
            return; // the frame ignores the X buttons
        }
        // WM_NCMOUSEMOVE = WM_MOUSEMOVE - 0x160, and likewise for the buttons.
        queue_input(target, message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), static_cast<WPARAM>(hit),
                    MAKELPARAM(p.x, p.y), time);
        return;
    }
    WPARAM wParam = mouse_key_flags(input_state().async_keys);
    // The X button goes in the high word, with the key flags kept in the low word.
    if (x_button) {
        wParam = MAKEWPARAM(wParam, x_button);
    }
    // Under capture the cursor may be left of or above the client area, so these coordinates can
    // be negative and must be read as signed 16-bit values.
    queue_input(target, message, wParam,
                MAKELPARAM(p.x - w.client_rect.left, p.y - w.client_rect.top), time);
}

// Unlike other mouse messages, the wheel follows the keyboard: it goes to the focus window, else
// the active one, and ignores both the capture and the window under the cursor.
void wheel_message(UINT message, int delta, DWORD time) {
    HWND target =
        focus_state().focus && find_window(focus_state().focus) ? focus_state().focus : nullptr;
    if (!target) {
        target = focus_state().active && find_window(focus_state().active) ? focus_state().active
                                                                           : nullptr;
    }
    if (!target) {
        return;
    }
    // The delta is signed and sits in the high word: -120 is stored there as 0xFF88.
    const WPARAM wParam =
        MAKEWPARAM(mouse_key_flags(input_state().async_keys), static_cast<SHORT>(delta));
    queue_input(target, message, wParam,
                MAKELPARAM(cursor_state().position.x, cursor_state().position.y), time);
}

void mouse_input(const MOUSEINPUT& mi) {
    const DWORD time = event_time(mi.time);
    // Movement is handled before the buttons, so an event that combines both clicks at the new
    // position.
    if (mi.dwFlags & MOUSEEVENTF_MOVE) {
        if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
            // 0 to 65535 across the primary screen.
            const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
            // On a screen 1920 wide, 32768 maps to 960 and 65535 to 1919, so the top of the range
            // stays on the last pixel. The 64-bit product avoids overflow before the shift.
            move_cursor(static_cast<int>((static_cast<int64_t>(mi.dx) * screen.width) >> 16),
                        static_cast<int>((static_cast<int64_t>(mi.dy) * screen.height) >> 16));
        } else {
            move_cursor(cursor_state().position.x + mi.dx, cursor_state().position.y + mi.dy);
        }
        mouse_message(WM_MOUSEMOVE, 0, time);
    }
    const struct {
        DWORD flag;
        UINT vk;
        bool down;
        UINT message;
    } buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, VK_LBUTTON, true, WM_LBUTTONDOWN},
        {MOUSEEVENTF_LEFTUP, VK_LBUTTON, false, WM_LBUTTONUP},
        {MOUSEEVENTF_RIGHTDOWN, VK_RBUTTON, true, WM_RBUTTONDOWN},
        {MOUSEEVENTF_RIGHTUP, VK_RBUTTON, false, WM_RBUTTONUP},
        {MOUSEEVENTF_MIDDLEDOWN, VK_MBUTTON, true, WM_MBUTTONDOWN},
        {MOUSEEVENTF_MIDDLEUP, VK_MBUTTON, false, WM_MBUTTONUP},
    };
    for (const auto& b : buttons) {
        if (mi.dwFlags & b.flag) {
            const bool was_down = input_state().async_keys[b.vk] & down_bit;
            // The state changes before the message is built, so a press includes its own button in
            // the MK_ flags and a release does not.
            set_key(input_state().async_keys, b.vk, b.down, b.down && !was_down);
            mouse_message(b.message, 0, time);
        }
    }
    for (const WORD x : {static_cast<WORD>(XBUTTON1), static_cast<WORD>(XBUTTON2)}) {
        // `mouseData` also carries the wheel delta, so a match here means nothing until an X
        // button flag is checked below.
        if (!(mi.mouseData & x)) {
            continue;
        }
        const UINT vk = x == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2;
        if (mi.dwFlags & MOUSEEVENTF_XDOWN) {
            set_key(input_state().async_keys, vk, true, !(input_state().async_keys[vk] & down_bit));
            mouse_message(WM_XBUTTONDOWN, x, time);
        }
        if (mi.dwFlags & MOUSEEVENTF_XUP) {
            set_key(input_state().async_keys, vk, false, false);
            mouse_message(WM_XBUTTONUP, x, time);
        }
    }
    const int delta = static_cast<int>(static_cast<int32_t>(mi.mouseData));
    if (mi.dwFlags & MOUSEEVENTF_WHEEL) {
        wheel_message(WM_MOUSEWHEEL, delta, time);
    }
    if (mi.dwFlags & MOUSEEVENTF_HWHEEL) {
        wheel_message(WM_MOUSEHWHEEL, delta, time);
    }
}

} // namespace

UINT WINAPI SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) {
    if (cbSize != static_cast<int>(sizeof(INPUT)) || (cInputs && !pInputs)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Held for the whole batch, so input from other threads that call SendInput or SetCursorPos
    // cannot fall between its events.
    Guard lock(user_mutex());
    for (UINT i = 0; i < cInputs; ++i) {
        const INPUT& in = pInputs[i];
        if (in.type == INPUT_KEYBOARD) {
            if (!key_input(in.ki)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                // Events before this one have already taken effect and are not undone; the return
                // value tells the caller how many there were.
                return i;
            }
        } else if (in.type == INPUT_MOUSE) {
            mouse_input(in.mi);
        } else {
            SetLastError(ERROR_INVALID_PARAMETER); // hardware input is not supported
            return i;
        }
    }
    return cInputs;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
    Guard lock(user_mutex());
    move_cursor(X, Y);
    // The mouse message reads the cursor position from shared state, so the move has to come
    // first.
    mouse_message(WM_MOUSEMOVE, 0, GetTickCount());
    return TRUE;
}
