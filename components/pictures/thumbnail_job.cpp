#include "components/pictures/thumbnail_job.h"

#include "components/pictures/disk_thumbnails.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/picture_decoder.h"
#include "components/pictures/picture_part.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orrery {

namespace {

// A tile is a square of the job's width: a picture taller than it (a
// portrait one) is made smaller to the square's height, keeping its shape,
// so that it never covers the caption and the tile below.
void fit_in_tile(FinishedThumbnail& done, int32_t side) {
    const RgbImage& image = done.image;
    if (image.width == 0 || image.height <= side) {
        return;
    }
    const int64_t width = std::max<int64_t>(1, scaled_height(image.height, image.width, side));
    RgbImage fitted = resample_picture(image, width, side);
    if (fitted.width == 0) {
        done.image = {};
        done.error = "out of memory";
        return;
    }
    done.image = std::move(fitted);
}

FinishedThumbnail make_thumbnail_of_width(const ThumbnailJob& job, Rgb background,
                                          DiskThumbnails* disk);

} // namespace

FinishedThumbnail make_thumbnail(const ThumbnailJob& job, Rgb background, DiskThumbnails* disk) {
    FinishedThumbnail done = make_thumbnail_of_width(job, background, disk);
    fit_in_tile(done, job.width);
    return done;
}

namespace {

// The thumbnail at the job's width, whatever its height.
FinishedThumbnail make_thumbnail_of_width(const ThumbnailJob& job, Rgb background,
                                          DiskThumbnails* disk) {
    FinishedThumbnail done{job.key, {}, {}};
    const int fd = open(job.item.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        done.error = std::strerror(errno);
        return done;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        done.error = "not a regular file";
        return done;
    }
    if (disk != nullptr) {
        if (RgbImage cached =
                disk->find(job.item.path, info, job.item.width, job.item.height, job.width);
            cached.width != 0) {
            close(fd);
            done.image = std::move(cached);
            return done;
        }
    }
    // With a disk cache the picture is made at the size its thumbnail is
    // stored at, when that is larger, and sampled down for the tile.
    const int32_t stored =
        disk != nullptr ? DiskThumbnails::store_width(job.item.width, job.item.height, job.width)
                        : 0;
    DecodedPicture picture =
        decode_picture(fd, DecodeTarget{.width = std::max(job.width, stored),
                                        .background = background,
                                        .embedded = EmbeddedThumbnail::use_when_large_enough});
    close(fd);
    if (picture.image.width == 0) {
        done.error = picture.error;
        return done;
    }
    if (disk != nullptr) {
        disk->store(job.item.path, info, job.item.width, job.item.height, picture.image);
    }
    if (picture.image.width != job.width) {
        done.image =
            resample_picture(picture.image, job.width,
                             scaled_height(picture.image.width, picture.image.height, job.width));
        if (done.image.width == 0) {
            done.error = "out of memory";
        }
        return done;
    }
    done.image = std::move(picture.image);
    return done;
}

} // namespace

} // namespace orrery
