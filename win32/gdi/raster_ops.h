// Painting pixel sets into a device context through its clip and raster operation.
#pragma once

#include "gdi/batch.h"
#include "gdi/dc.h"
#include "gdi/raster/span_set.h"

namespace tarn::gdi {

// The binary raster operation `rop2` (R2_*) of destination and pen pixels.
uint32_t apply_rop2(int rop2, uint32_t dst, uint32_t pen);

// Paints `count` pixels from `row` with `pixel` through `rop2`.
void paint_run(uint32_t* row, int count, int rop2, uint32_t pixel);

// Paints every span (sorted and merged, as SpanSet::spans() gives them),
// displaced by `offset`, with `pixel` through the DC's clip and raster
// operation, as part of `call`.
void paint_spans(DrawCall& call, DcObject& dc, const std::vector<Span>& spans, uint32_t pixel,
                 POINT offset);

// The rows worth generating for this DC: those its clip can reach.
RowRange visible_rows(DcObject& dc);

} // namespace tarn::gdi
