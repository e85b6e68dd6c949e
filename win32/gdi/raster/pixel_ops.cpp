#include "gdi/raster/pixel_ops.h"

#include <cstring>

namespace tarn::gdi {
namespace {

// Rows of at least this many pixels are filled with a string store.
constexpr int wide_row_pixels = 512;

// Below this many pixels a plain loop beats pixman's dispatch.
constexpr int small_fill_pixels = 256;

// Four pixels stored as one 16-byte write.
struct Quad {
    uint32_t pixels[4];
};

void store(uint32_t* at, const Quad& quad) {
    std::memcpy(at, &quad, sizeof quad);
}

// Rows of at least four pixels are written in quads; the last quad of a row
// ends at its right edge and may overlap the one before it. Rows of up to 16
// pixels take a fixed pattern of as few stores as cover them, chosen once
// for the whole box.
void fill_rows_of_quads(uint32_t* row, ptrdiff_t stride, int width, int height, uint32_t pixel) {
    const Quad quad{{pixel, pixel, pixel, pixel}};
    if (width <= 8) {
        for (int y = 0; y < height; ++y, row += stride) {
            store(row, quad);
            store(row + width - 4, quad);
        }
    } else if (width <= 12) {
        for (int y = 0; y < height; ++y, row += stride) {
            store(row, quad);
            store(row + 4, quad);
            store(row + width - 4, quad);
        }
    } else if (width <= 16) {
        for (int y = 0; y < height; ++y, row += stride) {
            store(row, quad);
            store(row + 4, quad);
            store(row + width - 8, quad);
            store(row + width - 4, quad);
        }
    } else {
        for (int y = 0; y < height; ++y, row += stride) {
            for (int x = 0; x < width - 4; x += 4) {
                store(row + x, quad);
            }
            store(row + width - 4, quad);
        }
    }
}

void fill_narrow_rows(uint32_t* row, ptrdiff_t stride, int width, int height, uint32_t pixel) {
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            row[x] = pixel;
        }
    }
}

} // namespace

void fill_box(const Surface& surface, const pixman_box32_t& box, uint32_t pixel) {
    int width = box.x2 - box.x1;
    int height = box.y2 - box.y1;
#if defined(__x86_64__)
    if (width >= wide_row_pixels) {
        // The processor's string store fills long rows faster than vector
        // stores, as it does for memset.
        for (int y = box.y1; y < box.y2; ++y) {
            void* at = surface.row(y) + box.x1;
            size_t n = static_cast<size_t>(width);
            asm volatile("rep stosl" : "+D"(at), "+c"(n) : "a"(pixel) : "memory");
        }
        return;
    }
#endif
    if (width * height > small_fill_pixels) {
        pixman_fill(surface.top_row, static_cast<int>(surface.stride), 32, box.x1, box.y1, width,
                    height, pixel);
        return;
    }
    uint32_t* first = surface.row(box.y1) + box.x1;
    if (width >= 4) {
        fill_rows_of_quads(first, surface.stride, width, height, pixel);
    } else {
        fill_narrow_rows(first, surface.stride, width, height, pixel);
    }
}

void copy_pixels(uint32_t* dst, const uint32_t* src, int count) {
    std::memmove(dst, src, static_cast<size_t>(count) * 4);
}

void copy_block(uint32_t* dst, const uint32_t* src, size_t count) {
    std::memcpy(dst, src, count * 4);
}

} // namespace tarn::gdi
