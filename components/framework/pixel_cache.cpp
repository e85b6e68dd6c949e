/*
 * Turns RGB colours into X pixel values, going to the server only for colours the table does not
 * hold yet. alloc_pixel chooses between a direct XAllocColor call and the single table shared by
 * the process. A lookup walks forward from a hashed slot until it meets its key or an unused slot.
 * Entries are dropped only all at once, and that is what lets an unused slot end the search.
 */
#include "components/framework/pixel_cache.h"

#include "components/framework/caches.h"

#include <optional>

namespace orrery {

namespace {

// Only chooses where probing starts; allocate compares the full key, so a collision costs extra
// steps but cannot return a wrong pixel.
uint64_t slot_hash(const Display* display, int screen, uint32_t rgb) {
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(display));
    // A signed 32-bit product, sign-extended; computed unsigned to avoid overflow.
    const auto screen_part = static_cast<int32_t>(static_cast<uint32_t>(screen) * 40503u);
    const uint64_t screen_mix = static_cast<uint64_t>(static_cast<int64_t>(screen_part));
    const uint64_t colour_mix = static_cast<uint32_t>(rgb * 0x9e3779b1u);
    return (address >> 4) ^ screen_mix ^ colour_mix;
}

uint32_t pack_rgb(int red, int green, int blue) {
    return static_cast<uint32_t>(red & 255) << 16 | static_cast<uint32_t>(green & 255) << 8 |
           static_cast<uint32_t>(blue & 255);
}

// One XAllocColor round trip; nothing when the server refuses the colour.
std::optional<uint32_t> allocate_color(Display* display, int screen, uint32_t rgb) {
    XColor color{};
    // XColor channels are 16 bits wide, so each byte goes in the high half: 255 becomes 0xFF00.
    color.red = static_cast<unsigned short>(((rgb >> 16) & 255) << 8);
    color.green = static_cast<unsigned short>(((rgb >> 8) & 255) << 8);
    color.blue = static_cast<unsigned short>((rgb & 255) << 8);
    color.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(display, DefaultColormap(display, screen), &color) == 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(color.pixel);
}

uint32_t black_pixel(Display* display, int screen) {
    return static_cast<uint32_t>(BlackPixel(display, screen));
}

PixelCache& process_cache() {
    static PixelCache cache;
    return cache;
}

} // namespace

uint32_t PixelCache::allocate(Display* display, int screen, int red, int green, int blue) {
    const uint32_t rgb = pack_rgb(red, green, blue);
    const uint64_t h = slot_hash(display, screen, rgb);
    for (int i = 0; i < slot_count; ++i) {
        const Slot& slot = slots_[(h + static_cast<uint64_t>(i)) % slot_count];
        if (!slot.used) {
            break;
        }
        if (slot.display == display && slot.screen == screen && slot.rgb == rgb) {
            return slot.pixel;
        }
    }

    const std::optional<uint32_t> allocated = allocate_color(display, screen, rgb);
    if (!allocated) {
        return black_pixel(display, screen);
    }
    const uint32_t pixel = *allocated;

    // Emptying before the insert caps the table at 1537 entries, so the loop below finds an unused
    // slot. The hash does not depend on the contents and stays valid after a reset. Pixels handed
    // out earlier are not freed on the server, only forgotten here.
    if (count_ > reset_above) {
        slots_.fill(Slot{});
        count_ = 0;
    }
    for (int i = 0; i < slot_count; ++i) {
        Slot& slot = slots_[(h + static_cast<uint64_t>(i)) % slot_count];
        if (!slot.used) {
            slot = Slot{display, screen, rgb, pixel, true};
            ++count_;
            break;
        }
    }
    return pixel;
}

uint32_t alloc_pixel(Display* display, int screen, int red, int green, int blue) {
    if (caches_disabled()) {
        return allocate_color(display, screen, pack_rgb(red, green, blue))
            .value_or(black_pixel(display, screen));
    }
    return process_cache().allocate(display, screen, red, green, blue);
}

} // namespace orrery
