/*
 * Swaps Xlib's process-wide error handler for one that just returns, finding both the library and
 * the setter at run time.
 */
#include "host/desktop/x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace tarn::host::desktop {

namespace {

int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void keep_x_errors_from_ending_the_process() {
    // RTLD_NOLOAD gives a handle only if the library is already loaded.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) {
        return;
    }
    using Handler = int (*)(Display*, XErrorEvent*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"))) {
        set(ignore_x_error);
    }
    dlclose(x11); // still loaded by SDL
}

} // namespace tarn::host::desktop
