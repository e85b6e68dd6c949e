#include "components/framework/caches.h"

#include <cstdlib>
#include <cstring>

namespace orrery {

bool caches_disabled_by(const char* value) {
    return value != nullptr && (std::strcmp(value, "1") == 0 || std::strcmp(value, "on") == 0);
}

bool caches_disabled() {
    // A function-local static is decided exactly once, on first use.
    static const bool disabled = caches_disabled_by(std::getenv("TARN_NO_CACHE"));
    return disabled;
}

} // namespace orrery
