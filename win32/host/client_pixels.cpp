#include "host/client_pixels.h"

#include "user/state.h"

namespace tarn::host {

bool read_client_pixels(HWND hwnd, ClientImage& image) {
    user::State& s = user::state();
    std::lock_guard lock(s.mutex);
    const user::Window* w = user::find_window(s, hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    image.width = w->pixels->width;
    image.height = w->pixels->height;
    image.pixels = w->pixels->pixels;
    return true;
}

} // namespace tarn::host
