/*
 * Builds the X state mask by asking GetKeyState about each modifier key and mouse button.
 */
#include "events/modifiers.h"

#include <X11/X.h>
#include <windows.h>

namespace tarn::xlayer {

namespace {

bool down(int vk) {
    // The high bit of the SHORT means held down, which makes the value negative.
    return GetKeyState(vk) < 0;
}

} // namespace

unsigned int modifier_state() {
    unsigned int state = 0;
    if (down(VK_SHIFT)) {
        state |= ShiftMask;
    }
    // The low bit is the toggle, so LockMask follows Caps Lock being on, not its key being held.
    if (GetKeyState(VK_CAPITAL) & 1) {
        state |= LockMask;
    }
    if (down(VK_CONTROL)) {
        state |= ControlMask;
    }
    if (down(VK_MENU)) {
        state |= Mod1Mask;
    }
    if (down(VK_LBUTTON)) {
        state |= Button1Mask;
    }
    if (down(VK_MBUTTON)) {
        state |= Button2Mask;
    }
    if (down(VK_RBUTTON)) {
        state |= Button3Mask;
    }
    return state;
}

} // namespace tarn::xlayer
