// A rectangle of pixels: the one rectangle type of the renderer, the
// components and the pilot. Edges are 64-bit so that no sum of a position
// and a size a caller stores can overflow; right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

namespace orrery {

struct Box {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    int64_t width() const { return right - left; }
    int64_t height() const { return bottom - top; }
    // No pixel inside: a side of 0 or less.
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int64_t x, int64_t y) const {
        return left <= x && x < right && top <= y && y < bottom;
    }
    // The pixels inside both boxes; Box{} when there are none.
    Box intersect(const Box& other) const {
        const Box overlap{std::max(left, other.left), std::max(top, other.top),
                          std::min(right, other.right), std::min(bottom, other.bottom)};
        return overlap.empty() ? Box{} : overlap;
    }

    friend bool operator==(const Box&, const Box&) = default;
};

} // namespace orrery
