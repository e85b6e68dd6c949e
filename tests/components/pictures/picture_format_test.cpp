// Formats are told by their signatures.
#include "components/pictures/picture_format.h"

#include <gtest/gtest.h>

#include <string>

using namespace orrery;

TEST(PictureFormatTest, SignaturesChooseTheFormat) {
    struct Case {
        std::string bytes;
        PictureFormat format;
    };
    // The near misses mark the edges: seven of the eight PNG bytes, the PNG bytes with the line
    // ending swapped, and two of the three JPEG bytes are all unknown. P6 counts as PPM, P3 does
    // not.
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), PictureFormat::png},
        {std::string("\x89PNG\r\n\x1a", 7), PictureFormat::unknown},
        {std::string("\x89PNG\n\r\x1a\n", 8), PictureFormat::unknown},
        {"\xff\xd8\xff\xe0", PictureFormat::jpeg},
        {"\xff\xd8\xff", PictureFormat::jpeg},
        {"\xff\xd8", PictureFormat::unknown},
        {"P6 1 1 255\n", PictureFormat::ppm},
        {"P3 1 1 255\n", PictureFormat::unknown},
        {"P", PictureFormat::unknown},
        {"", PictureFormat::unknown},
        {"GIF89a", PictureFormat::unknown},
    };
    for (const Case& c : cases) {
        // The length travels with the pointer, so an empty or short input can be recognised by its
        // size.
        EXPECT_EQ(sniff_format(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
                  c.format)
            << c.bytes;
    }
}
