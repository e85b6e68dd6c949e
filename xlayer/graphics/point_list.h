// X point lists as GDI points, in either coordinate mode.
#pragma once

#include <X11/Xlib.h>
#include <windows.h>

#include <vector>

namespace tarn::xlayer {

// The absolute points of `points`: as given (CoordModeOrigin) or each
// relative to the one before (CoordModePrevious). Running sums are formed
// in 64 bits and each result is clamped to int.
std::vector<POINT> absolute_points(const XPoint* points, int count, int mode);

} // namespace tarn::xlayer
