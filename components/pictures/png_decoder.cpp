#include "components/pictures/png_decoder.h"

#include "components/pictures/image_buffer.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/row_sampler.h"

#include <spng.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace orrery {

namespace {

// Ancillary chunks are read into memory; these caps keep a hostile file from
// claiming more than a few megabytes that way.
constexpr size_t chunk_size_limit = 8u << 20;
constexpr size_t chunk_cache_limit = 32u << 20;
// Rows are decoded one at a time, but a row is as wide as the picture: this
// many pixels at most keeps a row's buffers within 32 MiB.
constexpr uint32_t max_png_width = 1u << 22;
// An interlaced picture is held whole before it is sampled, up to this.
constexpr int64_t interlaced_raster_limit = int64_t{256} << 20;

struct FileReader {
    int fd;
    uint8_t buffer[64 * 1024];
    size_t start = 0;
    size_t end = 0;
};

int read_file(spng_ctx*, void* user, void* destination, size_t length) {
    auto* reader = static_cast<FileReader*>(user);
    auto* out = static_cast<uint8_t*>(destination);
    while (length > 0) {
        if (reader->start == reader->end) {
            ssize_t got = 0;
            do {
                got = read(reader->fd, reader->buffer, sizeof reader->buffer);
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                return SPNG_IO_ERROR;
            }
            if (got == 0) {
                return SPNG_IO_EOF;
            }
            reader->start = 0;
            reader->end = static_cast<size_t>(got);
        }
        const size_t n = std::min(length, reader->end - reader->start);
        std::memcpy(out, reader->buffer + reader->start, n);
        reader->start += n;
        out += n;
        length -= n;
    }
    return 0;
}

// One context, always freed.
struct Context {
    spng_ctx* ctx = spng_ctx_new(0);
    ~Context() { spng_ctx_free(ctx); }
};

std::string reason(int code) {
    switch (code) {
    case SPNG_IO_EOF:
        return "truncated file";
    case SPNG_ESIGNATURE:
        return "not a PNG file";
    case SPNG_ECHUNK_CRC:
        return "damaged file (bad checksum)";
    case SPNG_EMEM:
        return "out of memory";
    case SPNG_EUSER_WIDTH:
        return "picture too wide";
    default:
        return std::string("cannot decode PNG: ") + spng_strerror(code);
    }
}

bool open_png(Context& context, FileReader& reader, int fd, spng_ihdr& header, std::string& error) {
    if (context.ctx == nullptr) {
        error = "out of memory";
        return false;
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        error = "cannot read file";
        return false;
    }
    reader.fd = fd;
    spng_set_chunk_limits(context.ctx, chunk_size_limit, chunk_cache_limit);
    spng_set_image_limits(context.ctx, max_png_width, 0x7fffffff);
    if (const int code = spng_set_png_stream(context.ctx, read_file, &reader); code != 0) {
        error = reason(code);
        return false;
    }
    if (const int code = spng_get_ihdr(context.ctx, &header); code != 0) {
        error = reason(code);
        return false;
    }
    return true;
}

// Flattens one row of RGBA samples on the background: each channel is
// c x a + background x (1 - a), truncated to 8 bits (as ImageMagick's
// flatten does, so an opaque sample keeps its value and a clear one shows
// the background exactly). 16-bit samples are composed at full precision.
void flatten_row(const uint8_t* rgba, bool sixteen, Rgb background, uint8_t* rgb, size_t pixels) {
    const unsigned bg[3] = {background.red, background.green, background.blue};
    if (!sixteen) {
        for (size_t i = 0; i < pixels; ++i, rgba += 4, rgb += 3) {
            const unsigned a = rgba[3];
            for (int c = 0; c < 3; ++c) {
                rgb[c] = static_cast<uint8_t>((rgba[c] * a + bg[c] * (255 - a)) / 255);
            }
        }
        return;
    }
    const auto* samples = reinterpret_cast<const uint16_t*>(rgba);
    constexpr uint64_t full = 65535;
    constexpr uint64_t scale = full * 257; // a composed value over this is an 8-bit sample
    for (size_t i = 0; i < pixels; ++i, samples += 4, rgb += 3) {
        const uint64_t a = samples[3];
        for (int c = 0; c < 3; ++c) {
            const uint64_t composed = samples[c] * a + bg[c] * 257 * (full - a);
            rgb[c] = static_cast<uint8_t>(composed / scale);
        }
    }
}

// The chunks after the image data are read too: the last data chunk's
// checksum is only checked when the next chunk is reached.
DecodedPicture finish(Context& context, RgbImage image) {
    if (const int code = spng_decode_chunks(context.ctx); code != 0) {
        return DecodedPicture{RgbImage{}, reason(code)};
    }
    return DecodedPicture{std::move(image), {}};
}

} // namespace

DecodedPicture decode_png(int fd, const DecodeTarget& target) {
    if (target.width < 1) {
        return DecodedPicture{RgbImage{}, "no size asked for"};
    }
    Context context;
    FileReader reader{};
    spng_ihdr header{};
    std::string error;
    if (!open_png(context, reader, fd, header, error)) {
        return DecodedPicture{RgbImage{}, error};
    }
    const int64_t width = target.width;
    const int64_t height = scaled_height(header.width, header.height, width);
    if (!image_size_acceptable(width, height)) {
        return DecodedPicture{RgbImage{}, "picture too large at this size"};
    }
    const bool sixteen = header.bit_depth == 16;
    // Opaque 8-bit RGB, the common case (and every thumbnail this program
    // writes), is taken as it is; everything else through RGBA.
    spng_trns transparency{};
    const bool plain = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR && header.bit_depth == 8 &&
                       spng_get_trns(context.ctx, &transparency) != 0;
    const int format = plain ? SPNG_FMT_RGB8 : sixteen ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    const size_t pixel_bytes = plain ? 3 : sixteen ? 8 : 4;
    const bool interlaced = header.interlace_method != 0;
    if (interlaced &&
        (!image_size_acceptable(header.width, header.height) ||
         int64_t{header.width} * header.height * int64_t(pixel_bytes) > interlaced_raster_limit)) {
        return DecodedPicture{RgbImage{}, "interlaced picture too large"};
    }

    RgbImage image = allocate_image(width, height);
    if (image.width == 0) {
        return DecodedPicture{RgbImage{}, "out of memory"};
    }
    RowSampler sampler(header.width, header.height, image);
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> samples;
    const size_t row_bytes = size_t{header.width} * pixel_bytes;
    try {
        rgb.resize(size_t{header.width} * 3);
        samples.resize(interlaced ? row_bytes * header.height : row_bytes);
    } catch (const std::bad_alloc&) {
        return DecodedPicture{RgbImage{}, "out of memory"};
    }

    if (interlaced) {
        const int code = spng_decode_image(context.ctx, samples.data(), samples.size(), format,
                                           SPNG_DECODE_TRNS);
        if (code != 0) {
            return DecodedPicture{RgbImage{}, reason(code)};
        }
        for (uint32_t y = 0; y < header.height && !sampler.done(); ++y) {
            if (sampler.wants(y)) {
                const uint8_t* row = samples.data() + y * row_bytes;
                if (!plain) {
                    flatten_row(row, sixteen, target.background, rgb.data(), header.width);
                    row = rgb.data();
                }
                sampler.take(y, row);
            }
        }
        return finish(context, std::move(image));
    }

    int code = spng_decode_image(context.ctx, nullptr, 0, format,
                                 SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (code != 0) {
        return DecodedPicture{RgbImage{}, reason(code)};
    }
    for (uint32_t y = 0; y < header.height; ++y) {
        code = spng_decode_row(context.ctx, samples.data(), samples.size());
        if (code != 0 && code != SPNG_EOI) {
            return DecodedPicture{RgbImage{}, reason(code)};
        }
        if (sampler.wants(y)) {
            if (plain) {
                sampler.take(y, samples.data());
            } else {
                flatten_row(samples.data(), sixteen, target.background, rgb.data(), header.width);
                sampler.take(y, rgb.data());
            }
        }
        if (code == SPNG_EOI) {
            break;
        }
    }
    if (!sampler.done()) {
        return DecodedPicture{RgbImage{}, "truncated file"};
    }
    return finish(context, std::move(image));
}

PictureSize png_size(int fd) {
    Context context;
    FileReader reader{};
    spng_ihdr header{};
    std::string error;
    if (!open_png(context, reader, fd, header, error)) {
        return PictureSize{0, 0, error};
    }
    // libspng refuses sides above 2^31 - 1.
    return PictureSize{static_cast<int32_t>(header.width), static_cast<int32_t>(header.height), {}};
}

} // namespace orrery
