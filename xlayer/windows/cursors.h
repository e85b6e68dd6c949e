// Cursors of the standard cursor font, each shown as the nearest Win32
// system cursor. The table lives as long as the display; callers hold the
// layer lock.
#pragma once

#include "display/layer_state.h"

#include <X11/Xlib.h>
#include <windows.h>

#include <optional>

namespace tarn::xlayer {

// The Win32 cursor of an existing cursor: null for None (the default
// arrow), nothing for an id that names no cursor.
std::optional<HCURSOR> cursor_handle(LayerState& state, Cursor cursor);

// Shows `cursor` while the pointer is in the window; nothing for a window
// without a Win32 window.
void define_cursor(DrawableRecord& record, HCURSOR cursor);

} // namespace tarn::xlayer
