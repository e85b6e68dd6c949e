/*
 * Fits an item into the preview area by taking the tighter of the two side ratios, scaling it by
 * the zoom and centring the result, and formats the caption from the item and the unclamped zoom.
 */
#include "components/preview/preview_fit.h"

#include "components/pictures/image_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orrery {

namespace {

// A rounded side, or -1 when it cannot be an acceptable image side.
int64_t target_side(double exact) {
    const double rounded = std::round(exact);
    // Written as a negated range test so that NaN fails it too; it must come before the cast,
    // which is undefined for a value int64_t cannot hold.
    if (!(rounded >= 0.0 && rounded <= double(max_image_pixels))) {
        return -1;
    }
    return static_cast<int64_t>(rounded);
}

} // namespace

PicturePlacement place_picture(int32_t area_width, int32_t area_height, int32_t item_width,
                               int32_t item_height, double zoom) {
    PicturePlacement placement;
    if (item_width <= 0 || item_height <= 0 || area_width <= 0 || area_height <= 0) {
        placement.fit = PictureFit::column;
        return placement;
    }
    const double z = std::max(zoom, min_preview_zoom);
    // The smaller ratio keeps the whole item inside the area at zoom 1: 1600x900 in 800x600 gives
    // min(0.667, 0.5) = 0.5, so 800x450 at (0, 75). At zoom 2 it is 1600x900 at (-400, -150).
    const double fit = std::min(double(area_height) / item_height, double(area_width) / item_width);
    const double scale = z * fit;
    const int64_t width = target_side(item_width * scale);
    const int64_t height = target_side(item_height * scale);
    // A zero side is drawn at 1 (width) or unchanged (height), so it counts as 1 here.
    if (width < 0 || height < 0 ||
        !image_size_acceptable(std::max<int64_t>(width, 1), std::max<int64_t>(height, 1))) {
        placement.fit = PictureFit::oversized;
        return placement;
    }
    placement.fit = PictureFit::fitted;
    placement.width = static_cast<int32_t>(width);
    placement.height = static_cast<int32_t>(height);
    placement.x = (area_width - placement.width) / 2;
    placement.y = (area_height - placement.height) / 2;
    return placement;
}

std::string preview_caption(const MediaItem& item, double zoom) {
    char text[160];
    const int length = std::snprintf(text, sizeof text, "%s  %dx%d  zoom %.2fx", item.name.c_str(),
                                     item.width, item.height, zoom);
    if (length < 0) {
        return std::string();
    }
    // snprintf returns the untruncated length, so it is capped at the 159 bytes actually stored.
    return std::string(text, std::min<size_t>(size_t(length), sizeof text - 1));
}

} // namespace orrery
