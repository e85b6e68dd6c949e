// One-pixel solid lines copied straight onto a DC's pixels: the quick path
// of PolyPolyline for the case that dominates it (a plain pen, the copy
// raster operation, drawing that lands at once, a clip of one box). A pixel
// two lines share is simply written twice with the same colour, so no pixel
// set is gathered.
#pragma once

#include "gdi/batch.h"
#include "gdi/dc.h"

#include <windows.h>

namespace tarn::gdi {

// Whether copy_solid_polylines can draw on `dc` within `call`.
bool solid_lines_apply(DcObject& dc, const DrawCall& call);

// Draws the polylines (`counts[i]` points each, every count at least 2, the
// points in logical coordinates one polyline after another) with the DC's
// pen, each line without its last point. Only when solid_lines_apply.
void copy_solid_polylines(DcObject& dc, const DrawCall& call, const POINT* points,
                          const DWORD* counts, DWORD polylines);

} // namespace tarn::gdi
