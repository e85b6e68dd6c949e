#include "components/image_source.h"

#include "components/placeholder.h"
#include "components/ppm_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrery {

namespace {

// Closes the descriptor on every way out.
struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

} // namespace

PicturePart load_image_part(const MediaItem& item, const PictureRequest& request) {
    if (request.width < 1) {
        return PicturePart{};
    }
    if (item.path.empty()) {
        return make_placeholder_part(item, request);
    }
    // Opening never waits: a FIFO without a writer would otherwise block the
    // painter until someone writes to it.
    const int fd = open(item.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return make_placeholder_part(item, request);
    }
    const FileCloser closer{fd};
    // Only regular files are decoded: a FIFO, socket or device may never
    // deliver the bytes its header promises.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return PicturePart{};
    }
    return read_ppm(fd, request);
}

RgbImage load_image(const MediaItem& item, int32_t width) {
    return load_image_part(item, PictureRequest{.width = width}).image;
}

} // namespace orrery
