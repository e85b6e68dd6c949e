// Which X keysym a Win32 virtual key reports.
//
// The keysym follows this fixed table, whatever the keyboard layout; the
// text a key types follows the layout (see key_text.h).
#pragma once

#include <X11/X.h>

namespace tarn::xlayer {

struct KeyContext {
    bool extended = false;  // the extended-key flag (keypad Enter)
    bool shifted = false;   // a Shift key is down
    bool caps_lock = false; // Caps Lock is toggled on
};

// The keysym of `vk`, or NoSymbol for keys the layer does not translate
// (their messages go to the default window procedure).
KeySym keysym_for_key(unsigned vk, KeyContext context);

} // namespace tarn::xlayer
