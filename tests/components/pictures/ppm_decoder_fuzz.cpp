// libFuzzer target for the P6 decoder and the scaling in it; built and run by
// scripts/fuzz ppm. Any crash, sanitizer report or out-of-bounds result is a
// fault.
#include "components/pictures/image_buffer.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/ppm_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

using namespace orrery;

namespace {

// A decoded part must be empty or exactly as large as it says, within the
// request and the bounds.
void check_shape(const PicturePart& part, const PictureRequest& request) {
    const RgbImage& image = part.image;
    if (image.width == 0) {
        if (image.height != 0 || !image.pixels.empty()) {
            std::abort();
        }
        return;
    }
    if (!image_size_acceptable(image.width, image.height) ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 3 || part.left < 0 ||
        part.top < 0 || part.left + image.width > request.width ||
        (request.height > 0 && part.top + image.height > request.height)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The decoder reads regular files; a memory file is one.
    const int fd = memfd_create("ppm-fuzz", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    // The first byte picks one more width and a part, so scaling sees varied
    // requests.
    const int32_t varied = int32_t{data[0]} * 7 + 1;
    const PictureRequest requests[] = {
        {.width = 1},
        {.width = 3},
        {.width = 320},
        {.width = varied},
        {.width = varied, .height = int32_t{data[0]} % 5 + 1},
        {.width = varied, .part = Box{data[0] % 3, data[0] % 4, varied / 2, 9}},
    };
    for (const PictureRequest& request : requests) {
        check_shape(read_ppm(fd, request), request);
    }
    close(fd);
    return 0;
}
