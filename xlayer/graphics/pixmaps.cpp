// Pixmaps: off-screen drawables in the drawable table, with 32-bit pixels
// whatever their depth. Depth-1 pixmaps hold the values 0 and 1 and serve
// as clip masks.
#include "display/draw_count.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "graphics/gdi/gdi_caches.h"

#include <X11/Xlib.h>

#include <climits>
#include <memory>

using namespace tarn::xlayer;

Pixmap XCreatePixmap(Display*, Drawable, unsigned width, unsigned height, unsigned depth) {
    if (width > INT32_MAX || height > INT32_MAX) {
        return 0;
    }
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    auto record = std::make_unique<DrawableRecord>();
    record->depth = depth;
    if (!create_surface(*record, static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        return 0;
    }
    fill_surface(*record, 0);
    // A record the table refuses (the ids are used up) is destroyed with
    // it; its surface is released here.
    DrawableRecord surface_only = *record;
    Pixmap id = state.drawables().add(std::move(record));
    if (id == 0) {
        release_surface(surface_only);
    }
    return id;
}

Pixmap XCreateBitmapFromData(Display* display, Drawable d, const char* data, unsigned width,
                             unsigned height) {
    if (!data && width > 0 && height > 0) {
        return 0;
    }
    Pixmap id = XCreatePixmap(display, d, width, height, 1);
    if (id == 0) {
        return 0;
    }
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* record = find_drawable(state, id);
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
            row[x] = (bits[x / 8] >> (x % 8)) & 1u;
        }
    }
    note_direct_write(*record);
    return id;
}

int XFreePixmap(Display*, Pixmap pixmap) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* record = find_drawable(state, pixmap);
    if (!record) {
        return state.drawables().erased(pixmap) ? 1 : 0; // freeing again does nothing
    }
    if (record->is_window || record->is_root) {
        return 0;
    }
    release_surface(*record);
    // The id never names pixels again: its regions can never be used.
    forget_clip_regions(state, pixmap);
    state.drawables().erase(pixmap);
    return 1;
}
