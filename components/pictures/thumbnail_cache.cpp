/*
 * Keeps pictures in a map by key, beside a list of the same keys ordered by use. Each entry holds
 * its list node, so a hit moves to the back without a search, while eviction starts from the
 * front. The byte count covers pixels only, at three bytes each: 128 x 96 counts as 36864.
 */
#include "components/pictures/thumbnail_cache.h"

#include "components/pictures/image_source.h"

#include <utility>

namespace orrery {

std::string thumbnail_key(const MediaItem& item, int32_t width) {
    const std::string& base = item.path.empty() ? item.name : item.path;
    return base + "@" + std::to_string(width);
}

namespace {

uint64_t byte_size(const RgbImage& image) {
    return static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * 3;
}

} // namespace

const RgbImage* ThumbnailCache::get(const MediaItem& item, int32_t width) {
    std::string key = thumbnail_key(item, width);
    if (auto found = entries_.find(key); found != entries_.end()) {
        // Moving the node to the back keeps the entry's iterator valid.
        recency_.splice(recency_.end(), recency_, found->second.node);
        return &found->second.image;
    }

    RgbImage image = load_image(item, width);
    if (image.width == 0) {
        return nullptr;
    }
    used_bytes_ += byte_size(image);
    // The list takes a copy of the key here, before the map's emplace moves the original away.
    recency_.push_back(key);
    auto node = std::prev(recency_.end());
    auto [inserted, _] = entries_.emplace(std::move(key), Entry{std::move(image), node});
    evict();
    // Erasing other entries in evict leaves this iterator valid.
    return &inserted->second.image;
}

void ThumbnailCache::evict() {
    // The newest entry sits at the back and is never reached while another
    // entry remains.
    while (used_bytes_ > budget_bytes_ && entries_.size() > 1) {
        auto oldest = entries_.find(recency_.front());
        // The size must be read before the erase destroys the image.
        used_bytes_ -= byte_size(oldest->second.image);
        entries_.erase(oldest);
        recency_.pop_front();
    }
}

const RgbImage* get_thumbnail(ThumbnailCache& cache, const MediaItem& item, int32_t width) {
    return cache.get(item, width);
}

} // namespace orrery
