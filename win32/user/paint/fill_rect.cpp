// FillRect belongs to USER32; GDI does the filling.
#include "gdi/brush_fill.h"
#include "kernel/boundary.h"

using tarn::win32::boundary;

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) noexcept {
    return boundary(0, [&]() -> int { return tarn::gdi::fill_rect(hDC, lprc, hbr); });
}
