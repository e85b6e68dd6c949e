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

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarn::gdi {

// Pixels a surface still owes: while `owed`, the `count` pixels at `to` are
// to be read as a copy of those at `from`. The owner of the memory uses it to
// hand its pixels away without copying them and to recycle an older buffer in
// their place, copying only if something needs the old contents. Every DC
// made over the memory with the same record settles it before it first reads
// there or draws what depends on what is there, so the copy is made once.
// Copies, fills and image transfers that overwrite a rectangle only note it
// as drawn over, and the copy, when it is made, leaves those parts alone;
// once they cover the whole surface, nothing of the copy is needed and it is
// cancelled. Read and settled under GDI's lock, through the functions below.
struct DrawnOver;
struct OwedPixels {
    uint32_t* to = nullptr;
    const uint32_t* from = nullptr;
    size_t count = 0;
    bool owed = true;
    std::shared_ptr<DrawnOver> drawn_over; // null: nothing drawn over yet
};

// `owed` (may be null) is the record of what `bits` still owe; `to` must be
// `bits` and `count` width x height.
HDC create_surface_dc(uint32_t* bits, int width, int height,
                      std::shared_ptr<OwedPixels> owed = nullptr);

// Makes the copy now if it is still owed (of what is not drawn over).
void settle_owed_pixels(OwedPixels& owed);
// Whether the copy is still owed and nothing has been drawn over since: the
// pixels are still those of `from`.
bool pixels_untouched(const OwedPixels& owed);

// Limits every drawing call on the surface DC `hdc` to a copy of `region`
// (device coordinates), whatever clip region the program selects: the part
// of a window a DC from BeginPaint may paint. SelectClipRgn, NULL included,
// only narrows it; GetClipBox reports the two together.
BOOL set_system_clip(HDC hdc, HRGN region);

} // namespace tarn::gdi
