// The signals that end a program from outside, and holding them back while
// a file is in a state no one should see.
#pragma once

#include <csignal>

namespace orrery {

// kill's default, the terminal's Ctrl-C and Ctrl-\, a closed terminal.
inline constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGQUIT, SIGHUP};

// Blocks the ending signals of the calling thread for its lifetime: one that
// arrives meanwhile takes effect once the object is gone.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked();
    ~EndingSignalsBlocked();
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

} // namespace orrery
