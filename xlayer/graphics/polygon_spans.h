// The pixels of a filled polygon as X defines them.
//
// A pixel is inside when its centre (the integer point) is inside the
// polygon by the fill rule. A centre on an edge is inside when the inside
// lies immediately to its right; a centre on a horizontal edge, when the
// inside lies immediately below. EvenOddRule counts crossings, WindingRule
// their winding number; the last vertex joins the first.
#pragma once

#include "graphics/spans.h"

#include <windows.h>

#include <span>

namespace tarn::xlayer {

SpanList polygon_spans(std::span<const POINT> vertices, bool winding, const SpanLimits& limits);

} // namespace tarn::xlayer
