#include "graphics/span_fill.h"

#include "graphics/gdi/gc_realization.h"
#include "graphics/gdi/gdi_mapping.h"

#include <windows.h>

namespace tarn::xlayer {

SpanLimits drawable_limits(const DrawTarget& t) {
    return SpanLimits{0, 0, t.record->width, t.record->height};
}

void fill_spans(const DrawTarget& t, const SpanList& spans) {
    if (spans.empty()) {
        return;
    }
    GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush, Outline::none);
    if (!r.ok()) {
        return;
    }
    // FillRect ignores the raster operation; Rectangle with the null pen
    // fills its box less the right column and bottom row through it.
    const bool copy = r.raster_operation() == R2_COPYPEN;
    auto draw = [&](const Span& s, int32_t bottom) {
        if (copy) {
            RECT box{s.left, s.y, s.right, bottom};
            FillRect(r.dc(), &box, r.brush());
        } else {
            Rectangle(r.dc(), s.left, s.y, s.right + 1, bottom + 1);
        }
    };
    // Rows whose spans are the same as the row above's grow the rectangles
    // begun there.
    size_t open_begin = 0, open_end = 0; // the open rectangles' first spans
    int32_t open_bottom = 0;
    size_t i = 0;
    while (i < spans.size()) {
        size_t row_end = i;
        while (row_end < spans.size() && spans[row_end].y == spans[i].y) {
            ++row_end;
        }
        bool same = open_end > open_begin && spans[i].y == open_bottom &&
                    row_end - i == open_end - open_begin;
        for (size_t k = 0; same && k < row_end - i; ++k) {
            same = spans[i + k].left == spans[open_begin + k].left &&
                   spans[i + k].right == spans[open_begin + k].right;
        }
        if (same) {
            open_bottom = spans[i].y + 1;
        } else {
            for (size_t k = open_begin; k < open_end; ++k) {
                draw(spans[k], open_bottom);
            }
            open_begin = i;
            open_end = row_end;
            open_bottom = spans[i].y + 1;
        }
        i = row_end;
    }
    for (size_t k = open_begin; k < open_end; ++k) {
        draw(spans[k], open_bottom);
    }
}

} // namespace tarn::xlayer
