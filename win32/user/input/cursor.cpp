// The cursor's position and shape. Only the system's own cursors exist;
// headless, the shape is only remembered.
#include "user/input/cursor.h"
#include "kernel/boundary.h"
#include "user/state.h"

#include "host/host.h"
#include "user/lock.h"

#include <algorithm>

using tarn::win32::boundary;

namespace tarn::user {

void move_cursor(const UserLock& lock, int x, int y) {
    const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
    POINT& p = user_state(lock).cursor.position;
    p.x = std::clamp(x, 0, screen.width - 1);
    p.y = std::clamp(y, 0, screen.height - 1);
}

} // namespace tarn::user

using namespace tarn::user;

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) noexcept {
    return boundary(nullptr, [&]() -> HCURSOR {
        const auto id = reinterpret_cast<uintptr_t>(lpCursorName);
        const bool system_cursor = (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
        if (hInstance || !system_cursor) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); // the program has no cursor resources
            return nullptr;
        }
        // A stable, non-null value per system cursor.
        return reinterpret_cast<HCURSOR>(0x10000 + id);
    });
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) noexcept {
    return boundary(nullptr, [&]() -> HCURSOR {
        UserLock lock;
        const HCURSOR old = user_state(lock).cursor.shape;
        user_state(lock).cursor.shape = hCursor;
        return old;
    });
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpPoint) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        UserLock lock;
        *lpPoint = user_state(lock).cursor.position;
        return TRUE;
    });
}
