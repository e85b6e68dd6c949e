// The GDI half of USER's FillRect: filling a rectangle of a DC with a brush,
// through the DC's clip and without its raster operation.
#pragma once

#include <windows.h>

namespace tarn::gdi {

// FillRect's result and errors: FALSE for an unknown DC or brush, FALSE and
// ERROR_INVALID_PARAMETER for a null rectangle; a hollow brush or an empty
// rectangle fills nothing and succeeds.
int fill_rect(HDC hdc, const RECT* rect, HBRUSH brush);

} // namespace tarn::gdi
