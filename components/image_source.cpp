#include "components/image_source.h"

#include "components/image_scale.h"
#include "components/placeholder.h"
#include "components/ppm_decoder.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orrery {

namespace {

// Closes the file on every way out.
struct FileCloser {
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};

} // namespace

RgbImage load_image(const MediaItem& item, int32_t width) {
    if (width < 1) {
        return RgbImage{};
    }
    if (item.path.empty()) {
        return make_placeholder(item, width);
    }
    // Opening never waits: a FIFO without a writer would otherwise block the
    // painter until someone writes to it.
    const int fd = open(item.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return make_placeholder(item, width);
    }
    // Only regular files are decoded: a FIFO, socket or device may never
    // deliver the bytes its header promises.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return RgbImage{};
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return RgbImage{};
    }
    RgbImage decoded;
    {
        FileCloser closer{file};
        decoded = read_ppm(file);
    }
    return scale_to_width(std::move(decoded), width);
}

} // namespace orrery
