// One media item shown large: fitted into the panel, centred, zoomed, with a
// caption of its name, nominal size and zoom.
#pragma once

#include "components/framework/component.h"
#include "components/framework/screen_picture.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/image_source.h"
#include "components/pictures/media_item.h"
#include "components/pictures/preview_decoder.h"
#include "components/preview/preview_fit.h"
#include "render/box.h"

#include <functional>
#include <optional>

namespace orrery {

// The image area is (left + 16, top + 40) with width right - left - 32 and
// height bottom - top - 84. The owner writes `item` and `zoom` and repaints;
// the preview has no input handling. The picture is not clipped: above the
// fitted size it extends past the area and the panel, centred on the area.
//
// Only the part of the picture that lands on the drawable is made, straight
// in the screen's pixels, and it is kept: a paint in which nothing it
// depends on changed (the item and its file or the decoder's picture, the
// zoom, the bounds, the theme's page colour, the drawable's size and the
// screen) puts the kept picture again. A paint that shows no picture frees
// it, so it holds at most one drawable-sized image.
//
// With `decoder` set, the picture of an item naming a file is made off the
// loop instead: a paint asks the decoder for the item at the width the zoom
// needs and, until that picture is taken, shows what it had (the last
// picture of the same item, where it was drawn) or a placeholder square.
struct XImagePreview : XComponent {
    MediaItem item;
    double zoom = 1.0;                 // relative to the fitted size; drawn at 0.05 at least
    PreviewDecoder* decoder = nullptr; // null: the picture is made in paint

    // Takes the decoder's finished picture; true when it is the one the next
    // paint draws (the window must be repainted). A picture for another item
    // or width is dropped.
    bool take_finished();

    // Panel, title, picture, caption. Nothing while not visible.
    void paint();

    // Whether the picture the next paint draws covers every pixel of `area`
    // (drawable coordinates), so that what is painted there before the
    // preview cannot be seen. Only a generated picture counts (one read
    // from a file may fall short of its size); false while not visible.
    bool picture_covers(const Box& area) const;

private:
    // What a kept picture was made from and for: equal keys, equal pictures.
    struct PictureKey {
        MediaItem item;
        FileStamp file;         // the item's file, when made in paint
        uint64_t decoded = 0;   // which picture taken from the decoder; 0: made in paint
        Rgb background;         // under transparent parts
        PictureRequest request; // its part: what lands on the drawable
        int32_t x = 0, y = 0;   // where the picture's top-left goes
        ScreenLayout screen;
        bool same(const PictureKey& other) const;
    };
    using RowMaker = std::function<bool(const PictureRequest&, PictureRows&)>;

    // Where the picture goes relative to the image area's origin.
    PicturePlacement placement() const;
    // `made_from` completed with the request, cut to the part that lands on
    // the drawable, the place and the screen.
    PictureKey picture_key(PictureKey made_from, PictureRequest request, int32_t x,
                           int32_t y) const;
    // Puts the kept picture again when it was made for `key`.
    bool put_kept(const PictureKey& key);
    // Makes the picture of `key` from `rows` and puts it, keeping it.
    void make_and_put(const PictureKey& key, const RowMaker& rows);
    // Frees the kept picture: this paint shows none.
    void drop_picture();
    // The request the decoder is asked for under `placement`; none when the
    // picture is not made by the decoder or nothing is drawn.
    std::optional<PreviewRequest> decoder_request(const PicturePlacement& placement) const;
    // The image area's picture when the decoder makes it.
    void paint_decoded(const PicturePlacement& placement, int32_t area_x, int32_t area_y);

    // The last picture taken from the decoder, and where it was drawn
    // relative to the image area's origin.
    std::optional<PreviewPicture> shown_;
    PicturePlacement shown_placement_;
    uint64_t shown_number_ = 0; // counts the pictures taken

    ScreenPicture picture_;
    std::optional<PictureKey> picture_key_;
};

} // namespace orrery
