/*
 * Tells a picture's format from its leading bytes. sniff_file reads up to eight bytes from an open
 * descriptor and hands them to sniff_format, which tries the signatures in turn; format_name turns
 * the result into a word.
 */
#include "components/pictures/picture_format.h"

#include <cstring>
#include <unistd.h>

namespace orrery {

namespace {

constexpr uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t jpeg_signature[] = {0xff, 0xd8, 0xff};

bool starts_with(const uint8_t* bytes, size_t size, const uint8_t* signature, size_t length) {
    // The length is tested first, so memcmp never reads past a short buffer: the two bytes FF D8
    // alone are no JPEG.
    return size >= length && std::memcmp(bytes, signature, length) == 0;
}

} // namespace

PictureFormat sniff_format(const uint8_t* bytes, size_t size) {
    if (starts_with(bytes, size, png_signature, sizeof png_signature)) {
        return PictureFormat::png;
    }
    if (starts_with(bytes, size, jpeg_signature, sizeof jpeg_signature)) {
        return PictureFormat::jpeg;
    }
    if (size >= 2 && bytes[0] == 'P' && bytes[1] == '6') {
        return PictureFormat::ppm;
    }
    return PictureFormat::unknown;
}

PictureFormat sniff_file(int fd) {
    uint8_t head[sizeof png_signature];
    size_t got = 0;
    // pread may return less than asked, so the loop goes on from `got`. End of file or an error
    // ends it, and the bytes gathered are still judged.
    while (got < sizeof head) {
        const ssize_t n = pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return sniff_format(head, got);
}

const char* format_name(PictureFormat format) {
    switch (format) {
    case PictureFormat::ppm:
        return "PPM";
    case PictureFormat::jpeg:
        return "JPEG";
    case PictureFormat::png:
        return "PNG";
    case PictureFormat::unknown:
        break;
    }
    return "unknown";
}

} // namespace orrery
