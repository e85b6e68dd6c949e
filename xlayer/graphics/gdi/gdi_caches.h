// The process-wide pen, brush and clip-region caches of the realisation.
//
// Pens and brushes are keyed by value and live until the display closes,
// which releases every cache (release_gdi_caches). Clip regions are keyed by
// the mask pixmap's id, its draw count and the clip origin.
#pragma once

#include "display/dc_state.h"
#include "graphics/gdi/gdi_object_cache.h"

#include <windows.h>

#include <compare>
#include <cstdint>
#include <tuple>

namespace tarn::xlayer {

struct ClipRegionKey {
    uint32_t mask = 0;
    uint32_t draw_count = 0;
    int32_t origin_x = 0;
    int32_t origin_y = 0;

    friend auto operator<=>(const ClipRegionKey&, const ClipRegionKey&) = default;
};

using PenCache = GdiObjectCache<PenKey, HPEN>;
using BrushCache = GdiObjectCache<uint32_t, HBRUSH>;
using ClipRegionCache = GdiObjectCache<ClipRegionKey, HRGN>;

// The caches; callers hold the layer lock.
PenCache& pen_cache();
BrushCache& brush_cache();
const ClipRegionCache& clip_region_cache();

// The region of a clip mask at an origin, cached; null when the cache has
// none. Entering a region for a mask's new draw count drops the regions of
// its older counts, which no draw can use again.
HRGN find_clip_region(const ClipRegionKey& key);
bool cache_clip_region(const ClipRegionKey& key, HRGN region);

// Deletes the cached regions of a freed mask.
void forget_clip_regions(uint32_t mask);

// Deletes every cached object. Only while no display is open, when no
// drawable's DC still selects a cached pen or brush.
void release_gdi_caches();

} // namespace tarn::xlayer
