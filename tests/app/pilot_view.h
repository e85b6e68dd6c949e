// What the pilot's window should show, for tests that read it back: a
// thumbnail at its tile, the preview's picture of an item at a zoom. The
// pictures are made as the components make them; the tests check that the
// window shows them where the layout puts them.
#pragma once

#include "components/pictures/image_source.h"
#include "components/pictures/media_item.h"
#include "components/preview/preview_fit.h"
#include "support/pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace pilot_view {

// The preview's image area in the pilot's window.
inline constexpr Box preview_area{756, 52, 1172, 386};
// The first tile of the grid, scrolled to the top, at 128-pixel tiles.
inline constexpr int first_tile_x = 28;
inline constexpr int first_tile_y = 84;
// From one tile's left edge to the next one's.
inline constexpr int tile_pitch = 140;
// The player's accent colour without a theme (play symbol, progress fill).
inline constexpr uint32_t accent = 0x0969DA;

inline uint32_t image_pixel(const orrery::RgbImage& image, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
    return rgb_pixel(image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]);
}

// Whether `image` appears with its top-left corner at (x0, y0), looking only
// inside `clip`.
inline bool shows_image(const Pixels& pixels, const orrery::RgbImage& image, int x0, int y0,
                        const Box& clip) {
    if (image.width == 0) {
        return false;
    }
    for (int y = std::max(y0, clip.top); y < std::min(y0 + image.height, clip.bottom); ++y) {
        for (int x = std::max(x0, clip.left); x < std::min(x0 + image.width, clip.right); ++x) {
            if (pixels(x, y) != image_pixel(image, x - x0, y - y0)) {
                return false;
            }
        }
    }
    return true;
}

// `image` brought to width x height by nearest neighbour, as the preview
// corrects a picture whose height differs from the fitted one.
inline orrery::RgbImage nearest(const orrery::RgbImage& image, int width, int height) {
    orrery::RgbImage exact;
    exact.width = width;
    exact.height = height;
    exact.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const size_t from = (static_cast<size_t>(j * image.height / height) * image.width +
                                 static_cast<size_t>(i * image.width / width)) *
                                3;
            std::copy_n(&image.pixels[from], 3,
                        &exact.pixels[(static_cast<size_t>(j) * width + i) * 3]);
        }
    }
    return exact;
}

// Whether the preview shows `item` at `zoom`, inside its image area.
inline bool preview_shows(const Pixels& pixels, const orrery::MediaItem& item, double zoom) {
    const int w = preview_area.right - preview_area.left;
    const int h = preview_area.bottom - preview_area.top;
    const orrery::PicturePlacement place =
        orrery::place_picture(w, h, item.width, item.height, zoom);
    if (place.fit != orrery::PictureFit::fitted) {
        return false;
    }
    orrery::RgbImage image = orrery::load_image(item, std::max(place.width, 1));
    if (image.height != place.height) {
        image = nearest(image, place.width, place.height);
    }
    return shows_image(pixels, image, preview_area.left + place.x, preview_area.top + place.y,
                       preview_area);
}

// Whether the grid's first tile shows `item`'s 128-pixel thumbnail.
inline bool first_tile_shows(const Pixels& pixels, const orrery::MediaItem& item) {
    return shows_image(pixels, orrery::load_image(item, 128), first_tile_x, first_tile_y,
                       Box{0, 0, pixels.width(), pixels.height()});
}

} // namespace pilot_view
