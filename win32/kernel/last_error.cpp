// The calling thread's last-error code.
#include "kernel/boundary.h"
#include <windows.h>

using tarn::win32::boundary;

namespace {
// One copy per thread, so a failing call on one thread cannot overwrite the code another is
// reading.
thread_local DWORD last_error = ERROR_SUCCESS;
} // namespace

DWORD WINAPI GetLastError(void) noexcept {
    return last_error;
}

void WINAPI SetLastError(DWORD error_code) noexcept {
    last_error = error_code;
}
