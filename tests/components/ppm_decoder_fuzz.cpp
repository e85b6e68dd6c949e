// libFuzzer target for the P6 decoder and the scaling after it; built and run
// by scripts/fuzz ppm. Any crash, sanitizer report or out-of-bounds result
// is a fault.
#include "components/image_buffer.h"
#include "components/image_scale.h"
#include "components/ppm_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace orrery;

namespace {

// A decoded or scaled image must be empty or exactly as large as it says.
void check_shape(const RgbImage& image) {
    if (image.width == 0) {
        if (image.height != 0 || !image.pixels.empty()) {
            std::abort();
        }
        return;
    }
    if (!image_size_acceptable(image.width, image.height) ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 3) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    const RgbImage image = read_ppm(file);
    std::fclose(file);
    check_shape(image);
    // The first byte picks one more width, so scaling sees varied requests.
    for (const int32_t width : {1, 3, 320, int32_t{data[0]} * 7 + 1}) {
        check_shape(scale_to_width(image, width));
    }
    return 0;
}
