#include "host/quit_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace tarn::host {

namespace {

std::atomic<int> pending_signal{0};
int pipe_fds[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free);

// Async-signal-safe: a lock-free exchange and write(2), errno preserved. A
// second signal while the first is still waiting to be taken means the
// program is not pumping messages: it then ends the way it would have
// without this handler.
void on_quit_signal(int signo) {
    const int saved_errno = errno;
    if (pending_signal.exchange(signo) != 0) {
        signal(signo, SIG_DFL);
        raise(signo);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(pipe_fds[1], &byte, 1);
    errno = saved_errno;
}

} // namespace

void install_quit_signals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        struct sigaction action {};
        action.sa_handler = on_quit_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    });
}

int quit_signal_fd() {
    return pipe_fds[0];
}

int take_quit_signal() {
    if (pipe_fds[0] < 0) {
        return 0;
    }
    char buffer[64];
    while (read(pipe_fds[0], buffer, sizeof buffer) > 0) {
    }
    return pending_signal.exchange(0);
}

} // namespace tarn::host
