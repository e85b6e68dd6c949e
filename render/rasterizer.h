// The coverage rasterizer: one shape into a block of opaque pixels and a
// parallel block of opacity bytes.
//
// The block has the shape in its middle and a margin of M = shape_margin()
// on every side for the shadow; block pixel (X, Y) is shape pixel
// (X - M, Y - M). Every pixel is given by the sample rule (shape_sample.h)
// and the composition rule (shape_compose.h); the rasterizer only finds
// those values cheaply: it mirrors each row, builds straight rows from
// precomputed margin columns, fills uniform middle runs at once and takes
// corner rows from row profiles (row_profile.h).
#pragma once

#include "render/shape_spec.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orrery {

// The block of a shape: OW x OH pixels, the shape with its margin on every
// side (shape_block_size).
struct ShapeBlock {
    int32_t width = 0;                  // OW, the shape's width plus twice the margin
    int32_t height = 0;                 // OH, the shape's height plus twice the margin
    std::unique_ptr<uint32_t[]> pixels; // OW x OH, 0x00RRGGBB, row-major, top row first
};

// Rasterises `form`. When `opacity` is given it is resized to OW x OH and
// filled with the opacity bytes, in the pixels' layout. A form whose block
// does not fit (shape_block_fits) gives an empty block and no bytes.
ShapeBlock rasterize_shape(const ShapeSpec& form, std::vector<uint8_t>* opacity);

} // namespace orrery
