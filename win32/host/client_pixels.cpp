/*
 * Reads a window's last presented pixels through the current host, and tallies how frames were
 * presented. The tallies are independent relaxed atomics: no count is lost, but a snapshot taken
 * while other threads present may mix slightly different moments.
 */
#include "host/client_pixels.h"

#include "host/host.h"

#include <atomic>

namespace tarn::host {

bool read_client_pixels(HWND hwnd, ClientImage& image) {
    if (!current_host().read_client(hwnd, image)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

namespace {

std::atomic<uint64_t> handed_over{0}, copied{0}, reshown{0};

} // namespace

void count_presentation(Presentation how) {
    // Whatever is neither handed_over nor copied counts as reshown.
    std::atomic<uint64_t>& counter = how == Presentation::handed_over ? handed_over
                                     : how == Presentation::copied    ? copied
                                                                      : reshown;
    counter.fetch_add(1, std::memory_order_relaxed);
}

PresentationCounts presentation_counts() {
    return PresentationCounts{handed_over.load(std::memory_order_relaxed),
                              copied.load(std::memory_order_relaxed),
                              reshown.load(std::memory_order_relaxed)};
}

} // namespace tarn::host
