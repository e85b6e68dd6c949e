#include "events/modifiers.h"

#include <X11/X.h>
#include <windows.h>

namespace tarn::xlayer {

namespace {

bool down(int vk) {
    // The high bit of the SHORT means held down, which makes the value negative.
    return GetKeyState(vk) < 0;
}

// The modifier mask a key stands for, with the two keys that give it.
struct ModifierKey {
    unsigned vk;
    unsigned int mask;
    int left, right;
};

constexpr ModifierKey modifier_keys[] = {
    {VK_SHIFT, ShiftMask, VK_LSHIFT, VK_RSHIFT},
    {VK_CONTROL, ControlMask, VK_LCONTROL, VK_RCONTROL},
    {VK_MENU, Mod1Mask, VK_LMENU, VK_RMENU},
};

unsigned int button_mask(unsigned button) {
    return button >= 1 && button <= 5 ? Button1Mask << (button - 1) : 0;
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

unsigned int state_before_key(unsigned vk, bool press) {
    unsigned int state = modifier_state();
    if (vk == VK_CAPITAL) {
        // The press toggled the lock; until its release the key itself
        // holds Lock, as X's locking modifier does.
        return press ? state ^ LockMask : state | LockMask;
    }
    for (const ModifierKey& k : modifier_keys) {
        if (k.vk != vk) {
            continue;
        }
        if (!press) {
            return state | k.mask;
        }
        // Pressed while the key of the other side was already down.
        const bool both = down(k.left) && down(k.right);
        return both ? state : state & ~k.mask;
    }
    return state;
}

unsigned int state_before_button(unsigned button, bool press) {
    const unsigned int mask = button_mask(button);
    const unsigned int state = modifier_state();
    return press ? state & ~mask : state | mask;
}

} // namespace tarn::xlayer
