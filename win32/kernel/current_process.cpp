// The pseudo handle that stands for the calling process.
#include <windows.h>

HANDLE WINAPI GetCurrentProcess(void) {
    return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
}
