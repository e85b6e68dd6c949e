// Where the image preview puts its picture, and the caption under it. Pure
// functions of sizes and numbers; nothing here draws.
#pragma once

#include "components/pictures/media_item.h"

#include <cstdint>
#include <string>

namespace orrery {

// Smallest zoom a picture is drawn at; the stored zoom may be lower.
inline constexpr double min_preview_zoom = 0.05;

enum class PictureFit {
    fitted,   // load_image(item, max(width, 1)), corrected to width x height, at (x, y)
    column,   // no usable size or area: load_image(item, 1) unchanged at the area origin
    oversized // the fitted size is beyond every acceptable image size: no picture
};

// The picture's placement relative to the image area's origin.
struct PicturePlacement {
    PictureFit fit = PictureFit::column;
    int32_t width = 0; // target size; both 0 for column and oversized
    int32_t height = 0;
    int32_t x = 0; // offsets, truncated toward zero; negative when larger than the area
    int32_t y = 0;
};

// The item of item_width x item_height fitted into an area of area_width x
// area_height, scaled by max(zoom, min_preview_zoom) and centred. Target sides
// are rounded halves away from zero. A target beyond the bounds of
// image_buffer.h (or not a number) is oversized rather than an overflowing
// integer or a picture of gigabytes.
PicturePlacement place_picture(int32_t area_width, int32_t area_height, int32_t item_width,
                               int32_t item_height, double zoom);

// "name  WxH  zoom Z.ZZx" with the stored zoom, cut to 159 bytes.
std::string preview_caption(const MediaItem& item, double zoom);

} // namespace orrery
