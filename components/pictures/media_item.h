// The two data records the components exchange.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace orrery {

// One photograph or clip. Copied by value. A plain aggregate, built with
// designated initialisers so that every value is named:
//   MediaItem{.name = "photo-4.ppm", .path = "", .width = 640, .height = 400, .index = 4}
struct MediaItem {
    std::string name; // shown in captions; the cache key when `path` is empty
    std::string path; // file to read; empty for generated pictures
    int32_t width = 0;
    int32_t height = 0;
    int32_t index = 0; // sequence number; also seeds the generated picture
    bool is_video = false;
    double duration = 0.0; // seconds; 0 for photographs
};

// An allocator whose resize leaves new elements uninitialised: pictures are
// written whole right after they are sized, so zeroing them first would only
// double the memory traffic.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Pixel bytes; resizing to a larger size leaves the new bytes unset.
using PixelBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// A top-down array of 3-byte RGB pixels. A width of 0 means "no image".
struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    PixelBytes pixels; // width * height * 3 bytes: red, green, blue
};

} // namespace orrery
