// XPutImage and XGetImage: pixels between client images and drawables.
//
// A window's pixels are set through its DC with SetDIBitsToDevice, from the
// image's own rows when they are 32-bit words and converted a band at a time
// otherwise; a clipped put on any drawable does the same through the GC's
// clip. An unclipped put on a pixmap writes straight into its pixels. The
// source rectangle is first cut to the image; drawable pixels outside the
// drawable read as 0, and a window's are read through its DC. Pixels are
// stored as 0x00RRGGBB. Every coordinate plus extent is computed in 64 bits.
#include "display/boundary.h"
#include "display/dc_pool.h"
#include "display/draw_count.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_dc.h"
#include "display/x_errors.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"
#include "graphics/gdi/gc_table.h"
#include "graphics/image_pixels.h"
#include "graphics/image_registry.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tarn::xlayer;

namespace {

// The end is exclusive, so end minus first is the length. Disjoint spans intersect to one whose
// first may lie beyond its end, which empty() also reports.
struct Span {
    int64_t first, end; // [first, end)
    bool empty() const { return first >= end; }
};

Span intersect(Span a, Span b) {
    return Span{std::max(a.first, b.first), std::min(a.end, b.end)};
}

// The pixels a 1-bit image's 0 and 1 become: on a deeper drawable the GC's
// background and foreground, on a depth-1 one the values themselves.
struct BitColours {
    uint32_t zero = 0, one = 1;
};

BitColours bit_colours(const DrawableRecord& record, const _XGC* gc) {
    if (record.depth == 1 || !gc) {
        return BitColours{};
    }
    return BitColours{gc->background & rgb_mask, gc->foreground & rgb_mask};
}

// Writes `count` image pixels from (sx, sy) on to `out`, 0 outside the image.
void fetch_row(const XImage& image, int64_t sx, int64_t sy, int64_t count, uint32_t* out,
               const BitColours& bits) {
    if (sy < 0 || sy >= image.height) {
        std::fill_n(out, count, 0u);
        return;
    }
    Span inside = intersect(Span{sx, sx + count}, Span{0, image.width});
    if (inside.empty()) {
        std::fill_n(out, count, 0u);
        return;
    }
    std::fill(out, out + (inside.first - sx), 0u);
    std::fill(out + (inside.end - sx), out + count, 0u);
    uint32_t* dst = out + (inside.first - sx);
    int64_t n = inside.end - inside.first;
    if (image.bits_per_pixel == 1) {
        for (int64_t i = 0; i < n; ++i) {
            dst[i] = image_pixel(image, inside.first + i, sy) ? bits.one : bits.zero;
        }
        return;
    }
    const unsigned char* src = reinterpret_cast<const unsigned char*>(image.data) +
                               image_row_offset(image, sy) + inside.first * 4;
    for (int64_t i = 0; i < n; ++i) {
        uint32_t word;
        std::memcpy(&word, src + i * 4, 4);
        dst[i] = word & rgb_mask;
    }
}

struct PutArea {
    Span columns, rows; // destination pixels written, inside the drawable
};

PutArea visible_area(const DrawableRecord& record, int dest_x, int dest_y, unsigned width,
                     unsigned height) {
    // Widening before the addition keeps a large dest_x plus width from overflowing. With dest_x
    // -5, width 20 and a drawable 10 wide, [-5, 15) is cut to [0, 10).
    return PutArea{intersect(Span{dest_x, int64_t{dest_x} + width}, Span{0, record.width}),
                   intersect(Span{dest_y, int64_t{dest_y} + height}, Span{0, record.height})};
}

void put_unclipped(DrawableRecord& record, const XImage& image, int src_x, int src_y, int dest_x,
                   int dest_y, const PutArea& area, const BitColours& bits) {
    flush_gdi();
    int64_t count = area.columns.end - area.columns.first;
    for (int64_t ty = area.rows.first; ty < area.rows.end; ++ty) {
        uint32_t* row = record.pixels + ty * record.width + area.columns.first;
        fetch_row(image, int64_t{src_x} + (area.columns.first - dest_x),
                  int64_t{src_y} + (ty - dest_y), count, row, bits);
    }
    note_direct_write(record);
}

// The visible part of a put: where it lands and where it comes from.
struct VisiblePut {
    int32_t dest_x, dest_y, width, height;
    int64_t src_x, src_y;
};

VisiblePut visible_put(const PutArea& area, int src_x, int src_y, int dest_x, int dest_y) {
    return VisiblePut{static_cast<int32_t>(area.columns.first),
                      static_cast<int32_t>(area.rows.first),
                      static_cast<int32_t>(area.columns.end - area.columns.first),
                      static_cast<int32_t>(area.rows.end - area.rows.first),
                      int64_t{src_x} + (area.columns.first - dest_x),
                      int64_t{src_y} + (area.rows.first - dest_y)};
}

// How many rows of a converted band: about 256 KiB of pixels.
constexpr int64_t band_pixels = 64 * 1024;

// Sets the visible part of the put on `dc`; false when GDI set less than
// all of it.
bool put_through_dc(HDC dc, const XImage& image, const VisiblePut& put, const BitColours& bits) {
    if (image.bits_per_pixel == 32 && image.bytes_per_line % 4 == 0) {
        // The image's rows are a top-down 32-bit DIB already (GDI does not
        // use the high byte of each pixel).
        const BITMAPINFO info = top_down_dib(image.bytes_per_line / 4, image.height);
        const int set =
            SetDIBitsToDevice(dc, put.dest_x, put.dest_y, static_cast<DWORD>(put.width),
                              static_cast<DWORD>(put.height), static_cast<int>(put.src_x),
                              static_cast<int>(put.src_y), 0, static_cast<UINT>(image.height),
                              image.data, &info, DIB_RGB_COLORS);
        return set == put.height;
    }
    const int32_t rows =
        static_cast<int32_t>(std::clamp<int64_t>(band_pixels / put.width, 1, put.height));
    std::vector<uint32_t> band(static_cast<size_t>(rows) * static_cast<size_t>(put.width));
    for (int32_t first = 0; first < put.height; first += rows) {
        const int32_t count = std::min(rows, put.height - first);
        for (int32_t i = 0; i < count; ++i) {
            fetch_row(image, put.src_x, put.src_y + first + i, put.width,
                      band.data() + static_cast<size_t>(i) * static_cast<size_t>(put.width), bits);
        }
        const BITMAPINFO info = top_down_dib(put.width, count);
        const int set =
            SetDIBitsToDevice(dc, put.dest_x, put.dest_y + first, static_cast<DWORD>(put.width),
                              static_cast<DWORD>(count), 0, 0, 0, static_cast<UINT>(count),
                              band.data(), &info, DIB_RGB_COLORS);
        if (set != count) {
            return false;
        }
    }
    return true;
}

// An unclipped put on a window, through its DC.
void put_on_window(LayerState& layer, DrawableRecord& record, const XImage& image,
                   const VisiblePut& put, const BitColours& bits) {
    HDC dc = surface_dc(layer, record);
    if (dc == nullptr || !put_through_dc(dc, image, put, bits)) {
        record.realization_failed = true;
    }
    note_direct_write(record);
}

// A put through the GC's clip.
void put_clipped(const DrawTarget& t, const XImage& image, const VisiblePut& put) {
    GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
    if (r.ok() && !put_through_dc(r.dc(), image, put, bit_colours(*t.record, t.gc))) {
        t.record->realization_failed = true;
    }
}

// Cuts the source rectangle to the image, as the system's Xlib does: a
// part before the image's first column or row shortens the request by as
// much, the image's first column or row then going to the destination as
// given; a part past the image's end is dropped. False when nothing is
// left.
bool shorten_to_image(const XImage& image, int& src_x, int& src_y, unsigned& width,
                      unsigned& height) {
    int64_t sx = src_x, sy = src_y, w = width, h = height;
    if (sx < 0) {
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        sy = 0;
    }
    w = std::min<int64_t>(w, int64_t{image.width} - sx);
    h = std::min<int64_t>(h, int64_t{image.height} - sy);
    if (w <= 0 || h <= 0) {
        return false;
    }
    src_x = static_cast<int>(sx), src_y = static_cast<int>(sy);
    width = static_cast<unsigned>(w), height = static_cast<unsigned>(h);
    return true;
}

// Uses the same test as the GcRealization constructor. A GC with an unknown mask therefore takes
// the clipped path, where realize_clip then applies no clip.
bool has_clip(const _XGC* gc) {
    return gc && (gc->clip_mask != None || gc->has_clip_rects);
}

} // namespace

int XPutImage(Display*, Drawable d, GC gc, XImage* image, int src_x, int src_y, int dest_x,
              int dest_y, unsigned width, unsigned height) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::put_image);
        DrawableRecord* record = find_live_drawable(state, d);
        _XGC* record_gc = find_gc_or_default(state, gc);
        if (!record) {
            request.fail(BadDrawable, d);
            return 0;
        }
        // A GC given must be live; without one the put is unclipped.
        if (gc && !record_gc) {
            request.fail(BadGC, gc_id(gc));
            return 0;
        }
        if (!is_live_image(state, image) || !image->data) {
            return 0;
        }
        if (width > INT32_MAX || height > INT32_MAX) {
            return 0; // a negative extent passed as unsigned
        }
        if (!shorten_to_image(*image, src_x, src_y, width, height)) {
            return 1;
        }
        PutArea area = visible_area(*record, dest_x, dest_y, width, height);
        if (area.columns.empty() || area.rows.empty()) {
            return 1;
        }
        const VisiblePut put = visible_put(area, src_x, src_y, dest_x, dest_y);
        if (has_clip(record_gc)) {
            put_clipped(DrawTarget{&state, record, record_gc}, *image, put);
        } else if (draws_through_window_dc(*record)) {
            put_on_window(state, *record, *image, put, bit_colours(*record, record_gc));
        } else {
            put_unclipped(*record, *image, src_x, src_y, dest_x, dest_y, area,
                          bit_colours(*record, record_gc));
        }
        return failed_for_want_of_gdi(*record, request) ? 0 : 1;
    });
}

namespace {

// A surface holding the window's pixels of [columns) x [rows), copied
// through the window's DC; false when GDI could not make or copy it.
bool copy_window_part(LayerState& state, DrawableRecord& window, Span columns, Span rows,
                      DrawableRecord& copy) {
    const int32_t width = static_cast<int32_t>(columns.end - columns.first);
    const int32_t height = static_cast<int32_t>(rows.end - rows.first);
    HDC window_dc = surface_dc(state, window);
    if (window_dc == nullptr || !create_surface(copy, width, height)) {
        return false;
    }
    HDC copy_dc = surface_dc(state, copy);
    return copy_dc != nullptr &&
           BitBlt(copy_dc, 0, 0, width, height, window_dc, static_cast<int>(columns.first),
                  static_cast<int>(rows.first), SRCCOPY) != FALSE;
}

XImage* get_image(Drawable d, int x, int y, unsigned width, unsigned height, int format) {
    // The image's int members must address every byte: its row length,
    // height and total size stay within 32 signed bits.
    int64_t row_bytes = int64_t{width} * 4;
    if (row_bytes > INT32_MAX || height > INT32_MAX || row_bytes * height > INT32_MAX) {
        return nullptr;
    }
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const XRequest request(state, request::get_image);
    DrawableRecord* record = find_live_drawable(state, d);
    if (!record) {
        request.fail(BadDrawable, d);
        return nullptr;
    }
    auto* image = static_cast<XImage*>(std::calloc(1, sizeof(XImage)));
    size_t bytes = static_cast<size_t>(row_bytes) * height;
    char* data = static_cast<char*>(std::malloc(bytes > 0 ? bytes : 1));
    if (!image || !data) {
        std::free(image);
        std::free(data);
        return nullptr;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->format = format;
    image->data = data;
    image->byte_order = LSBFirst;
    image->bitmap_unit = 32;
    image->bitmap_bit_order = LSBFirst;
    image->bitmap_pad = 32;
    image->depth = 32;
    image->bytes_per_line = static_cast<int>(row_bytes);
    image->bits_per_pixel = 32;
    image->red_mask = 0xFF0000;
    image->green_mask = 0xFF00;
    image->blue_mask = 0xFF;
    if (!register_image(state, image)) {
        std::free(data);
        std::free(image);
        return nullptr;
    }

    auto* out = reinterpret_cast<uint32_t*>(data);
    const Span columns = intersect(Span{x, int64_t{x} + width}, Span{0, record->width});
    const Span rows = intersect(Span{y, int64_t{y} + height}, Span{0, record->height});
    // A window's pixels are read through its DC, into a surface of the part
    // inside the window.
    DrawableRecord copy;
    const DrawableRecord* from = record;
    if (draws_through_window_dc(*record) && !columns.empty() && !rows.empty()) {
        if (!copy_window_part(state, *record, columns, rows, copy)) {
            release_surface(copy);
            unregister_image(state, image);
            std::free(data);
            std::free(image);
            request.fail(BadAlloc);
            return nullptr;
        }
        from = &copy;
    }
    flush_gdi();
    const uint32_t mask = record->depth == 1 ? 1u : rgb_mask; // one bit
    for (int64_t i = 0; i < height; ++i) {
        uint32_t* row = out + i * width;
        int64_t sy = int64_t{y} + i;
        if (columns.empty() || sy < rows.first || sy >= rows.end) {
            std::fill_n(row, width, 0u);
            continue;
        }
        std::fill(row, row + (columns.first - x), 0u);
        std::fill(row + (columns.end - x), row + width, 0u);
        if (from == &copy) {
            const uint32_t* src = copy.pixels + (sy - rows.first) * copy.width;
            for (int64_t c = columns.first; c < columns.end; ++c) {
                row[c - x] = src[c - columns.first] & mask;
            }
            continue;
        }
        const uint32_t* src = record->pixels + sy * record->width;
        for (int64_t c = columns.first; c < columns.end; ++c) {
            row[c - x] = src[c] & mask;
        }
    }
    release_surface(copy);
    return image;
}

} // namespace

// A request with a reply: its error reaches the handler before it returns.
XImage* XGetImage(Display*, Drawable d, int x, int y, unsigned width, unsigned height, uint32_t,
                  int format) noexcept {
    return boundary(nullptr, [&]() -> XImage* {
        XImage* image = get_image(d, x, y, width, height, format);
        deliver_x_errors();
        return image;
    });
}
