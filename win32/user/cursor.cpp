// Cursor shapes. Only the system's own cursors exist; headless, the shape
// is only remembered.
#include "user/state.h"

using namespace tarn::user;

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
    const auto id = reinterpret_cast<uintptr_t>(lpCursorName);
    const bool system_cursor = (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
    if (hInstance || !system_cursor) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); // the program has no cursor resources
        return nullptr;
    }
    // A stable, non-null value per system cursor.
    return reinterpret_cast<HCURSOR>(0x10000 + id);
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const HCURSOR old = s.cursor_shape;
    s.cursor_shape = hCursor;
    return old;
}
