#include "components/image_preview.h"
#include "components/theme_rgb.h"

#include "components/image_resize.h"
#include "components/image_source.h"
#include "components/painting.h"
#include "components/preview_fit.h"
#include "components/theme.h"

#include <algorithm>

namespace orrery {

namespace {

constexpr ThemeColor default_title{20, 20, 20};
constexpr ThemeColor default_caption{100, 100, 100};

constexpr int32_t area_inset_x = 16;
constexpr int32_t area_inset_top = 40;
constexpr int32_t area_margin_height = 84; // top inset plus caption band
constexpr int32_t title_baseline = 28;     // below the top
constexpr int32_t caption_baseline = 16;   // above the bottom

} // namespace

void XImagePreview::paint() {
    if (!visible) {
        return;
    }
    paint_panel(*this, left, top, right, bottom);
    draw_label(*this, left + area_inset_x, top + title_baseline, "Image preview",
               theme_rgb(ThemeSlot::fg, default_title));

    const int32_t area_x = left + area_inset_x;
    const int32_t area_y = top + area_inset_top;
    const PicturePlacement placement = place_picture(
        width() - 2 * area_inset_x, height() - area_margin_height, item.width, item.height, zoom);
    switch (placement.fit) {
    case PictureFit::fitted: {
        RgbImage image = load_image(item, std::max(placement.width, 1));
        if (image.width != 0 && image.height != placement.height && placement.height > 0) {
            // The source's own height can differ from the rounded target by
            // its truncation (or entirely, for a file whose aspect is not the
            // item's nominal one).
            image = resize_nearest(image, placement.width, placement.height);
        }
        put_rgb_image(*this, image, area_x + placement.x, area_y + placement.y);
        break;
    }
    case PictureFit::column:
        put_rgb_image(*this, load_image(item, 1), area_x, area_y);
        break;
    case PictureFit::oversized:
        break;
    }

    draw_label(*this, left + area_inset_x, bottom - caption_baseline, preview_caption(item, zoom),
               theme_rgb(ThemeSlot::muted, default_caption));
}

} // namespace orrery
