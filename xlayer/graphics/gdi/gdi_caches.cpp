#include "graphics/gdi/gdi_caches.h"

#include "graphics/gdi/gdi_budget.h"

#include <climits>
#include <cstdint>

namespace tarn::xlayer {

// Never destroyed: their handles live until the process ends.
PenCache& pen_cache() {
    static auto* cache = new PenCache(pen_cache_capacity);
    return *cache;
}

BrushCache& brush_cache() {
    static auto* cache = new BrushCache(brush_cache_capacity);
    return *cache;
}

namespace {

ClipRegionCache& regions() {
    static auto* cache = new ClipRegionCache(clip_region_cache_capacity);
    return *cache;
}

} // namespace

const ClipRegionCache& clip_region_cache() {
    return regions();
}

HRGN find_clip_region(const ClipRegionKey& key) {
    return regions().find(key);
}

bool cache_clip_region(const ClipRegionKey& key, HRGN region) {
    if (key.draw_count > 0) {
        regions().erase_range(ClipRegionKey{key.mask, 0, INT32_MIN, INT32_MIN},
                              ClipRegionKey{key.mask, key.draw_count - 1, INT32_MAX, INT32_MAX});
    }
    return regions().insert(key, region);
}

void forget_clip_regions(uint32_t mask) {
    regions().erase_range(ClipRegionKey{mask, 0, INT32_MIN, INT32_MIN},
                          ClipRegionKey{mask, UINT32_MAX, INT32_MAX, INT32_MAX});
}

void release_gdi_caches() {
    pen_cache().clear();
    brush_cache().clear();
    regions().clear();
}

} // namespace tarn::xlayer
