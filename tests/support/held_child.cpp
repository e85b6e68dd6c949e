/*
 * The child blocks reading a pipe whose write end the parent holds until release or destruction.
 */
#include "support/held_child.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

HeldChild::HeldChild(int code) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_ = fork();
    if (pid_ == 0) {
        // Left open, the child's own copy would keep the pipe from ever ending.
        close(fds[1]);
        char c;
        // A byte or the end of the pipe both release it.
        while (read(fds[0], &c, 1) < 0) {
        }
        _exit(code);
    }
    close(fds[0]);
    release_fd_ = fds[1];
}

HeldChild::~HeldChild() {
    if (release_fd_ >= 0) {
        close(release_fd_);
    }
    waitpid(pid_, nullptr, WNOHANG);
}

void HeldChild::release() {
    EXPECT_EQ(write(release_fd_, "x", 1), 1);
    close(release_fd_);
    // Keeps the destructor from closing it twice.
    release_fd_ = -1;
}
