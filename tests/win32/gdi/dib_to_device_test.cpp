// SetDIBitsToDevice: a DIB's rectangle set on a DC as Windows documents it.
// Every case puts a 6 x 5 DIB whose pixel (column c, row r counted from the
// top of the picture) is 0xAA000000 | r << 8 | c (the high byte is not
// used) on a 12 x 10 canvas of 0x111111, and compares all of the canvas
// with a reference computed from the documented rules.
#include "canvas.h"
#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarn::test {
namespace {

constexpr int dib_width = 6, dib_height = 5;
constexpr uint32_t background = 0x111111;

uint32_t picture(int column, int row) {
    return 0xAA000000u | static_cast<uint32_t>(row) << 8 | static_cast<uint32_t>(column);
}

// The DIB's memory: rows in memory order, top-down or bottom-up.
std::vector<uint32_t> dib_rows(bool top_down) {
    std::vector<uint32_t> rows;
    for (int i = 0; i < dib_height; ++i) {
        const int row = top_down ? i : dib_height - 1 - i;
        for (int c = 0; c < dib_width; ++c) {
            rows.push_back(picture(c, row));
        }
    }
    return rows;
}

BITMAPINFO info_of(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

struct PutCase {
    const char* name;
    bool top_down;
    int x_dest, y_dest, w, h, x_src, y_src;
    unsigned start_scan, lines;
    RECT clip; // empty: no clip region
    int result;
};

// The reference: each DIB pixel inside the source rectangle and the scan
// lines given lands at the destination; rows count from the DIB's origin
// (top for top-down, bottom for bottom-up), and a bottom-up rectangle's
// (x_src, y_src) is its lower-left corner.
std::vector<uint32_t> expected(const PutCase& c, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, background);
    for (int origin_row = 0; origin_row < dib_height; ++origin_row) {
        if (origin_row < int(c.start_scan) || origin_row >= int(c.start_scan + c.lines) ||
            origin_row < c.y_src || origin_row >= c.y_src + c.h) {
            continue;
        }
        const int picture_row = c.top_down ? origin_row : dib_height - 1 - origin_row;
        const int y = c.top_down ? c.y_dest + (origin_row - c.y_src)
                                 : c.y_dest + (c.y_src + c.h - 1 - origin_row);
        for (int column = std::max(c.x_src, 0); column < std::min(c.x_src + c.w, dib_width);
             ++column) {
            const int x = c.x_dest + column - c.x_src;
            const bool clipped =
                c.clip.right > c.clip.left &&
                (x < c.clip.left || x >= c.clip.right || y < c.clip.top || y >= c.clip.bottom);
            if (x >= 0 && x < width && y >= 0 && y < height && !clipped) {
                out[static_cast<size_t>(y) * width + x] = picture(column, picture_row) & 0xFFFFFF;
            }
        }
    }
    return out;
}

TEST(SetDIBitsToDevice, SetsTheRectangleAsDocumented) {
    const PutCase cases[] = {
        {"all of a top-down DIB", true, 1, 2, 6, 5, 0, 0, 0, 5, {}, 5},
        {"all of a bottom-up DIB", false, 1, 2, 6, 5, 0, 0, 0, 5, {}, 5},
        {"part of a top-down DIB", true, 3, 3, 3, 2, 2, 1, 0, 5, {}, 2},
        {"part of a bottom-up DIB: from its lower-left corner",
         false,
         3,
         3,
         3,
         2,
         2,
         1,
         0,
         5,
         {},
         2},
        {"a band of a top-down DIB", true, 0, 0, 6, 5, 0, 0, 2, 2, {}, 2},
        {"a band of a bottom-up DIB", false, 0, 0, 6, 5, 0, 0, 1, 3, {}, 3},
        {"more scan lines than the DIB has", true, 0, 0, 6, 5, 0, 0, 3, 40, {}, 2},
        {"a rectangle past the DIB's edges", true, 4, 4, 10, 10, -2, -1, 0, 5, {}, 5},
        {"partly off the canvas", true, 9, -2, 6, 5, 0, 0, 0, 5, {}, 5},
        {"through a clip region", true, 0, 0, 6, 5, 0, 0, 0, 5, {2, 1, 5, 3}, 5},
        {"scan lines outside the rectangle", true, 0, 0, 6, 2, 0, 0, 3, 2, {}, 0},
        {"an empty rectangle", true, 0, 0, 0, 5, 0, 0, 0, 5, {}, 0},
    };
    for (const PutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(12, 10, RowOrder::top_down, background);
        const std::vector<uint32_t> all = dib_rows(c.top_down);
        // The memory holds only the scan lines given (within the DIB).
        const unsigned first = std::min<unsigned>(c.start_scan, dib_height);
        const std::vector<uint32_t> given(all.begin() + first * dib_width, all.end());
        if (c.clip.right > c.clip.left) {
            HRGN clip = CreateRectRgnIndirect(&c.clip);
            SelectClipRgn(canvas.dc(), clip);
            DeleteObject(clip);
        }
        const BITMAPINFO info = info_of(dib_width, c.top_down ? -dib_height : dib_height);
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), c.x_dest, c.y_dest, c.w, c.h, c.x_src, c.y_src,
                                    c.start_scan, c.lines, given.data(), &info, DIB_RGB_COLORS),
                  c.result);
        const std::vector<uint32_t> want = expected(c, 12, 10);
        int wrong = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                wrong += canvas.at(x, y) != want[static_cast<size_t>(y) * 12 + x];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SetDIBitsToDevice, FailsOnWhatWindowsRejects) {
    Canvas canvas(4, 4, RowOrder::top_down, background);
    const uint32_t bits[16] = {};
    struct Bad {
        const char* name;
        BITMAPINFO info;
        const void* bits;
        UINT use;
    };
    BITMAPINFO small_header = info_of(4, 4);
    small_header.bmiHeader.biSize = 12;
    BITMAPINFO no_width = info_of(0, 4);
    BITMAPINFO no_height = info_of(4, 0);
    BITMAPINFO two_planes = info_of(4, 4);
    two_planes.bmiHeader.biPlanes = 2;
    BITMAPINFO compressed = info_of(4, 4);
    compressed.bmiHeader.biCompression = 1; // BI_RLE8
    const Bad cases[] = {
        {"a header too short", small_header, bits, DIB_RGB_COLORS},
        {"no width", no_width, bits, DIB_RGB_COLORS},
        {"no height", no_height, bits, DIB_RGB_COLORS},
        {"two planes", two_planes, bits, DIB_RGB_COLORS},
        {"a compressed DIB", compressed, bits, DIB_RGB_COLORS},
        {"no bits", info_of(4, 4), nullptr, DIB_RGB_COLORS},
        {"an unknown colour use", info_of(4, 4), bits, 7},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, c.bits, &c.info, c.use),
                  0);
        EXPECT_EQ(canvas.count(background), 16);
    }
    const BITMAPINFO info = info_of(4, 4);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, bits, nullptr, 0), 0);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 4, 4, 0, 0, 0, 4, bits, &info, 0), 0);
}

// Setting every pixel of a surface that still owes a copy of another frame
// makes the copy needless, as a whole BitBlt does; setting part of it leaves
// the copy owed for the rest only, which settling then makes.
TEST(SetDIBitsToDevice, CoveringAllOfASurfaceCancelsItsOwedCopy) {
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "part");
        std::vector<uint32_t> earlier(16, 0x777777), pixels(16, 0);
        auto owed = std::make_shared<gdi::OwedPixels>(
            gdi::OwedPixels{pixels.data(), earlier.data(), pixels.size(), true, nullptr});
        HDC dc = gdi::create_surface_dc(pixels.data(), 4, 4, owed);
        const std::vector<uint32_t> bits(16, 0x123456);
        const BITMAPINFO info = info_of(4, -4);
        EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, whole ? 4 : 2, 4, 0, 0, 0, 4, bits.data(), &info,
                                    DIB_RGB_COLORS),
                  4);
        EXPECT_EQ(owed->owed, !whole);
        EXPECT_EQ(pixels[0], 0x123456u);
        gdi::settle_owed_pixels(*owed);
        EXPECT_FALSE(owed->owed);
        EXPECT_EQ(pixels[0], 0x123456u);
        EXPECT_EQ(pixels[3], whole ? 0x123456u : 0x777777u);
        DeleteDC(dc);
    }
}

} // namespace
} // namespace tarn::test
