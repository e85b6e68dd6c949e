/*
 * Makes, resizes, fills and frees the 32-bit pixel memory behind drawables, and sends windows
 * drawn through a window DC down a separate path. A replacement surface is built first; only once
 * it exists is the old one taken out of its DC and deleted, so a failed allocation leaves the
 * record as it was. Direct access to the pixels comes after a GDI flush, and writes to a record's
 * pixels are followed by note_direct_write. The layer lock is held throughout.
 */
#include "display/surface.h"

#include "display/dc_pool.h"
#include "display/draw_count.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/window_dc.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarn::xlayer {

BITMAPINFO top_down_dib(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

namespace {

// A plain pair without a destructor: copies share one DIB section, so a single holder must end by
// passing it to destroy or give.
struct Surface {
    HBITMAP dib = nullptr;
    uint32_t* pixels = nullptr;
};

// Deleting the DIB section also frees the memory behind `pixels`, so both fields are cleared
// together.
void destroy(Surface& s) {
    if (s.dib != nullptr) {
        DeleteObject(s.dib);
    }
    s = {};
}

// The layer state, for the holder of the layer lock (every caller here).
LayerState& state_of_holder() {
    // This nested take ends on return; the reference stays protected only by the caller's own
    // outer hold.
    LayerLock lock = lock_layer();
    return layer_state(lock);
}

bool make_surface(int32_t width, int32_t height, Surface& out) {
    // Sizes below 1 are refused before the height is negated: a negative height would turn into a
    // positive biHeight, which means bottom-up rows.
    if (width < 1 || height < 1 || width > max_surface_side || height > max_surface_side) {
        return false;
    }
    const BITMAPINFO info = top_down_dib(width, height);

    Surface s;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    s.dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    if (s.dib == nullptr || bits == nullptr) {
        destroy(s);
        return false;
    }
    s.pixels = static_cast<uint32_t*>(bits);
    out = s;
    return true;
}

// The record's surface, out of any DC it was selected into.
Surface take(DrawableRecord& record) {
    // Comes first because GDI does not delete a bitmap that is still selected into a DC.
    release_surface_dc(state_of_holder(), record);
    Surface s{record.dib, record.pixels};
    record.dib = nullptr;
    record.pixels = nullptr;
    record.flushed = false; // what the window shows is no longer this surface
    return s;
}

// The sizes change together with the pixels, because the width is also the row stride for direct
// access.
void give(DrawableRecord& record, const Surface& s, int32_t width, int32_t height) {
    record.dib = s.dib;
    record.pixels = s.pixels;
    record.width = width;
    record.height = height;
}

} // namespace

bool create_surface(DrawableRecord& record, int32_t width, int32_t height) {
    Surface fresh;
    if (!make_surface(width, height, fresh)) {
        return false;
    }
    Surface old = take(record);
    destroy(old);
    give(record, fresh, width, height);
    return true;
}

namespace {

// The system keeps the overlapping pixels of a resized window; what the new
// size uncovers is filled with the background, as X does.
bool resize_window(DrawableRecord& record, int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > max_surface_side || height > max_surface_side) {
        return false;
    }
    // A DC taken before the resize draws on pixels the window no longer has.
    let_go_of_window_dc(state_of_holder(), record);
    const int32_t old_width = record.width, old_height = record.height;
    // Set before the fills, since fill_window clips to the record's size and would otherwise cut
    // off the uncovered area.
    record.width = width;
    record.height = height;
    record.flushed = false;
    if (record.has_background) {
        // The two strips do not overlap. Growing from 100x80 to 150x120 fills x 100 to 150 over
        // all 120 rows, then x 0 to 100 over rows 80 to 120. A side that shrinks gives an empty
        // rectangle, which fill_window skips.
        fill_window(record, record.background, RECT{old_width, 0, width, height});
        fill_window(record, record.background,
                    RECT{0, old_height, std::min(old_width, width), height});
    }
    return true;
}

} // namespace

bool resize_surface(DrawableRecord& record, int32_t width, int32_t height) {
    if (!record.has_surface()) {
        return false;
    }
    if (width == record.width && height == record.height) {
        return true;
    }
    if (draws_through_window_dc(record)) {
        return resize_window(record, width, height);
    }
    Surface fresh;
    if (!make_surface(width, height, fresh)) {
        return false;
    }
    // Pending drawing must land in the old pixels before they are copied.
    flush_gdi();
    std::fill_n(fresh.pixels, size_t(width) * size_t(height), record.background);
    const int32_t rows = std::min(height, record.height);
    const int32_t columns = std::min(width, record.width);
    for (int32_t r = 0; r < rows; ++r) {
        // Copied row by row because the strides differ: going from 100 to 150 wide, row 2 moves
        // from offset 200 to offset 300.
        std::memcpy(fresh.pixels + size_t(r) * size_t(width),
                    record.pixels + size_t(r) * size_t(record.width),
                    size_t(columns) * sizeof(uint32_t));
    }
    Surface old = take(record);
    destroy(old);
    give(record, fresh, width, height);
    note_direct_write(record);
    return true;
}

void release_surface(DrawableRecord& record) {
    if (draws_through_window_dc(record)) {
        let_go_of_window_dc(state_of_holder(), record);
        return;
    }
    Surface old = take(record);
    destroy(old);
}

XID register_drawable(LayerState& state, std::unique_ptr<DrawableRecord> record) {
    struct ReleaseUnlessAdded {
        DrawableRecord* record;
        ~ReleaseUnlessAdded() {
            if (record == nullptr) {
                return;
            }
            // The DC is released while its window still exists; the window is destroyed after
            // that.
            release_surface(*record);
            if (HWND hwnd = std::exchange(record->hwnd, nullptr)) {
                DestroyWindow(hwnd);
            }
        }
    } guard{record.get()};
    const XID id = state.drawables().add(std::move(record));
    if (id != 0) {
        guard.record = nullptr;
    }
    return id;
}

void flush_gdi() {
    GdiFlush();
}

// The 64-bit edges let a caller pass position plus size without 32-bit wraparound. On a surface 40
// wide, left -10 and right 50 clamp to 0 and 40; after clamping the values also fit a RECT.
void fill_surface(DrawableRecord& record, uint32_t pixel, int64_t left, int64_t top, int64_t right,
                  int64_t bottom) {
    if (!record.has_surface()) {
        return;
    }
    left = std::clamp<int64_t>(left, 0, record.width);
    right = std::clamp<int64_t>(right, 0, record.width);
    top = std::clamp<int64_t>(top, 0, record.height);
    bottom = std::clamp<int64_t>(bottom, 0, record.height);
    if (left >= right || top >= bottom) {
        return;
    }
    if (draws_through_window_dc(record)) {
        fill_window(record, pixel, RECT{LONG(left), LONG(top), LONG(right), LONG(bottom)});
        return;
    }
    flush_gdi();
    for (int64_t y = top; y < bottom; ++y) {
        uint32_t* row = record.pixels + size_t(y) * size_t(record.width);
        std::fill(row + left, row + right, pixel);
    }
    note_direct_write(record);
}

} // namespace tarn::xlayer
