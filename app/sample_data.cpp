#include "app/sample_data.h"

#include <cstdio>
#include <string>

namespace orrery {

std::vector<MediaItem> sample_photos() {
    std::vector<MediaItem> items;
    items.reserve(224);
    for (int n = 1; n <= 24; ++n) {
        items.push_back(
            MediaItem{"photo-" + std::to_string(n) + ".ppm", "", 640, 400, n, false, 0.0});
    }
    for (int k = 0; k < 200; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.jpg", k);
        items.push_back(
            MediaItem{name, "", 640 + 80 * (k % 5), 400 + 60 * (k % 3), k + 1, false, 0.0});
    }
    return items;
}

MediaItem sample_clip() {
    return MediaItem{"clip.mp4", "", 1280, 720, 99, true, 95.0};
}

} // namespace orrery
