// The fixed sample data the pilot shows.
#pragma once

#include "components/pictures/media_item.h"

#include <vector>

namespace orrery {

// The grid's 224 photographs: photo-1.ppm ... photo-24.ppm, then
// photo-000.jpg ... photo-199.jpg. None names a file.
std::vector<MediaItem> sample_photos();

// The player's clip: "clip.mp4", 1280 x 720, 95 seconds.
MediaItem sample_clip();

} // namespace orrery
