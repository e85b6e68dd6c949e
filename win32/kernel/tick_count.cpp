// The system's millisecond tick count.
#include <windows.h>

#include <ctime>

ULONGLONG WINAPI GetTickCount64(void) {
    // CLOCK_BOOTTIME keeps counting while the system is suspended, as the
    // platform's tick count does.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u +
           static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

DWORD WINAPI GetTickCount(void) {
    return static_cast<DWORD>(GetTickCount64());
}
