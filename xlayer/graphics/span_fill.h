// Fills computed in the layer, handed to GDI: spans drawn as rectangles in
// the GC's foreground through its raster operation and clip. Line width,
// style and dashes play no part.
#pragma once

#include "graphics/gdi/draw_target.h"
#include "graphics/spans.h"

namespace tarn::xlayer {

// The drawable's own box: the spans worth computing for it.
SpanLimits drawable_limits(const DrawTarget& t);

// Draws `spans` (as span lists are built: rows in order, each row's spans
// disjoint and from left to right), each pixel once.
void fill_spans(const DrawTarget& t, const SpanList& spans);

} // namespace tarn::xlayer
