#include "gdi/lock.h"

namespace tarn::gdi {

constinit kernel::FutexMutex gdi_mutex;

} // namespace tarn::gdi
