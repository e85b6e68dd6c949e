// Pixmaps and client-side images: ids, put and get with their clipping,
// 1-bit images and bitmaps, and sizes no image can address.
#include "graphics_fixture.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarn::test {
namespace {

class ImageTest : public GraphicsTest {
protected:
    // A 32-bit image whose pixel (x, y) is `top` << 24 | (y << 8 | x) + 1,
    // owning its data.
    XImage* image(unsigned width, unsigned height, uint32_t top = 0) {
        auto* data = static_cast<uint32_t*>(std::malloc(size_t{width} * height * 4));
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                data[y * width + x] = top << 24 | ((y << 8 | x) + 1);
            }
        }
        return XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, 0,
                            reinterpret_cast<char*>(data), width, height, 32, 0);
    }
    static uint32_t value(int x, int y) { return static_cast<uint32_t>((y << 8 | x) + 1); }
};

TEST_F(ImageTest, PixmapIdsFollowTheWindowsAndAreNotReused) {
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 10, 10, 0, 0, 0);
    EXPECT_EQ(w, 2u);
    Pixmap a = pixmap(4, 4), b = pixmap(4, 4);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(b, 4u);
    EXPECT_EQ(XFreePixmap(display, a), 1);
    EXPECT_EQ(XFreePixmap(display, a), 1);
    EXPECT_EQ(pixmap(4, 4), 5u);
    EXPECT_EQ(XCreatePixmap(display, w, 0, 4, 24), 0u);
    EXPECT_EQ(XCreatePixmap(display, w, UINT_MAX, 4, 24), 0u);
    EXPECT_EQ(pixmap(4, 4), 6u); // failures take no id
    EXPECT_EQ(read(b, 0, 0, 4, 4), std::vector<uint32_t>(16, 0u));
}

// A program that makes and frees pixmaps for ever must keep nothing of
// each: the record of a freed pixmap goes with its pixels.
TEST_F(ImageTest, FreedPixmapsLeaveNoRecordBehind) {
    const size_t records = layer_state().drawables().size();
    for (int i = 0; i < 100; ++i) {
        const Pixmap p = pixmap(8, 8);
        ASSERT_NE(p, 0u);
        ASSERT_EQ(XFreePixmap(display, p), 1);
        EXPECT_EQ(XFreePixmap(display, p), 1) << "freeing again does nothing";
        unsigned width = 0, height = 0;
        EXPECT_EQ(
            XGetGeometry(display, p, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr),
            0);
    }
    EXPECT_EQ(layer_state().drawables().size(), records);
}

TEST_F(ImageTest, WindowsAreNotPixmaps) {
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 10, 10, 0, 0, 0);
    EXPECT_EQ(XFreePixmap(display, w), 0);
    EXPECT_EQ(XFreePixmap(display, RootWindow(display, 0)), 0);
    EXPECT_EQ(XFreePixmap(display, 999), 0);
    GC g = gc(0x010203);
    EXPECT_EQ(XFillRectangle(display, w, g, 0, 0, 2, 2), 1);
    EXPECT_EQ(pixel(w, 1, 1), 0x010203u);
}

TEST_F(ImageTest, PutsClearTheTopByteAndDropWhatFallsOutside) {
    Pixmap target = pixmap(20, 20, 0x777777);
    XImage* picture = image(10, 10, 0xFF);
    EXPECT_EQ(XPutImage(display, target, nullptr, picture, 0, 0, -5, -5, 10, 10), 1);
    std::vector<uint32_t> pixels = read(target, 0, 0, 20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            uint32_t expected = x < 5 && y < 5 ? value(x + 5, y + 5) : 0x777777;
            ASSERT_EQ(pixels[y * 20 + x], expected) << x << "," << y;
        }
    }
    XDestroyImage(picture);
}

TEST_F(ImageTest, SourcePixelsPastTheImageAreZero) {
    Pixmap target = pixmap(8, 2, 0x777777);
    XImage* picture = image(10, 2);
    XPutImage(display, target, nullptr, picture, 8, 0, 1, 0, 4, 1);
    EXPECT_EQ(read(target, 0, 0, 6, 1),
              (std::vector<uint32_t>{0x777777, value(8, 0), value(9, 0), 0, 0, 0x777777}));
    // Negative source offsets read zeros too.
    XPutImage(display, target, nullptr, picture, -1, -1, 0, 0, 2, 2);
    EXPECT_EQ(read(target, 0, 0, 2, 2), (std::vector<uint32_t>{0, 0, 0, value(0, 0)}));
    XDestroyImage(picture);
}

TEST_F(ImageTest, ClippedPutsGoThroughTheClip) {
    Pixmap target = pixmap(10, 10, 0x777777);
    XImage* picture = image(10, 10, 0xFF);
    GC clipped = gc(0);
    XRectangle part{2, 2, 3, 3};
    XSetClipRectangles(display, clipped, 0, 0, &part, 1, Unsorted);
    XPutImage(display, target, clipped, picture, 0, 0, -1, 0, 10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            ASSERT_EQ(pixel(target, x, y), inside ? value(x + 1, y) : 0x777777u) << x << "," << y;
        }
    }
    XDestroyImage(picture);
}

TEST_F(ImageTest, OneBitImagesPutZeroAndOne) {
    std::vector<unsigned char> bits{0x05, 0x02}; // rows: pixels 0 and 2; pixel 1
    XImage* mask = XCreateImage(display, DefaultVisual(display, 0), 1, XYBitmap, 0,
                                reinterpret_cast<char*>(bits.data()), 8, 2, 8, 1);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->bits_per_pixel, 1);
    Pixmap target = pixmap(8, 2, 0x777777);
    XPutImage(display, target, nullptr, mask, 0, 0, 0, 0, 4, 2);
    EXPECT_EQ(read(target, 0, 0, 4, 2), (std::vector<uint32_t>{1, 0, 1, 0, 0, 1, 0, 0}));
    mask->data = nullptr; // the bits are the test's
    XDestroyImage(mask);
}

TEST_F(ImageTest, PixelAccessOfOneBitAndWordImages) {
    XImage* bitmap = XCreateImage(display, nullptr, 1, XYBitmap, 0,
                                  static_cast<char*>(std::calloc(2, 3)), 10, 3, 8, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bytes_per_line, 2);
    EXPECT_EQ(XPutPixel(bitmap, 9, 2, 5), 1);
    EXPECT_EQ(XGetPixel(bitmap, 9, 2), 1u);
    EXPECT_EQ(static_cast<unsigned char>(bitmap->data[2 * 2 + 1]), 0x02);
    EXPECT_EQ(XPutPixel(bitmap, 9, 2, 0), 1);
    EXPECT_EQ(XGetPixel(bitmap, 9, 2), 0u);
    EXPECT_EQ(XPutPixel(bitmap, 10, 0, 1), 0);
    EXPECT_EQ(XGetPixel(bitmap, -1, 0), 0u);
    XDestroyImage(bitmap);

    XImage* words = XCreateImage(display, nullptr, 24, ZPixmap, 0,
                                 static_cast<char*>(std::calloc(10, 4)), 10, 1, 32, 0);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->bytes_per_line, 40);
    EXPECT_EQ(words->bits_per_pixel, 32);
    XPutPixel(words, 3, 0, 0xFF123456);
    EXPECT_EQ(XGetPixel(words, 3, 0), 0x123456u); // reads keep 24 bits
    uint32_t stored;
    std::memcpy(&stored, words->data + 12, 4);
    EXPECT_EQ(stored, 0xFF123456u); // writes keep all 32
    XDestroyImage(words);
    EXPECT_EQ(XDestroyImage(nullptr), 0);
}

TEST_F(ImageTest, RowLengthsTooShortForTheirRows) {
    char buffer[64];
    // As the system's Xlib: a row of 10 words needs 40 bytes.
    EXPECT_EQ(XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 10, 1, 32, 4), nullptr);
    EXPECT_EQ(XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 10, 1, 32, -40), nullptr);
    EXPECT_EQ(XCreateImage(display, nullptr, 1, XYBitmap, 0, buffer, 10, 1, 8, 1), nullptr);
    XImage* wide = XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 10, 1, 32, 48);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->bytes_per_line, 48);
    EXPECT_EQ(wide->bitmap_pad, 32);
    wide->data = nullptr;
    XDestroyImage(wide);
    EXPECT_EQ(XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 1u << 30, 1, 32, 0),
              nullptr); // 4 GiB rows
}

TEST_F(ImageTest, GetsOutsideTheDrawableReadZero) {
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 4, 4, 0, 0, 0x445566);
    XImage* got = XGetImage(display, w, -1, -1, 3, 3, AllPlanes, ZPixmap);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->bytes_per_line, 12);
    EXPECT_EQ(got->depth, 32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(XGetPixel(got, x, y), x == 0 || y == 0 ? 0u : 0x445566u) << x << "," << y;
        }
    }
    XDestroyImage(got);
    got = XGetImage(display, w, INT_MAX - 1, INT_MIN, 4, 4, AllPlanes, ZPixmap);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(XGetPixel(got, 1, 1), 0u);
    XDestroyImage(got);
    XImage* empty = XGetImage(display, w, 0, 0, 0, 5, AllPlanes, ZPixmap);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0);
    XDestroyImage(empty);
}

TEST_F(ImageTest, GetsNoImageCanAddressFail) {
    Pixmap target = pixmap(4, 4);
    // 65536 x 65536 x 4 is 2^34 bytes: 32-bit arithmetic would allocate 0.
    EXPECT_EQ(XGetImage(display, target, 0, 0, 65536, 65536, AllPlanes, ZPixmap), nullptr);
    EXPECT_EQ(XGetImage(display, target, 0, 0, 1u << 29, 1, AllPlanes, ZPixmap), nullptr);
    EXPECT_EQ(XGetImage(display, target, 0, 0, 1, 1u << 31, AllPlanes, ZPixmap), nullptr);
    EXPECT_EQ(XGetImage(display, 0, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
}

TEST_F(ImageTest, PutsWithExtremeCoordinatesTouchOnlyTheDrawable) {
    Pixmap target = pixmap(4, 4, 0x777777);
    XImage* picture = image(4, 4);
    EXPECT_EQ(XPutImage(display, target, nullptr, picture, 0, 0, INT_MAX, INT_MAX, 4, 4), 1);
    EXPECT_EQ(XPutImage(display, target, nullptr, picture, INT_MAX, INT_MIN, 0, 0, 4, 4), 1);
    EXPECT_EQ(XPutImage(display, target, nullptr, picture, 0, 0, 0, 0, UINT_MAX, 2), 0);
    std::vector<uint32_t> row = read(target, 0, 0, 4, 1);
    EXPECT_EQ(row, std::vector<uint32_t>(4, 0u)); // the second put read past the image: 0
    EXPECT_EQ(pixel(target, 0, 3), 0u);
    XDestroyImage(picture);
}

TEST_F(ImageTest, BitmapsFromDataPadRowsToBytes) {
    // Width 10: two bytes a row; bit 0 of the first byte is pixel (0, y).
    const unsigned char data[] = {0x01, 0x02, 0x80, 0x00};
    Pixmap bitmap = XCreateBitmapFromData(display, RootWindow(display, 0),
                                          reinterpret_cast<const char*>(data), 10, 2);
    ASSERT_NE(bitmap, 0u);
    std::vector<uint32_t> pixels = read(bitmap, 0, 0, 10, 2);
    std::vector<uint32_t> expected(20, 0);
    expected[0] = 1;      // byte 0 bit 0
    expected[9] = 1;      // byte 1 bit 1: pixel 9
    expected[10 + 7] = 1; // byte 2 bit 7: pixel 7 of row 1
    EXPECT_EQ(pixels, expected);
    EXPECT_EQ(XCreateBitmapFromData(display, RootWindow(display, 0), nullptr, 10, 2), 0u);
}

} // namespace
} // namespace tarn::test
