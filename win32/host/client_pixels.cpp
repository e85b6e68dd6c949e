/*
 * Asks the current host for a window's pixels and reports failure as a Windows error.
 */
#include "host/client_pixels.h"

#include "host/host.h"

namespace tarn::host {

bool read_client_pixels(HWND hwnd, ClientImage& image) {
    if (!current_host().read_client(hwnd, image)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

} // namespace tarn::host
