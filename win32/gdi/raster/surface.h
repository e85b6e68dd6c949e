// A view of 32-bit pixels 0x00RRGGBB as rows from top to bottom.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tarn::gdi {

struct Surface {
    uint32_t* top_row = nullptr; // the row drawn at y = 0
    ptrdiff_t stride = 0;        // in pixels; negative for bottom-up bitmaps
    int width = 0;
    int height = 0;

    uint32_t* row(int y) const { return top_row + static_cast<ptrdiff_t>(y) * stride; }
};

constexpr uint32_t pixel_mask = 0x00FFFFFF;

// Device coordinates are limited to 28 signed bits, as on the platform; the
// limit keeps every sum of coordinates and sizes inside int.
constexpr int coordinate_limit = 1 << 27;
constexpr int device_coordinate(int v) {
    return v < -coordinate_limit ? -coordinate_limit : v > coordinate_limit ? coordinate_limit : v;
}
constexpr POINT device_point(POINT p) {
    return POINT{device_coordinate(p.x), device_coordinate(p.y)};
}

// COLORREF is 0x00BBGGRR; pixels are 0x00RRGGBB.
constexpr uint32_t pixel_from_colorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorref_from_pixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

} // namespace tarn::gdi
