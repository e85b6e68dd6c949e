/*
 * Works out which character a virtual key types under given modifiers, and converts between
 * virtual keys and scan codes. Each answer comes from a front-to-back search of a constant table
 * or from simple arithmetic, and no state is kept between calls. The modifiers come only from the
 * key array the caller passes, so a caller can ask about a state that is not the live one. One
 * scan table serves both directions, which makes the order of its entries part of the behaviour.
 */
#include "user/input/keyboard_layout.h"

#include <iterator>

namespace tarn::user {

namespace {

struct SymbolKey {
    UINT vk;
    char16_t plain;
    char16_t shifted;
};

// Digits and punctuation: the character without and with Shift.
constexpr SymbolKey symbol_keys[] = {
    {'0', u'0', u')'},          {'1', u'1', u'!'},          {'2', u'2', u'@'},
    {'3', u'3', u'#'},          {'4', u'4', u'$'},          {'5', u'5', u'%'},
    {'6', u'6', u'^'},          {'7', u'7', u'&'},          {'8', u'8', u'*'},
    {'9', u'9', u'('},          {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},
    {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'},
    {VK_OEM_2, u'/', u'?'},     {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},
    {VK_OEM_5, u'\\', u'|'},    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},
    {VK_OEM_102, u'\\', u'|'},
};

// Control characters typed with Ctrl (and without Alt), as ASCII terminals
// have them: Ctrl+[ is Escape, Ctrl+Shift+2 (Ctrl+@) is NUL, and so on.
struct ControlKey {
    UINT vk;
    // Compared exactly with the Shift state, so an entry with false does not match while Shift is
    // down: Ctrl+Enter gives 0x0A, Ctrl+Shift+Enter gives nothing.
    bool shifted;
    char16_t character;
};
// Letters are absent because character_for_key computes theirs before it searches here.
constexpr ControlKey control_keys[] = {
    {VK_OEM_4, false, 0x1B},   {VK_OEM_5, false, 0x1C},  {VK_OEM_6, false, 0x1D},
    {'2', true, 0x00},         {'6', true, 0x1E},        {VK_OEM_MINUS, true, 0x1F},
    {VK_OEM_102, false, 0x1C}, {VK_BACK, false, 0x7F},   {VK_RETURN, false, 0x0A},
    {VK_SPACE, false, u' '},   {VK_ESCAPE, false, 0x1B}, {VK_CANCEL, false, 0x03},
};

// Scan codes of set 1 for the keys of a US keyboard.
struct ScanEntry {
    UINT vk;
    WORD scan;
    bool extended;
};
// The first match wins. A generic key must stay ahead of its left-hand twin: scan code 0x2A then
// gives VK_SHIFT, which MapVirtualKeyW turns into VK_LSHIFT for the _EX mapping. A virtual key
// appears once, so the reverse search has one answer.
constexpr ScanEntry scan_table[] = {
    {VK_ESCAPE, 0x01, false},
    {'1', 0x02, false},
    {'2', 0x03, false},
    {'3', 0x04, false},
    {'4', 0x05, false},
    {'5', 0x06, false},
    {'6', 0x07, false},
    {'7', 0x08, false},
    {'8', 0x09, false},
    {'9', 0x0A, false},
    {'0', 0x0B, false},
    {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},
    {VK_BACK, 0x0E, false},
    {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},
    {'W', 0x11, false},
    {'E', 0x12, false},
    {'R', 0x13, false},
    {'T', 0x14, false},
    {'Y', 0x15, false},
    {'U', 0x16, false},
    {'I', 0x17, false},
    {'O', 0x18, false},
    {'P', 0x19, false},
    {VK_OEM_4, 0x1A, false},
    {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false},
    {VK_LCONTROL, 0x1D, false},
    {'A', 0x1E, false},
    {'S', 0x1F, false},
    {'D', 0x20, false},
    {'F', 0x21, false},
    {'G', 0x22, false},
    {'H', 0x23, false},
    {'J', 0x24, false},
    {'K', 0x25, false},
    {'L', 0x26, false},
    {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false},
    {VK_SHIFT, 0x2A, false},
    {VK_LSHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},
    {'Z', 0x2C, false},
    {'X', 0x2D, false},
    {'C', 0x2E, false},
    {'V', 0x2F, false},
    {'B', 0x30, false},
    {'N', 0x31, false},
    {'M', 0x32, false},
    {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false},
    {VK_RSHIFT, 0x36, false},
    {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},
    {VK_LMENU, 0x38, false},
    {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},
    {VK_F2, 0x3C, false},
    {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},
    {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false},
    {VK_F7, 0x41, false},
    {VK_F8, 0x42, false},
    {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},
    {VK_NUMLOCK, 0x45, false},
    {VK_SCROLL, 0x46, false},
    {VK_NUMPAD7, 0x47, false},
    {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false},
    {VK_SUBTRACT, 0x4A, false},
    {VK_NUMPAD4, 0x4B, false},
    {VK_NUMPAD5, 0x4C, false},
    {VK_NUMPAD6, 0x4D, false},
    {VK_ADD, 0x4E, false},
    {VK_NUMPAD1, 0x4F, false},
    {VK_NUMPAD2, 0x50, false},
    {VK_NUMPAD3, 0x51, false},
    {VK_NUMPAD0, 0x52, false},
    {VK_DECIMAL, 0x53, false},
    {VK_OEM_102, 0x56, false},
    {VK_F11, 0x57, false},
    {VK_F12, 0x58, false},
    // The extended keys, sent with the E0 prefix.
    {VK_RCONTROL, 0x1D, true},
    {VK_DIVIDE, 0x35, true},
    {VK_SNAPSHOT, 0x37, true},
    {VK_RMENU, 0x38, true},
    {VK_HOME, 0x47, true},
    {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},
    {VK_LEFT, 0x4B, true},
    {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},
    {VK_DELETE, 0x53, true},
    {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},
    {VK_APPS, 0x5D, true},
};

} // namespace

// The result is an int so that no_character (-1) stays distinct from NUL, which is a real
// character here; callers must not test for zero. `keys` must not be null and must reach at least
// VK_CAPITAL. Alt without Ctrl changes nothing, so Alt+A still yields a letter for WM_SYSCHAR.
int character_for_key(UINT vk, const BYTE* keys) {
    const bool shift = key_down(keys, VK_SHIFT);
    const bool ctrl = key_down(keys, VK_CONTROL);
    const bool alt = key_down(keys, VK_MENU);
    // The low bit is the toggle; the high bit would only say that the key is held down.
    const bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
    if (ctrl && alt) {
        return no_character; // AltGr: the US layout has no third level
    }
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) {
            // Ctrl+C is 0x43 - 0x41 + 1 = 3. Shift and Caps Lock play no part.
            return static_cast<char16_t>(vk - 'A' + 1);
        }
        // Shift and Caps Lock cancel each other out: with both on, 'A' (0x41) becomes 'a' (0x61).
        return static_cast<char16_t>(shift != caps ? vk : vk + 0x20);
    }
    if (ctrl) {
        for (const ControlKey& k : control_keys) {
            if (k.vk == vk && k.shifted == shift) {
                return k.character;
            }
        }
        // Stops here so that Ctrl+1 does not fall through and type a plain '1'.
        return no_character;
    }
    for (const SymbolKey& k : symbol_keys) {
        if (k.vk == vk) {
            // Caps Lock is left out on purpose of the choice: it affects letters only.
            return shift ? k.shifted : k.plain;
        }
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0));
    }
    switch (vk) {
    case VK_MULTIPLY:
        return u'*';
    case VK_ADD:
        return u'+';
    case VK_SUBTRACT:
        return u'-';
    case VK_DECIMAL:
        return u'.';
    case VK_DIVIDE:
        return u'/';
    case VK_SPACE:
        return u' ';
    case VK_RETURN:
        return u'\r';
    case VK_TAB:
        return u'\t';
    case VK_BACK:
        return 0x08;
    case VK_ESCAPE:
        return 0x1B;
    case VK_CANCEL:
        return 0x03;
    default:
        return no_character;
    }
}

// The first field alone does not identify a key: VK_LEFT and VK_NUMPAD4 both give 0x4B, and only
// `extended` separates them.
ScanCode scan_code_for_key(UINT vk) {
    for (const ScanEntry& e : scan_table) {
        if (e.vk == vk) {
            return ScanCode{e.scan, e.extended};
        }
    }
    return {};
}

// Code and prefix must both match: 0x4B is VK_NUMPAD4 without the prefix and VK_LEFT with it.
UINT key_for_scan_code(WORD scan, bool extended) {
    for (const ScanEntry& e : scan_table) {
        if (e.scan == scan && e.extended == extended) {
            return e.vk;
        }
    }
    // Extended keys whose scan code has no extended entry of its own.
    if (extended && scan == 0x1C) {
        return VK_RETURN; // keypad Enter
    }
    return 0;
}

} // namespace tarn::user
