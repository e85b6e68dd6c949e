// FillRect belongs to USER32; GDI does the filling.
#include "gdi/brush_fill.h"

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    return tarn::gdi::fill_rect(hDC, lprc, hbr);
}
