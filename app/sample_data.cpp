/*
 * Builds the pilot's media items in memory from constants and loop counters, reading nothing from
 * disk.
 */
#include "app/sample_data.h"

#include <cstdio>
#include <string>

namespace orrery {

std::vector<MediaItem> sample_photos() {
    std::vector<MediaItem> items;
    items.reserve(224);
    for (int n = 1; n <= 24; ++n) {
        items.push_back(MediaItem{.name = "photo-" + std::to_string(n) + ".ppm",
                                  .path = "",
                                  .width = 640,
                                  .height = 400,
                                  .index = n});
    }
    // Widths repeat every 5 items and heights every 3, so a size recurs after 15: k = 7 gives 640
    // + 160 = 800 by 400 + 60 = 460. Indices start at 1 again, so 1 to 24 occur in both runs and
    // do not identify an item.
    for (int k = 0; k < 200; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.jpg", k);
        items.push_back(MediaItem{.name = name,
                                  .path = "",
                                  .width = 640 + 80 * (k % 5),
                                  .height = 400 + 60 * (k % 3),
                                  .index = k + 1});
    }
    return items;
}

MediaItem sample_clip() {
    return MediaItem{.name = "clip.mp4",
                     .path = "",
                     .width = 1280,
                     .height = 720,
                     .index = 99,
                     .is_video = true,
                     .duration = 95.0};
}

} // namespace orrery
