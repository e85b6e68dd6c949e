// Client-side images: XCreateImage, XDestroyImage, XGetPixel, XPutPixel.
// An image belongs to its caller; the layer lock guards only the registry
// of live images, which every call consults before it reads an image.
#include "display/boundary.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "graphics/image_pixels.h"
#include "graphics/image_registry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdlib>
#include <cstring>

using namespace tarn::xlayer;

namespace {

bool known_format(int format) {
    return format == XYBitmap || format == XYPixmap || format == ZPixmap;
}

bool valid_pad(int bitmap_pad) {
    return bitmap_pad == 8 || bitmap_pad == 16 || bitmap_pad == 32;
}

// What X accepts as an image's depth and format: 1 to 32 bits, and one bit
// for a bitmap.
bool valid_depth(unsigned depth, int format) {
    return depth >= 1 && depth <= 32 && (format != XYBitmap || depth == 1);
}

bool inside(const XImage& image, int x, int y) {
    return image.data && x >= 0 && y >= 0 && x < image.width && y < image.height;
}

// The live image `image` with (x, y) inside it, or null.
XImage* pixel_target(LayerState& state, XImage* image, int x, int y) {
    return is_live_image(state, image) && inside(*image, x, y) ? image : nullptr;
}

} // namespace

XImage* XCreateImage(Display*, Visual*, unsigned depth, int format, int offset, char* data,
                     unsigned width, unsigned height, int bitmap_pad, int bytes_per_line) noexcept {
    return boundary(nullptr, [&]() -> XImage* {
        if (!valid_depth(depth, format) || !known_format(format) || !valid_pad(bitmap_pad)) {
            return nullptr;
        }
        bool one_bit = depth == 1;
        // What a row needs; a shorter (or negative) row length given by the
        // caller would make the pixel addresses of one row run into the next.
        int64_t row_bytes = one_bit ? (int64_t{width} + 7) / 8 : int64_t{width} * 4;
        if (width > INT32_MAX || height > INT32_MAX || row_bytes > INT32_MAX ||
            bytes_per_line < 0 || (bytes_per_line != 0 && bytes_per_line < row_bytes)) {
            return nullptr;
        }
        // The whole image, row length times height, must be addressable with
        // the image's int members, as every user of bytes_per_line computes it.
        const int64_t stride = bytes_per_line != 0 ? bytes_per_line : row_bytes;
        if (stride * int64_t{height} > INT32_MAX) {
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
        image->data = data;
        image->byte_order = LSBFirst;
        image->bitmap_unit = 32;
        image->bitmap_bit_order = LSBFirst;
        image->bitmap_pad = bitmap_pad;
        image->depth = static_cast<int>(depth);
        image->bytes_per_line = static_cast<int>(stride);
        image->bits_per_pixel = one_bit ? 1 : 32;
        image->red_mask = 0xFF0000;
        image->green_mask = 0xFF00;
        image->blue_mask = 0xFF;
        LayerLock lock = lock_layer();
        if (!register_image(layer_state(lock), image)) {
            std::free(image);
            return nullptr;
        }
        return image;
    });
}

int XDestroyImage(XImage* image) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        if (!unregister_image(layer_state(lock), image)) {
            return 0;
        }
        std::free(image->data);
        std::free(image);
        return 1;
    });
}

uint32_t XGetPixel(XImage* image, int x, int y) noexcept {
    return boundary(0, [&]() -> uint32_t {
        LayerLock lock = lock_layer();
        const XImage* target = pixel_target(layer_state(lock), image, x, y);
        return target ? image_pixel(*target, x, y) : 0;
    });
}

int XPutPixel(XImage* image, int x, int y, uint32_t pixel) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        XImage* target = pixel_target(layer_state(lock), image, x, y);
        if (!target) {
            return 0;
        }
        unsigned char* row =
            reinterpret_cast<unsigned char*>(target->data) + image_row_offset(*target, y);
        if (target->bits_per_pixel == 1) {
            unsigned char bit = static_cast<unsigned char>(1u << (x % 8));
            row[x / 8] = pixel ? (row[x / 8] | bit) : (row[x / 8] & ~bit);
        } else {
            std::memcpy(row + size_t(x) * 4, &pixel, 4);
        }
        return 1;
    });
}
