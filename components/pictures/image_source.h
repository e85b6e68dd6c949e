// The one source of pictures for the components.
#pragma once

#include "components/pictures/decoded_picture.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/media_item.h"
#include "components/pictures/picture_rows.h"
#include "render/rgb.h"

#include <cstdint>
#include <string>

namespace orrery {

// An item's picture, opened once for any number of parts (image_scale.h).
//
// When the item names a file that opens, it is decoded as a raw PPM
// (ppm_decoder.h) if it is a regular file starting as one; a JPEG or PNG
// file (told by its content) is decoded once per width asked for
// (picture_decoder.h, transparent parts on `background`) and
// its parts cut from that. A file that opens but is not a regular file or
// does not decode gives the empty image. Opening never
// waits, so a FIFO cannot hold up a paint. An item without a path, or whose
// file does not open, gets its generated placeholder (placeholder.h). A
// width below 1, or a part beyond the bounds of image_buffer.h, gives the
// empty image. The item must outlive the source.
class PictureSource {
public:
    explicit PictureSource(const MediaItem& item, Rgb background = white_background);
    ~PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    PicturePart part(const PictureRequest& request) const;

    // The same part given to `rows` a row at a time (picture_rows.h): a
    // placeholder is made a row at a time and a decoded picture's rows are
    // handed over as they are; a PPM file's part is read whole first. False,
    // and no rows, when part() would give the empty image or `rows` refuses
    // the part.
    bool rows(const PictureRequest& request, PictureRows& rows) const;

    // The rows of the picture at `width` columns, with its natural height; 0
    // when every part at that width is empty.
    int64_t height_at(int32_t width) const;

    // Why the last JPEG or PNG decode gave nothing; empty otherwise.
    const std::string& error() const { return decoded_.error; }

private:
    enum class Kind { placeholder, file, decoded, nothing };

    // The JPEG or PNG picture at `width`, decoded on first need.
    const RgbImage& decoded_at(int32_t width) const;

    const MediaItem& item_;
    Rgb background_;
    Kind kind_ = Kind::placeholder;
    int fd_ = -1;
    mutable DecodedPicture decoded_;
    mutable int32_t decoded_width_ = 0;
};

// What tells one state of an item's file from another: the file's identity,
// size and modification time. All zero for an item without a path or a
// file that cannot be examined (which shows the placeholder or nothing).
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified_seconds = 0;
    int64_t modified_nanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp file_stamp(const MediaItem& item);

// PictureSource(item, background).part(request).
PicturePart load_image_part(const MediaItem& item, const PictureRequest& request,
                            Rgb background = white_background);

// The item's whole picture, exactly `width` columns wide, or the empty image.
RgbImage load_image(const MediaItem& item, int32_t width, Rgb background = white_background);

} // namespace orrery
