// Area copies between drawables (or within one), through the destination's
// clip. The copy is always SRCCOPY: the GC's function has no effect on it.
//
// Only the part of the source rectangle inside the source's surface is
// copied. Where the parts outside it would have gone, a window destination
// is painted with its background pixel, as an X server does, through the
// GC's clip like the copy; a pixmap destination keeps its pixels there.
#include "display/boundary.h"
#include "display/dc_pool.h"
#include "display/lock.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"

#include <algorithm>
#include <vector>

using namespace tarn::xlayer;

namespace {

struct Box {
    int64_t left, top, right, bottom; // right and bottom exclusive

    bool empty() const { return left >= right || top >= bottom; }
};

Box intersect(const Box& a, const Box& b) {
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

// The parts of `wanted` outside `copied` (both in source coordinates),
// moved by (dx, dy) into the destination.
std::vector<RECT> uncopied(const Box& wanted, const Box& copied, int64_t dx, int64_t dy) {
    std::vector<RECT> parts;
    auto add = [&](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        if (left < right && top < bottom) {
            parts.push_back(RECT{clamp_to_int(left + dx), clamp_to_int(top + dy),
                                 clamp_to_int(right + dx), clamp_to_int(bottom + dy)});
        }
    };
    if (copied.empty()) {
        add(wanted.left, wanted.top, wanted.right, wanted.bottom);
        return parts;
    }
    add(wanted.left, wanted.top, wanted.right, copied.top);
    add(wanted.left, copied.bottom, wanted.right, wanted.bottom);
    add(wanted.left, copied.top, copied.left, copied.bottom);
    add(copied.right, copied.top, wanted.right, copied.bottom);
    return parts;
}

} // namespace

int XCopyArea(Display*, Drawable src, Drawable dest, GC gc, int src_x, int src_y, unsigned width,
              unsigned height, int dest_x, int dest_y) noexcept {
    return boundary(0, [&]() -> int {
        return draw_on(
            request::copy_area, dest, gc, [&](const DrawTarget& t, const XRequest& request) {
                DrawableRecord* source = find_live_drawable(*t.layer, src);
                if (!source) {
                    request.fail(BadDrawable, src);
                    return 0;
                }
                // Both of one bit or both of colour: X copies only between drawables
                // of one depth, and Tarn's colour depths (24 and 32) hold the same
                // pixels.
                if ((source->depth == 1) != (t.record->depth == 1)) {
                    request.fail(BadMatch);
                    return 0;
                }
                Box wanted{src_x, src_y, int64_t{src_x} + width, int64_t{src_y} + height};
                Box copied = intersect(wanted, Box{0, 0, source->width, source->height});
                int64_t dx = int64_t{dest_x} - src_x, dy = int64_t{dest_y} - src_y;
                {
                    GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
                    if (!r.ok()) {
                        return 0;
                    }
                    // Taken after the destination's, which it therefore leaves in place.
                    HDC source_dc = surface_dc(*t.layer, *source);
                    if (source_dc == nullptr) {
                        request.fail(BadAlloc);
                        return 0;
                    }
                    if (!copied.empty()) {
                        BitBlt(
                            r.dc(), clamp_to_int(copied.left + dx), clamp_to_int(copied.top + dy),
                            static_cast<int>(copied.right - copied.left),
                            static_cast<int>(copied.bottom - copied.top), source_dc,
                            static_cast<int>(copied.left), static_cast<int>(copied.top), SRCCOPY);
                    }
                }
                std::vector<RECT> parts = uncopied(wanted, copied, dx, dy);
                if (t.record->is_window && !parts.empty()) {
                    _XGC background = *t.gc;
                    background.foreground = t.record->background;
                    GcRealization r(*t.layer, *t.record, background, Fill::brush);
                    for (const RECT& part : parts) {
                        if (r.ok()) {
                            FillRect(r.dc(), &part, r.brush());
                        }
                    }
                }
                return 1;
            });
    });
}
