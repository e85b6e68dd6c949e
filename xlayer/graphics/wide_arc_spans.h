// The pixels of a wide arc outline (XDrawArc with a line width above 1) as
// X defines them: the centres within half the line width of the arc,
// measured along the ellipse's normals, between the straight ends across
// the arc at its start and end (CapButt), with a half-disc of the line
// width beyond each end for CapRound. A centre on the boundary counts when
// the inside lies immediately to its right, or below.
#pragma once

#include "graphics/spans.h"

#include <cstdint>

namespace tarn::xlayer {

enum class ArcCap { butt, round };

SpanList wide_arc_spans(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                        int32_t angle2, int32_t line_width, ArcCap cap, const SpanLimits& limits);

} // namespace tarn::xlayer
