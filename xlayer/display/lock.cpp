/*
 * Hands out one function-local static recursive mutex, constructed on the first call.
 */
#include "display/lock.h"

namespace tarn::xlayer {

std::recursive_mutex& layer_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace tarn::xlayer
