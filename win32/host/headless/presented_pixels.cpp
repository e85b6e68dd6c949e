/*
 * Keeps one image per window behind a shared pointer, with one mutex held for the whole of each
 * operation. A window starts with an empty image, a resize puts an image of the new size in its
 * place, and a presented frame is taken only if it matches that size.
 */
#include "host/headless/presented_pixels.h"

#include <algorithm>

namespace tarn::host {

void PresentedPixels::add(HWND hwnd) {
    std::lock_guard lock(mutex_);
    // An empty image instead of null lets the other methods dereference the entry unchecked.
    windows_[hwnd] = std::make_shared<const ClientImage>();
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
    const ClientImage& old = *it->second;
    // The same part of the client area as the window's own pixels keep.
    const KeptExtent kept = kept_extent(width, height);
    width = kept.width;
    height = kept.height;
    if (old.width == width && old.height == height) {
        return;
    }
    // Stored images are const and may be shared with whoever presented them, so a resize builds a
    // new one.
    auto fresh = std::make_shared<ClientImage>(
        ClientImage{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)});
    // Going from 4 x 3 to 2 x 5 copies 3 rows of 2 pixels; the last 2 rows stay 0.
    const int rows = std::min(old.height, height);
    const int columns = std::min(old.width, width);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(old.pixels.begin() + static_cast<ptrdiff_t>(y) * old.width, columns,
                    fresh->pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    it->second = std::move(fresh);
}

void PresentedPixels::present(HWND hwnd, ClientFrame frame) {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(hwnd);
    if (!frame || it == windows_.end() || it->second->width != frame->width ||
        it->second->height != frame->height) {
        return;
    }
    it->second = std::move(frame);
}

bool PresentedPixels::read(HWND hwnd, ClientImage& image) const {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return false;
    }
    image = *it->second;
    return true;
}

} // namespace tarn::host
