/*
 * Looks up and writes PNG thumbnails in a folder tree, one subfolder per size class. The lookup
 * and the write both pick the class from the picture's shown size and the width wanted, then name
 * the file by a hash of the source's URI. A hit must also carry that URI and the source's
 * modification time as texts, which the write side puts in. The caller decodes at store_width,
 * hands the result to store, and later gets it back through find at any width that class covers.
 */
#include "components/pictures/disk_thumbnails.h"

#include "components/pictures/image_buffer.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/md5.h"
#include "components/pictures/picture_part.h"
#include "components/pictures/png_decoder.h"

#include <fcntl.h>
#include <spng.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace orrery {

namespace {

// One row of the class table: the subfolder's name and the side, in pixels, of the square its
// thumbnails fit in.
struct SizeClass {
    const char* name;
    int32_t edge;
};

// Ordered from small to large, because the searches below return the first row that is big enough.
constexpr SizeClass size_classes[] = {
    {"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

// A shown_width x shown_height picture fitted in a square of `edge`, never
// enlarged.
std::pair<int64_t, int64_t> fitted(int32_t shown_width, int32_t shown_height, int32_t edge) {
    // The tighter side decides and 1.0 stops enlargement: 4000 x 3000 in 256 has scale 0.064 and
    // gives 256 x 192. The sides are raised to at least 1, since 10000 x 20 in 128 would otherwise
    // round to a height of 0. Both shown sides must be positive, as they are divisors.
    const double scale = std::min({double(edge) / shown_width, double(edge) / shown_height, 1.0});
    return {std::max<int64_t>(1, std::lround(shown_width * scale)),
            std::max<int64_t>(1, std::lround(shown_height * scale))};
}

bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/';
}

// The texts a thumbnail must carry to be valid for `uri` and `mtime`; they
// stand before its image data, where this program and others write them.
bool texts_match(int fd, const std::string& uri, const std::string& mtime) {
    struct stat info {};
    // Thumbnails are small; a larger file is no thumbnail of ours.
    if (fstat(fd, &info) != 0 || info.st_size <= 0 || info.st_size > (4 << 20)) {
        return false;
    }
    // The decoder reads from this buffer without copying it, so it has to outlive the context.
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    // pread leaves the descriptor's offset alone. A short read is refused below, so a file that
    // shrinks meanwhile does not match.
    const ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
    spng_ctx* ctx = spng_ctx_new(0);
    if (ctx == nullptr || got != static_cast<ssize_t>(bytes.size())) {
        spng_ctx_free(ctx);
        return false;
    }
    // Both start false, so a thumbnail lacking either text is refused.
    bool uri_ok = false;
    bool mtime_ok = false;
    uint32_t count = 0;
    // The first call, with a null array, asks how many texts there are; the second fills an array
    // of that size.
    if (spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
        spng_get_text(ctx, nullptr, &count) == 0 && count > 0) {
        std::vector<spng_text> texts(count);
        if (spng_get_text(ctx, texts.data(), &count) == 0) {
            for (const spng_text& text : texts) {
                // The texts belong to the context and must be compared before it is freed.
                const std::string_view value(text.text, text.length);
                if (std::strcmp(text.keyword, "Thumb::URI") == 0) {
                    uri_ok = value == uri;
                } else if (std::strcmp(text.keyword, "Thumb::MTime") == 0) {
                    mtime_ok = value == mtime;
                }
            }
        }
    }
    spng_ctx_free(ctx);
    return uri_ok && mtime_ok;
}

// Encodes the image as 8-bit RGB with the two texts that texts_match looks for. Once fdopen
// succeeds the stream owns `fd`, and fclose closes it.
bool write_png(int fd, const RgbImage& image, const std::string& uri, const std::string& mtime) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (ctx == nullptr) {
        return false;
    }
    FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        spng_ctx_free(ctx);
        return false;
    }
    spng_set_png_file(ctx, out);
    // The Sub filter only: a cached thumbnail is read far more often than
    // written, and undoing Sub costs a fraction of the adaptive choice's
    // Paeth rows, for files a little larger.
    spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(image.width);
    ihdr.height = static_cast<uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    // spng_text takes a writable char pointer, so the texts are copied; the copies must live until
    // the encoding is done.
    std::string uri_text = uri;
    std::string mtime_text = mtime;
    spng_text texts[2]{};
    std::strcpy(texts[0].keyword, "Thumb::URI");
    texts[0].type = SPNG_TEXT;
    texts[0].length = uri_text.size();
    texts[0].text = uri_text.data();
    std::strcpy(texts[1].keyword, "Thumb::MTime");
    texts[1].type = SPNG_TEXT;
    texts[1].length = mtime_text.size();
    texts[1].text = mtime_text.data();
    spng_set_text(ctx, texts, 2);
    // SPNG_FMT_PNG means the pixels already have the header's layout, so the buffer must hold
    // exactly width x height x 3 bytes.
    const int code = spng_encode_image(ctx, image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                                       SPNG_ENCODE_FINALIZE);
    spng_ctx_free(ctx);
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failing fclose
    // and has to count as a failed write.
    const bool closed = std::fclose(out) == 0;
    return code == 0 && closed;
}

} // namespace

std::string file_uri(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        absolute = path;
    }
    const std::string normal = absolute.lexically_normal().string();
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The byte must be unsigned: a negative char shifted right would index before the digits.
    for (const unsigned char c : normal) {
        if (unreserved(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri;
}

DiskThumbnails::DiskThumbnails(std::string root, Rgb background)
    : root_(std::move(root)), background_(background) {}

// A variable that is unset or does not start with "/" is passed over. The empty result turns find
// and store into no-ops.
std::string DiskThumbnails::default_root() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
        return std::string(cache) + "/thumbnails";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache/thumbnails";
    }
    return {};
}

// Edges are inclusive: 128 gives "normal" and 129 gives "large". Height plays no part here, unlike
// in size_class_for.
const char* DiskThumbnails::size_class(int32_t width) {
    for (const SizeClass& size : size_classes) {
        if (width <= size.edge) {
            return size.name;
        }
    }
    return nullptr;
}

// `size_class` must not be null, as it is appended as a C string.
std::string DiskThumbnails::thumbnail_path(const std::string& path, const char* size_class) const {
    return root_ + "/" + size_class + "/" + md5_hex(file_uri(path)) + ".png";
}

// Both sides have to be covered. 4000 x 3000 at width 200 needs 200 x 150, so "large" (256 x 192)
// serves. 3000 x 4000 at width 200 needs 200 x 266; "large" holds just 192 x 256, so "x-large" is
// chosen. A 100 x 50 picture at width 200 gets null, since no class enlarges it.
const char* DiskThumbnails::size_class_for(int32_t shown_width, int32_t shown_height,
                                           int32_t width) {
    if (shown_width < 1 || shown_height < 1 || width < 1) {
        return nullptr;
    }
    const int64_t height = scaled_height(shown_width, shown_height, width);
    for (const SizeClass& size : size_classes) {
        const auto [fit_width, fit_height] = fitted(shown_width, shown_height, size.edge);
        if (fit_width >= width && fit_height >= height) {
            return size.name;
        }
    }
    return nullptr;
}

// For 4000 x 3000 at width 200 the class is "large" and the result 256, wider than the request, so
// one stored file serves other widths too.
int32_t DiskThumbnails::store_width(int32_t shown_width, int32_t shown_height, int32_t width) {
    const char* size = size_class_for(shown_width, shown_height, width);
    if (size == nullptr) {
        return 0;
    }
    for (const SizeClass& known : size_classes) {
        if (std::strcmp(known.name, size) == 0) {
            return static_cast<int32_t>(fitted(shown_width, shown_height, known.edge).first);
        }
    }
    return 0;
}

RgbImage DiskThumbnails::find(const std::string& path, const struct stat& info, int32_t shown_width,
                              int32_t shown_height, int32_t width) const {
    const char* size = size_class_for(shown_width, shown_height, width);
    if (root_.empty() || size == nullptr) {
        return {};
    }
    const std::string file = thumbnail_path(path, size);
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    RgbImage image;
    struct stat own {};
    // The header is read before the texts and pixels, so a broken or too narrow thumbnail is
    // dropped cheaply.
    const PictureSize stored = png_size(fd);
    // `own` describes the thumbnail file, while `info` describes the source, whose time in whole
    // seconds must equal the stored text.
    if (fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && stored.error.empty() &&
        stored.width >= width && texts_match(fd, file_uri(path), std::to_string(info.st_mtime))) {
        DecodedPicture picture =
            decode_png(fd, DecodeTarget{.width = width,
                                        .background = background_,
                                        .embedded = EmbeddedThumbnail::ignore});
        image = std::move(picture.image);
    }
    close(fd);
    return image;
}

void DiskThumbnails::store(const std::string& path, const struct stat& info, int32_t shown_width,
                           int32_t shown_height, const RgbImage& picture) const {
    // The class follows from the width of the picture given, not from the width first asked for.
    const char* size = size_class_for(shown_width, shown_height, picture.width);
    if (root_.empty() || size == nullptr || picture.width == 0) {
        return;
    }
    int32_t edge = 0;
    for (const SizeClass& known : size_classes) {
        edge = std::strcmp(known.name, size) == 0 ? known.edge : edge;
    }
    const auto [fit_width, fit_height] = fitted(shown_width, shown_height, edge);
    // A thumbnail is never enlarged from the picture at hand.
    if (picture.width < fit_width || picture.height < fit_height) {
        return;
    }
    // A picture already at the class's size leaves fitted_image empty, and `image` then refers to
    // the caller's pixels without a copy.
    const RgbImage fitted_image = picture.width == fit_width && picture.height == fit_height
                                      ? RgbImage{}
                                      : resample_picture(picture, fit_width, fit_height);
    const RgbImage& image = fitted_image.width != 0 ? fitted_image : picture;
    if (image.width == 0) {
        return;
    }

    const std::string folder = root_ + "/" + size;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return;
    }
    // The folders are private to the user.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    const std::string target = thumbnail_path(path, size);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces an older thumbnail in one step. mkstemp writes the chosen name over the
    // X's, giving concurrent writers separate files.
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data()); // mode 0600
    if (fd < 0) {
        return;
    }
    // The rename runs only after a complete write and close; if either step fails, the temporary
    // file is removed and an existing thumbnail stays.
    if (!write_png(fd, image, file_uri(path), std::to_string(info.st_mtime)) ||
        std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
    }
}

} // namespace orrery
