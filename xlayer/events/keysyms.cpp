/*
 * Turns a virtual key into its two keysym levels, picks the level the modifiers select, and gives
 * the fixed text of function keysyms. The level lookup first settles keys that depend on the scan
 * code or the extended flag, then computes letters, keypad digits and function keys by offset, and
 * searches a table for the rest. No state is kept, so results depend on the arguments alone.
 */
#include "events/keysyms.h"

#include <X11/keysym.h>

namespace tarn::xlayer {

namespace {

struct FixedKey {
    unsigned vk;
    KeySym unshifted;
    KeySym shifted;
};

// Keys with their two levels in X's US map; a key Shift does not change
// has its keysym twice.
constexpr FixedKey fixed_keys[] = {
    {0x08, XK_BackSpace, XK_BackSpace},
    {0x09, XK_Tab, XK_ISO_Left_Tab},
    {0x14, XK_Caps_Lock, XK_Caps_Lock},
    {0x1B, XK_Escape, XK_Escape},
    {0x20, XK_space, XK_space},
    {0x21, XK_Prior, XK_Prior},
    {0x22, XK_Next, XK_Next},
    {0x23, XK_End, XK_End},
    {0x24, XK_Home, XK_Home},
    {0x25, XK_Left, XK_Left},
    {0x26, XK_Up, XK_Up},
    {0x27, XK_Right, XK_Right},
    {0x28, XK_Down, XK_Down},
    {0x2D, XK_Insert, XK_Insert},
    {0x2E, XK_Delete, XK_Delete},
    {0x6A, XK_KP_Multiply, XK_KP_Multiply},
    {0x6B, XK_KP_Add, XK_KP_Add},
    {0x6D, XK_KP_Subtract, XK_KP_Subtract},
    {0x6E, XK_KP_Delete, XK_KP_Decimal},
    {0x6F, XK_KP_Divide, XK_KP_Divide},
    // Digits and punctuation of the US layout.
    {0x30, XK_0, XK_parenright},
    {0x31, XK_1, XK_exclam},
    {0x32, XK_2, XK_at},
    {0x33, XK_3, XK_numbersign},
    {0x34, XK_4, XK_dollar},
    {0x35, XK_5, XK_percent},
    {0x36, XK_6, XK_asciicircum},
    {0x37, XK_7, XK_ampersand},
    {0x38, XK_8, XK_asterisk},
    {0x39, XK_9, XK_parenleft},
    {0xBA, XK_semicolon, XK_colon},
    {0xBB, XK_equal, XK_plus},
    {0xBC, XK_comma, XK_less},
    {0xBD, XK_minus, XK_underscore},
    {0xBE, XK_period, XK_greater},
    {0xBF, XK_slash, XK_question},
    {0xC0, XK_grave, XK_asciitilde},
    {0xDB, XK_bracketleft, XK_braceleft},
    {0xDC, XK_backslash, XK_bar},
    {0xDD, XK_bracketright, XK_braceright},
    {0xDE, XK_apostrophe, XK_quotedbl},
};

// The keypad digits: the cursor keys they are without Num Lock, then the
// digit (VK_NUMPAD0 ... VK_NUMPAD9).
constexpr KeySym keypad_unshifted[] = {XK_KP_Insert, XK_KP_End,   XK_KP_Down,  XK_KP_Next,
                                       XK_KP_Left,   XK_KP_Begin, XK_KP_Right, XK_KP_Home,
                                       XK_KP_Up,     XK_KP_Prior};

KeyLevels same(KeySym keysym) {
    return KeyLevels{keysym, keysym};
}

} // namespace

KeyLevels key_levels(unsigned vk, KeyContext context) {
    switch (vk) {
    case 0x0D:
        return same(context.extended ? XK_KP_Enter : XK_Return);
    case 0x10:
        // The two Shift keys are told apart by scan code; Enter, Ctrl and Alt go by the extended
        // flag.
        return same(context.scan == 0x36 ? XK_Shift_R : XK_Shift_L);
    case 0x11:
        return same(context.extended ? XK_Control_R : XK_Control_L);
    case 0x12:
        return context.extended ? KeyLevels{XK_Alt_R, XK_Meta_R} : KeyLevels{XK_Alt_L, XK_Meta_L};
    default:
        break;
    }
    if (vk >= 0x41 && vk <= 0x5A) {
        // A Latin letter's keysym is its ASCII code: 0x41 gives 0x61 (a) unshifted and 0x41 (A)
        // shifted.
        return KeyLevels{vk + 0x20, vk};
    }
    if (vk >= 0x60 && vk <= 0x69) {
        // For 0x65 the index is 5, XK_KP_Begin, and the digit is 0x65 + 0xFF50 = 0xFFB5, XK_KP_5.
        return KeyLevels{keypad_unshifted[vk - 0x60], vk + 0xFF50}; // XK_KP_0 ...
    }
    if (vk >= 0x70 && vk <= 0x87) {
        // 0x70 + 0xFF4E = 0xFFBE, XK_F1; 0x87 ends the run at 0xFFD5, XK_F24.
        return same(vk + 0xFF4E); // XK_F1 ... XK_F24
    }
    for (const FixedKey& k : fixed_keys) {
        if (k.vk == vk) {
            return KeyLevels{k.unshifted, k.shifted};
        }
    }
    return KeyLevels{};
}

KeySym keysym_for_key(unsigned vk, KeyContext context) {
    const KeyLevels levels = key_levels(vk, context);
    if (vk >= 0x41 && vk <= 0x5A) {
        // Shift and Caps Lock cancel out: with both on, the A key reports a. Keys other than
        // letters ignore Caps Lock.
        return context.shifted != context.caps_lock ? levels.shifted : levels.unshifted;
    }
    // 0x6E, the keypad's decimal key, lies outside the digit run but follows the same rule; Shift
    // is not consulted for either.
    if ((vk >= 0x60 && vk <= 0x69) || vk == 0x6E) {
        return levels.shifted; // the digit level, Num Lock being on
    }
    return context.shifted ? levels.shifted : levels.unshifted;
}

bool function_keysym_text(KeySym keysym, std::string& text) {
    // `text` is left unchanged when the answer is false; otherwise its old content is replaced, if
    // only by nothing.
    if (keysym < 0xFE00 || keysym > 0xFFFF) {
        return false;
    }
    const bool tty = keysym == XK_BackSpace || keysym == XK_Tab || keysym == XK_Linefeed ||
                     keysym == XK_Clear || keysym == XK_Return || keysym == XK_Escape ||
                     keysym == XK_Delete;
    // XK_KP_Equal is named apart because it lies beyond the run that ends at XK_KP_9.
    const bool keypad = keysym == XK_KP_Tab || keysym == XK_KP_Enter || keysym == XK_KP_Equal ||
                        (keysym >= XK_KP_Multiply && keysym <= XK_KP_9);
    // XK_KP_Space is 0xFF80, whose low seven bits are zero, so the masking below would give a NUL
    // instead of a blank.
    if (keysym == XK_KP_Space) {
        text.assign(1, ' ');
    } else if (tty || keypad) {
        // The low seven bits are the ASCII code: XK_Return, 0xFF0D, gives 0x0D; XK_KP_5, 0xFFB5,
        // gives the character 5 (0x35); XK_Delete, 0xFFFF, gives 0x7F.
        text.assign(1, static_cast<char>(keysym & 0x7F));
    } else {
        text.clear();
    }
    return true;
}

} // namespace tarn::xlayer
