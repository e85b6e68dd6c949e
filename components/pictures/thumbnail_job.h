// One thumbnail to make, and what making it gives: the unit of work of the
// decode workers, also made directly where no workers run.
#pragma once

#include "components/pictures/decoded_picture.h"
#include "components/pictures/media_item.h"

#include <cstdint>
#include <string>

namespace orrery {

class DiskThumbnails;

struct ThumbnailJob {
    std::string key; // thumbnail_key(item, width) of thumbnail_cache.h
    MediaItem item;  // names a file
    int32_t width = 0;
};

struct FinishedThumbnail {
    std::string key;
    RgbImage image;    // empty on failure
    std::string error; // why, on failure
};

// Opens the job's file without waiting (a FIFO is refused), takes the
// thumbnail from `disk` when it holds a valid one, and otherwise decodes it
// (picture_decoder.h) and stores it there. `disk` may be null.
FinishedThumbnail make_thumbnail(const ThumbnailJob& job, Rgb background, DiskThumbnails* disk);

} // namespace orrery
