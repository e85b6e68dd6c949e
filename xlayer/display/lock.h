// The one recursive lock over all of the layer's state.
//
// Every public call that touches layer state holds it from entry to exit.
// It is recursive because layer calls nest: the message pump dispatches
// window messages whose handling interns atoms and queues events, and
// XCreateGC applies its values through XChangeGC. Taking it throws
// std::system_error when the system cannot lock it.
#pragma once

#include <mutex>

namespace tarn::xlayer {

std::recursive_mutex& layer_mutex();

// Held for its scope; unlock() and lock() let a caller wait without it.
using LayerLock = std::unique_lock<std::recursive_mutex>;

inline LayerLock lock_layer() {
    return LayerLock(layer_mutex());
}

} // namespace tarn::xlayer
