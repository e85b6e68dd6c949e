// A forked child that does nothing until the test releases it, then exits
// with a chosen code: a process whose end the test decides, for code that
// watches, waits on or ends other processes.
#pragma once

#include <sys/types.h>

class HeldChild {
public:
    // Forks the child; it exits with `code` once released, or once this
    // object goes without releasing it.
    explicit HeldChild(int code);
    // Lets the child go if the test did not, and collects it if it already
    // ended and nobody else did; never waits for it.
    ~HeldChild();
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    pid_t pid() const { return pid_; }
    // Lets the child exit; once only.
    void release();

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;
};
