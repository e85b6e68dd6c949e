/* Tarn's child-process table: POSIX-style control of child processes over
 * Win32 process handles.
 *
 * Written for Tarn, the X layer on Win32. The table holds the handles given
 * to it and closes each when its process is reported ended. The header is
 * valid C99 and C++. */
#ifndef TARN_CHILD_PROCESS_H
#define TARN_CHILD_PROCESS_H

#include <X11/Xfuncproto.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Remembers `handle` (a Win32 process HANDLE, given as a pointer) under
 * `pid`; a handle stored earlier under the same pid is closed. Returns 0. */
int register_child_process(int32_t pid, void* handle) TARN_NOEXCEPT;

/* Without waiting: 0 while the child runs; its pid once it has ended, after
 * storing the low 8 bits of its exit code through `status_return` (when not
 * null) and forgetting it; -1 for a pid not in the table or when the
 * process cannot be queried. */
int poll_child_process(int32_t pid, int* status_return) TARN_NOEXCEPT;

/* Terminates the process with exit code 1: 0 on success, -1 on failure. A
 * registered child stays in the table until polled. */
int terminate_process(int32_t pid) TARN_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TARN_CHILD_PROCESS_H */
