// The calling thread's last-error code.
#include <windows.h>

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
} // namespace

DWORD WINAPI GetLastError(void) {
    return last_error;
}

void WINAPI SetLastError(DWORD error_code) {
    last_error = error_code;
}
