// The `state` of key, button, motion and crossing events: Shift, Caps Lock,
// Ctrl, Alt and the mouse buttons (wheel notches as buttons 4 and 5).
//
// X reports the state just before the event: a press of button 1 has no
// Button1Mask and its release has it; a press of Shift has no ShiftMask
// (unless the other Shift key is down) and its release has it. Win32's
// keyboard state, as of the message being handled, is the state after the
// key or button; these functions undo the message's own change.
#pragma once

namespace tarn::xlayer {

// The state as of the message being handled.
unsigned int modifier_state();

// The state before a press (`press`) or release of the key `vk` (the
// generic VK_SHIFT, VK_CONTROL, VK_MENU for modifiers).
unsigned int state_before_key(unsigned vk, bool press);

// The state before a press or release of X button `button` (1 to 5).
unsigned int state_before_button(unsigned button, bool press);

} // namespace tarn::xlayer
