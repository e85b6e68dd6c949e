// How many GDI objects the layer's caches may hold.
//
// Windows gives a process 10,000 GDI objects by default. The layer's pen,
// brush and clip-region caches never shrink, and the smooth shape renderer's
// cache keeps up to 1025 shapes of two pixmaps each (a memory DC and a DIB
// section apiece: about 4,100 objects). The three capacities below are half
// of what an unbounded design would pick (4096, 4096, 1024), which leaves
// the process about 1,300 objects for its windows, pixmaps, fonts and the
// objects a drawing call makes for itself once a cache is full.
#pragma once

#include <cstddef>

namespace tarn::xlayer {

inline constexpr size_t gdi_object_quota = 10000;

inline constexpr size_t pen_cache_capacity = 2048;
inline constexpr size_t brush_cache_capacity = 2048;
inline constexpr size_t clip_region_cache_capacity = 512;

// What a full shape cache of the smooth renderer holds: 1025 shapes, each a
// pixmap and a mask, each of those a DC and a DIB section.
inline constexpr size_t shape_cache_gdi_objects = 1025 * 2 * 2;

static_assert(pen_cache_capacity + brush_cache_capacity + clip_region_cache_capacity +
                      shape_cache_gdi_objects + 1000 <=
                  gdi_object_quota,
              "the caches leave too little of the GDI object quota");

} // namespace tarn::xlayer
