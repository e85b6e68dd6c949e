// Process handles over Linux processes (OpenProcess, GetExitCodeProcess,
// TerminateProcess, WaitForSingleObject, CloseHandle).
//
// A handle refers to a process object shared by every handle opened on the
// same live process, as on the platform, so a child reaped through one handle
// keeps its exit code for the others. Each process object holds a pidfd, so
// it stays with its process: once that process has ended and its id is given
// to a new one, the handle still reports the old end and never signals the
// new process. Handle values are never reused, so a closed handle stays
// invalid. Only process ids open a process; a thread id that is not also a
// process id does not. PROCESS_TERMINATE is refused on opening a process
// that this one may not signal.
//
// Exit codes: a child's exit status (0 to 255, so 300 reads as 44); the code
// given to TerminateProcess for a process this process killed; 128 + the
// signal number for a child killed by a signal from elsewhere. The end of a
// process that is not a child is seen through its pidfd; its exit code is
// known only when this process terminated it.
#include "kernel/boundary.h"
#include "kernel/futex_mutex.h"

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

using tarn::win32::boundary;

namespace {

struct ProcessObject {
    ProcessObject(pid_t pid_, int pidfd_) : pid(pid_), pidfd(pidfd_) {}
    ~ProcessObject() { close(pidfd); }
    ProcessObject(const ProcessObject&) = delete;
    ProcessObject& operator=(const ProcessObject&) = delete;

    const pid_t pid;
    const int pidfd;
    bool ended = false;
    bool exit_code_known = false;
    DWORD exit_code = STILL_ACTIVE;
    bool terminated = false; // by TerminateProcess of this process
    DWORD terminate_code = 0;
};

struct HandleEntry {
    std::shared_ptr<ProcessObject> process;
    DWORD access = 0;
};

// KERNEL32's process-wide state: the process handles, reached only with the
// table's lock held. Made on first use and never destroyed: used until the
// process ends.
struct ProcessTable {
    std::unordered_map<uintptr_t, HandleEntry> handles;
    std::map<pid_t, std::weak_ptr<ProcessObject>> by_pid;
    uintptr_t next_handle = 0x1000;
};

constinit tarn::kernel::FutexMutex table_mutex;

// Holding the table's lock, for the scope of the object.
class TableLock {
public:
    TableLock() { table_mutex.lock(); }
    ~TableLock() { table_mutex.unlock(); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};

ProcessTable& table(const TableLock&) {
    static ProcessTable* t = new ProcessTable;
    return *t;
}

const HANDLE current_process_pseudo_handle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

// A pidfd for the process `pid`, or -1: no such process, or `pid` names a
// thread that does not lead its process.
int open_pidfd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void record_child_exit(ProcessObject& p, const siginfo_t& info) {
    p.ended = true;
    p.exit_code_known = true;
    if (info.si_code == CLD_EXITED) {
        p.exit_code = static_cast<DWORD>(info.si_status & 0xFF);
    } else if (p.terminated && info.si_status == SIGKILL) {
        p.exit_code = p.terminate_code;
    } else {
        p.exit_code = 128u + static_cast<DWORD>(info.si_status);
    }
}

// Brings `p` up to date without blocking: reaps it when it is an ended child.
// True when this call reaped it.
bool refresh(ProcessObject& p) {
    if (p.ended) {
        return false;
    }
    siginfo_t info{};
    if (waitid(P_PIDFD, static_cast<id_t>(p.pidfd), &info, WEXITED | WNOHANG) == 0) {
        if (info.si_pid == 0) {
            return false; // a child still running
        }
        record_child_exit(p, info);
        return true;
    }
    // Not a child of ours (or reaped elsewhere): its pidfd turns readable
    // when it ends.
    pollfd ready{p.pidfd, POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) {
        p.ended = true;
        p.exit_code_known = p.terminated;
        p.exit_code = p.terminate_code;
    }
    return false;
}

HandleEntry* find(ProcessTable& t, HANDLE h) {
    const auto it = t.handles.find(reinterpret_cast<uintptr_t>(h));
    return it == t.handles.end() ? nullptr : &it->second;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

constexpr DWORD query_rights = PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION;

} // namespace

HANDLE WINAPI OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) noexcept {
    return boundary(nullptr, [&]() -> HANDLE {
        (void)bInheritHandle; // no process of ours inherits handles
        if (dwProcessId == 0 || dwProcessId > static_cast<DWORD>(INT_MAX)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto pid = static_cast<pid_t>(dwProcessId);
        const int pidfd = open_pidfd(pid);
        if (pidfd < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The rights asked for are checked now, as the platform checks them
        // against the process's security descriptor: the right to terminate is
        // the right to send it a signal.
        if ((dwDesiredAccess & PROCESS_TERMINATE) &&
            syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0) != 0 && errno == EPERM) {
            close(pidfd);
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        TableLock lock;
        ProcessTable& t = table(lock);
        std::shared_ptr<ProcessObject> process;
        if (const auto it = t.by_pid.find(pid); it != t.by_pid.end()) {
            process = it->second.lock();
        }
        if (process) {
            // The pidfd was opened on the known process if that process was still
            // running afterwards, or was a child reaped only now.
            const bool reaped_now = refresh(*process);
            if (process->ended && !reaped_now) {
                process.reset(); // the id now names a new process
            }
        }
        if (process) {
            close(pidfd);
        } else {
            process = std::make_shared<ProcessObject>(pid, pidfd);
            t.by_pid[pid] = process;
        }
        const uintptr_t value = t.next_handle;
        t.next_handle += 4;
        t.handles.emplace(value, HandleEntry{std::move(process), dwDesiredAccess});
        return reinterpret_cast<HANDLE>(value);
    });
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpExitCode) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        if (hProcess == current_process_pseudo_handle) {
            *lpExitCode = STILL_ACTIVE;
            return TRUE;
        }
        TableLock lock;
        ProcessTable& t = table(lock);
        HandleEntry* entry = find(t, hProcess);
        if (!entry) {
            return fail(ERROR_INVALID_HANDLE);
        }
        if (!(entry->access & query_rights)) {
            return fail(ERROR_ACCESS_DENIED);
        }
        ProcessObject& p = *entry->process;
        refresh(p);
        if (!p.ended) {
            *lpExitCode = STILL_ACTIVE;
            return TRUE;
        }
        if (!p.exit_code_known) {
            return fail(ERROR_ACCESS_DENIED);
        }
        *lpExitCode = p.exit_code;
        return TRUE;
    });
}

// Terminates with SIGKILL, which the process cannot catch, as the platform's
// termination cannot be intercepted. The calling process itself is never
// terminated: library code does not end the program.
BOOL WINAPI TerminateProcess(HANDLE hProcess, UINT uExitCode) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (hProcess == current_process_pseudo_handle) {
            return fail(ERROR_ACCESS_DENIED);
        }
        TableLock lock;
        ProcessTable& t = table(lock);
        HandleEntry* entry = find(t, hProcess);
        if (!entry) {
            return fail(ERROR_INVALID_HANDLE);
        }
        ProcessObject& p = *entry->process;
        if (!(entry->access & PROCESS_TERMINATE) || p.pid == getpid()) {
            return fail(ERROR_ACCESS_DENIED);
        }
        refresh(p);
        if (p.ended) {
            return fail(ERROR_ACCESS_DENIED); // as the platform answers for an ended process
        }
        if (syscall(SYS_pidfd_send_signal, p.pidfd, SIGKILL, nullptr, 0) != 0) {
            return fail(ERROR_ACCESS_DENIED);
        }
        if (!p.terminated) {
            p.terminated = true;
            p.terminate_code = uExitCode;
        }
        return TRUE;
    });
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) noexcept {
    return boundary(WAIT_FAILED, [&]() -> DWORD {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (hHandle != current_process_pseudo_handle) {
                TableLock lock;
                ProcessTable& t = table(lock);
                HandleEntry* entry = find(t, hHandle);
                if (!entry) {
                    SetLastError(ERROR_INVALID_HANDLE);
                    return WAIT_FAILED;
                }
                if (!(entry->access & SYNCHRONIZE)) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return WAIT_FAILED;
                }
                refresh(*entry->process);
                if (entry->process->ended) {
                    return WAIT_OBJECT_0;
                }
            }
            const auto waited = std::chrono::steady_clock::now() - start;
            if (dwMilliseconds != INFINITE && waited >= std::chrono::milliseconds(dwMilliseconds)) {
                return WAIT_TIMEOUT;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

DWORD WINAPI GetProcessId(HANDLE Process) noexcept {
    return boundary(0, [&]() -> DWORD {
        if (Process == current_process_pseudo_handle) {
            return static_cast<DWORD>(getpid());
        }
        TableLock lock;
        ProcessTable& t = table(lock);
        HandleEntry* entry = find(t, Process);
        if (!entry) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        if (!(entry->access & query_rights)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        return static_cast<DWORD>(entry->process->pid);
    });
}

BOOL WINAPI CloseHandle(HANDLE hObject) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (hObject == current_process_pseudo_handle) {
            return TRUE;
        }
        TableLock lock;
        ProcessTable& t = table(lock);
        const auto it = t.handles.find(reinterpret_cast<uintptr_t>(hObject));
        if (it == t.handles.end()) {
            return fail(ERROR_INVALID_HANDLE);
        }
        const pid_t pid = it->second.process->pid;
        t.handles.erase(it);
        if (const auto p = t.by_pid.find(pid); p != t.by_pid.end() && p->second.expired()) {
            t.by_pid.erase(p);
        }
        return TRUE;
    });
}
