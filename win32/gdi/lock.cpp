/*
 * Defines GDI's one mutex and the state, created on first use and never destroyed.
 */
#include "gdi/lock.h"

#include "gdi/state.h"

namespace tarn::gdi {

constinit kernel::FutexMutex gdi_mutex;

GdiState& gdi_state(const GdiLock&) {
    static GdiState* state = new GdiState;
    return *state;
}

} // namespace tarn::gdi
