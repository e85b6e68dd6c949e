// A byte-budgeted, least-recently-used cache of thumbnails.
#pragma once

#include "components/pictures/media_item.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace orrery {

// The cache key of `item` at `width`: its path, or its name when the path is
// empty, then "@" and the width in decimal ("photo-7.ppm@128").
std::string thumbnail_key(const MediaItem& item, int32_t width);

class ThumbnailCache {
public:
    static constexpr uint64_t default_budget_bytes = 8u << 20;

    explicit ThumbnailCache(uint64_t budget_bytes = default_budget_bytes)
        : budget_bytes_(budget_bytes) {}

    // The picture of `item` at `width` (load_image of image_source.h): a
    // cached one, which becomes the most recently used, or a fresh one stored
    // for next time. Null when the source gives the empty image; nothing is
    // stored then. The pointer is valid until the next get on this cache.
    //
    // After storing, the least recently used entries are evicted while the
    // pixel bytes exceed the budget, but the new entry always stays, even
    // when it alone exceeds the budget.
    const RgbImage* get(const MediaItem& item, int32_t width);

    size_t size() const { return entries_.size(); }
    uint64_t used_bytes() const { return used_bytes_; }
    uint64_t budget_bytes() const { return budget_bytes_; }

    // Keys from the least to the most recently used.
    const std::list<std::string>& recency() const { return recency_; }

private:
    struct Entry {
        RgbImage image;
        std::list<std::string>::iterator node;
    };

    void evict();

    uint64_t budget_bytes_;
    uint64_t used_bytes_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> recency_;
};

// cache.get(item, width), for the components that call it as a function.
const RgbImage* get_thumbnail(ThumbnailCache& cache, const MediaItem& item, int32_t width);

} // namespace orrery
