// Client-side images: XCreateImage, XDestroyImage, XGetPixel, XPutPixel.
// They take no lock: an image belongs to its caller.
#include "graphics/image_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdlib>
#include <cstring>

using namespace tarn::xlayer;

XImage* XCreateImage(Display*, Visual*, unsigned depth, int format, int offset, char* data,
                     unsigned width, unsigned height, int bitmap_pad, int bytes_per_line) {
    // Depths 0 and 1 are packed eight pixels to a byte, so a width of 9 needs 2 bytes per row. Any
    // other depth uses 4 bytes per pixel, 36 for the same width.
    bool one_bit = depth <= 1;
    // What a row needs; a shorter (or negative) row length given by the
    // caller would make the pixel addresses of one row run into the next.
    int64_t row_bytes = one_bit ? (int64_t{width} + 7) / 8 : int64_t{width} * 4;
    // A row length of 0 asks for the computed minimum; a longer one is kept as padding.
    if (width > INT32_MAX || height > INT32_MAX || row_bytes > INT32_MAX || bytes_per_line < 0 ||
        (bytes_per_line != 0 && bytes_per_line < row_bytes)) {
        return nullptr;
    }
    auto* image = static_cast<XImage*>(std::calloc(1, sizeof(XImage)));
    if (!image) {
        return nullptr;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->xoffset = offset;
    image->format = format;
    // The image keeps the caller's pointer without copying. XDestroyImage later passes it to
    // std::free, so the buffer must come from malloc or be detached first.
    image->data = data;
    image->byte_order = LSBFirst;
    image->bitmap_unit = 32;
    image->bitmap_bit_order = LSBFirst;
    image->bitmap_pad = bitmap_pad != 0 ? bitmap_pad : 32;
    image->depth = static_cast<int>(depth);
    image->bytes_per_line = bytes_per_line != 0 ? bytes_per_line : static_cast<int>(row_bytes);
    image->bits_per_pixel = one_bit ? 1 : 32;
    image->red_mask = 0xFF0000;
    image->green_mask = 0xFF00;
    image->blue_mask = 0xFF;
    return image;
}

int XDestroyImage(XImage* image) {
    if (!image) {
        return 0;
    }
    std::free(image->data);
    std::free(image);
    return 1;
}

uint32_t XGetPixel(XImage* image, int x, int y) {
    // A null image, missing data or a position outside the image reads as 0, the same value as a
    // black pixel.
    if (!image || !image->data || x < 0 || y < 0 || x >= image->width || y >= image->height) {
        return 0;
    }
    return image_pixel(*image, x, y);
}

int XPutPixel(XImage* image, int x, int y, uint32_t pixel) {
    if (!image || !image->data || x < 0 || y < 0 || x >= image->width || y >= image->height) {
        return 0;
    }
    unsigned char* row =
        reinterpret_cast<unsigned char*>(image->data) + image_row_offset(*image, y);
    if (image->bits_per_pixel == 1) {
        // Pixel x = 10 lies in byte 1 under mask 0x04.
        unsigned char bit = static_cast<unsigned char>(1u << (x % 8));
        // Any non-zero pixel sets the bit; the other seven pixels in the byte are kept.
        row[x / 8] = pixel ? (row[x / 8] | bit) : (row[x / 8] & ~bit);
    } else {
        // All 32 bits are stored, but image_pixel masks the top byte on reading: 0xFF102030 comes
        // back as 0x102030.
        std::memcpy(row + size_t(x) * 4, &pixel, 4);
    }
    return 1;
}
