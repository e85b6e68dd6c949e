/*
 * Defines a mutex and the accessor that builds the shared state on its first call.
 */
#include "user/state.h"

namespace tarn::user {

// Initialised at compile time, so it is usable before any dynamic initialiser runs.
constinit kernel::FutexMutex user_mutex_instance;

UserState& user_state(const UserLock&) {
    static UserState* state = new UserState;
    return *state;
}

} // namespace tarn::user
