/*
 * Maps a Win32 virtual key to an X keysym, using arithmetic where both number a run of keys in the
 * same order and tables elsewhere. Keys whose keysym depends on the context are handled by the
 * branches and symbol_keys; fixed_keys ignores it.
 */
#include "events/keysyms.h"

#include <X11/keysym.h>

namespace tarn::xlayer {

namespace {

struct FixedKey {
    unsigned vk;
    KeySym keysym;
};

constexpr FixedKey fixed_keys[] = {
    {0x08, XK_BackSpace},  {0x10, XK_Shift_L},     {0x11, XK_Control_L}, {0x12, XK_Alt_L},
    {0x14, XK_Caps_Lock},  {0x1B, XK_Escape},      {0x20, XK_space},     {0x21, XK_Page_Up},
    {0x22, XK_Page_Down},  {0x23, XK_End},         {0x24, XK_Home},      {0x25, XK_Left},
    {0x26, XK_Up},         {0x27, XK_Right},       {0x28, XK_Down},      {0x2D, XK_Insert},
    {0x2E, XK_Delete},     {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},    {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide},
};

// Punctuation keys of the US layout: unshifted and shifted keysym.
struct SymbolKey {
    // Caps Lock plays no part in choosing between the two keysyms, unlike for letters.
    unsigned vk;
    KeySym plain;
    KeySym shifted;
};

constexpr SymbolKey symbol_keys[] = {
    {0xBA, XK_semicolon, XK_colon},     {0xBB, XK_equal, XK_plus},
    {0xBC, XK_comma, XK_less},          {0xBD, XK_minus, XK_underscore},
    {0xBE, XK_period, XK_greater},      {0xBF, XK_slash, XK_question},
    {0xC0, XK_grave, XK_asciitilde},    {0xDB, XK_bracketleft, XK_braceleft},
    {0xDC, XK_backslash, XK_bar},       {0xDD, XK_bracketright, XK_braceright},
    {0xDE, XK_apostrophe, XK_quotedbl},
};

} // namespace

KeySym keysym_for_key(unsigned vk, KeyContext context) {
    if (vk == 0x09) {
        return context.shifted ? XK_ISO_Left_Tab : XK_Tab;
    }
    // Both Enter keys send the same virtual key; only the extended flag tells the keypad's apart.
    if (vk == 0x0D) {
        return context.extended ? XK_KP_Enter : XK_Return;
    }
    if (vk >= 0x30 && vk <= 0x39) {
        return vk;
    }
    if (vk >= 0x41 && vk <= 0x5A) {
        // Shift and Caps Lock cancel each other out. Key 0x41 with just one of them stays 0x41,
        // "A"; with both or neither it becomes 0x61, "a".
        return context.shifted != context.caps_lock ? vk : vk + 0x20;
    }
    if (vk >= 0x60 && vk <= 0x69) {
        // 0x60 becomes 0xFFB0, XK_KP_0, and 0x69 becomes 0xFFB9, XK_KP_9.
        return vk + 0xFF50; // XK_KP_0 ...
    }
    if (vk >= 0x70 && vk <= 0x87) {
        // 0x70 becomes 0xFFBE, XK_F1, and 0x87 becomes 0xFFD5, XK_F24.
        return vk + 0xFF4E; // XK_F1 ... XK_F24
    }
    for (const FixedKey& k : fixed_keys) {
        if (k.vk == vk) {
            return k.keysym;
        }
    }
    for (const SymbolKey& k : symbol_keys) {
        if (k.vk == vk) {
            return context.shifted ? k.shifted : k.plain;
        }
    }
    return NoSymbol;
}

} // namespace tarn::xlayer
