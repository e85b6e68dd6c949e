// Reading back what a window shows: the pixels last presented to its client
// area (by EndPaint, or ReleaseDC of a DC on the window), for tests and
// screen captures. Drawing not yet presented is not seen here.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarn::host {

struct ClientImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top-down, stride = width
};

// A presented image, handed over without copying: nobody changes it while
// anyone else holds it.
using ClientFrame = std::shared_ptr<const ClientImage>;

// False (ERROR_INVALID_WINDOW_HANDLE) for an unknown window.
bool read_client_pixels(HWND hwnd, ClientImage& image);

} // namespace tarn::host
