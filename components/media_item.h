// The two data records the components exchange.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orrery {

// One photograph or clip. Copied by value.
struct MediaItem {
    std::string name; // shown in captions; the cache key when `path` is empty
    std::string path; // file to read; empty for generated pictures
    int32_t width = 0;
    int32_t height = 0;
    int32_t index = 0; // sequence number; also seeds the generated picture
    bool is_video = false;
    double duration = 0.0; // seconds; 0 for photographs
};

// A top-down array of 3-byte RGB pixels. A width of 0 means "no image".
struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels; // width * height * 3 bytes: red, green, blue
};

} // namespace orrery
