// What the layer has put into a drawable's device context, so that a
// realisation skips the GDI calls that would change nothing.
//
// Every drawable record carries one. It describes the DC in `hdc`; when the
// record's DC is another one (a new surface), nothing is known and every
// value is set again. Only the realisation and the text calls change the
// DC's pen, brush, colours, background mode, raster operation and text
// alignment, and they keep this record true.
#pragma once

#include <windows.h>

#include <compare>
#include <cstdint>

namespace tarn::xlayer {

struct PenKey {
    uint32_t pixel = 0;
    int32_t width = 0;
    DWORD style = 0;

    friend auto operator<=>(const PenKey&, const PenKey&) = default;
};

// The GC values that decide the pen, the brush and the colours, and which
// of them a call uses.
struct InkKey {
    uint32_t foreground = 0;
    uint32_t background = 0;
    int32_t line_width = 0;
    int32_t line_style = 0;
    int32_t cap_style = 0;
    int32_t join_style = 0;
    bool fill = false;
    bool outline = false;

    friend bool operator==(const InkKey&, const InkKey&) = default;
};

struct DcState {
    HDC hdc = nullptr; // the DC described; any other DC is unknown

    HPEN pen = nullptr; // selected pen, null when unknown
    bool pen_is_cached = false;
    PenKey pen_key; // the key of `pen` when it is cached
    HBRUSH brush = nullptr;
    bool brush_is_cached = false;
    uint32_t brush_pixel = 0; // the key of `brush` when it is a cached one

    // The values the selected pen, brush and colours were realised from,
    // while all of them are cached or stock objects.
    InkKey inks;
    bool inks_valid = false;

    COLORREF text_color = CLR_INVALID;
    COLORREF bk_color = CLR_INVALID;
    int bk_mode = 0;                                // 0: unknown
    int rop2 = 0;                                   // 0: unknown
    UINT text_align = static_cast<UINT>(GDI_ERROR); // unknown
};

} // namespace tarn::xlayer
