/*
 * Maps a display and a shape description to the pixmap pair drawn for it, and owns both pixmaps
 * once store has returned true. Lookups and insertions go through key_for, so forms that differ
 * only in an opacity with the same effect share one entry. bytes_ is the running sum of
 * cached_shape_bytes over the entries, so whatever adds, replaces or drops an entry must adjust it
 * in the same step.
 */
#include "render/shape_cache.h"

#include "render/shape_compose.h"
#include "render/shape_sample.h"

#include <bit>

namespace orrery {

namespace {

constexpr uint64_t fnv_offset = 14695981039346656037ull;
constexpr uint64_t fnv_prime = 1099511628211ull;

void free_shape(Display* display, const CachedShape& shape) {
    XFreePixmap(display, shape.pixmap);
    if (shape.mask != 0) {
        XFreePixmap(display, shape.mask);
    }
}

} // namespace

uint64_t cached_shape_bytes(int32_t width, int32_t height) {
    const uint64_t w = static_cast<uint64_t>(width);
    const uint64_t h = static_cast<uint64_t>(height);
    // Mask rows are rounded up to whole bytes: a 9 x 10 block counts 360 bytes of pixels and 2 *
    // 10 of mask, 380 in all.
    return w * h * 4 + (w + 7) / 8 * h;
}

uint64_t shape_spec_hash(const ShapeSpec& form) {
    uint64_t h = fnv_offset;
    auto add = [&h](uint64_t value) { h = (h ^ value) * fnv_prime; };
    for (int32_t field : {form.width, form.height, form.radius, form.outline_width,
                          form.shadow_offset, form.shadow_blur}) {
        // Sign-extended, so -1 enters the hash as 64 one bits; each field is mixed in as one whole
        // word.
        add(static_cast<uint64_t>(int64_t{field}));
    }
    add(std::bit_cast<uint64_t>(form.shadow_alpha));
    for (Rgb colour : {form.top_rgb, form.bottom_rgb, form.outline_rgb, form.backdrop}) {
        add(pack_rgb(colour));
    }
    return h;
}

ShapeCache::Key ShapeCache::key_for(Display* display, const ShapeSpec& form) {
    // Every opacity that draws no shadow (0, -0, negative, NaN) becomes +0,
    // so that equal keys hash alike and NaN can be found again.
    Key key{display, form};
    const double alpha = effective_shadow_alpha(form);
    key.form.shadow_alpha = alpha == 0 ? 0.0 : alpha;
    return key;
}

const CachedShape* ShapeCache::find(Display* display, const ShapeSpec& form) const {
    const auto found = entries_.find(key_for(display, form));
    // The pointer leads into the map's own node: it survives rehashing, but not a store that
    // empties the cache, nor release or clear.
    return found != entries_.end() ? &found->second : nullptr;
}

bool ShapeCache::store(Display* display, const ShapeSpec& form, const CachedShape& shape) {
    const uint64_t size = cached_shape_bytes(shape.width, shape.height);
    if (size > shape_cache_byte_budget) {
        return false; // no room to make: it would not fit an empty cache either
    }
    // Neither term of the sum exceeds the budget here, so it cannot wrap.
    if (entries_.size() > shape_cache_entry_limit || bytes_ + size > shape_cache_byte_budget) {
        clear();
    }
    // try_emplace leaves an existing entry untouched, so its old pixmaps and size can still be
    // read below before they are overwritten.
    const auto [entry, added] = entries_.try_emplace(key_for(display, form), shape);
    if (!added) { // a second store of one shape replaces the first
        free_shape(display, entry->second);
        bytes_ -= cached_shape_bytes(entry->second.width, entry->second.height);
        entry->second = shape;
    }
    bytes_ += size;
    return true;
}

void ShapeCache::release(Display* display) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.display == display) {
            free_shape(display, it->second);
            bytes_ -= cached_shape_bytes(it->second.width, it->second.height);
            // erase already yields the next entry, so only the other branch advances.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ShapeCache::clear() {
    for (const auto& [key, shape] : entries_) {
        free_shape(key.display, shape);
    }
    entries_.clear();
    bytes_ = 0;
}

ShapeCache& shape_cache() {
    static ShapeCache cache;
    return cache;
}

} // namespace orrery
