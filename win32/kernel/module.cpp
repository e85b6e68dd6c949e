// Module handles and the ids of the calling process and thread.
#include "kernel/boundary.h"
#include <windows.h>

#include <sys/syscall.h>
#include <unistd.h>

using tarn::win32::boundary;

namespace {
// Its address stands for the program's own module.
const char program_module = 0;
} // namespace

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) noexcept {
    return boundary(nullptr, [&]() -> HMODULE {
        if (lpModuleName) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        return reinterpret_cast<HMODULE>(const_cast<char*>(&program_module));
    });
}

DWORD WINAPI GetCurrentThreadId(void) noexcept {
    return boundary(0, [&]() -> DWORD {
        thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
        return id;
    });
}

DWORD WINAPI GetCurrentProcessId(void) noexcept {
    return boundary(0, [&]() -> DWORD { return static_cast<DWORD>(getpid()); });
}
