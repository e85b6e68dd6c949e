/*
 * Blocks the ending signals on construction and puts the thread's earlier mask back on
 * destruction, so nested objects unwind correctly.
 */
#include "app/ending_signals.h"

#include <pthread.h>

namespace orrery {

EndingSignalsBlocked::EndingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : ending_signals) {
        sigaddset(&set, signal);
    }
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace orrery
