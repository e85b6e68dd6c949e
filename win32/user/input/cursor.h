// The mouse cursor: where it is on the primary screen, and its shape.
// Callers hold the lock.
#pragma once

#include "user/lock.h"

#include <windows.h>

namespace tarn::user {

struct Cursor {
    POINT position{};
    HCURSOR shape = nullptr;
};

// Moves the cursor, kept on the primary screen.
void move_cursor(const UserLock& lock, int x, int y);

} // namespace tarn::user
