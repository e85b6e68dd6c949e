// The built-in US English keyboard layout: virtual keys, scan codes and the
// characters keys type.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace tarn::user {

// The handle of the one layout: US English (0x0409) with its default device.
inline HKL us_layout() {
    return reinterpret_cast<HKL>(static_cast<uintptr_t>(0x04090409));
}

using KeyState = std::array<BYTE, 256>;

inline bool key_down(const BYTE* keys, int vk) {
    return (keys[vk] & 0x80) != 0;
}

// The character `vk` types with the modifiers in `keys` (Shift, Ctrl, Alt
// and the Caps Lock toggle), or no_character. Ctrl+@ types U+0000.
constexpr int no_character = -1;
int character_for_key(UINT vk, const BYTE* keys);

// Scan code (set 1) of a virtual key; 0 when the layout has none. `extended`
// tells whether the key sends the E0 prefix (arrows, Insert, right Ctrl ...).
struct ScanCode {
    WORD code = 0;
    bool extended = false;
};
ScanCode scan_code_for_key(UINT vk);
// The virtual key of a scan code; `extended` chooses between the keypad and
// the editing block. 0 when none.
UINT key_for_scan_code(WORD scan, bool extended);

} // namespace tarn::user
