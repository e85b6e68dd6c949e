#include "gdi/solid_lines.h"

#include "gdi/raster/cosmetic_line.h"
#include "gdi/raster/line_walk.h"

#include <algorithm>

namespace tarn::gdi {
namespace {

// Copies the pixels of the line from `from` to `to`, without `to`, that lie
// in `clip`.
void copy_line(const Surface& surface, const pixman_box32_t& clip, POINT from, POINT to,
               uint32_t pixel) {
    if (from.y == to.y) {
        if (from.y < clip.y1 || from.y >= clip.y2) {
            return;
        }
        // From from.x up to to.x, or down to it, without to.x.
        const int left = std::max(from.x < to.x ? from.x : to.x + 1, clip.x1);
        const int right = std::min(from.x < to.x ? to.x : from.x + 1, clip.x2);
        if (left < right) {
            std::fill_n(surface.row(from.y) + left, right - left, pixel);
        }
        return;
    }
    if (from.x == to.x) {
        if (from.x < clip.x1 || from.x >= clip.x2) {
            return;
        }
        const int top = std::max(from.y < to.y ? from.y : to.y + 1, clip.y1);
        const int bottom = std::min(from.y < to.y ? to.y : from.y + 1, clip.y2);
        for (int y = top; y < bottom; ++y) {
            surface.row(y)[from.x] = pixel;
        }
        return;
    }
    // Every step lies within the box of the two end points.
    const bool inside = std::min(from.x, to.x) >= clip.x1 && std::max(from.x, to.x) < clip.x2 &&
                        std::min(from.y, to.y) >= clip.y1 && std::max(from.y, to.y) < clip.y2;
    if (inside) {
        copy_walk(surface.top_row, surface.stride, from, to, pixel);
        return;
    }
    int64_t first = 0, last = 0;
    visible_steps(from, to, RowRange{clip.y1, clip.y2, clip.x1, clip.x2}, first, last);
    walk_line(from, to, first, last, [&](int x, int y) {
        if (x >= clip.x1 && x < clip.x2 && y >= clip.y1 && y < clip.y2) {
            surface.row(y)[x] = pixel;
        }
    });
}

} // namespace

bool solid_lines_apply(DcObject& dc, const DrawCall& call) {
    const PenObject& pen = *dc.pen;
    return call.immediate_surface() && dc.rop2 == R2_COPYPEN && pen.type == PenType::cosmetic &&
           pen.style == PS_SOLID && dc.clip_boxes().size() == 1;
}

void copy_solid_polylines(DcObject& dc, const DrawCall& call, const POINT* points,
                          const DWORD* counts, DWORD polylines) {
    const Surface& surface = *call.immediate_surface();
    const pixman_box32_t clip = dc.clip_boxes().front();
    const uint32_t pixel = dc.pen->pixel;
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] == 2 && points[1].y == points[0].y &&
            int64_t{points[1].x} - points[0].x == 1) {
            // One pixel, as points are drawn. Any pixel of the clip lies
            // within the device limits, so none of this needs clamping.
            const POINT p = points[0];
            if (p.x >= clip.x1 && p.x < clip.x2 && p.y >= clip.y1 && p.y < clip.y2) {
                surface.row(p.y)[p.x] = pixel;
            }
            points += 2;
            continue;
        }
        POINT from = device_point(*points++);
        for (DWORD k = 1; k < counts[i]; ++k) {
            const POINT to = device_point(*points++);
            copy_line(surface, clip, from, to, pixel);
            from = to;
        }
    }
}

} // namespace tarn::gdi
