#include "components/image_source.h"

#include "components/image_scale.h"
#include "components/placeholder.h"
#include "components/ppm_decoder.h"

#include <cstdio>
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
    if (!item.path.empty()) {
        if (std::FILE* file = std::fopen(item.path.c_str(), "rb")) {
            RgbImage decoded;
            {
                FileCloser closer{file};
                decoded = read_ppm(file);
            }
            return scale_to_width(std::move(decoded), width);
        }
    }
    return make_placeholder(item, width);
}

} // namespace orrery
