// Brush fills for USER's FillRect, BitBlt and single pixels. None of these
// use the raster operation.
#include "gdi/batch.h"
#include "gdi/brush_fill.h"
#include "gdi/dc.h"
#include "gdi/raster/pixel_ops.h"
#include "kernel/boundary.h"

#include <algorithm>
#include <vector>

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

bool inside_clip(DcObject& dc, int x, int y) {
    const auto& boxes = dc.clip_boxes();
    const pixman_box32_t* box = first_clip_box(boxes, x, y);
    return box != boxes.data() + boxes.size() && box->y1 <= y && box->x1 <= x;
}

// Fills `area` through the clip. Only the clip's bands from the area's top
// row to its bottom can meet it; a clip of one box (the bitmap's bounds
// when there is no clip region) needs no search.
inline void fill_clipped(const GdiLock& lock, DcObject& dc, const pixman_box32_t& area,
                         uint32_t pixel, Batching batching) {
    DrawCall call(lock, dc.target_overwriting(area), batching);
    const auto& boxes = dc.clip_boxes();
    pixman_box32_t box;
    if (boxes.size() == 1) {
        if (intersect(area, boxes.front(), box)) {
            call.fill(box, pixel);
        }
        return;
    }
    const pixman_box32_t* end = boxes.data() + boxes.size();
    for (const pixman_box32_t* clip = first_clip_box(boxes, area.x1, area.y1);
         clip != end && clip->y1 < area.y2; ++clip) {
        if (intersect(area, *clip, box)) {
            call.fill(box, pixel);
        }
    }
}

// Copies `box` of `dst` from `src` displaced by (dx, dy); rows run
// in the order that keeps an overlapping copy on one surface correct.
void copy_box(const Surface& dst, const Surface& src, const pixman_box32_t& box, int dx, int dy) {
    int width = box.x2 - box.x1;
    if (width == dst.stride && width == src.stride && dx == 0 && dst.top_row != src.top_row) {
        // Whole rows of two top-down surfaces of one width are one block.
        copy_block(dst.row(box.y1), src.row(box.y1 + dy),
                   static_cast<size_t>(width) * static_cast<size_t>(box.y2 - box.y1));
        return;
    }
    // With the source above the destination on one surface, go bottom-up.
    bool upward = dst.top_row == src.top_row && dy < 0;
    for (int i = 0; i < box.y2 - box.y1; ++i) {
        int y = upward ? box.y2 - 1 - i : box.y1 + i;
        copy_pixels(dst.row(y) + box.x1, src.row(y + dy) + box.x1 + dx, width);
    }
}

void blit(DcObject& dst, DcObject& src, int x, int y, int cx, int cy, int x1, int y1) {
    const Surface& d = dst.target().surface;
    Surface s = src.target().surface;
    int dx = x1 - x, dy = y1 - y; // source = destination + (dx, dy)
    pixman_box32_t area{x, y, x + cx, y + cy};
    pixman_box32_t source_in_dst{-dx, -dy, s.width - dx, s.height - dy};
    if (!intersect(area, source_in_dst, area)) {
        return;
    }
    const auto& boxes = dst.clip_boxes();
    std::vector<uint32_t> staging;
    bool same_surface = d.top_row == s.top_row;
    if (same_surface && boxes.size() > 1) {
        // Several boxes of one surface: read the whole source before writing.
        int w = area.x2 - area.x1, h = area.y2 - area.y1;
        staging.resize(static_cast<size_t>(w) * h);
        for (int r = 0; r < h; ++r) {
            copy_pixels(&staging[static_cast<size_t>(r) * w],
                        s.row(area.y1 + r + dy) + area.x1 + dx, w);
        }
        s = Surface{staging.data() - static_cast<ptrdiff_t>(area.y1) * w - area.x1, w, w, h};
        dx = dy = 0;
    }
    for (const auto& clip : boxes) {
        pixman_box32_t box;
        if (intersect(area, clip, box)) {
            copy_box(d, s, box, dx, dy);
        }
    }
}

// A copy about to overwrite every pixel of a surface that still owes its
// pixels makes the owed copy needless: nothing would ever see it.
void cancel_if_overwritten(DcObject& dst, DcObject& src, int x, int y, int cx, int cy, int x1,
                           int y1) {
    const Surface& d = dst.bitmap->surface; // a surface DC's own pixels
    const Surface& s = src.target().surface;
    if (s.top_row == d.top_row || !draws_everywhere(dst)) {
        return;
    }
    // What is written: the destination rectangle where the source has pixels.
    const int left = std::max(x, x - x1), right = std::min(x + cx, x - x1 + s.width);
    const int top = std::max(y, y - y1), bottom = std::min(y + cy, y - y1 + s.height);
    if (left <= 0 && top <= 0 && right >= d.width && bottom >= d.height) {
        dst.owed->owed = false;
    }
}

} // namespace

bool draws_everywhere(DcObject& dc) {
    const Surface& d = dc.bitmap->surface; // a surface DC's own pixels
    const auto& boxes = dc.clip_boxes();
    return boxes.size() == 1 && boxes[0].x1 <= 0 && boxes[0].y1 <= 0 && boxes[0].x2 >= d.width &&
           boxes[0].y2 >= d.height;
}

int fill_rect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    GdiLock lock;
    DcObject* dc = find<DcObject>(hDC);
    BrushObject* brush = find<BrushObject>(hbr);
    if (!dc || !brush) {
        return FALSE;
    }
    if (!lprc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!brush->hollow && lprc->left < lprc->right && lprc->top < lprc->bottom) {
        fill_clipped(lock, *dc, pixman_box32_t{lprc->left, lprc->top, lprc->right, lprc->bottom},
                     brush->pixel, Batching::allowed);
    }
    return TRUE;
}

} // namespace tarn::gdi

using namespace tarn::gdi;

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1,
                   DWORD rop) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dst = find<DcObject>(hdc);
        if (!dst) {
            return FALSE;
        }
        x = device_coordinate(x);
        y = device_coordinate(y);
        x1 = device_coordinate(x1);
        y1 = device_coordinate(y1);
        cx = device_coordinate(cx);
        cy = device_coordinate(cy);
        if (rop == SRCCOPY && dst->owed && dst->owed->owed) {
            if (DcObject* src = find<DcObject>(hdcSrc)) {
                cancel_if_overwritten(*dst, *src, x, y, cx, cy, x1, y1);
            }
        }
        // Copies land everything queued on either bitmap first.
        flush_bitmap(dst->target());
        if (rop == BLACKNESS || rop == WHITENESS) {
            if (cx > 0 && cy > 0) {
                fill_clipped(lock, *dst, pixman_box32_t{x, y, x + cx, y + cy},
                             rop == WHITENESS ? pixel_mask : 0, Batching::never);
            }
            return TRUE;
        }
        if (rop != SRCCOPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        DcObject* src = find<DcObject>(hdcSrc);
        if (!src) {
            return FALSE;
        }
        flush_bitmap(src->target());
        if (cx > 0 && cy > 0) {
            blit(*dst, *src, x, y, cx, cy, x1, y1);
        }
        return TRUE;
    });
}

// SetPixel answers with the colour it set, so it is never batched; SetPixelV
// may be.
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) noexcept {
    return boundary(CLR_INVALID, [&]() -> COLORREF {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return CLR_INVALID;
        }
        if (!inside_clip(*dc, x, y)) {
            return CLR_INVALID;
        }
        uint32_t pixel = pixel_from_colorref(color);
        DrawCall(lock, dc->target_within(pixman_box32_t{x, y, x + 1, y + 1}), Batching::never)
            .paint_row(y, x, x + 1, pixel, R2_COPYPEN);
        return colorref_from_pixel(pixel);
    });
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc || !inside_clip(*dc, x, y)) {
            return FALSE;
        }
        DrawCall(lock, dc->target_within(pixman_box32_t{x, y, x + 1, y + 1}), Batching::allowed)
            .paint_row(y, x, x + 1, pixel_from_colorref(color), R2_COPYPEN);
        return TRUE;
    });
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) noexcept {
    return boundary(CLR_INVALID, [&]() -> COLORREF {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc || !inside_clip(*dc, x, y)) {
            return CLR_INVALID;
        }
        BitmapObject& target = dc->target_within(pixman_box32_t{x, y, x + 1, y + 1});
        flush_bitmap(target);
        return colorref_from_pixel(target.surface.row(y)[x] & pixel_mask);
    });
}
