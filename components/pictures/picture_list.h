// The pictures the user names on the command line: files and folders,
// turned into the grid's items.
#pragma once

#include "components/pictures/media_item.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orrery {

struct PictureList {
    std::vector<MediaItem> items; // in order; index = position + 1
    size_t skipped = 0;           // named or found, but unreadable or no picture
};

// For each path in turn: a folder gives its regular files whose content is
// a supported picture with a readable header, in natural name order
// (natural_order.h), not descending into subfolders and passing over
// hidden (dot) files; a file gives itself. Each item is named after its
// file, with its path and its shown size (after EXIF orientation). Files
// that cannot be opened, are not pictures, or whose header is refused are
// counted in `skipped`, as is a path that names nothing. Opening never
// waits on a FIFO.
PictureList list_pictures(const std::vector<std::string>& paths);

} // namespace orrery
