// The mouse cursor: where it is on the primary screen, and its shape.
// Callers hold the lock.
#pragma once

#include <windows.h>

namespace tarn::user {

struct Cursor {
    POINT position{};
    HCURSOR shape = nullptr;
};

Cursor& cursor_state();
// Moves the cursor, kept on the primary screen.
void move_cursor(int x, int y);

} // namespace tarn::user
