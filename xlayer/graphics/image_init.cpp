// XInitImage: checks an image the program laid out itself. Tarn's image
// functions read the structure's members directly, so there is no function
// table to fill in; what is left is X's check of the members and the row
// length X computes when the program gave none.
#include "display/boundary.h"
#include <X11/Xlib.h>

#include <cstdint>

using tarn::xlayer::boundary;

namespace {

bool consistent(const XImage& image) {
    const bool known_format =
        image.format == XYBitmap || image.format == XYPixmap || image.format == ZPixmap;
    const bool known_pad =
        image.bitmap_pad == 8 || image.bitmap_pad == 16 || image.bitmap_pad == 32;
    return known_format && known_pad && image.depth >= 1 && image.depth <= 32 &&
           image.bits_per_pixel >= 1 && image.bits_per_pixel <= 32 && image.bitmap_unit <= 32 &&
           image.xoffset >= 0 && image.width >= 0 && image.height >= 0 &&
           (image.format != XYBitmap || image.depth == 1) && image.bytes_per_line >= 0;
}

// The layouts Tarn's image calls read and write (graphics/image_pixels.h).
bool tarn_layout(const XImage& image) {
    if (image.byte_order != LSBFirst) {
        return false;
    }
    if (image.depth == 1) {
        return image.bits_per_pixel == 1 && image.bitmap_bit_order == LSBFirst &&
               image.xoffset == 0 && image.format != XYPixmap;
    }
    return image.format == ZPixmap && image.bits_per_pixel == 32 &&
           (image.depth == 24 || image.depth == 32);
}

// Bytes in one scanline padded to bitmap_pad, as X lays images out.
int64_t padded_row_bytes(const XImage& image) {
    const int64_t pad = image.bitmap_pad;
    const int64_t bits = image.format == ZPixmap ? int64_t{image.width} * image.bits_per_pixel
                                                 : int64_t{image.width} + image.xoffset;
    return (bits + pad - 1) / pad * (pad / 8);
}

} // namespace

extern "C" Status XInitImage(XImage* image) noexcept {
    return boundary(0, [&]() -> Status {
        if (image == nullptr || !consistent(*image) || !tarn_layout(*image)) {
            return 0;
        }
        const int64_t row = padded_row_bytes(*image);
        if (row > INT32_MAX || (image->bytes_per_line != 0 && image->bytes_per_line < row)) {
            return 0;
        }
        if (image->bytes_per_line == 0) {
            image->bytes_per_line = static_cast<int>(row);
        }
        return 1;
    });
}
