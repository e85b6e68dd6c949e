// The smooth renderer's shape cache: per connection and shape, the pixmap
// holding the rasterised block and its one-bit clip mask, so that every
// later draw of the shape, anywhere, is one clipped copy.
//
// Each entry holds two server pixmaps. On the X layer's Win32 platform every
// pixmap is a GDI object counted against the process's quota of 10,000, so
// the cache is bounded in entries as well as in bytes; reaching either bound
// empties it whole, and the new shape becomes its only entry.
// Process-wide and unsynchronised: use from the painting thread only.
#pragma once

#include "render/shape_spec.h"

#include <X11/Xlib.h>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace orrery {

// The cache is emptied when a new shape finds more entries than this, so it
// holds at most one more: 1,025 entries, 2,050 pixmaps.
inline constexpr size_t shape_cache_entry_limit = 1024;

// The cache is also emptied when a new shape would take its pixmap bytes
// beyond this; a shape larger than the whole budget is drawn and not kept,
// and the cache is left as it was.
inline constexpr uint64_t shape_cache_byte_budget = uint64_t{64} << 20;

struct CachedShape {
    Pixmap pixmap = 0;  // the block's pixels, at the screen's default depth
    Pixmap mask = 0;    // depth 1: 1 where the block is drawn
    int32_t width = 0;  // the block's width: the shape's plus twice the margin
    int32_t height = 0; // the block's height: the shape's plus twice the margin
    int32_t margin = 0; // M: from the block's top-left corner to the shape's
};

// Server memory of a cached block: its pixels at 32 bits and its mask.
uint64_t cached_shape_bytes(int32_t width, int32_t height);

// The key hash: FNV-1a, 64-bit, over the six integer fields, the bit pattern
// of the shadow's opacity and the four colours as 0x00RRGGBB.
uint64_t shape_spec_hash(const ShapeSpec& form);

class ShapeCache {
public:
    ShapeCache() = default;
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // The entry of `form` on `display`, or null.
    const CachedShape* find(Display* display, const ShapeSpec& form) const;

    // Keeps `shape` for `form` on `display`, emptying the cache first when
    // either bound is reached. False, and nothing is kept or emptied, when
    // the shape alone is larger than the byte budget: the caller frees its
    // pixmaps.
    bool store(Display* display, const ShapeSpec& form, const CachedShape& shape);

    // Frees the pixmaps of `display`'s entries and drops them.
    void release(Display* display);

    // Frees every entry's pixmaps and drops them.
    void clear();

    size_t size() const { return entries_.size(); }
    uint64_t bytes() const { return bytes_; }

private:
    struct Key {
        Display* display;
        ShapeSpec form; // the shadow's opacity as the rules use it

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return static_cast<size_t>(shape_spec_hash(key.form));
        }
    };
    static Key key_for(Display* display, const ShapeSpec& form);

    std::unordered_map<Key, CachedShape, KeyHash> entries_;
    uint64_t bytes_ = 0;
};

// The process-wide cache the smooth renderer draws from.
ShapeCache& shape_cache();

} // namespace orrery
