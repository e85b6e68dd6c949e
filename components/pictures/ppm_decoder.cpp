#include "components/pictures/ppm_decoder.h"

#include "components/pictures/image_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orrery {

namespace {

constexpr int32_t largest_max_value = 65535;
constexpr int32_t one_byte_max_value = 255;

// Bytes of `fd` read one at a time from its start, through a small buffer.
class HeaderReader {
public:
    explicit HeaderReader(int fd) : fd_(fd) {}

    // The next byte, or -1 at the end of the file or on an error.
    int get() {
        if (next_ == filled_ && !refill()) {
            return -1;
        }
        return buffer_[next_++];
    }

    // Steps back over the byte just returned by get().
    void unget() { --next_; }

    // The file position of the next byte get() returns.
    int64_t position() const { return start_ + static_cast<int64_t>(next_); }

private:
    bool refill() {
        start_ += static_cast<int64_t>(filled_);
        next_ = filled_ = 0;
        ssize_t got;
        do {
            got = pread(fd_, buffer_, sizeof buffer_, start_);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            return false;
        }
        filled_ = static_cast<size_t>(got);
        return true;
    }

    int fd_;
    uint8_t buffer_[4096];
    int64_t start_ = 0; // file position of buffer_[0]
    size_t next_ = 0;
    size_t filled_ = 0;
};

// Whitespace as the C locale has it.
bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The first byte after any whitespace and comments; a comment runs from "#"
// to the end of its line.
int next_token_byte(HeaderReader& in) {
    int c = in.get();
    while (is_space(c) || c == '#') {
        if (c == '#') {
            while (c != '\n' && c != '\r' && c != -1) {
                c = in.get();
            }
            if (c == -1) {
                return c;
            }
        }
        c = in.get();
    }
    return c;
}

// The magic word after optional whitespace: exactly "P6". It ends after two
// bytes, so "P62 1 255" is the magic followed by the width.
bool read_magic(HeaderReader& in) {
    int c = in.get();
    while (is_space(c)) {
        c = in.get();
    }
    return c == 'P' && in.get() == '6';
}

// A decimal integer after whitespace and comments, with an optional sign. The
// byte that ends the number is put back. A number that does not fit 32 bits
// is refused rather than wrapped.
std::optional<int32_t> read_decimal(HeaderReader& in) {
    int c = next_token_byte(in);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.get();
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
        c = in.get();
    }
    if (c != -1) {
        in.unget();
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<int32_t> read_side(HeaderReader& in) {
    const std::optional<int32_t> side = read_decimal(in);
    if (!side || *side < 1) {
        return std::nullopt;
    }
    return side;
}

std::optional<int32_t> read_max_value(HeaderReader& in) {
    const std::optional<int32_t> value = read_decimal(in);
    if (!value || *value < 1 || *value > largest_max_value) {
        return std::nullopt;
    }
    return value;
}

int64_t bytes_per_sample(int32_t max_value) {
    return max_value > one_byte_max_value ? 2 : 1;
}

// width x height x 3 samples, or nothing when the byte count (with the
// raster's offset) does not fit a file offset.
std::optional<int64_t> raster_bytes(int32_t width, int32_t height, int32_t max_value,
                                    int64_t offset) {
    int64_t bytes = 0;
    if (__builtin_mul_overflow(int64_t{width}, int64_t{height}, &bytes) ||
        __builtin_mul_overflow(bytes, 3 * bytes_per_sample(max_value), &bytes)) {
        return std::nullopt;
    }
    int64_t end = 0;
    if (__builtin_add_overflow(offset, bytes, &end)) {
        return std::nullopt;
    }
    return bytes;
}

// Whether the file holds every raster byte the header promises.
bool raster_complete(int fd, const PpmHeader& header) {
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_size - header.raster_offset >= header.raster_bytes;
}

// Raster bytes read on demand through a window that reads a little ahead, so
// that narrow rows in a row cost one read for many rows, while a thumbnail of
// a large photograph reads only the rows it shows.
class RasterWindow {
public:
    static constexpr int64_t read_ahead = int64_t{1} << 16;
    static constexpr int64_t largest_request = int64_t{1} << 18;

    RasterWindow(int fd, int64_t end) : fd_(fd), end_(end) {}

    // The `count` bytes (at most largest_request) at file position `offset`,
    // followed by one more readable byte; null when the file ends first.
    const uint8_t* bytes(int64_t offset, int64_t count) {
        if (offset >= start_ && offset + count <= start_ + length_) {
            return buffer_.data() + (offset - start_);
        }
        const int64_t wanted = std::min(std::max(count, read_ahead), end_ - offset);
        // One spare byte, so a pixel can be copied as four bytes.
        buffer_.resize(static_cast<size_t>(std::max(read_ahead, largest_request)) + 1);
        int64_t got = 0;
        while (got < wanted) {
            const ssize_t n =
                pread(fd_, buffer_.data() + got, static_cast<size_t>(wanted - got), offset + got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                length_ = 0;
                return nullptr;
            }
            got += n;
        }
        start_ = offset;
        length_ = got;
        return count <= got ? buffer_.data() : nullptr;
    }

private:
    int fd_;
    int64_t end_;
    std::vector<uint8_t> buffer_;
    int64_t start_ = 0;
    int64_t length_ = 0;
};

// Turns samples of 0..max_value into bytes of 0..255.
class SampleScale {
public:
    explicit SampleScale(int32_t max_value)
        : max_value_(max_value), wide_(max_value > one_byte_max_value) {
        if (max_value == one_byte_max_value) {
            return;
        }
        table_.resize(static_cast<size_t>(max_value) + 1);
        for (int64_t v = 0; v <= max_value; ++v) {
            // Rounded to nearest, halves up.
            table_[static_cast<size_t>(v)] =
                static_cast<uint8_t>((2 * v * 255 + max_value) / (2 * int64_t{max_value}));
        }
    }

    bool identity() const { return table_.empty(); }
    int64_t pixel_bytes() const { return wide_ ? 6 : 3; }

    // The three bytes of the pixel whose samples start at `samples`.
    void pixel(const uint8_t* samples, uint8_t* out) const {
        if (identity()) {
            std::memcpy(out, samples, 3);
            return;
        }
        for (int c = 0; c < 3; ++c) {
            const uint32_t v =
                wide_ ? uint32_t{samples[2 * c]} << 8 | samples[2 * c + 1] : uint32_t{samples[c]};
            out[c] = table_[std::min<uint32_t>(v, static_cast<uint32_t>(max_value_))];
        }
    }

private:
    int32_t max_value_;
    bool wide_;
    std::vector<uint8_t> table_;
};

// Makes output rows from source rows: for each output column of the part,
// the source column it shows.
class RowMaker {
public:
    RowMaker(const PpmHeader& header, const SampleScale& scale, RasterWindow& window,
             const Box& part, int32_t width)
        : header_(header), scale_(scale), window_(window) {
        columns_.resize(static_cast<size_t>(part.width()));
        for (int64_t i = part.left; i < part.right; ++i) {
            columns_[static_cast<size_t>(i - part.left)] =
                static_cast<uint32_t>(nearest_source(i, header.width, width));
        }
        first_ = columns_.front();
        span_ = int64_t{columns_.back()} - first_ + 1;
        contiguous_ = span_ == static_cast<int64_t>(columns_.size());
        // The usual case: a row's columns fit one read, and each output
        // column reads at a fixed byte offset from the first.
        one_read_ = span_ * scale_.pixel_bytes() <= RasterWindow::largest_request;
        if (one_read_) {
            for (uint32_t& column : columns_) {
                column = static_cast<uint32_t>((column - first_) * scale_.pixel_bytes());
            }
        }
    }

    // The output row at `out` from source row `source_row`; false when the
    // file ends first.
    bool make(int64_t source_row, uint8_t* out) {
        const int64_t pixel_bytes = scale_.pixel_bytes();
        const int64_t row_start =
            header_.raster_offset + source_row * int64_t{header_.width} * pixel_bytes;
        if (one_read_) {
            const uint8_t* bytes =
                window_.bytes(row_start + first_ * pixel_bytes, span_ * pixel_bytes);
            if (bytes == nullptr) {
                return false;
            }
            convert(bytes, 0, columns_.size(), out);
            return true;
        }
        // Wide rows are read a window at a time; columns_ holds source
        // columns here.
        const size_t count = columns_.size();
        const int64_t chunk_pixels = RasterWindow::largest_request / pixel_bytes;
        size_t i = 0;
        while (i < count) {
            const int64_t first = columns_[i];
            const int64_t span = std::min(chunk_pixels, int64_t{columns_.back()} - first + 1);
            const uint8_t* bytes =
                window_.bytes(row_start + first * pixel_bytes, span * pixel_bytes);
            if (bytes == nullptr) {
                return false;
            }
            size_t end = i;
            while (end < count && columns_[end] < first + span) {
                ++end;
            }
            for (size_t k = i; k < end; ++k) {
                scale_.pixel(bytes + (columns_[k] - first) * pixel_bytes, out + 3 * k);
            }
            i = end;
        }
        return true;
    }

private:
    // Output columns [i, end) from `bytes`, at the byte offsets in columns_.
    void convert(const uint8_t* bytes, size_t i, size_t end, uint8_t* out) const {
        if (!scale_.identity()) {
            for (; i < end; ++i) {
                scale_.pixel(bytes + columns_[i], out + 3 * i);
            }
            return;
        }
        if (contiguous_) {
            std::memcpy(out + 3 * i, bytes + columns_[i], (end - i) * 3);
            return;
        }
        // Four-byte copies: each writes the next pixel's first byte too, which
        // that pixel then overwrites; the window keeps a spare byte to read.
        const size_t quick_end = std::min(end, columns_.size() - 1);
        for (; i < quick_end; ++i) {
            std::memcpy(out + 3 * i, bytes + columns_[i], 4);
        }
        for (; i < end; ++i) {
            std::memcpy(out + 3 * i, bytes + columns_[i], 3);
        }
    }

    const PpmHeader& header_;
    const SampleScale& scale_;
    RasterWindow& window_;
    std::vector<uint32_t> columns_; // byte offsets from first_ when one_read_, else columns
    int64_t first_ = 0;             // the first source column shown
    int64_t span_ = 0;              // source columns from the first to the last shown
    bool contiguous_ = false;       // every source column shown, once
    bool one_read_ = false;
};

} // namespace

std::optional<PpmHeader> read_ppm_header(int fd) {
    HeaderReader in(fd);
    if (!read_magic(in)) {
        return std::nullopt;
    }
    const std::optional<int32_t> width = read_side(in);
    if (!width) {
        return std::nullopt;
    }
    const std::optional<int32_t> height = read_side(in);
    if (!height) {
        return std::nullopt;
    }
    const std::optional<int32_t> max_value = read_max_value(in);
    if (!max_value) {
        return std::nullopt;
    }
    // The single separator byte before the raster, whatever it is.
    const int64_t offset = in.position() + 1;
    const std::optional<int64_t> bytes = raster_bytes(*width, *height, *max_value, offset);
    if (!bytes) {
        return std::nullopt;
    }
    return PpmHeader{*width, *height, *max_value, offset, *bytes};
}

int64_t ppm_height(int fd, int32_t width) {
    const std::optional<PpmHeader> header = read_ppm_header(fd);
    if (!header || width < 1 || !raster_complete(fd, *header)) {
        return 0;
    }
    return scaled_height(header->width, header->height, width);
}

PicturePart read_ppm(int fd, const PictureRequest& request) {
    const std::optional<PpmHeader> header = read_ppm_header(fd);
    if (!header || request.width < 1 || !raster_complete(fd, *header)) {
        return PicturePart{};
    }
    std::optional<PartStart> start =
        start_part(request, scaled_height(header->width, header->height, request.width));
    if (!start) {
        return PicturePart{};
    }
    const RowMap& rows = start->rows;
    const Box& part = start->part;
    PicturePart& result = start->result;
    try {
        const SampleScale scale(header->max_value);
        RasterWindow window(fd, header->raster_offset + header->raster_bytes);
        RowMaker maker(*header, scale, window, part, request.width);

        const size_t stride = static_cast<size_t>(part.width()) * 3;
        uint8_t* out = result.image.pixels.data();
        int64_t previous = -1;
        for (int64_t j = part.top; j < part.bottom; ++j, out += stride) {
            const int64_t source_row =
                nearest_source(rows.natural_row(j), header->height, rows.natural_height);
            if (source_row == previous) {
                // Enlarging repeats source rows: copy the row just made.
                std::memcpy(out, out - stride, stride);
                continue;
            }
            if (!maker.make(source_row, out)) {
                return PicturePart{};
            }
            previous = source_row;
        }
    } catch (const std::bad_alloc&) {
        return PicturePart{};
    }
    return std::move(result);
}

} // namespace orrery
