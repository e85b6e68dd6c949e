// Surfaces: the off-screen pixels of the root window and pixmaps, and the
// size of windows, whose pixels are the system's (display/window_dc.h).
//
// A surface is a 32-bit top-down DIB section; its bits are the record's
// `pixels`. GDI draws into them through a memory DC of the display's pool
// (surface_dc in dc_pool.h) and the layer reads and writes them directly.
// GDI may batch its drawing: call GdiFlush (flush_gdi) before reading or
// writing `pixels` directly, so pending drawing has landed. A surface holds
// one GDI object of its own. All calls need the layer lock.
#pragma once

#include "display/drawables.h"

#include <memory>

namespace tarn::xlayer {

class LayerState;

// Largest side of a surface, so that width x height x 4 bytes is always
// representable and GDI's coordinates stay in range.
constexpr int32_t max_surface_side = 1 << 15;

// The description of `width` x `height` pixels as a surface keeps them:
// 32-bit 0x00RRGGBB, rows top-down, no palette.
BITMAPINFO top_down_dib(int32_t width, int32_t height);

// Gives `record` a new surface of `width` x `height` (pixels not filled),
// releasing any surface it had. False, with the record unchanged, when a
// size is below 1 or above max_surface_side or GDI cannot make the surface.
bool create_surface(DrawableRecord& record, int32_t width, int32_t height);

// Replaces the surface by one of the new size filled with `background`,
// keeping the overlapping top-left pixels. Nothing happens, and the result
// is true, when the size is unchanged; false, with the old surface kept,
// when the new one cannot be made or the record has no surface. A window
// takes the new size, its DC let go of (it drew on the old pixels), and what
// the new size uncovers is filled with its background (unless it has none).
bool resize_surface(DrawableRecord& record, int32_t width, int32_t height);

// Takes the DIB section out of its DC, deletes it, and clears hdc, dib and
// pixels; for a window, lets go of its DC (call it before the window is
// destroyed). `width` and `height` are kept (XGetGeometry still reports
// them).
void release_surface(DrawableRecord& record);

// Gives the record its id in the display's table (DrawableTable::add).
// When the table cannot take it (ids used up: 0; no memory: the exception
// passes), the record's window and surface are released first, so a
// drawable that was not made holds nothing.
XID register_drawable(LayerState& state, std::unique_ptr<DrawableRecord> record);

// Completes pending GDI drawing of this thread, so `pixels` can be touched.
void flush_gdi();

// Fills the part of the surface inside [left, right) x [top, bottom) with
// `pixel`, after flushing GDI; a window's through its DC. Coordinates are
// clamped to the surface.
void fill_surface(DrawableRecord& record, uint32_t pixel, int64_t left, int64_t top, int64_t right,
                  int64_t bottom);
inline void fill_surface(DrawableRecord& record, uint32_t pixel) {
    fill_surface(record, pixel, 0, 0, record.width, record.height);
}

} // namespace tarn::xlayer
