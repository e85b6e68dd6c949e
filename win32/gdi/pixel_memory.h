// The memory of bitmaps' pixels: zeroed blocks aligned to a cache line, so
// that every row of a DIB section starts where the SIMD kernels like it.
//
// The blocks come from plain malloc, with the alignment made inside an
// over-sized request, never from aligned_alloc. glibc serves aligned_alloc
// by asking for more than it returns (the size plus the alignment) and
// giving the slack back; the freed block is then smaller than the next such
// request, and once the small records a program makes between bitmaps sit
// next to it, it is never reused. A program that creates and frees bitmaps
// of one size would grow by one bitmap per cycle for ever. A malloc request
// of the same size reuses the freed block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarn::gdi {

constexpr size_t pixel_alignment = 64;

// `count` zeroed 32-bit pixels at an address that is a multiple of
// pixel_alignment, or null when there is no memory.
uint32_t* allocate_pixels(size_t count);

// Frees what allocate_pixels returned; null is ignored.
void free_pixels(uint32_t* pixels);

} // namespace tarn::gdi
