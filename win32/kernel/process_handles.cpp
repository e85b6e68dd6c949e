// Process handles over Linux processes (OpenProcess, GetExitCodeProcess,
// TerminateProcess, WaitForSingleObject, CloseHandle).
//
// A handle refers to a process object shared by every handle opened on the
// same live process, as on the platform, so a child reaped through one handle
// keeps its exit code for the others. Handle values are never reused, so a
// closed handle stays invalid.
//
// Exit codes: a child's exit status (0 to 255, so 300 reads as 44); the code
// given to TerminateProcess for a process this process killed; 128 + the
// signal number for a child killed by a signal from elsewhere. The end of a
// process that is not a child is only seen through kill(pid, 0); its exit code
// is known only when this process terminated it.
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace {

struct ProcessObject {
    pid_t pid = 0;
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

struct ProcessTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, HandleEntry> handles;
    std::map<pid_t, std::weak_ptr<ProcessObject>> by_pid;
    uintptr_t next_handle = 0x1000;
};

ProcessTable& table() {
    static ProcessTable* t = new ProcessTable; // used until the process ends
    return *t;
}

const HANDLE current_process_pseudo_handle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

bool process_exists(pid_t pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

// Brings `p` up to date without blocking: reaps it when it is an ended child.
void refresh(ProcessObject& p) {
    if (p.ended) {
        return;
    }
    int status = 0;
    const pid_t r = waitpid(p.pid, &status, WNOHANG);
    if (r == p.pid) {
        p.ended = true;
        p.exit_code_known = true;
        if (WIFEXITED(status)) {
            p.exit_code = static_cast<DWORD>(WEXITSTATUS(status));
        } else if (p.terminated && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            p.exit_code = p.terminate_code;
        } else {
            p.exit_code = 128u + static_cast<DWORD>(WTERMSIG(status));
        }
        return;
    }
    if (r == 0) {
        return; // a child still running
    }
    // Not a child of ours (or reaped elsewhere): only its existence is visible.
    if (!process_exists(p.pid)) {
        p.ended = true;
        p.exit_code_known = p.terminated;
        p.exit_code = p.terminate_code;
    }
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

HANDLE WINAPI OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) {
    (void)bInheritHandle; // no process of ours inherits handles
    if (dwProcessId == 0 || dwProcessId > static_cast<DWORD>(INT_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto pid = static_cast<pid_t>(dwProcessId);
    ProcessTable& t = table();
    std::lock_guard lock(t.mutex);
    std::shared_ptr<ProcessObject> process;
    if (const auto it = t.by_pid.find(pid); it != t.by_pid.end()) {
        process = it->second.lock();
        if (process) {
            refresh(*process);
        }
    }
    const bool exists = process_exists(pid);
    if (process && process->ended && exists) {
        process.reset(); // the id now names a new process
    }
    if (!process) {
        if (!exists) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        process = std::make_shared<ProcessObject>();
        process->pid = pid;
        t.by_pid[pid] = process;
    }
    const uintptr_t value = t.next_handle;
    t.next_handle += 4;
    t.handles.emplace(value, HandleEntry{std::move(process), dwDesiredAccess});
    return reinterpret_cast<HANDLE>(value);
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    if (!lpExitCode) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (hProcess == current_process_pseudo_handle) {
        *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    ProcessTable& t = table();
    std::lock_guard lock(t.mutex);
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
}

// Terminates with SIGKILL, which the process cannot catch, as the platform's
// termination cannot be intercepted. The calling process itself is never
// terminated: library code does not end the program.
BOOL WINAPI TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    if (hProcess == current_process_pseudo_handle) {
        return fail(ERROR_ACCESS_DENIED);
    }
    ProcessTable& t = table();
    std::lock_guard lock(t.mutex);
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
    if (kill(p.pid, SIGKILL) != 0) {
        return fail(ERROR_ACCESS_DENIED);
    }
    if (!p.terminated) {
        p.terminated = true;
        p.terminate_code = uExitCode;
    }
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (hHandle != current_process_pseudo_handle) {
            ProcessTable& t = table();
            std::lock_guard lock(t.mutex);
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
}

DWORD WINAPI GetProcessId(HANDLE Process) {
    if (Process == current_process_pseudo_handle) {
        return static_cast<DWORD>(getpid());
    }
    ProcessTable& t = table();
    std::lock_guard lock(t.mutex);
    HandleEntry* entry = find(t, Process);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(entry->process->pid);
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
    if (hObject == current_process_pseudo_handle) {
        return TRUE;
    }
    ProcessTable& t = table();
    std::lock_guard lock(t.mutex);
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
}
