// The font registry: every font XLoadQueryFont made, by font id.
//
// The registry is the only owner of each font's GDI font and XFontStruct.
// Every call given a font finds it here first, by id (the GC's `font`) or
// by the XFontStruct the program holds (XTextWidth, XFreeFont), so a freed
// font's structure is never read. Callers hold the layer lock.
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
const std::map<Font, FontEntry>& font_registry(LayerState& state);

// The entry of a loaded font of the open display, or null.
const FontEntry* find_font(LayerState& state, Font id);
// The entry whose XFontStruct is `info`, or null (also for a freed one).
const FontEntry* find_font_struct(LayerState& state, const XFontStruct* info);

// Takes ownership of the entry under its info's fid; when it runs out of
// memory the exception passes and the caller keeps the entry.
void add_font(LayerState& state, FontEntry entry);

// Deletes one entry's GDI font and XFontStruct and forgets it.
void release_font(LayerState& state, Font id);

} // namespace tarn::xlayer
