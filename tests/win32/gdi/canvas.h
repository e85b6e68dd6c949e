// A memory DC with a 32-bit DIB section selected, for reading back what GDI drew.
#pragma once

#include "support/dib.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace tarn::test {

class Canvas {
public:
    Canvas(int width, int height, RowOrder order = RowOrder::top_down, uint32_t fill = 0)
        : width_(width), height_(height), order_(order) {
        BITMAPINFO info = dib_info(width, height, order);
        void* bits = nullptr;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i) {
            bits_[i] = fill;
        }
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel shown at (x, y), whatever the row order in memory.
    uint32_t& at(int x, int y) {
        int row = order_ == RowOrder::top_down ? y : height_ - 1 - y;
        return bits_[row * width_ + x];
    }
    void fill(uint32_t pixel) {
        for (int i = 0; i < width_ * height_; ++i) {
            bits_[i] = pixel;
        }
    }
    int count(const std::function<bool(uint32_t)>& match) {
        int n = 0;
        for (int i = 0; i < width_ * height_; ++i) {
            n += match(bits_[i]) ? 1 : 0;
        }
        return n;
    }
    int count(uint32_t pixel) {
        return count([pixel](uint32_t p) { return p == pixel; });
    }
    // True when no pixel has a non-zero top byte.
    bool top_bytes_clear() {
        return count([](uint32_t p) { return (p >> 24) != 0; }) == 0;
    }

private:
    int width_, height_;
    RowOrder order_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

inline DWORD gdi_objects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// A set of pixel positions (x, y).
using Pixels = std::set<std::pair<int, int>>;

// Whether every pixel of the set reaches every other through neighbours,
// diagonals included: a connected one-pixel line or outline.
inline bool eight_connected(const Pixels& pixels) {
    if (pixels.empty()) {
        return true;
    }
    Pixels seen{*pixels.begin()};
    std::vector<std::pair<int, int>> todo{*pixels.begin()};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                std::pair<int, int> n{x + dx, y + dy};
                if (pixels.count(n) && seen.insert(n).second) {
                    todo.push_back(n);
                }
            }
        }
    }
    return seen.size() == pixels.size();
}

} // namespace tarn::test
