// Scan conversion of polygons and discs with real-valued vertices.
//
// Integer coordinates are pixel centres: a pixel belongs to a shape when its
// centre lies inside, with the top and left edges inside and the bottom and
// right edges outside, so adjacent shapes never share a pixel.
#pragma once

#include "gdi/raster/span_set.h"

#include <cstddef>

namespace tarn::gdi {

struct PointD {
    double x;
    double y;
};

enum class FillRule { alternate, winding };

void fill_polygon(const PointD* points, size_t count, FillRule rule, SpanSet& out);

// The disc of `radius` around `centre`.
void fill_disc(PointD centre, double radius, SpanSet& out);

// Pixel coordinates from doubles, kept far from the limits of int.
int clamp_coordinate(double v);

} // namespace tarn::gdi
