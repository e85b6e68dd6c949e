// One media item shown large: fitted into the panel, centred, zoomed, with a
// caption of its name, nominal size and zoom.
#pragma once

#include "components/framework/component.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/image_source.h"
#include "components/pictures/media_item.h"
#include "components/preview/preview_fit.h"
#include "render/box.h"

namespace orrery {

// The image area is (left + 16, top + 40) with width right - left - 32 and
// height bottom - top - 84. The owner writes `item` and `zoom` and repaints;
// the preview has no input handling. The picture is produced again on every
// paint and is not clipped: above the fitted size it extends past the area
// and the panel, centred on the area.
struct XImagePreview : XComponent {
    MediaItem item;
    double zoom = 1.0; // relative to the fitted size; drawn at 0.05 at least

    // Panel, title, picture, caption. Nothing while not visible.
    void paint();

    // Whether the picture the next paint draws covers every pixel of `area`
    // (drawable coordinates), so that what is painted there before the
    // preview cannot be seen. Only a generated picture counts (one read
    // from a file may fall short of its size); false while not visible.
    bool picture_covers(const Box& area) const;

private:
    // Where the picture goes relative to the image area's origin.
    PicturePlacement placement() const;
    // The requested picture of `source` with its top-left at (x, y); only the
    // part that lands on the drawable is made and sent, a band of rows at a
    // time.
    void draw_picture(const PictureSource& source, PictureRequest request, int32_t x,
                      int32_t y) const;
};

} // namespace orrery
