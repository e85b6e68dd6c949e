// The pixels of a filled arc (XFillArc) as X defines them.
//
// The ellipse is inscribed in the box x, y, width, height; its centre is at
// (x + width / 2, y + height / 2). A pixel is inside when its centre (the
// integer point) is inside the ellipse and, for part of the ellipse, inside
// the pie slice (between the radials from the centre to the arc's two ends)
// or the chord (on the arc's side of the line joining its ends). The angles
// are in 1/64 degree, counter-clockwise from three o'clock, measured on the
// ellipse as X skews them: the end of angle a lies at
// (cx + width / 2 cos a, cy - height / 2 sin a). A centre on the boundary is
// inside when the inside lies immediately to its right (immediately below,
// where the boundary runs horizontally), as for polygons.
#pragma once

#include "graphics/spans.h"

#include <cstdint>

namespace tarn::xlayer {

enum class ArcFill { pie_slice, chord };

SpanList arc_spans(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                   int32_t angle2, ArcFill mode, const SpanLimits& limits);

} // namespace tarn::xlayer
