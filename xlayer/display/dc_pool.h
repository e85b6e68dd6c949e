// The memory DCs that surfaces are drawn and read through.
//
// A surface holds only its DIB section, one GDI object. While something
// draws on it or copies from it, the DIB section is selected into one of a
// few memory DCs the display keeps, and stays there until that DC is
// wanted for another surface, the one unused longest first; so a surface
// drawn on again soon finds its DC still in place. Windows selects a bitmap
// into one DC at a time: a surface has at most one DC, a DC at most one
// surface. The DCs are made when the display opens and deleted when it
// closes. All calls need the layer lock.
#pragma once

#include "display/drawables.h"

#include <windows.h>

#include <cstddef>

namespace tarn::xlayer {

class LayerState;

// How many DCs the display keeps: enough for a copy's source and
// destination and a temporary surface, and for a few surfaces drawn in
// turn.
inline constexpr size_t dc_pool_size = 8;

// Makes the display's DCs (as many as GDI gives, up to dc_pool_size):
// false when GDI gives none, and nothing could be drawn.
bool open_dc_pool(LayerState& state);

// The DC that selects the record's DIB section, now the last used; the
// record's hdc. A record given a DC starts with nothing known of it (its
// dc_state is reset). For a window, its window DC (window_dc.h). Null when
// the record has no pixels or no DC can be had.
HDC surface_dc(LayerState& state, DrawableRecord& record);

// Takes the record's DIB section out of its DC, if it has one; the DC goes
// back to the pool selecting stock objects only.
void release_surface_dc(LayerState& state, DrawableRecord& record);

// How many DCs the pool holds.
size_t pooled_dc_count(LayerState& state);

} // namespace tarn::xlayer
