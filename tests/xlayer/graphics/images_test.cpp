// Pixmaps and client-side images: ids, put and get with their clipping,
// 1-bit images and bitmaps, and sizes no image can address.
#include "graphics_fixture.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarn::test {
namespace {

// Follows pixels through XCreateImage, XPutImage and XGetImage, and checks how pixmap ids are
// handed out. Pictures from image() carry their own coordinates in their pixel values, so after a
// put the value read back tells which source pixel landed there; value() gives the same number
// without the top byte. Targets often start as 0x777777, which separates pixels never written from
// pixels written as zero. XDestroyImage frees an image's data with it, so tests that lend their
// own buffer set `data` to null first.
class ImageTest : public GraphicsTest {
protected:
    // A 32-bit image whose pixel (x, y) is `top` << 24 | (y << 8 | x) + 1,
    // owning its data.
    XImage* image(unsigned width, unsigned height, uint32_t top = 0) {
        // Must come from malloc, since XDestroyImage releases it with free.
        auto* data = static_cast<uint32_t*>(std::malloc(size_t{width} * height * 4));
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                // Pixel (3, 2) gets (2 << 8 | 3) + 1 = 0x204, or 0xFF000204 with `top` 0xFF. The +
                // 1 keeps pixel (0, 0) apart from the zeros read outside an image. x has to stay
                // below 256, or it would run into the bits of y.
                data[y * width + x] = top << 24 | ((y << 8 | x) + 1);
            }
        }
        // A row length of 0 has it worked out from width and pad, which gives the tightly packed
        // rows filled above.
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
    EXPECT_EQ(XFreePixmap(display, a), 0); // freed before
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
        EXPECT_EQ(XFreePixmap(display, p), 0) << "freeing again is an unknown pixmap";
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
    // Drawing into w now shows that the refused free left the window in place.
    GC g = gc(0x010203);
    EXPECT_EQ(XFillRectangle(display, w, g, 0, 0, 2, 2), 1);
    EXPECT_EQ(pixel(w, 1, 1), 0x010203u);
}

TEST_F(ImageTest, PutsClearTheTopByteAndDropWhatFallsOutside) {
    Pixmap target = pixmap(20, 20, 0x777777);
    XImage* picture = image(10, 10, 0xFF);
    // Source pixel (5, 5) lands on target (0, 0), so only the lower right 5 x 5 quarter of the
    // picture arrives. A partly clipped put still reports 1.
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

TEST_F(ImageTest, PutsAreShortenedToTheImage) {
    // A source rectangle past the image's end puts only what the image has:
    // the rest of the destination keeps its pixels.
    Pixmap target = pixmap(8, 2, 0x777777);
    XImage* picture = image(10, 2);
    XPutImage(display, target, nullptr, picture, 8, 0, 1, 0, 4, 1);
    EXPECT_EQ(read(target, 0, 0, 6, 1), (std::vector<uint32_t>{0x777777, value(8, 0), value(9, 0),
                                                               0x777777, 0x777777, 0x777777}));
    // One before the image's first column and row shortens the request by
    // as much; the image's first pixel goes to the destination as given.
    XPutImage(display, target, nullptr, picture, -1, -1, 0, 0, 2, 2);
    EXPECT_EQ(read(target, 0, 0, 2, 2),
              (std::vector<uint32_t>{value(0, 0), value(8, 0), 0x777777, 0x777777}));
    // Entirely outside: nothing is put.
    XPutImage(display, target, nullptr, picture, 10, 0, 0, 1, 3, 1);
    XPutImage(display, target, nullptr, picture, -3, 0, 0, 1, 3, 1);
    EXPECT_EQ(read(target, 0, 1, 3, 1), std::vector<uint32_t>(3, 0x777777u));
    XDestroyImage(picture);
}

TEST_F(ImageTest, ClippedPutsGoThroughTheClip) {
    Pixmap target = pixmap(10, 10, 0x777777);
    XImage* picture = image(10, 10, 0xFF);
    GC clipped = gc(0);
    // Covers columns and rows 2 to 4.
    XRectangle part{2, 2, 3, 3};
    XSetClipRectangles(display, clipped, 0, 0, &part, 1, Unsorted);
    // The shift by -1 puts source (x + 1, y) at target (x, y): target (2, 2) gets value(3, 2) =
    // 0x204. The top byte has to be cleared on this clipped path as well.
    XPutImage(display, target, clipped, picture, 0, 0, -1, 0, 10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            ASSERT_EQ(pixel(target, x, y), inside ? value(x + 1, y) : 0x777777u) << x << "," << y;
        }
    }
    XDestroyImage(picture);
}

TEST_F(ImageTest, OneBitImagesPutTheGcColoursOrTheirBits) {
    std::vector<unsigned char> bits{0x05, 0x02}; // rows: pixels 0 and 2; pixel 1
    XImage* mask = XCreateImage(display, DefaultVisual(display, 0), 1, XYBitmap, 0,
                                reinterpret_cast<char*>(bits.data()), 8, 2, 8, 1);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->bits_per_pixel, 1);
    // On a deeper drawable a set bit is the foreground, a clear one the
    // background.
    constexpr uint32_t fg = 0xA0B0C0, bg = 0x102030;
    GC colours = gc(fg);
    XSetBackground(display, colours, bg);
    Pixmap target = pixmap(8, 2, 0x777777);
    XPutImage(display, target, colours, mask, 0, 0, 0, 0, 4, 2);
    EXPECT_EQ(read(target, 0, 0, 4, 2), (std::vector<uint32_t>{fg, bg, fg, bg, bg, fg, bg, bg}));
    // On a depth-1 pixmap the bits themselves.
    Pixmap bitmap = pixmap(8, 2, 0, 1);
    XPutImage(display, bitmap, colours, mask, 0, 0, 0, 0, 4, 2);
    EXPECT_EQ(read(bitmap, 0, 0, 4, 2), (std::vector<uint32_t>{1, 0, 1, 0, 0, 1, 0, 0}));
    mask->data = nullptr; // the bits are the test's
    XDestroyImage(mask);
}

TEST_F(ImageTest, DepthOnePixmapsHoldOneBit) {
    // Inverting or XORing a bitmap flips its one bit: read back and used as
    // a clip mask, the pixels are 0 and 1, as on an X server.
    Pixmap bitmap = pixmap(4, 1, 0, 1);
    GC set = gc(1);
    XFillRectangle(display, bitmap, set, 0, 0, 2, 1);
    XSetFunction(display, set, GXinvert);
    XFillRectangle(display, bitmap, set, 1, 0, 2, 1);
    EXPECT_EQ(read(bitmap, 0, 0, 4, 1), (std::vector<uint32_t>{1, 0, 1, 0}));
    Pixmap target = pixmap(4, 1, 0x777777);
    GC clipped = gc(0x123456);
    XSetClipMask(display, clipped, bitmap);
    XFillRectangle(display, target, clipped, 0, 0, 4, 1);
    EXPECT_EQ(read(target, 0, 0, 4, 1),
              (std::vector<uint32_t>{0x123456, 0x777777, 0x123456, 0x777777}));
}

TEST_F(ImageTest, PixelAccessOfOneBitAndWordImages) {
    // Ten one-bit pixels padded to 8 bits take two bytes a row, hence 2 x 3 bytes for three rows.
    XImage* bitmap = XCreateImage(display, nullptr, 1, XYBitmap, 0,
                                  static_cast<char*>(std::calloc(2, 3)), 10, 3, 8, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bytes_per_line, 2);
    // Only the lowest bit of the value counts: 5 is stored as 1.
    EXPECT_EQ(XPutPixel(bitmap, 9, 2, 5), 1);
    EXPECT_EQ(XGetPixel(bitmap, 9, 2), 1u);
    // Row 2 starts at byte 4; pixel 9 is in the row's second byte (9 / 8 = 1) at bit 9 % 8 = 1,
    // which is 0x02.
    EXPECT_EQ(static_cast<unsigned char>(bitmap->data[2 * 2 + 1]), 0x02);
    EXPECT_EQ(XPutPixel(bitmap, 9, 2, 0), 1);
    EXPECT_EQ(XGetPixel(bitmap, 9, 2), 0u);
    // The row has 16 bits, but the limit is the width of 10: padding bits cannot be written.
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
    // Pixel 3 of a 32-bit row starts at byte 3 * 4 = 12.
    std::memcpy(&stored, words->data + 12, 4);
    EXPECT_EQ(stored, 0xFF123456u); // writes keep all 32
    XDestroyImage(words);
    EXPECT_EQ(XDestroyImage(nullptr), 0);
}

TEST_F(ImageTest, RowLengthsTooShortForTheirRows) {
    char buffer[64];
    // As the system's Xlib: a row of 10 words needs 40 bytes.
    EXPECT_EQ(XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 10, 1, 32, 4), nullptr);
    // The right magnitude with the wrong sign is refused too.
    EXPECT_EQ(XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 10, 1, 32, -40), nullptr);
    // Ten pixels need two bytes.
    EXPECT_EQ(XCreateImage(display, nullptr, 1, XYBitmap, 0, buffer, 10, 1, 8, 1), nullptr);
    // Longer rows than the 40 bytes needed are taken as given.
    XImage* wide = XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 10, 1, 32, 48);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->bytes_per_line, 48);
    EXPECT_EQ(wide->bitmap_pad, 32);
    // The buffer is on the stack and must not reach free.
    wide->data = nullptr;
    XDestroyImage(wide);
    EXPECT_EQ(XCreateImage(display, nullptr, 24, ZPixmap, 0, buffer, 1u << 30, 1, 32, 0),
              nullptr); // 4 GiB rows
}

// Requests X refuses make nothing: no id is used, no GDI object is made.
TEST_F(ImageTest, PixmapsOfADepthTheScreenLacksAreNotMade) {
    const DWORD objects = gdi_objects();
    for (unsigned depth : {0u, 2u, 8u, 15u, 16u, 33u, UINT_MAX}) {
        EXPECT_EQ(XCreatePixmap(display, 1, 4, 4, depth), 0u) << depth;
    }
    EXPECT_EQ(gdi_objects(), objects);
    for (unsigned depth : {1u, 24u, 32u}) {
        EXPECT_NE(XCreatePixmap(display, 1, 4, 4, depth), 0u) << depth;
    }
    EXPECT_EQ(pixmap(4, 4), 5u); // the refused ones took no id
}

TEST_F(ImageTest, ImpossibleImagesAreNotMade) {
    char buffer[64] = {};
    struct Case {
        const char* name;
        unsigned depth;
        int format;
        unsigned width, height;
        int pad, bytes_per_line;
    };
    const Case cases[] = {
        {"depth 0", 0, ZPixmap, 4, 4, 32, 0},
        {"depth 33", 33, ZPixmap, 4, 4, 32, 0},
        {"a bitmap deeper than one bit", 24, XYBitmap, 4, 4, 8, 0},
        {"pad 0", 24, ZPixmap, 4, 4, 0, 0},
        {"pad 7", 24, ZPixmap, 4, 4, 7, 0},
        {"pad 64", 24, ZPixmap, 4, 4, 64, 0},
        {"format 3", 24, 3, 4, 4, 32, 0},
        {"format -1", 24, -1, 4, 4, 32, 0},
        {"rows of INT_MAX bytes, two of them", 24, ZPixmap, 4, 2, 32, INT_MAX},
        {"rows whose total passes INT_MAX", 24, ZPixmap, 1024, 1u << 20, 32, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XCreateImage(display, nullptr, c.depth, c.format, 0, buffer, c.width, c.height,
                               c.pad, c.bytes_per_line),
                  nullptr)
            << c.name;
    }
    // One row of INT_MAX bytes is addressable; reading it stays in its row.
    uint32_t row[4] = {1, 2, 3, 4};
    XImage* one = XCreateImage(display, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(row), 4, 1,
                               32, INT_MAX);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(XGetPixel(one, 3, 0), 4u);
    EXPECT_EQ(XGetPixel(one, 0, 1), 0u); // outside: not read
    Pixmap target = pixmap(4, 4);
    EXPECT_EQ(XPutImage(display, target, nullptr, one, 0, 0, 0, 0, 4, 4), 1);
    EXPECT_EQ(read(target, 0, 0, 4, 2),
              (std::vector<uint32_t>{1, 2, 3, 4, 0, 0, 0, 0})); // rows past the image are 0
    one->data = nullptr;
    XDestroyImage(one);
}

TEST_F(ImageTest, GetsOutsideTheDrawableReadZero) {
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 4, 4, 0, 0, 0x445566);
    // Image pixel (1, 1) is window pixel (0, 0), so row 0 and column 0 of the image lie outside
    // the window.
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
    // From the third column on, x would pass INT_MAX, so the bounds cannot be worked out in plain
    // int.
    got = XGetImage(display, w, INT_MAX - 1, INT_MIN, 4, 4, AllPlanes, ZPixmap);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(XGetPixel(got, 1, 1), 0u);
    XDestroyImage(got);
    // An empty size gives an image without pixels, not a null pointer.
    XImage* empty = XGetImage(display, w, 0, 0, 0, 5, AllPlanes, ZPixmap);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0);
    XDestroyImage(empty);
}

TEST_F(ImageTest, GetsNoImageCanAddressFail) {
    Pixmap target = pixmap(4, 4);
    // 65536 x 65536 x 4 is 2^34 bytes: 32-bit arithmetic would allocate 0.
    EXPECT_EQ(XGetImage(display, target, 0, 0, 65536, 65536, AllPlanes, ZPixmap), nullptr);
    // 2^29 pixels of 4 bytes make a row of 2^31 bytes, one more than the int bytes_per_line can
    // hold.
    EXPECT_EQ(XGetImage(display, target, 0, 0, 1u << 29, 1, AllPlanes, ZPixmap), nullptr);
    // Here the height itself is one past INT_MAX.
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
    EXPECT_EQ(row, std::vector<uint32_t>(4, 0x777777u)); // the second put lies past the image
    EXPECT_EQ(pixel(target, 0, 3), 0x777777u);
    XDestroyImage(picture);
}

TEST_F(ImageTest, BitmapsFromDataPadRowsToBytes) {
    // Width 10: two bytes a row; bit 0 of the first byte is pixel (0, y).
    const unsigned char data[] = {0x01, 0x02, 0x80, 0x00};
    Pixmap bitmap = XCreateBitmapFromData(display, RootWindow(display, 0),
                                          reinterpret_cast<const char*>(data), 10, 2);
    ASSERT_NE(bitmap, 0u);
    std::vector<uint32_t> pixels = read(bitmap, 0, 0, 10, 2);
    // Pixel (x, y) is at index y * 10 + x; the padding bits of the data have no place here.
    std::vector<uint32_t> expected(20, 0);
    expected[0] = 1;      // byte 0 bit 0
    expected[9] = 1;      // byte 1 bit 1: pixel 9
    expected[10 + 7] = 1; // byte 2 bit 7: pixel 7 of row 1
    EXPECT_EQ(pixels, expected);
    EXPECT_EQ(XCreateBitmapFromData(display, RootWindow(display, 0), nullptr, 10, 2), 0u);
}

} // namespace
} // namespace tarn::test
