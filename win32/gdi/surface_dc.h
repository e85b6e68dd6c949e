// A device context that draws on pixels the caller owns (a window's client
// area, the screen): 0x00RRGGBB, rows top-down, stride = width. The memory
// must outlive the DC. Released with DeleteDC. Not counted by GetGuiResources.
//
// It behaves like a memory DC with its bitmap fixed: default pen, brush and
// font, SelectObject of pens, brushes, fonts and regions, clip regions, text,
// BitBlt to and from it, CreateCompatibleDC and CreateDIBSection accept it.
// Selecting a bitmap into it fails, as for any non-memory DC.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarn::gdi {

HDC create_surface_dc(uint32_t* bits, int width, int height);

// Limits every drawing call on the surface DC `hdc` to a copy of `region`
// (device coordinates), whatever clip region the program selects: the part
// of a window a DC from BeginPaint may paint. SelectClipRgn, NULL included,
// only narrows it; GetClipBox reports the two together.
BOOL set_system_clip(HDC hdc, HRGN region);

} // namespace tarn::gdi
