/*
 * Sends an open file to the decoder for its format and brings the results into one shape, a
 * picture or size with a reason when it is empty. The two short functions at the end sniff the
 * content and pass the format to the `_as` functions, which hold the switches.
 */
#include "components/pictures/picture_decoder.h"

#include "components/pictures/jpeg_decoder.h"
#include "components/pictures/png_decoder.h"
#include "components/pictures/ppm_decoder.h"

#include <limits>

namespace orrery {

namespace {

constexpr char unsupported[] = "not a supported picture";

} // namespace

DecodedPicture decode_picture_as(PictureFormat format, int fd, const DecodeTarget& target) {
    switch (format) {
    case PictureFormat::jpeg:
        return decode_jpeg(fd, target);
    case PictureFormat::png:
        return decode_png(fd, target);
    case PictureFormat::ppm: {
        // Checked before read_ppm(), whose empty image carries no reason, so that a bad width is
        // not reported as a damaged file.
        if (target.width < 1) {
            return DecodedPicture{RgbImage{}, "no size asked for"};
        }
        // Only the width is passed on: the target's background and embedded thumbnail choice play
        // no part for PPM.
        PicturePart part = read_ppm(fd, PictureRequest{.width = target.width});
        if (part.image.width == 0) {
            return DecodedPicture{RgbImage{}, "damaged or truncated PPM"};
        }
        return DecodedPicture{std::move(part.image), {}};
    }
    case PictureFormat::unknown:
        break;
    }
    return DecodedPicture{RgbImage{}, unsupported};
}

PictureSize picture_size_as(PictureFormat format, int fd) {
    switch (format) {
    case PictureFormat::jpeg:
        return jpeg_size(fd);
    case PictureFormat::png:
        return png_size(fd);
    case PictureFormat::ppm:
        // An empty optional falls through to the error below.
        if (const std::optional<PpmHeader> header = read_ppm_header(fd)) {
            return PictureSize{header->width, header->height, {}};
        }
        return PictureSize{0, 0, "damaged PPM header"};
    case PictureFormat::unknown:
        break;
    }
    return PictureSize{0, 0, unsupported};
}

DecodedPicture decode_picture(int fd, const DecodeTarget& target) {
    return decode_picture_as(sniff_file(fd), fd, target);
}

PictureSize picture_size(int fd) {
    return picture_size_as(sniff_file(fd), fd);
}

} // namespace orrery
