/*
 * Holds a private copy of each window's pixels in a map guarded by one mutex. Resizing sets the
 * size of the stored image, and presenting then copies pixels into it without reallocating.
 */
#include "host/presented_pixels.h"

#include <algorithm>

namespace tarn::host {

void PresentedPixels::add(HWND hwnd) {
    std::lock_guard lock(mutex_);
    windows_[hwnd] = ClientImage{};
}

void PresentedPixels::remove(HWND hwnd) {
    std::lock_guard lock(mutex_);
    windows_.erase(hwnd);
}

void PresentedPixels::resize(HWND hwnd, int width, int height) {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return;
    }
    ClientImage& old = it->second;
    // A negative size would turn into a huge count in the size_t product below.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (old.width == width && old.height == height) {
        return;
    }
    ClientImage fresh{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)};
    const int rows = std::min(old.height, height);
    const int columns = std::min(old.width, width);
    for (int y = 0; y < rows; ++y) {
        // Each side steps by its own width: from 4 to 6 columns, row 2 moves from offset 8 to
        // offset 12.
        std::copy_n(old.pixels.begin() + static_cast<ptrdiff_t>(y) * old.width, columns,
                    fresh.pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    old = std::move(fresh);
}

void PresentedPixels::present(HWND hwnd, const uint32_t* pixels, int width, int height) {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(hwnd);
    // The size check also keeps the copy below within the stored buffer.
    if (it == windows_.end() || it->second.width != width || it->second.height != height) {
        return;
    }
    std::copy_n(pixels, static_cast<size_t>(width) * height, it->second.pixels.begin());
}

bool PresentedPixels::read(HWND hwnd, ClientImage& image) const {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return false;
    }
    image = it->second;
    return true;
}

} // namespace tarn::host
