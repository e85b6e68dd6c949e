// Which host the program's windows live on, chosen once, at the first use:
// TARN_HOST=headless or TARN_HOST=desktop forces one; otherwise the desktop
// host when a display is usable (DISPLAY or WAYLAND_DISPLAY names one that
// the desktop module can open), else the headless host. A desktop that
// cannot be opened, forced or not, leaves the program headless.
#include "host/host.h"

#include "host/desktop/desktop_host.h"

#include <cstdlib>
#include <cstring>

namespace tarn::host {

namespace {

bool names_a_display() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

Host& choose_host() {
    const char* forced = std::getenv("TARN_HOST");
    const bool headless = forced && std::strcmp(forced, "headless") == 0;
    const bool desktop = forced && std::strcmp(forced, "desktop") == 0;
    if (headless || (!desktop && !names_a_display())) {
        return headless_host();
    }
    // Kept for the run, and stopped when the process ends, before the
    // system's libraries that SDL uses are torn down.
    static desktop::DesktopHost* host = desktop::DesktopHost::open().release();
    if (!host) {
        return headless_host();
    }
    std::atexit([] { host->stop(); });
    return *host;
}

} // namespace

Host& current_host() {
    static Host& host = choose_host();
    return host;
}

} // namespace tarn::host
