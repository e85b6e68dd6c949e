/*
 * Keeps the pen, brush and clip-region caches together in one part of the display's state. Drawing
 * calls look objects up here and offer the ones they make; a refused object stays the caller's to
 * delete. free_gdi_room empties all three caches, so a handle found before it must not be selected
 * afterwards.
 */
#include "graphics/gdi/gdi_caches.h"

#include "display/layer_state.h"
#include "graphics/gdi/gdi_budget.h"

#include <climits>
#include <cstdint>

namespace tarn::xlayer {

namespace {

struct GdiCaches {
    PenCache pens{pen_cache_capacity};
    BrushCache brushes{brush_cache_capacity};
    ClipRegionCache regions{clip_region_cache_capacity};
};

ClipRegionCache& regions(LayerState& layer) {
    return layer.display_part<GdiCaches>().regions;
}

} // namespace

PenCache& pen_cache(LayerState& layer) {
    return layer.display_part<GdiCaches>().pens;
}

BrushCache& brush_cache(LayerState& layer) {
    return layer.display_part<GdiCaches>().brushes;
}

const ClipRegionCache& clip_region_cache(LayerState& layer) {
    return regions(layer);
}

HRGN find_clip_region(LayerState& layer, const ClipRegionKey& key) {
    return regions(layer).find(key);
}

bool cache_clip_region(LayerState& layer, const ClipRegionKey& key, HRGN region) {
    // Keys sort by mask, then draw_count, then origin, so for count 5 the range drops counts 0 to
    // 4 at every origin. Count 0 has nothing older, and 0 - 1 would wrap to the largest count and
    // drop all the mask's regions.
    if (key.draw_count > 0) {
        regions(layer).erase_range(
            ClipRegionKey{key.mask, 0, INT32_MIN, INT32_MIN},
            ClipRegionKey{key.mask, key.draw_count - 1, INT32_MAX, INT32_MAX});
    }
    return regions(layer).insert(key, region);
}

void forget_clip_regions(LayerState& layer, uint32_t mask) {
    regions(layer).erase_range(ClipRegionKey{mask, 0, INT32_MIN, INT32_MIN},
                               ClipRegionKey{mask, UINT32_MAX, INT32_MAX, INT32_MAX});
}

void free_gdi_room(LayerState& layer) {
    // Windows refuses to delete an object a DC selects: stock objects take
    // the cached ones' place first.
    for (const auto& [id, record] : layer.drawables().records()) {
        if (record->hdc != nullptr) {
            SelectObject(record->hdc, GetStockObject(NULL_PEN));
            SelectObject(record->hdc, GetStockObject(NULL_BRUSH));
            record->dc_state = DcState{};
        }
    }
    GdiCaches& caches = layer.display_part<GdiCaches>();
    caches.pens.clear();
    caches.brushes.clear();
    // A DC keeps its own copy of a clip region, so these need no deselecting first.
    caches.regions.clear();
}

} // namespace tarn::xlayer
