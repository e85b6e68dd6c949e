// Colour allocation through a fixed-size pixel cache.
//
// Painters turn theme colours into pixels on every paint; the cache makes the
// repeated requests table hits instead of XAllocColor round trips.
#pragma once

#include <X11/Xlib.h>
#include <array>
#include <cstdint>

namespace orrery {

// Open-addressed table of 2048 slots keyed by connection, screen and colour.
// It is emptied as a whole once it holds more than 1536 entries.
class PixelCache {
public:
    static constexpr int slot_count = 2048;
    static constexpr int reset_above = 1536;

    // The pixel of (red, green, blue) (low 8 bits of each are used) on the
    // given screen: a cached one, or a fresh XAllocColor stored for next
    // time. BlackPixel when the allocation fails; failures are not stored.
    uint32_t allocate(Display* display, int screen, int red, int green, int blue);

    int size() const { return count_; }

private:
    struct Slot {
        Display* display;
        int screen;
        uint32_t rgb;
        uint32_t pixel;
        bool used;
    };

    std::array<Slot, slot_count> slots_{};
    int count_ = 0;
};

// Allocates through the process-wide cache, or straight through XAllocColor
// when caches_disabled(). Never fails: black when the allocation does.
uint32_t alloc_pixel(Display* display, int screen, int red, int green, int blue);

} // namespace orrery
