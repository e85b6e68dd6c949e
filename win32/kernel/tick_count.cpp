// The system's millisecond tick count.
#include "kernel/boundary.h"
#include <windows.h>

#include <ctime>

using tarn::win32::boundary;

ULONGLONG WINAPI GetTickCount64(void) noexcept {
    return boundary(0, [&]() -> ULONGLONG {
        // CLOCK_BOOTTIME keeps counting while the system is suspended, as the
        // platform's tick count does.
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return static_cast<ULONGLONG>(ts.tv_sec) * 1000u +
               static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
    });
}

DWORD WINAPI GetTickCount(void) noexcept {
    return boundary(0, [&]() -> DWORD { return static_cast<DWORD>(GetTickCount64()); });
}
