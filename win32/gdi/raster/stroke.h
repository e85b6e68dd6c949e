// Geometric pens: paths widened to the pen's width with its caps and joins,
// and cut into dashes.
#pragma once

#include "gdi/raster/scan_convert.h"

#include <cstdint>
#include <vector>

namespace tarn::gdi {

// How a geometric pen ends an open path and joins its segments.
enum class PenCap : uint8_t { round, square, flat };
enum class PenJoin : uint8_t { round, bevel, miter };

struct StrokeStyle {
    double width = 1;
    PenCap cap = PenCap::round;
    PenJoin join = PenJoin::round;
};

enum class PathShape { open, closed };

// Adds the pixels the pen covers along `path` to `out`.
void stroke_path(const std::vector<PointD>& path, PathShape shape, const StrokeStyle& style,
                 SpanSet& out);

// The pieces of `path` that a dash pattern (lengths in pixels, on first)
// leaves drawn. A closed path is walked back to its start. Only pieces within
// `margin` of the visible area are made; the rest only advance the pattern.
std::vector<std::vector<PointD>> dash_path(const std::vector<PointD>& path, PathShape shape,
                                           const std::vector<double>& pattern, RowRange visible,
                                           double margin);

// The dash pattern of a geometric pen style, scaled to its width; empty for solid.
std::vector<double> geometric_dashes(int style, double width);

} // namespace tarn::gdi
