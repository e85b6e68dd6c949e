// The pen, brush and clip-region caches of the realisation.
//
// Pens and brushes are keyed by value. The caches are a part of the
// display's state: they live until the display closes, whose drawables
// (and their DCs) are gone by then, and are destroyed with it. Clip regions
// are keyed by the mask pixmap's id, its draw count and the clip origin.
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

class LayerState;

// The caches of the open display.
PenCache& pen_cache(LayerState& layer);
BrushCache& brush_cache(LayerState& layer);
const ClipRegionCache& clip_region_cache(LayerState& layer);

// The region of a clip mask at an origin, cached; null when the cache has
// none. Entering a region for a mask's new draw count drops the regions of
// its older counts, which no draw can use again.
HRGN find_clip_region(LayerState& layer, const ClipRegionKey& key);
bool cache_clip_region(LayerState& layer, const ClipRegionKey& key, HRGN region);

// Deletes the cached regions of a freed mask.
void forget_clip_regions(LayerState& layer, uint32_t mask);

// Makes room under the GDI object quota: every drawable's DC lets go of the
// cached pen and brush it selects (what the realisation knew of the DC is
// forgotten), and the pen, brush and region caches are emptied.
void free_gdi_room(LayerState& layer);

} // namespace tarn::xlayer
