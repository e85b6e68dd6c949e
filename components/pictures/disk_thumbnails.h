// The thumbnail cache shared by desktop programs (the freedesktop.org
// Thumbnail Managing Standard): PNG files under $XDG_CACHE_HOME/thumbnails (or
// ~/.cache/thumbnails) in normal/ (128 pixels), large/ (256), x-large/ (512)
// and xx-large/ (1024), named by the MD5 of the file's URI, valid while
// their Thumb::URI and Thumb::MTime texts match the file. Safe to use from
// several threads at once: it keeps no state but its folder.
#pragma once

#include "components/pictures/decoded_picture.h"
#include "components/pictures/media_item.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace orrery {

// "file://" and the absolute, normalised path with every byte but the
// unreserved ones and "/" percent-encoded.
std::string file_uri(const std::string& path);

class DiskThumbnails {
public:
    // `root` is the thumbnails folder; an empty root stores and finds
    // nothing.
    explicit DiskThumbnails(std::string root, Rgb background = white_background);

    // $XDG_CACHE_HOME/thumbnails, else $HOME/.cache/thumbnails, else "".
    static std::string default_root();

    // The smallest size class holding `width` columns ("normal", "large",
    // "x-large", "xx-large"), or null above 1024.
    static const char* size_class(int32_t width);

    // The smallest size class whose thumbnail of a shown_width x
    // shown_height picture (fitted in the class's square, never enlarged)
    // covers the picture at `width` columns and its natural height; null
    // when none does.
    static const char* size_class_for(int32_t shown_width, int32_t shown_height, int32_t width);

    // The width of the thumbnail that size class holds (what a picture must
    // be decoded at to be stored), or 0 when none does.
    static int32_t store_width(int32_t shown_width, int32_t shown_height, int32_t width);

    // The cached thumbnail of the file at `path` (whose fstat is `info`, and
    // whose picture is shown_width x shown_height) resampled to `width`
    // columns, when a valid one of its size class exists; otherwise the
    // empty image.
    RgbImage find(const std::string& path, const struct stat& info, int32_t shown_width,
                  int32_t shown_height, int32_t width) const;

    // Stores `picture`, the file's picture at its width and natural height,
    // as the thumbnail of the class size_class_for gives, resampled to that
    // class's size; written to a temporary file of mode 0600 and renamed
    // into place, so readers never see half a file. Failures are silent: the
    // cache is only a cache.
    void store(const std::string& path, const struct stat& info, int32_t shown_width,
               int32_t shown_height, const RgbImage& picture) const;

    // Where the thumbnail of `path` in `size_class` lives.
    std::string thumbnail_path(const std::string& path, const char* size_class) const;

    const std::string& root() const { return root_; }

private:
    std::string root_;
    Rgb background_;
};

} // namespace orrery
