// Synthetic input: SendInput and SetCursorPos. Each event updates the
// keyboard and buttons as the devices have them (GetAsyncKeyState) and the
// cursor, and joins the system input queue with that state; it becomes a
// message of some window only when a thread retrieves it (input_routing.cpp).
#include "host/host.h"
#include "kernel/boundary.h"
#include "user/input/cursor.h"
#include "user/input/input_state.h"
#include "user/lock.h"
#include "user/state.h"

using tarn::win32::boundary;

namespace tarn::user {
namespace {

// Turns each INPUT record into zero or more RawInput events. The key and mouse handlers change
// async_keys or the cursor first and build the event afterwards, since raw_event copies both and
// an event must carry the state right after it. queue_raw_input then appends the event or merges
// it with a waiting move. SendInput holds one UserLock over its whole array, so no other holder of
// the lock gets in between two of its events.
constexpr BYTE down_bit = 0x80;
constexpr BYTE toggle_bit = 0x01;

DWORD event_time(DWORD given) {
    return given ? given : GetTickCount();
}

// An event at the cursor with the keyboard state as it is now.
RawInput raw_event(const UserLock& lock, RawKind kind, DWORD time) {
    RawInput e;
    e.kind = kind;
    e.time = time;
    e.where = user_state(lock).cursor.position;
    e.keys = user_state(lock).input.async_keys;
    return e;
}

// ---- keyboard ----

// The left/right key a generic modifier stands for, and back.
UINT sided_key(UINT vk, WORD scan, bool extended) {
    switch (vk) {
    case VK_SHIFT:
        // The two Shift keys are told apart by scan code, not by the extended flag; any scan code
        // but 0x36 counts as left.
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

// The toggle bit flips on a press and survives the release. From 0x00, a press gives 0x81, the
// release 0x01, the next press 0x80 and its release 0x00. Callers pass toggle just for a first
// press, so a repeating key does not flip it.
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

bool key_input(const UserLock& lock, const KEYBDINPUT& ki) {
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
    // Dropped without an event, yet true lets SendInput count the record and go on.
    if (vk == 0 || vk > 0xFF) {
        return true;
    }
    InputState& input = user_state(lock).input;
    const UINT side = sided_key(vk, scan, extended);
    const UINT generic = generic_key(side);
    KeyState& keys = input.async_keys;
    // Both are read before set_key changes the array: was_down tells a repeat from a first press,
    // and alt_before is still set while Alt's own release is handled.
    const bool was_down = keys[side] & down_bit;
    const bool alt_before = keys[VK_MENU] & down_bit;
    set_key(keys, side, !up, !up && !was_down);
    if (side != generic) {
        const UINT left = generic == VK_SHIFT     ? VK_LSHIFT
                          : generic == VK_CONTROL ? VK_LCONTROL
                                                  : VK_LMENU;
        // The generic key stays down while either side is: with both Shifts held, releasing the
        // left one keeps VK_SHIFT down. Adding 1 works because each right-hand code directly
        // follows its left-hand one.
        const bool either = (keys[left] & down_bit) || (keys[left + 1] & down_bit);
        const bool generic_was_down = keys[generic] & down_bit;
        set_key(keys, generic, either, !up && !generic_was_down);
    }
    // Alt tapped on its own is a system key when released too (it opens the
    // window menu); released after a combination it is a plain key.
    if (generic == VK_MENU && !up && !was_down) {
        input.alt_alone = true;
    } else if (generic != VK_MENU && !up && alt_before) {
        // For Alt down, F down, Alt up, the F press clears the flag, so the release is not a tap.
        input.alt_alone = false;
    }
    RawInput e = raw_event(lock, RawKind::key, event_time(ki.time));
    e.vk = generic;
    e.scan = scan;
    e.extended = extended;
    e.up = up;
    e.repeat = was_down;
    e.alt_tap = generic == VK_MENU && up && alt_before && input.alt_alone;
    queue_raw_input(lock, e);
    return true;
}

// ---- mouse ----

void button_event(const UserLock& lock, UINT client_message, WORD x_button, DWORD time) {
    RawInput e = raw_event(lock, RawKind::button, time);
    e.message = client_message;
    e.x_button = x_button;
    queue_raw_input(lock, e);
}

void mouse_input(const UserLock& lock, const MOUSEINPUT& mi) {
    // One record can hold several flags. The move is handled first, so buttons in the same record
    // act at the new position, and all its events share one time.
    const DWORD time = event_time(mi.time);
    KeyState& keys = user_state(lock).input.async_keys;
    if (mi.dwFlags & MOUSEEVENTF_MOVE) {
        const POINT at = user_state(lock).cursor.position;
        if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
            // 0 to 65535 across the primary screen.
            const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
            // The product is formed in 64 bits so that a large dx cannot overflow it. On a screen
            // 1920 wide, dx 32768 gives 960 and 65535 gives 1919, the last column.
            move_cursor(lock, static_cast<int>((static_cast<int64_t>(mi.dx) * screen.width) >> 16),
                        static_cast<int>((static_cast<int64_t>(mi.dy) * screen.height) >> 16));
        } else {
            move_cursor(lock, at.x + mi.dx, at.y + mi.dy);
        }
        RawInput e = raw_event(lock, RawKind::move, time);
        e.coalesce = !(mi.dwFlags & MOUSEEVENTF_MOVE_NOCOALESCE);
        queue_raw_input(lock, e);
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
    // Each down entry precedes its up entry, so a record with both flags makes a full click.
    for (const auto& b : buttons) {
        if (mi.dwFlags & b.flag) {
            const bool was_down = keys[b.vk] & down_bit;
            set_key(keys, b.vk, b.down, b.down && !was_down);
            button_event(lock, b.message, 0, time);
        }
    }
    for (const WORD x : {static_cast<WORD>(XBUTTON1), static_cast<WORD>(XBUTTON2)}) {
        // mouseData is read as a bit set here, so 3 handles both X buttons in turn.
        if (!(mi.mouseData & x)) {
            continue;
        }
        const UINT vk = x == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2;
        if (mi.dwFlags & MOUSEEVENTF_XDOWN) {
            set_key(keys, vk, true, !(keys[vk] & down_bit));
            button_event(lock, WM_XBUTTONDOWN, x, time);
        }
        if (mi.dwFlags & MOUSEEVENTF_XUP) {
            set_key(keys, vk, false, false);
            button_event(lock, WM_XBUTTONUP, x, time);
        }
    }
    for (const auto& [flag, message] : {std::pair{MOUSEEVENTF_WHEEL, WM_MOUSEWHEEL},
                                        std::pair{MOUSEEVENTF_HWHEEL, WM_MOUSEHWHEEL}}) {
        if (mi.dwFlags & flag) {
            RawInput e = raw_event(lock, RawKind::wheel, time);
            e.message = message;
            // mouseData is unsigned, so the cast restores the sign: 0xFFFFFF88 becomes -120.
            e.delta = static_cast<int>(static_cast<int32_t>(mi.mouseData));
            queue_raw_input(lock, e);
        }
    }
}

} // namespace
} // namespace tarn::user

using namespace tarn::user;

UINT WINAPI SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) noexcept {
    return boundary(0, [&]() -> UINT {
        if (cbSize != static_cast<int>(sizeof(INPUT)) || (cInputs && !pInputs)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        UserLock lock;
        for (UINT i = 0; i < cInputs; ++i) {
            const INPUT& in = pInputs[i];
            if (in.type == INPUT_KEYBOARD) {
                if (!key_input(lock, in.ki)) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    // Events before the refused one stay queued and are counted: if the third of
                    // five is refused, the result is 2 and the last two are not looked at.
                    return i;
                }
            } else if (in.type == INPUT_MOUSE) {
                mouse_input(lock, in.mi);
            } else {
                SetLastError(ERROR_INVALID_PARAMETER); // hardware input is not supported
                return i;
            }
        }
        return cInputs;
    });
}

BOOL WINAPI SetCursorPos(int X, int Y) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        move_cursor(lock, X, Y);
        // This must follow move_cursor, because raw_event takes the position from the shared
        // cursor state, already clamped to the screen.
        queue_raw_input(lock, raw_event(lock, RawKind::move, GetTickCount()));
        return TRUE;
    });
}
