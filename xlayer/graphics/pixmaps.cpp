// Pixmaps: off-screen drawables in the drawable table, with 32-bit pixels
// whatever their depth. Depth-1 pixmaps hold the values 0 and 1 and serve
// as clip masks.
#include "display/boundary.h"
#include "display/draw_count.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/x_errors.h"
#include "graphics/gdi/gdi_caches.h"

#include <X11/Xlib.h>

#include <climits>
#include <memory>

using namespace tarn::xlayer;

namespace {

// The depths the screen offers pixmaps: one bit, and its true colour (24
// bits of colour, 32 bits a pixel).
bool screen_has_depth(unsigned depth) {
    return depth == 1 || depth == 24 || depth == 32;
}

} // namespace

// Checks run drawable first, then size, then depth, so a call with several bad arguments reports
// only the first. Each failure records its X error on the request and returns 0.
Pixmap XCreatePixmap(Display*, Drawable d, unsigned width, unsigned height,
                     unsigned depth) noexcept {
    return boundary(None, [&]() -> Pixmap {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::create_pixmap);
        if (!find_live_drawable(state, d)) {
            request.fail(BadDrawable, d);
            return 0;
        }
        if (width == 0 || height == 0) {
            request.fail(BadValue, 0);
            return 0;
        }
        if (!screen_has_depth(depth)) {
            request.fail(BadValue, depth);
            return 0;
        }
        auto record = std::make_unique<DrawableRecord>();
        record->depth = depth;
        // The range check comes before the casts and short-circuits, so a size above INT32_MAX
        // never reaches create_surface as a negative number; it ends in BadAlloc like a failed
        // allocation.
        if (width > INT32_MAX || height > INT32_MAX ||
            !create_surface(*record, static_cast<int32_t>(width), static_cast<int32_t>(height))) {
            request.fail(BadAlloc);
            return 0;
        }
        // X leaves a new pixmap's contents undefined; here they start as 0. This must come before
        // the record is moved into the table.
        fill_surface(*record, 0);
        const Pixmap id = register_drawable(state, std::move(record));
        if (id == 0) {
            request.fail(BadAlloc);
        }
        return id;
    });
}

Pixmap XCreateBitmapFromData(Display* display, Drawable d, const char* data, unsigned width,
                             unsigned height) noexcept {
    return boundary(None, [&]() -> Pixmap {
        // Null data with a zero width or height passes on, so that XCreatePixmap reports BadValue
        // for the size.
        if (!data && width > 0 && height > 0) {
            return 0;
        }
        // XCreatePixmap takes the layer lock itself and gives back only an id, so the record is
        // looked up again below under this function's own lock.
        Pixmap id = XCreatePixmap(display, d, width, height, 1);
        if (id == 0) {
            return 0;
        }
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        DrawableRecord* record = find_live_drawable(state, id);
        if (!record || !record->pixels) {
            return 0;
        }
        flush_gdi();
        size_t row_bytes = (size_t{width} + 7) / 8;
        auto bytes = reinterpret_cast<const unsigned char*>(data);
        for (size_t y = 0; y < height; ++y) {
            uint32_t* row = record->pixels + y * width;
            const unsigned char* bits = bytes + y * row_bytes;
            for (size_t x = 0; x < width; ++x) {
                // Rows are padded to whole bytes and the lowest bit is leftmost: at width 9 a row
                // takes 2 bytes, and x = 8 reads bit 0 of the second.
                row[x] = (bits[x / 8] >> (x % 8)) & 1u;
            }
        }
        note_direct_write(*record);
        return id;
    });
}

int XFreePixmap(Display*, Pixmap pixmap) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::free_pixmap);
        DrawableRecord* record = find_live_drawable(state, pixmap);
        // Windows and the root share the drawable table, so a live id alone does not prove a
        // pixmap.
        if (!record || record->is_window || record->is_root) {
            request.fail(BadPixmap, pixmap);
            return 0;
        }
        release_surface(*record);
        // The id never names pixels again: its regions can never be used.
        forget_clip_regions(state, pixmap);
        // Erasing comes last because `record` points at the entry being removed.
        state.drawables().erase(pixmap);
        return 1;
    });
}
