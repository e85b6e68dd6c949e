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

// How presented frames reached the host, counted for the whole process, so
// that tests and benchmarks can tell what presenting cost: the drawn buffer
// itself handed over, a copy of it (another DC was still drawing on it), or
// the frame already shown shown again (nothing was drawn since).
enum class Presentation { handed_over, copied, reshown };
struct PresentationCounts {
    uint64_t handed_over = 0;
    uint64_t copied = 0;
    uint64_t reshown = 0;
};
void count_presentation(Presentation how);
PresentationCounts presentation_counts();

// The part of a client area whose pixels are kept: its top-left part, at
// most max_kept_side a side and max_kept_pixels in all. A window may be made
// of any size, as on Windows, but a screen shows only so much of it: what
// lies beyond is drawn on nowhere (a DC clips it away) and costs no memory,
// so that a window sized by a stray number cannot exhaust it.
constexpr int max_kept_side = 16384;
constexpr int64_t max_kept_pixels = int64_t{1} << 24;

struct KeptExtent {
    int width = 0;
    int height = 0;
};

inline KeptExtent kept_extent(int width, int height) {
    const int64_t w = width < 0 ? 0 : (width > max_kept_side ? max_kept_side : width);
    int64_t h = height < 0 ? 0 : (height > max_kept_side ? max_kept_side : height);
    if (w > 0 && w * h > max_kept_pixels) {
        h = max_kept_pixels / w;
    }
    return KeptExtent{static_cast<int>(w), static_cast<int>(h)};
}

} // namespace tarn::host
