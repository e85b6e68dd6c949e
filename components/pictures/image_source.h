// The one source of pictures for the components.
#pragma once

#include "components/pictures/image_scale.h"
#include "components/pictures/media_item.h"

#include <cstdint>

namespace orrery {

// An item's picture, opened once for any number of parts (image_scale.h).
//
// When the item names a file that opens, it is decoded as a raw PPM
// (ppm_decoder.h) if it is a regular file; a file that opens but is not a
// regular file or does not decode gives the empty image. Opening never
// waits, so a FIFO cannot hold up a paint. An item without a path, or whose
// file does not open, gets its generated placeholder (placeholder.h). A
// width below 1, or a part beyond the bounds of image_buffer.h, gives the
// empty image. The item must outlive the source.
class PictureSource {
public:
    explicit PictureSource(const MediaItem& item);
    ~PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    PicturePart part(const PictureRequest& request) const;

    // The rows of the picture at `width` columns, with its natural height; 0
    // when every part at that width is empty.
    int64_t height_at(int32_t width) const;

private:
    enum class Kind { placeholder, file, nothing };

    const MediaItem& item_;
    Kind kind_ = Kind::placeholder;
    int fd_ = -1;
};

// PictureSource(item).part(request).
PicturePart load_image_part(const MediaItem& item, const PictureRequest& request);

// The item's whole picture, exactly `width` columns wide, or the empty image.
RgbImage load_image(const MediaItem& item, int32_t width);

} // namespace orrery
