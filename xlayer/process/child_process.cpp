// The child process table: process handles by process id.
#include "display/boundary.h"
#include "display/layer_state.h"
#include "display/lock.h"

#include <tarn/child_process.h>
#include <windows.h>

#include <map>

using namespace tarn::xlayer;

namespace {

// Kept for the process: children outlive any display.
struct ProcessTable {
    std::map<int32_t, HANDLE> handles;
};

std::map<int32_t, HANDLE>& process_table(LayerState& state) {
    return state.process_part<ProcessTable>().handles;
}

enum class Liveness { running, ended, unknown };

// Whether the process has ended, asked without waiting. A wait is the only
// sure answer (an exit code of 259 reads like STILL_ACTIVE); a handle
// without the right to wait falls back to the exit code.
Liveness liveness(HANDLE h) {
    switch (WaitForSingleObject(h, 0)) {
    case WAIT_OBJECT_0:
        return Liveness::ended;
    case WAIT_TIMEOUT:
        return Liveness::running;
    default:
        break;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(h, &code)) {
        return Liveness::unknown;
    }
    return code == STILL_ACTIVE ? Liveness::running : Liveness::ended;
}

int terminate_handle(HANDLE h) {
    return TerminateProcess(h, 1) ? 0 : -1;
}

} // namespace

extern "C" {

int register_child_process(int32_t pid, void* handle) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        HANDLE& slot = process_table(state)[pid];
        if (slot != nullptr && slot != handle) {
            CloseHandle(slot);
        }
        slot = handle;
        return 0;
    });
}

int poll_child_process(int32_t pid, int* status_return) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        auto& table = process_table(state);
        const auto it = table.find(pid);
        if (it == table.end()) {
            return -1;
        }
        switch (liveness(it->second)) {
        case Liveness::running:
            return 0;
        case Liveness::unknown:
            return -1;
        case Liveness::ended:
            break;
        }
        DWORD code = 0;
        if (!GetExitCodeProcess(it->second, &code)) {
            return -1;
        }
        if (status_return != nullptr) {
            *status_return = static_cast<int>(code & 0xFF);
        }
        CloseHandle(it->second);
        table.erase(it);
        return pid;
    });
}

int terminate_process(int32_t pid) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        auto& table = process_table(state);
        if (const auto it = table.find(pid); it != table.end()) {
            return terminate_handle(it->second);
        }
        if (pid <= 0) {
            return -1;
        }
        HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
        if (h == nullptr) {
            return -1;
        }
        const int result = terminate_handle(h);
        CloseHandle(h);
        return result;
    });
}

} // extern "C"
