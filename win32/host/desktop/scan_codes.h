// Where a key is on the keyboard, as the desktop names it (its USB HID
// usage, keyboard page) and as the subset's input names it (a scan code of
// set 1, with the E0 prefix as the extended flag).
#pragma once

#include <windows.h>

namespace tarn::host::desktop {

struct KeyPosition {
    WORD scan = 0; // 0: the key has no scan code the subset knows
    bool extended = false;
};

KeyPosition scan_code_for_usage(int usage);

} // namespace tarn::host::desktop
