/*
 * Combines a pen pixel with destination pixels under a binary raster operation, for single pixels,
 * for runs, and for span lists cut to a device context's clip. paint_run has direct loops for some
 * operations and sends the rest through apply_rop2 pixel by pixel. paint_spans either writes
 * straight to the surface or hands clipped pieces to the DrawCall. Both paint_spans and
 * visible_rows count on the clip boxes being ordered from top to bottom.
 */
#include "gdi/raster_ops.h"

#include <algorithm>

namespace tarn::gdi {
namespace {

// The mask clears whatever op leaves outside pixel_mask, such as the high bits that ~d sets.
template <class Op>
void combine_row(uint32_t* row, int count, Op op) {
    for (int i = 0; i < count; ++i) {
        row[i] = op(row[i]) & pixel_mask;
    }
}

} // namespace

void paint_run(uint32_t* row, int count, int rop2, uint32_t p) {
    switch (rop2) {
    case R2_COPYPEN:
        std::fill_n(row, count, p);
        break;
    case R2_NOP:
        break;
    case R2_BLACK:
        std::fill_n(row, count, 0u);
        break;
    case R2_WHITE:
        std::fill_n(row, count, pixel_mask);
        break;
    case R2_NOTCOPYPEN:
        std::fill_n(row, count, ~p & pixel_mask);
        break;
    case R2_XORPEN:
        combine_row(row, count, [p](uint32_t d) { return d ^ p; });
        break;
    case R2_NOT:
        combine_row(row, count, [](uint32_t d) { return ~d; });
        break;
    default:
        combine_row(row, count, [rop2, p](uint32_t d) { return apply_rop2(rop2, d, p); });
    }
}

// The code minus one is a truth table over (pen, destination): bit 3 for
// pen 1 / dst 1, bit 2 for pen 1 / dst 0, bit 1 for pen 0 / dst 1, bit 0 for
// pen 0 / dst 0.
uint32_t apply_rop2(int rop2, uint32_t dst, uint32_t pen) {
    // R2_COPYPEN is 13, so its table is 12 (bits 3 and 2): pen & dst joined with pen & ~dst gives
    // pen. R2_XORPEN is 7, so its table is 6, which keeps the bits where the two differ.
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
    uint32_t result = 0;
    if (table & 8) {
        result |= pen & dst;
    }
    if (table & 4) {
        result |= pen & ~dst;
    }
    if (table & 2) {
        result |= ~pen & dst;
    }
    if (table & 1) {
        result |= ~pen & ~dst;
    }
    return result & pixel_mask;
}

void paint_spans(DrawCall& call, DcObject& dc, const std::vector<Span>& spans, uint32_t pixel,
                 POINT offset) {
    const auto& boxes = dc.clip_boxes();
    const Surface* surface = call.immediate_surface();
    if (surface && dc.rop2 == R2_COPYPEN && boxes.size() == 1) {
        // The common case, a plain copy through one clip box: each span is
        // cut to the box and written.
        const pixman_box32_t& clip = boxes.front();
        for (const Span& span : spans) {
            const int y = span.y + offset.y;
            const int x0 = std::max(span.x0 + offset.x, clip.x1);
            const int x1 = std::min(span.x1 + offset.x, clip.x2);
            // Right and bottom edges are exclusive. Testing x0 < x1 drops spans wholly beside the
            // box, whose pixel count would be zero or negative.
            if (y >= clip.y1 && y < clip.y2 && x0 < x1) {
                std::fill_n(surface->row(y) + x0, x1 - x0, pixel);
            }
        }
        return;
    }
    const pixman_box32_t* end = boxes.data() + boxes.size();
    for (const Span& span : spans) {
        const int y = span.y + offset.y, x0 = span.x0 + offset.x, x1 = span.x1 + offset.x;
        // Boxes of one band share their rows, so the walk goes right until a box starts at or past
        // the span's end or lies in a lower band. A span 0..10 against boxes 2..4 and 6..20 is
        // painted as 2..4 and 6..10.
        for (const pixman_box32_t* box = first_clip_box(boxes, x0, y);
             box != end && box->y1 <= y && box->x1 < x1; ++box) {
            call.paint_row(y, std::max(x0, box->x1), std::min(x1, box->x2), pixel, dc.rop2);
        }
    }
}

RowRange visible_rows(DcObject& dc) {
    const auto& boxes = dc.clip_boxes();
    // An empty clip has no front or back box to read, so it gives an empty range at once.
    if (boxes.empty()) {
        return RowRange{0, 0, 0, 0};
    }
    // The first and last boxes give the vertical range, but left and right edges differ from band
    // to band and need the loop.
    RowRange rows{boxes.front().y1, boxes.back().y2, boxes.front().x1, boxes.front().x2};
    for (const auto& box : boxes) {
        rows.left = std::min(rows.left, box.x1);
        rows.right = std::max(rows.right, box.x2);
    }
    return rows;
}

} // namespace tarn::gdi
