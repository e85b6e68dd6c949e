// A scrollable, virtualised grid of square thumbnail tiles with a size slider
// and a status line.
//
// Only the visible range of tiles (grid_layout.h) is decoded and drawn;
// thumbnails come from the grid's own cache, decoded on first need. Scrolling
// is by the mouse wheel; no scroll bar is drawn.
#pragma once

#include "components/framework/component.h"
#include "components/grid/grid_layout.h"
#include "components/pictures/media_item.h"
#include "components/pictures/thumbnail_cache.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orrery {

struct XThumbnailGrid : XComponent {
    std::vector<MediaItem> items; // item i is tile i
    int32_t thumb_size = 128;     // tile edge; the slider sets 64-320
    int32_t scroll = 0;           // pixels, at least 0; wheel-down stops at the maximum
    int32_t selected = -1;        // negative: none
    ThumbnailCache cache{8388608};

    // Panel, title, slider, status line, then the visible tiles with their
    // captions and the selection's accent outline. Leaves the shared GC's
    // line width at 3 when the outline was drawn.
    void paint();

    // One press of X button `button` at window coordinates (x, y): buttons 4
    // and 5 scroll by one row, a press on the slider sets the tile size, a
    // press on a tile's square selects it. True when the press changed the
    // view or the selection.
    bool hit(int32_t x, int32_t y, uint32_t button);

    GridLayout layout() const;
};

// The status line: tile size, visible and total tiles, cached thumbnails.
std::string grid_status_text(int32_t thumb_size, size_t visible, size_t total, size_t cached);

} // namespace orrery
