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

FinishedThumbnail make_thumbnail(const ThumbnailJob& job, Rgb background, DiskThumbnails* disk) {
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

} // namespace orrery
