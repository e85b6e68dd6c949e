#include "components/ppm_decoder.h"

#include "components/image_buffer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

namespace orrery {

namespace {

struct PpmHeader {
    int32_t width;
    int32_t height;
};

// Whitespace as the C locale has it.
bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The first byte after any whitespace, or EOF.
int next_non_space(std::FILE* file) {
    int c = std::getc(file);
    while (is_space(c)) {
        c = std::getc(file);
    }
    return c;
}

// A word of at most two bytes after optional whitespace, as "%2s" reads it;
// true when that word is exactly "P6".
bool read_magic(std::FILE* file) {
    const int first = next_non_space(file);
    if (first != 'P') {
        return false;
    }
    const int second = std::getc(file);
    if (second != '6') {
        // A word of one byte, or another second letter.
        return false;
    }
    return true;
}

// A decimal integer after optional whitespace, with an optional sign, as "%d"
// reads it. The byte that ends the number is put back. A number that does not
// fit 32 bits is refused rather than wrapped.
std::optional<int32_t> read_decimal(std::FILE* file) {
    int c = next_non_space(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(file);
    }
    if (!is_digit(c)) {
        return std::nullopt;
    }
    // Accumulated as a magnitude; one more than INT32_MAX is allowed for the
    // most negative value.
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
    int64_t magnitude = 0;
    while (is_digit(c)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
        c = std::getc(file);
    }
    if (c != EOF) {
        std::ungetc(c, file);
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<PpmHeader> read_header(std::FILE* file) {
    if (!read_magic(file)) {
        return std::nullopt;
    }
    const std::optional<int32_t> width = read_decimal(file);
    if (!width) {
        return std::nullopt;
    }
    const std::optional<int32_t> height = read_decimal(file);
    if (!height) {
        return std::nullopt;
    }
    // The maximum sample value must be present but does not change the
    // raster: every sample is one byte.
    if (!read_decimal(file)) {
        return std::nullopt;
    }
    return PpmHeader{*width, *height};
}

// Reads exactly `size` bytes into `pixels`, or fails. Memory grows with what
// the file really holds, so a header promising far more than a short file
// contains never touches the full promised amount.
bool read_raster(std::FILE* file, size_t size, std::vector<uint8_t>& pixels) {
    constexpr size_t chunk = size_t{1} << 18;
    try {
        pixels.reserve(size);
        while (pixels.size() < size) {
            const size_t offset = pixels.size();
            const size_t wanted = std::min(chunk, size - offset);
            pixels.resize(offset + wanted);
            const size_t got = std::fread(pixels.data() + offset, 1, wanted, file);
            if (got != wanted) {
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

RgbImage read_ppm(std::FILE* file) {
    const std::optional<PpmHeader> header = read_header(file);
    if (!header || !image_size_acceptable(header->width, header->height)) {
        return RgbImage{};
    }
    // The single separator byte before the raster, whatever it is.
    std::fgetc(file);

    // Within the bounds the byte count cannot overflow.
    const size_t size =
        static_cast<size_t>(header->width) * static_cast<size_t>(header->height) * 3;
    RgbImage image;
    if (!read_raster(file, size, image.pixels)) {
        return RgbImage{};
    }
    image.width = header->width;
    image.height = header->height;
    return image;
}

} // namespace orrery
