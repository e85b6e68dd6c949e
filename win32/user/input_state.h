// The state of the keyboard and mouse as input arrives (GetAsyncKeyState),
// and what is needed to make messages of it. Callers hold the lock.
#pragma once

#include "user/keyboard_layout.h"

#include <windows.h>

namespace tarn::user {

struct ClickRecord {
    HWND hwnd = nullptr;
    UINT button_message = 0; // WM_LBUTTONDOWN, ...; 0 = none
    DWORD time = 0;
    POINT where{};
};

struct InputState {
    KeyState async_keys{}; // the keyboard and buttons as input arrives
    ClickRecord last_click;
    bool alt_alone = false; // Alt is down and no other key was pressed since
};

InputState& input_state();
// Lets go of a window that is being removed.
void forget_input_window(HWND hwnd);

} // namespace tarn::user
