/*
 * Reads the orientation and embedded thumbnail from an EXIF payload with libexif, and turns
 * decoded pixels to match. read_exif copies what it needs into ExifFacts before releasing the
 * library's data. Its orientation can then go to apply_orientation, which builds the shown picture
 * by looking up a stored pixel for each output pixel.
 */
#include "components/pictures/exif_orientation.h"

#include "components/pictures/image_buffer.h"

#include <libexif/exif-data.h>

#include <cstring>

namespace orrery {

bool swaps_axes(Orientation orientation) {
    return static_cast<uint8_t>(orientation) >= 5;
}

namespace {

// The entry belongs to `data` and is not released here. Its type and size are checked before two
// bytes are read from it.
Orientation orientation_of(ExifData* data) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->size < 2) {
        return Orientation::normal;
    }
    // The payload's own byte order matters: bytes 00 06 are 6 in big-endian order but 1536 in
    // little-endian order, which would fall back to normal.
    const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data));
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::normal;
}

} // namespace

ExifFacts read_exif(const uint8_t* payload, size_t size) {
    ExifFacts facts;
    // Six bytes with the literal's own terminator, which supplies the second zero of the EXIF
    // marker.
    constexpr char exif_header[] = "Exif\0";
    if (size < 6 || std::memcmp(payload, exif_header, 6) != 0 || size > 0xffff) {
        return facts;
    }
    // libexif logs nothing unless a log is attached, and none is.
    ExifData* data = exif_data_new_from_data(payload, static_cast<unsigned>(size));
    if (data == nullptr) {
        return facts;
    }
    facts.orientation = orientation_of(data);
    if (data->data != nullptr && data->size > 0) {
        // Copied, because exif_data_unref below may free the library's buffer.
        facts.thumbnail.assign(data->data, data->data + data->size);
    }
    exif_data_unref(data);
    return facts;
}

RgbImage apply_orientation(RgbImage image, Orientation orientation) {
    if (orientation == Orientation::normal || image.width == 0) {
        return image;
    }
    const int64_t w = image.width;
    const int64_t h = image.height;
    const bool swap = swaps_axes(orientation);
    // Source and result exist side by side, so turning needs memory for both.
    RgbImage out = swap ? allocate_image(h, w) : allocate_image(w, h);
    if (out.width == 0) {
        return out;
    }
    // For every shown pixel (x, y), the stored pixel it shows.
    const int64_t ow = out.width;
    const int64_t oh = out.height;
    for (int64_t y = 0; y < oh; ++y) {
        uint8_t* row = out.pixels.data() + static_cast<size_t>(y * ow * 3);
        for (int64_t x = 0; x < ow; ++x) {
            int64_t sx = x;
            int64_t sy = y;
            // With swapped axes y runs below w and x below h, so the lookups stay inside the
            // source. For a stored 4 x 2 picture turned clockwise the output is 2 x 4: output (0,
            // 0) takes stored (0, 1), the bottom-left pixel, and output (1, 0) takes stored (0,
            // 0).
            switch (orientation) {
            case Orientation::normal:
                break;
            case Orientation::mirrored:
                sx = w - 1 - x;
                break;
            case Orientation::upside_down:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case Orientation::flipped:
                sy = h - 1 - y;
                break;
            case Orientation::transposed:
                sx = y;
                sy = x;
                break;
            case Orientation::turned_clockwise:
                sx = y;
                sy = h - 1 - x;
                break;
            case Orientation::transversed:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case Orientation::turned_anticlockwise:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            std::memcpy(row + x * 3, image.pixels.data() + static_cast<size_t>((sy * w + sx) * 3),
                        3);
        }
    }
    return out;
}

} // namespace orrery
