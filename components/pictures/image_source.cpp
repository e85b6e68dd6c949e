/*
 * Turns one media item into pixels by a path chosen once, when the source is built: the
 * constructor opens the file, looks at its content and fixes kind_, and part(), rows() and
 * height_at() then switch on it. JPEG and PNG pictures go through decoded_at(), which looks first
 * in the object's own decoded_, then in a process-wide last picture under a mutex, and decodes
 * only when both miss. The free functions at the end build a short-lived source or stamp the file
 * by its path.
 */
#include "components/pictures/image_source.h"

#include "components/pictures/picture_decoder.h"
#include "components/pictures/picture_part.h"
#include "components/pictures/placeholder.h"
#include "components/pictures/ppm_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace orrery {

PictureSource::PictureSource(const MediaItem& item, Rgb background)
    : item_(item), background_(background) {
    // Returning here or after a failed open leaves kind_ at its initial placeholder; past this
    // point it becomes file, decoded or nothing, and fd_ is valid.
    if (item.path.empty()) {
        return;
    }
    // Opening never waits: a FIFO without a writer would otherwise block the
    // painter until someone writes to it.
    fd_ = open(item.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        return; // the placeholder
    }
    // Only regular files are decoded: a FIFO, socket or device may never
    // deliver the bytes its header promises.
    struct stat info {};
    kind_ = fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? Kind::file : Kind::nothing;
    if (kind_ == Kind::file) {
        const PictureFormat format = sniff_file(fd_);
        // PPM and unrecognised content both stay Kind::file, so read_ppm() has the last word on
        // them.
        if (format == PictureFormat::jpeg || format == PictureFormat::png) {
            kind_ = Kind::decoded;
        }
    }
}

namespace {

// The last JPEG or PNG picture decoded, by file identity and width: the
// preview is painted again on every change of the scene, and would
// otherwise decode its picture every time.
struct LastDecoded {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {};
    off_t size = 0;
    int32_t width = 0;
    Rgb background;
    std::shared_ptr<const DecodedPicture> picture;
};

std::mutex last_decoded_mutex;
LastDecoded last_decoded;

// The null picture at start keeps the zeroed fields from matching. The background counts because
// transparent parts are already blended onto it.
bool same_file(const LastDecoded& last, const struct stat& info, int32_t width, Rgb bg) {
    return last.picture && last.device == info.st_dev && last.inode == info.st_ino &&
           last.modified.tv_sec == info.st_mtim.tv_sec &&
           last.modified.tv_nsec == info.st_mtim.tv_nsec && last.size == info.st_size &&
           last.width == width && last.background == bg;
}

} // namespace

// The reference points into decoded_, so a later call at another width overwrites what it shows.
// Callers turn away widths below 1 first, which keeps the initial decoded_width_ of 0 from passing
// for a hit.
const RgbImage& PictureSource::decoded_at(int32_t width) const {
    if (decoded_width_ == width) {
        return decoded_.image;
    }
    struct stat info {};
    // Taken before the decode, so a file modified meanwhile is kept under its earlier time and the
    // next lookup misses.
    const bool known = fstat(fd_, &info) == 0;
    {
        std::lock_guard lock(last_decoded_mutex);
        if (known && same_file(last_decoded, info, width, background_)) {
            decoded_ = *last_decoded.picture;
            decoded_width_ = width;
            return decoded_.image;
        }
    }
    // Runs outside the mutex, so a slow decode does not hold up other sources; two of them may
    // decode the same picture, and the later store stays.
    decoded_ =
        decode_picture(fd_, DecodeTarget{.width = width,
                                         .background = background_,
                                         .embedded = EmbeddedThumbnail::use_when_large_enough});
    decoded_width_ = width;
    if (known) {
        std::lock_guard lock(last_decoded_mutex);
        // A failed decode is kept too, with its reason, so a damaged file is not tried again on
        // each paint. There is one entry: asking for widths 300, 600 and 300 of a file decodes
        // three times.
        last_decoded = LastDecoded{info.st_dev,
                                   info.st_ino,
                                   info.st_mtim,
                                   info.st_size,
                                   width,
                                   background_,
                                   std::make_shared<const DecodedPicture>(decoded_)};
    }
    return decoded_.image;
}

PictureSource::~PictureSource() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

PicturePart PictureSource::part(const PictureRequest& request) const {
    if (request.width < 1) {
        return PicturePart{};
    }
    switch (kind_) {
    case Kind::placeholder:
        return make_placeholder_part(item_, request);
    case Kind::file:
        return read_ppm(fd_, request);
    case Kind::decoded:
        return cut_part(decoded_at(request.width), request);
    case Kind::nothing:
        break;
    }
    return PicturePart{};
}

namespace {

// A part already made, handed over a row at a time.
bool part_rows(const PicturePart& made, PictureRows& rows) {
    const RgbImage& image = made.image;
    if (image.width == 0) {
        return false;
    }
    // Right and bottom lie one past the part: left 10 and width 4 give right 14.
    const Box part{made.left, made.top, made.left + image.width, made.top + image.height};
    if (!rows.begin(part)) {
        return false;
    }
    const size_t stride = static_cast<size_t>(image.width) * 3;
    for (int64_t y = 0; y < image.height; ++y) {
        // Rows are numbered in the whole picture: a part with top 100 and height 3 sends 100, 101
        // and 102, while its pixels are read from row 0.
        rows.row(made.top + y, image.pixels.data() + static_cast<size_t>(y) * stride);
    }
    return true;
}

} // namespace

bool PictureSource::rows(const PictureRequest& request, PictureRows& rows) const {
    if (request.width < 1) {
        return false;
    }
    switch (kind_) {
    case Kind::placeholder:
        return placeholder_rows(item_, request, rows);
    case Kind::file:
        return part_rows(read_ppm(fd_, request), rows);
    case Kind::decoded:
        return cut_rows(decoded_at(request.width), request, rows);
    case Kind::nothing:
        break;
    }
    return false;
}

int64_t PictureSource::height_at(int32_t width) const {
    if (width < 1) {
        return 0;
    }
    switch (kind_) {
    case Kind::placeholder:
        return placeholder_height(item_, width);
    case Kind::file:
        return ppm_height(fd_, width);
    case Kind::decoded:
        // Needs the full decode, which a following part() or rows() at the same width reuses. A
        // failed decode has height 0.
        return decoded_at(width).height;
    case Kind::nothing:
        break;
    }
    return 0;
}

// Examines the path afresh rather than an open descriptor, so a file replaced under the same name
// gives the new file's stamp.
FileStamp file_stamp(const MediaItem& item) {
    struct stat info {};
    if (item.path.empty() || stat(item.path.c_str(), &info) != 0) {
        return FileStamp{};
    }
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                     static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

// Opens and sniffs the file on each call; repeated JPEG or PNG calls are spared the decode only
// through last_decoded.
PicturePart load_image_part(const MediaItem& item, const PictureRequest& request, Rgb background) {
    return PictureSource(item, background).part(request);
}

RgbImage load_image(const MediaItem& item, int32_t width, Rgb background) {
    return load_image_part(item, PictureRequest{.width = width}, background).image;
}

} // namespace orrery
