// The picture fixtures of tests/fixtures/pictures/ and their reference
// decodes (made by ImageMagick, see the folder's `make`).
#pragma once

#include "components/pictures/decoded_picture.h"
#include "components/pictures/media_item.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pictures_test {

inline std::string fixture(const std::string& name) {
    return std::string(ORRERY_SOURCE_DIR) + "/tests/fixtures/pictures/" + name;
}

inline std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Reference {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// NAME.size and NAME.rgb for the fixture NAME.ext.
inline Reference reference(const std::string& stem) {
    Reference ref;
    std::ifstream size(fixture(stem + ".size"));
    size >> ref.width >> ref.height;
    ref.rgb = file_bytes(fixture(stem + ".rgb"));
    return ref;
}

// An open file, closed at the end of the scope.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A target with every field named.
inline orrery::DecodeTarget
target_of(int32_t width, orrery::Rgb background = orrery::white_background,
          orrery::EmbeddedThumbnail embedded = orrery::EmbeddedThumbnail::use_when_large_enough) {
    return orrery::DecodeTarget{.width = width, .background = background, .embedded = embedded};
}

} // namespace pictures_test
