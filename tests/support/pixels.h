// Pixels read back from a drawable, and the questions tests ask of them:
// one pixel's value, and how much of a colour lies inside given boxes.
// Ordinary Xlib calls only, so it runs on either Xlib.
#pragma once

// gtest comes before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A 24-bit true-colour pixel value, 0x00RRGGBB.
inline uint32_t rgb_pixel(int red, int green, int blue) {
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

// Whether every channel of `pixel` lies between those of `one` and `other`:
// a blend of the two, as smoothed text and edges leave them.
inline bool is_blend(uint32_t pixel, uint32_t one, uint32_t other) {
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t p = (pixel >> shift) & 255, a = (one >> shift) & 255,
                       b = (other >> shift) & 255;
        if (p < std::min(a, b) || p > std::max(a, b)) {
            return false;
        }
    }
    return true;
}

// An axis-aligned box, right and bottom exclusive.
struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Pixel values as 0x00RRGGBB. Reading outside is a failure of the test and
// gives 0xFFFFFFFF, a value no 24-bit pixel has.
class Pixels {
public:
    Pixels(int width, int height, std::vector<uint32_t> values)
        : width_(width), height_(height), values_(std::move(values)) {}
    uint32_t operator()(int x, int y) const {
        EXPECT_TRUE(x >= 0 && x < width_ && y >= 0 && y < height_) << x << ", " << y;
        if (x < 0 || x >= width_ || y < 0 || y >= height_) {
            return 0xFFFFFFFFu;
        }
        return values_[static_cast<size_t>(y) * width_ + x];
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> values_;
};

// The pixels of `drawable` from (0, 0), width x height, on a 24-bit
// true-colour screen; none when XGetImage fails.
inline std::optional<Pixels> read_pixels(Display* display, Drawable drawable, int width,
                                         int height) {
    XImage* image = XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    std::vector<uint32_t> values(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            values[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return Pixels(width, height, std::move(values));
}

// Pixels within `area` that are not `colour`.
inline int count_other_than(const Pixels& pixels, const Box& area, uint32_t colour) {
    int other = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            other += pixels(x, y) != colour;
        }
    }
    return other;
}

// Pixels that differ between two readings of the same size.
inline int count_differences(const Pixels& a, const Pixels& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    int differ = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            differ += a(x, y) != b(x, y);
        }
    }
    return differ;
}

// Pixels of one colour within an area, inside and outside the allowed boxes.
struct InkCount {
    int inside = 0;
    int outside = 0;
};

// Counts, within `area`, pixels of `colour` inside and outside `allowed`
// boxes, skipping pixels in `ignored`.
inline InkCount count_ink(const Pixels& pixels, const Box& area, uint32_t colour,
                          const std::vector<Box>& allowed, const std::vector<Box>& ignored = {}) {
    InkCount count;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (pixels(x, y) != colour) {
                continue;
            }
            bool skip = false;
            for (const Box& box : ignored) {
                skip = skip || box.contains(x, y);
            }
            if (skip) {
                continue;
            }
            bool in = false;
            for (const Box& box : allowed) {
                in = in || box.contains(x, y);
            }
            (in ? count.inside : count.outside) += 1;
        }
    }
    return count;
}
