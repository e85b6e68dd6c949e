// A scrollable, virtualised grid of square thumbnail tiles with a size slider
// and a status line.
//
// Only the visible range of tiles (grid_layout.h) is decoded and drawn;
// thumbnails come from the grid's own cache, decoded on first need. With
// `workers` set, the thumbnails of items naming files are made off the
// loop instead: a paint asks the workers for the visible ones it lacks (in
// tile order, replacing earlier requests) and shows a placeholder square
// until take_finished brings them in. The captions of items naming files
// are cut to fit their tile; a file that did not decode shows the reason as
// its caption. Scrolling is by
// the mouse wheel; no scroll bar is drawn.
#pragma once

#include "components/framework/component.h"
#include "components/framework/screen_picture.h"
#include "components/grid/grid_layout.h"
#include "components/pictures/media_item.h"
#include "components/pictures/thumbnail_cache.h"
#include "components/pictures/thumbnail_workers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orrery {

struct XThumbnailGrid : XComponent {
    std::vector<MediaItem> items; // item i is tile i
    int32_t thumb_size = 128;     // tile edge; the slider sets 64-320
    int32_t scroll = 0;           // pixels, at least 0; wheel-down stops at the maximum
    int32_t selected = -1;        // negative: none
    ThumbnailCache cache{8388608};
    size_t skipped = 0;                  // files named but not shown; in the status line
    ThumbnailWorkers* workers = nullptr; // null: every thumbnail is made in paint
    std::unordered_map<std::string, std::string> failures; // thumbnail key -> reason
    // Keys made since the visible range or tile size last changed: one the
    // cache evicted meanwhile (its budget below a screenful) is not asked
    // for again until the view changes, so a small budget cannot keep the
    // workers busy for ever.
    std::unordered_set<std::string> made;
    KeptPictures shown_pictures; // the thumbnails last drawn, in the screen's pixels

    // Moves the workers' finished thumbnails into the cache (or their
    // reasons into `failures`). True when there were any.
    bool take_finished();

    // Panel, title, slider, status line, then the visible tiles with their
    // captions and the selection's accent outline. Leaves the shared GC's
    // line width at 3 when the outline was drawn. The thumbnails drawn are
    // kept in the screen's pixels and put again by the next paint while
    // their pictures stay the same; those it does not draw are freed.
    void paint();

    // Frees the thumbnails kept in the screen's pixels, for an owner that
    // stops painting the grid (it is hidden under another picture).
    void release_pictures() { shown_pictures.clear(); }

    // One press of X button `button` at window coordinates (x, y): buttons 4
    // and 5 scroll by one row, a press on the slider sets the tile size, a
    // press on a tile's square selects it. True when the press changed the
    // view or the selection.
    bool hit(int32_t x, int32_t y, uint32_t button);

    GridLayout layout() const;

private:
    struct ViewKey {
        int64_t first = 0;
        int64_t end = 0;
        int32_t thumb_size = 0;
        friend bool operator==(const ViewKey&, const ViewKey&) = default;
    };
    ViewKey view_; // the view `made` belongs to
};

// The status line: tile size, visible and total tiles, cached thumbnails,
// and, when files were skipped, their count ("128px  24/42  cache 24
// skipped 1": the words "thumb" and "visible" give way to it).
std::string grid_status_text(int32_t thumb_size, size_t visible, size_t total, size_t cached,
                             size_t skipped = 0);

// The longest start of `text` that `font` draws within `width` pixels,
// never ending inside a UTF-8 character.
std::string_view fit_caption(const XFontStruct* font, std::string_view text, int64_t width);

} // namespace orrery
