// The system's Xlib: a pipe beside the X connection, waited on with poll().
#include "app/loop_wake.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace orrery {

LoopWake::LoopWake(Display* display, Window window) : display_(display), window_(window) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        read_fd_ = fds[0];
        write_fd_ = fds[1];
    }
}

LoopWake::~LoopWake() {
    if (read_fd_ >= 0) {
        close(read_fd_);
        close(write_fd_);
    }
}

void LoopWake::notify() {
    if (pending_.exchange(true)) {
        return; // the loop has not yet taken the last one
    }
    const char byte = 1;
    // A full pipe already wakes the loop.
    [[maybe_unused]] const ssize_t written = write(write_fd_, &byte, 1);
}

bool LoopWake::wait() {
    auto drain = [&] {
        char bytes[64];
        while (read(read_fd_, bytes, sizeof bytes) > 0) {
        }
    };
    for (;;) {
        if (pending_.exchange(false)) {
            drain();
            return true;
        }
        // XPending flushes the requests made so far and reads what the
        // server sent; only with nothing queued is it right to sleep.
        if (XPending(display_) > 0) {
            return false;
        }
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {read_fd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            // A byte written after its notification was taken: drained
            // here, so it never wakes a later wait for nothing.
            drain();
        }
        if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
            return false; // the connection is gone: XNextEvent reports it
        }
    }
}

bool LoopWake::is_wake_event(const XEvent&) {
    return false;
}

} // namespace orrery
