// KERNEL32: errors, processes, waiting, text conversion, time, modules.
// A part of <windows.h>; include that, not this.
#pragma once

#include "win32/base.h"

// ---------------------------------------------------------------------------
// KERNEL32
// ---------------------------------------------------------------------------

#define ERROR_SUCCESS 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_FLAGS 1004L

DWORD WINAPI GetLastError(void) noexcept;
void WINAPI SetLastError(DWORD error_code) noexcept;

// The pseudo handle (-1) of the calling process; it needs no CloseHandle.
HANDLE WINAPI GetCurrentProcess(void) noexcept;

#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_NOT_ENOUGH_QUOTA 1816L
#define ERROR_MESSAGE_SYNC_ONLY 1159L

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Text conversion. Only CP_UTF8 is supported; invalid input becomes U+FFFD
// unless the *_ERR_INVALID_CHARS flag asks for failure instead.
#define CP_ACP 0
#define CP_UTF8 65001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) noexcept;
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) noexcept;

// Milliseconds since the system started (including suspended time); wraps
// after about 49.7 days.
DWORD WINAPI GetTickCount(void) noexcept;
ULONGLONG WINAPI GetTickCount64(void) noexcept;

// GetModuleHandleW(NULL) is the program's own module; named modules are
// not known (NULL, ERROR_MOD_NOT_FOUND).
HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) noexcept;

DWORD WINAPI GetCurrentThreadId(void) noexcept;
DWORD WINAPI GetCurrentProcessId(void) noexcept;

// Processes. Handles refer to Linux processes by process id. Exit codes are
// known for children of this process (reaped without waiting by
// GetExitCodeProcess) and for processes this process terminated.
#define STILL_ACTIVE 259
#define SYNCHRONIZE 0x00100000L
#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#define PROCESS_ALL_ACCESS 0x001FFFFF

HANDLE WINAPI OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) noexcept;
BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) noexcept;
BOOL WINAPI TerminateProcess(HANDLE hProcess, UINT uExitCode) noexcept;
// OpenProcess refuses PROCESS_TERMINATE (ERROR_ACCESS_DENIED) for a process
// this one may not signal. GetProcessId and GetExitCodeProcess need
// PROCESS_QUERY_INFORMATION or PROCESS_QUERY_LIMITED_INFORMATION,
// TerminateProcess PROCESS_TERMINATE.
DWORD WINAPI GetProcessId(HANDLE Process) noexcept;
BOOL WINAPI CloseHandle(HANDLE hObject) noexcept;

// Waiting. A process handle is signalled once its process has ended; the
// handle needs the SYNCHRONIZE right.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) noexcept;
