// The smooth shape's pixels by direct evaluation: the sample and composition
// rules applied to every pixel of the block, one function per rule and no
// shortcut. The rasterizer's fast paths are checked against it bit for bit.
#pragma once

#include "render/shape_spec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

struct Block {
    int32_t width = 0;
    int32_t height = 0;
    int32_t margin = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> opacity;

    uint32_t pixel(int32_t x, int32_t y) const { return pixels[index(x, y)]; }
    uint8_t byte(int32_t x, int32_t y) const { return opacity[index(x, y)]; }

private:
    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }
};

// The sample of shape pixel (x, y).
orrery::ShapeSample sample(const orrery::ShapeSpec& form, int32_t x, int32_t y);

struct Pixel {
    uint32_t colour;
    uint8_t opacity;
};

// Block pixel (X, Y) of `form`, with margin `margin`.
Pixel pixel(const orrery::ShapeSpec& form, int32_t margin, int32_t block_x, int32_t block_y);

// The margin: |DY| + blur + 2 with a shadow, else 2; a blur below 0 adds
// nothing, an opacity of 0 or less (or NaN) is no shadow.
int32_t margin(const orrery::ShapeSpec& form);

Block shape(const orrery::ShapeSpec& form);

} // namespace reference
