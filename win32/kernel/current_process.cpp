// The pseudo handle that stands for the calling process.
#include "kernel/boundary.h"
#include <windows.h>

using tarn::win32::boundary;

HANDLE WINAPI GetCurrentProcess(void) noexcept {
    return boundary(
        nullptr, [&]() -> HANDLE { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); });
}
