#include "components/pictures/thumbnail_job.h"

#include "components/pictures/disk_thumbnails.h"
#include "components/pictures/picture_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orrery {

FinishedThumbnail make_thumbnail(const ThumbnailJob& job, Background background,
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
        if (RgbImage cached = disk->find(job.item.path, info, job.width); cached.width != 0) {
            close(fd);
            done.image = std::move(cached);
            return done;
        }
    }
    DecodedPicture picture =
        decode_picture(fd, DecodeTarget{.width = job.width,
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
    done.image = std::move(picture.image);
    return done;
}

} // namespace orrery
