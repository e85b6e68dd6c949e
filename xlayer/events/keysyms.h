// Which X keysyms a Win32 virtual key reports.
//
// The keysyms follow one fixed table, X's US keyboard map, whatever the
// keyboard layout; the text a key types follows the layout (see
// key_text.h). Each key has two levels as in X's keyboard map: index 0,
// what it gives unshifted, and index 1, what it gives with Shift (the same
// keysym again for a key that Shift does not change).
#pragma once

#include <X11/X.h>

#include <string>

namespace tarn::xlayer {

struct KeyContext {
    bool extended = false;  // the extended-key flag (keypad Enter, right Ctrl and Alt)
    bool shifted = false;   // a Shift key is down
    bool caps_lock = false; // Caps Lock is toggled on
    unsigned scan = 0;      // the scan code (0x36: the right Shift)
};

struct KeyLevels {
    KeySym unshifted = NoSymbol; // index 0
    KeySym shifted = NoSymbol;   // index 1
};

// Both levels of `vk`; NoSymbol in both for keys the layer does not
// translate (their messages go to the default window procedure). Only
// the extended flag and the scan code of `context` count.
KeyLevels key_levels(unsigned vk, KeyContext context);

// The keysym the key reports with the modifiers of `context`: the shifted
// level with Shift, letters inverted by Caps Lock. A keypad digit arrives
// as such only while Num Lock is on, so it reports its digit level.
KeySym keysym_for_key(unsigned vk, KeyContext context);

// The text of a function keysym (0xFE00 to 0xFFFF), as X's XLookupString
// gives it: the ASCII control character of BackSpace, Tab, Linefeed,
// Clear, Return, Escape and Delete, the character of a keypad key, and
// nothing for the others (ISO_Left_Tab, cursor and function keys,
// modifiers). False for keysyms outside that range, whose text follows the
// keyboard layout.
bool function_keysym_text(KeySym keysym, std::string& text);

} // namespace tarn::xlayer
