#include "components/pictures/image_source.h"

#include "components/pictures/placeholder.h"
#include "components/pictures/ppm_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrery {

PictureSource::PictureSource(const MediaItem& item) : item_(item) {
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
    case Kind::nothing:
        break;
    }
    return PicturePart{};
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
    case Kind::nothing:
        break;
    }
    return 0;
}

PicturePart load_image_part(const MediaItem& item, const PictureRequest& request) {
    return PictureSource(item).part(request);
}

RgbImage load_image(const MediaItem& item, int32_t width) {
    return load_image_part(item, PictureRequest{.width = width}).image;
}

} // namespace orrery
