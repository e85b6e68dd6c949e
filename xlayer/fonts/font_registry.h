// The font registry: every font XLoadQueryFont made, by font id.
//
// The registry is the only owner of each font's GDI font and XFontStruct.
// The realisation selects fonts from it by the GC's `font`; XTextWidth and
// XFreeFont look fonts up by `fid`. Callers hold the layer lock.
#pragma once

#include <X11/Xlib.h>
#include <windows.h>

#include <map>

namespace tarn::xlayer {

struct FontEntry {
    HFONT font = nullptr;
    XFontStruct* info = nullptr; // allocated with new
};

class LayerState;

// The fonts of the open display; they are released with it.
std::map<Font, FontEntry>& font_registry(LayerState& state);

// Deletes one entry's GDI font and XFontStruct and forgets it.
void release_font(LayerState& state, Font id);

} // namespace tarn::xlayer
