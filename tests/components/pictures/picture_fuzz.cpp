// libFuzzer target for one picture format through decode_picture, the entry
// point the thumbnail workers and the image source use; built twice (JPEG
// and PNG, FUZZ_FORMAT) and run by scripts/fuzz jpeg|png. Inputs of another
// format are passed over, so each target spends its time on its decoder. Any
// crash, sanitizer report, leak, output of the libraries or mis-shaped
// result is a fault.
#include "components/pictures/image_buffer.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/picture_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

using namespace orrery;

namespace {

void check(const DecodedPicture& picture, int32_t width) {
    const RgbImage& image = picture.image;
    if (image.width == 0) {
        if (picture.error.empty() || !image.pixels.empty()) {
            std::abort();
        }
        return;
    }
    if (image.width != width || !image_size_acceptable(image.width, image.height) ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 3 ||
        !picture.error.empty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (sniff_format(data, size) != PictureFormat::FUZZ_FORMAT) {
        return 0;
    }
    const int fd = memfd_create("picture-fuzz", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    const int32_t varied = int32_t{data[size - 1]} * 3 + 1;
    for (const int32_t width : {1, 64, varied}) {
        check(decode_picture(fd, DecodeTarget{.width = width}), width);
    }
    picture_size(fd);
    close(fd);
    return 0;
}
