// Regions, clipping of every drawing call, BitBlt, row orders and top bytes.
#include "canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using tarn::test::Canvas;
using tarn::test::RowOrder;

namespace {

// Checks region arithmetic, clipping, copies and fills by looking at every pixel rather than at
// samples. Most tests start from a canvas of one known value or of numbered pixels, make one GDI
// call, and work out from the coordinates alone what each pixel must hold. That catches stray
// writes as well as missing ones. Top bytes are watched throughout: calls that write a colour
// clear them, while BitBlt carries them over.
constexpr uint32_t background = 0x00FFFFFF;

// A checkerboard of 10 x 10 cells over 80 x 60: the clip of many rectangles.
HRGN checkerboard() {
    // CombineRgn writes into a region that already exists, so the sum starts as an empty one.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < 60; y += 10) {
        // Odd rows of cells start one cell further right: y = 10 gives x = 10, 30, 50, 70, while y
        // = 0 gives 0, 20, 40, 60. That makes 24 cells, touching only at their corners.
        for (int x = (y / 10) % 2 * 10; x < 80; x += 20) {
            HRGN cell = CreateRectRgn(x, y, x + 10, y + 10);
            CombineRgn(clip, clip, cell, RGN_OR);
            DeleteObject(cell);
        }
    }
    // The caller owns the region and has to delete it.
    return clip;
}

// Repeats the layout of checkerboard() as arithmetic, so the two must change together. Pixel (15,
// 5) gives 1 + 0, odd and outside; (15, 15) gives 1 + 1, even and inside. Meant for coordinates
// from 0 up, because division rounds towards zero.
bool in_checkerboard(int x, int y) {
    return ((x / 10) + (y / 10)) % 2 == 0;
}

} // namespace

TEST(Regions, CombineReportsTheRegionType) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(20, 0, 30, 10);
    // Overlaps the right part of a and the left part of b, while a and b themselves are ten
    // columns apart.
    HRGN c = CreateRectRgn(5, 5, 25, 8);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        HRGN first, second;
        int mode, type;
        RECT box;
    };
    // The box alone cannot tell every result apart: taking c out of a cuts a notch into its right
    // side, so the region becomes complex while its box remains that of a. The type is therefore
    // checked too.
    const Case cases[] = {
        {a, b, RGN_OR, COMPLEXREGION, {0, 0, 30, 10}},
        {a, b, RGN_AND, NULLREGION, {0, 0, 0, 0}},
        {a, c, RGN_AND, SIMPLEREGION, {5, 5, 10, 8}},
        {a, nullptr, RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
        {a, c, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {a, a, RGN_XOR, NULLREGION, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        // The same output region is used for every case, so each call also has to replace what the
        // last one left.
        EXPECT_EQ(CombineRgn(out, k.first, k.second, k.mode), k.type) << k.mode;
        RECT box{};
        EXPECT_EQ(GetRgnBox(out, &box), k.type);
        EXPECT_EQ(box.left, k.box.left);
        EXPECT_EQ(box.top, k.box.top);
        EXPECT_EQ(box.right, k.box.right);
        EXPECT_EQ(box.bottom, k.box.bottom);
    }
    // An unknown mode fails, and so does a missing second region, which only RGN_COPY can do
    // without.
    EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
    EXPECT_TRUE(PtInRegion(a, 9, 9));
    EXPECT_FALSE(PtInRegion(a, 10, 9)) << "right edge excluded";
    for (HRGN r : {a, b, c, out}) {
        DeleteObject(r);
    }
}

// Region coordinates are 27-bit signed integers, as Windows documents them:
// from -2^26 to 2^26 - 1.
TEST(Regions, CoordinatesAreTwentySevenBitSignedIntegers) {
    constexpr int least = -(1 << 26), limit = (1 << 26) - 1;
    constexpr int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    struct Case {
        RECT given;
        RECT box; // what GetRgnBox reports
    };
    // Edges given the wrong way round are sorted, and each edge is then held within the limits.
    // For high - 1 and high both edges end at the limit, which leaves no width, and an empty
    // region reports a box of zeros.
    const Case cases[] = {
        {{low, low, high, high}, {least, least, limit, limit}},
        {{high, 0, low, 10}, {least, 0, limit, 10}},
        {{-5, low, 5, 7}, {-5, least, 5, 7}},
        {{high - 1, 0, high, 10}, {0, 0, 0, 0}}, // both ends at the limit: empty
        {{least - 1, 0, limit + 1, 10}, {least, 0, limit, 10}},
        {{least, 0, limit, 10}, {least, 0, limit, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given.left << "," << c.given.top << ","
                                          << c.given.right << "," << c.given.bottom);
        HRGN created = CreateRectRgn(c.given.left, c.given.top, c.given.right, c.given.bottom);
        // Starts as a region with something in it, so the test shows that SetRectRgn replaces the
        // old contents and treats the limits just as CreateRectRgn does.
        HRGN set = CreateRectRgn(0, 0, 1, 1);
        ASSERT_TRUE(created && set);
        ASSERT_TRUE(SetRectRgn(set, c.given.left, c.given.top, c.given.right, c.given.bottom));
        for (HRGN region : {created, set}) {
            RECT box{};
            GetRgnBox(region, &box);
            EXPECT_EQ(box.left, c.box.left);
            EXPECT_EQ(box.top, c.box.top);
            EXPECT_EQ(box.right, c.box.right);
            EXPECT_EQ(box.bottom, c.box.bottom);
            DeleteObject(region);
        }
    }
    // A huge region still clips drawing to what it covers.
    HRGN everything = CreateRectRgn(low, low, high, high);
    EXPECT_TRUE(PtInRegion(everything, 0, 0));
    // The right edge is excluded, so limit - 1 is the last column inside, while the top edge
    // itself belongs to the region.
    EXPECT_TRUE(PtInRegion(everything, limit - 1, least));
    EXPECT_FALSE(PtInRegion(everything, limit, 0));
    // Offsets past the limit leave the region cut off at the limit.
    EXPECT_EQ(OffsetRgn(everything, high, 0), NULLREGION);
    // Ten columns wide: moved by limit - 5, its right edge would be at limit + 5, so it is cut and
    // the five columns below the limit remain.
    HRGN moved = CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(OffsetRgn(moved, limit - 5, 0), SIMPLEREGION);
    RECT box{};
    GetRgnBox(moved, &box);
    EXPECT_EQ(box.left, limit - 5);
    EXPECT_EQ(box.right, limit);
    // The move carries both edges far below the least coordinate, where they meet and leave
    // nothing. The sum must not wrap round to a valid position.
    EXPECT_EQ(OffsetRgn(moved, low, low), NULLREGION);
    DeleteObject(everything);
    DeleteObject(moved);
}

TEST(Clipping, EveryDrawingCallStaysInsideARegionOfManyRectangles) {
    using Draw = std::function<void(HDC, HDC)>; // (target, a red source)
    // A negative height asks for characters 40 pixels high, so each line of text spans several
    // rows of cells.
    HFONT font = CreateFontW(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_SWISS, u"Tahoma");
    ASSERT_NE(font, nullptr);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_ROUND, 9, &lb, 0, nullptr);
    // Every call has to draw both inside and outside the checkerboard's cells when unclipped, as
    // the second half of the loop demands. Many also reach past the bitmap, which exercises both
    // limits at once.
    const std::vector<std::pair<std::string, Draw>> calls = {
        {"FillRect",
         [](HDC dc, HDC) {
             RECT r{-5, -5, 100, 100};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"SetPixelV",
         [](HDC dc, HDC) {
             for (int y = 0; y < 60; ++y) {
                 for (int x = 0; x < 80; ++x) {
                     SetPixelV(dc, x, y, RGB(0, 0, 0));
                 }
             }
         }},
        {"LineTo",
         [](HDC dc, HDC) {
             for (int y = 0; y < 60; ++y) {
                 // Starts left of the bitmap and drops three rows over 100 columns, so the lines
                 // cross cell borders at a slant.
                 MoveToEx(dc, -10, y, nullptr);
                 LineTo(dc, 90, y + 3);
             }
         }},
        {"wide LineTo",
         [&](HDC dc, HDC) {
             // The pen is shared by both rounds and deleted at the end of the test, so it must not
             // stay selected in a DC.
             HGDIOBJ old = SelectObject(dc, wide);
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 80, 60);
             SelectObject(dc, old);
         }},
        {"Polyline",
         [](HDC dc, HDC) {
             POINT zigzag[] = {{0, 0}, {80, 10}, {0, 20}, {80, 30}, {0, 40}, {80, 50}};
             Polyline(dc, zigzag, 6);
         }},
        {"Polygon",
         [](HDC dc, HDC) {
             POINT p[] = {{-5, -5}, {90, 0}, {70, 70}, {0, 60}};
             Polygon(dc, p, 4);
         }},
        {"Rectangle", [](HDC dc, HDC) { Rectangle(dc, 2, 3, 78, 57); }},
        {"Ellipse", [](HDC dc, HDC) { Ellipse(dc, 0, 0, 80, 60); }},
        {"Arc", [](HDC dc, HDC) { Arc(dc, 0, 0, 80, 60, 80, 30, 80, 30); }},
        {"Pie", [](HDC dc, HDC) { Pie(dc, 0, 0, 80, 60, 80, 30, 0, 30); }},
        {"Chord", [](HDC dc, HDC) { Chord(dc, 0, 0, 80, 60, 80, 40, 0, 40); }},
        {"TextOutW",
         [&](HDC dc, HDC) {
             HGDIOBJ old = SelectObject(dc, font);
             // With an opaque black background the whole text box is painted, not just the
             // letters, so the background has to obey the clip too.
             SetBkMode(dc, OPAQUE);
             SetBkColor(dc, RGB(0, 0, 0));
             TextOutW(dc, 0, 0, u"WMWMWM", 6);
             TextOutW(dc, 0, 30, u"WMWMWM", 6);
             SelectObject(dc, old);
         }},
        {"BitBlt", [](HDC dc, HDC src) { BitBlt(dc, -10, -10, 100, 100, src, 0, 0, SRCCOPY); }},
    };
    HRGN clip = checkerboard();
    for (const auto& [name, draw] : calls) {
        Canvas canvas(80, 60, RowOrder::top_down, background);
        Canvas red(120, 120, RowOrder::top_down, 0xFFFF0000); // top byte set on purpose
        // The default white brush would not show on the white background; a black one makes the
        // insides of the shapes count as changed pixels.
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(canvas.dc(), brush);
        EXPECT_EQ(SelectClipRgn(canvas.dc(), clip), COMPLEXREGION);
        draw(canvas.dc(), red.dc());
        int inside = 0, outside = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                bool changed = canvas.at(x, y) != background;
                (in_checkerboard(x, y) ? inside : outside) += changed ? 1 : 0;
            }
        }
        // Guards the next check, which a call that drew nothing would pass.
        EXPECT_GT(inside, 0) << name;
        EXPECT_EQ(outside, 0) << name;
        // Only the copy carries the source's top bytes along.
        EXPECT_EQ(canvas.top_bytes_clear(), name != "BitBlt") << name;

        // Without the clip the same call reaches the other cells too.
        canvas.fill(background);
        // A null region removes the clip altogether.
        SelectClipRgn(canvas.dc(), nullptr);
        draw(canvas.dc(), red.dc());
        int anywhere_outside = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                anywhere_outside += !in_checkerboard(x, y) && canvas.at(x, y) != background;
            }
        }
        // Shows that it was the clip, and not the shape of the call, that kept the other cells
        // untouched above.
        EXPECT_GT(anywhere_outside, 0) << name;
        SelectObject(canvas.dc(), old);
        DeleteObject(brush);
    }
    DeleteObject(clip);
    DeleteObject(font);
    DeleteObject(wide);
}

TEST(Clipping, TheDcKeepsItsOwnCopyOfTheRegion) {
    Canvas canvas(20, 20, RowOrder::top_down, background);
    HRGN clip = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(canvas.dc(), clip);
    SetRectRgn(clip, 10, 10, 20, 20); // changes nothing the DC uses
    DeleteObject(clip);
    RECT all{0, 0, 20, 20};
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The region ends before column and row 5, which leaves 5 x 5 pixels. Had the DC followed the
    // changed region, 100 would be black.
    EXPECT_EQ(canvas.count(0u), 25);
    // The pixel exists in the bitmap, but GetPixel reports an invalid colour for positions the
    // clip excludes.
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 10), CLR_INVALID) << "outside the clip";
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 5);
}

TEST(BitBlt, OverlappingCopiesOnOneDcAreCorrect) {
    struct Case {
        int dx, dy;
        bool split_clip; // several clip boxes take the staged path
    };
    // Every shift is smaller than the 14 x 8 block, so source and target always overlap. The
    // directions differ because a copy that runs the wrong way overwrites pixels it has yet to
    // read.
    const Case cases[] = {{3, 2, false}, {-3, -2, false}, {5, 0, false}, {-5, 0, false},
                          {0, 4, false}, {0, -4, false},  {3, 2, true},  {-2, -3, true}};
    for (const Case& c : cases) {
        Canvas canvas(30, 20, RowOrder::top_down);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                // Each pixel holds its own index, so a wrong value tells where it came from.
                canvas.at(x, y) = static_cast<uint32_t>(y * 30 + x);
            }
        }
        if (c.split_clip) {
            // The clip is an L: the full width down to row 8, and only the left 15 columns below
            // that. Its border runs through the target block.
            HRGN clip = CreateRectRgn(0, 0, 30, 9);
            HRGN lower = CreateRectRgn(0, 9, 15, 20);
            CombineRgn(clip, clip, lower, RGN_OR);
            SelectClipRgn(canvas.dc(), clip);
            DeleteObject(clip);
            DeleteObject(lower);
        }
        // Copy the block (8, 6)-(22, 14) to (8 + dx, 6 + dy).
        ASSERT_TRUE(BitBlt(canvas.dc(), 8 + c.dx, 6 + c.dy, 14, 8, canvas.dc(), 8, 6, SRCCOPY));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                // Goes back from a target pixel to its source. With a shift of (3, 2), pixel (11,
                // 8) comes from (8, 6) and must hold 6 * 30 + 8 = 188. The value is computed
                // because the copy may have overwritten the source pixel.
                int sx = x - c.dx, sy = y - c.dy;
                bool in_target = sx >= 8 && sx < 22 && sy >= 6 && sy < 14;
                // Pixels of the target that the clip leaves out keep their own index.
                bool clipped = c.split_clip && y >= 9 && x >= 15;
                uint32_t expected =
                    static_cast<uint32_t>(in_target && !clipped ? sy * 30 + sx : y * 30 + x);
                ASSERT_EQ(canvas.at(x, y), expected)
                    << "shift " << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, ClipsToBothBitmapsAndCopiesAllFourBytes) {
    Canvas source(10, 10, RowOrder::top_down, 0xAB123456);
    Canvas target(10, 10, RowOrder::top_down, background);
    // The target has room for five pixels each way from 5, but the source has only three from 7.
    // So columns and rows 5 to 7 are written, with (7, 7) taken from (9, 9), and (8, 8) keeps its
    // background.
    EXPECT_TRUE(BitBlt(target.dc(), 5, 5, 10, 10, source.dc(), 7, 7, SRCCOPY));
    EXPECT_EQ(target.count(0xAB123456u), 9) << "the 3 x 3 source pixels that exist";
    EXPECT_EQ(target.at(7, 7), 0xAB123456u);
    EXPECT_EQ(target.at(8, 8), background);
    // A COLORREF has red in its lowest byte and no top byte, unlike the stored pixel.
    EXPECT_EQ(GetPixel(target.dc(), 7, 7), RGB(0x12, 0x34, 0x56)) << "the colour alone";
    // This raster operation is expected to be refused with a failure.
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x00660046)); // SRCINVERT

    // Overlapping copies on one bitmap keep the top bytes as well.
    source.at(2, 2) = 0xCD000001;
    EXPECT_TRUE(BitBlt(source.dc(), 3, 3, 5, 5, source.dc(), 2, 2, SRCCOPY));
    EXPECT_EQ(source.at(3, 3), 0xCD000001u);
    // Pixel (4, 4) must receive what (3, 3) held before the copy. Reading it after (3, 3) was
    // overwritten would spread 0xCD000001 down the diagonal.
    EXPECT_EQ(source.at(4, 4), 0xAB123456u);
}

// Copies of whole rows between two bitmaps of one width go as one block;
// every pixel, all four bytes, lands where it belongs, whatever the
// alignment of the first row, and nothing else moves.
TEST(BitBlt, WholeRowBlocksLandExactly) {
    struct Case {
        int width, height;
        int dst_y, src_y, rows;
    };
    // A row of 1001 pixels is 4004 bytes, 4 more than a multiple of 16, so row 1 starts 4 bytes
    // past such a boundary and row 3 starts 12 past, counted from the start of the bitmap. The
    // first block has 1001 * 298 * 4 = 1193192 bytes, the small one 1600.
    const Case cases[] = {
        {1001, 300, 1, 0, 298}, // over a MiB, first row 4 bytes past an alignment
        {1001, 302, 3, 2, 298}, // 12 bytes past
        {1024, 300, 0, 0, 300}, // aligned, the whole bitmap
        {40, 20, 2, 5, 10},     // a small block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * c.rows);
        Canvas source(c.width, c.height);
        Canvas target(c.width, c.height, RowOrder::top_down, 0x5A5A5A5A);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Below the top bits each pixel carries its index, at most 302301, so the two
                // never mix. The target's pattern has another top byte and cannot be mistaken for
                // a copied pixel.
                source.at(x, y) = 0xC0000000u | static_cast<uint32_t>(y * c.width + x);
            }
        }
        ASSERT_TRUE(
            BitBlt(target.dc(), 0, c.dst_y, c.width, c.rows, source.dc(), 0, c.src_y, SRCCOPY));
        // Mismatches are counted and reported once, as a broken copy could otherwise print
        // hundreds of thousands of failures.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const bool copied = y >= c.dst_y && y < c.dst_y + c.rows;
            for (int x = 0; x < c.width; ++x) {
                // In the first case target row 1 must equal source row 0, while rows 0 and 299
                // keep the pattern.
                const uint32_t expected =
                    copied ? source.at(x, y - c.dst_y + c.src_y) : 0x5A5A5A5Au;
                wrong += target.at(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Long rows are filled by another kind of store than short ones: either way
// exactly the box's pixels change, through every box of the clip.
TEST(FillRect, LongAndShortRowsCoverExactlyTheirBox) {
    struct Case {
        RECT box;
        bool clipped; // through a clip of two boxes side by side
    };
    // The widths run from 510 and 511 to the full 1001. The box from 500 to 1012 sticks out on the
    // right, so only 501 of its columns exist.
    const Case cases[] = {
        {{3, 7, 997, 291}, false},  {{0, 0, 1001, 300}, false}, {{500, 1, 1012, 3}, false},
        {{10, 10, 521, 12}, false}, {{10, 10, 520, 12}, false}, {{2, 5, 990, 290}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.right - c.box.left);
        Canvas canvas(1001, 300, RowOrder::top_down, 0x5A5A5A5A);
        // Columns 600 to 609 belong to neither box. A row filled in one go from the first box to
        // the second would show there.
        const RECT left{0, 0, 600, 300}, right{610, 0, 1001, 300};
        if (c.clipped) {
            HRGN clip = CreateRectRgnIndirect(&left);
            HRGN other = CreateRectRgnIndirect(&right);
            CombineRgn(clip, clip, other, RGN_OR);
            SelectClipRgn(canvas.dc(), clip);
            DeleteObject(clip);
            DeleteObject(other);
        }
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        FillRect(canvas.dc(), &c.box, brush);
        DeleteObject(brush);
        // Left and top belong to the box, right and bottom do not, as FillRect treats its
        // rectangle.
        const auto in = [](const RECT& r, int x, int y) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        };
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool filled =
                    in(c.box, x, y) && (!c.clipped || in(left, x, y) || in(right, x, y));
                // The three channels differ, so red and blue swapped would be noticed, and the top
                // byte must go from 0x5A to 0.
                wrong += canvas.at(x, y) != (filled ? 0x010203u : 0x5A5A5A5Au);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TopBytes, CallsThatWriteColoursWriteAZeroTopByte) {
    using Draw = std::function<void(HDC)>;
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_SWISS, u"Tahoma");
    const std::vector<std::pair<std::string, Draw>> calls = {
        {"FillRect",
         [](HDC dc) {
             RECT r{2, 2, 12, 12};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
         }},
        {"SetPixelV", [](HDC dc) { SetPixelV(dc, 3, 3, RGB(1, 2, 3)); }},
        {"LineTo",
         [](HDC dc) {
             MoveToEx(dc, 0, 5, nullptr);
             LineTo(dc, 20, 9);
         }},
        {"Rectangle", [](HDC dc) { Rectangle(dc, 1, 1, 15, 15); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 1, 1, 15, 15); }},
        {"XOR pen",
         [](HDC dc) {
             // The white pen inverts the colour, 0x123456 to 0xEDCBA9, and the top byte must still
             // come out as 0 instead of being combined. The null brush leaves the inside alone, so
             // only the outline is tested.
             SetROP2(dc, R2_XORPEN);
             SelectObject(dc, GetStockObject(WHITE_PEN));
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 1, 1, 15, 15);
             SelectObject(dc, GetStockObject(BLACK_PEN));
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
         }},
        {"TextOutW",
         [&](HDC dc) {
             SelectObject(dc, font);
             TextOutW(dc, 0, 0, u"Wg", 2);
         }},
        {"transparent TextOutW",
         [&](HDC dc) {
             SelectObject(dc, font);
             // Pixels between the letters are not painted in this mode, so they must keep their
             // old top byte.
             SetBkMode(dc, TRANSPARENT);
             TextOutW(dc, 0, 0, u"Wg", 2);
         }},
    };
    for (const auto& [name, draw] : calls) {
        Canvas canvas(20, 20, RowOrder::top_down, 0xAB123456);
        draw(canvas.dc());
        int changed = 0, with_top_byte = 0, only_top_byte = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                uint32_t p = canvas.at(x, y);
                // Only the colour decides whether a pixel was drawn on. A changed one needs a zero
                // top byte, an unchanged one must still hold the full starting value. A call added
                // here must not draw 0x123456 itself, or its pixels would be counted as wrong.
                if ((p & 0xFFFFFF) != 0x123456u) {
                    ++changed;
                    with_top_byte += (p >> 24) != 0;
                } else {
                    only_top_byte += p != 0xAB123456u; // a pixel left alone keeps its top byte
                }
            }
        }
        EXPECT_GT(changed, 0) << name;
        EXPECT_EQ(with_top_byte, 0) << name;
        EXPECT_EQ(only_top_byte, 0) << name;
        // Takes the test's font out of the DC, so that it is selected nowhere when it is deleted
        // after the loop.
        SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(font);
}

TEST(RowOrders, BottomUpBitmapsDrawTheRightWayUp) {
    // The same expectations serve both orders because at() counts rows from the top of the
    // picture, wherever they lie in memory.
    for (RowOrder order : {RowOrder::top_down, RowOrder::bottom_up}) {
        Canvas canvas(40, 30, order, background);
        RECT top_band{0, 0, 40, 3};
        FillRect(canvas.dc(), &top_band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        MoveToEx(canvas.dc(), 0, 10, nullptr);
        LineTo(canvas.dc(), 40, 10);
        SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        // Without a pen the rectangle covers one column and one row less on the right and bottom,
        // so 41 and 31 are needed to fill up to column 39 and row 29.
        Rectangle(canvas.dc(), 0, 20, 41, 31);
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
        SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(canvas.at(5, 0), 0u);
        EXPECT_EQ(canvas.at(5, 2), 0u);
        EXPECT_EQ(canvas.at(5, 3), background);
        EXPECT_EQ(canvas.at(5, 10), 0u);
        EXPECT_EQ(canvas.at(5, 29), 0x808080u);
        EXPECT_EQ(GetPixel(canvas.dc(), 5, 29), RGB(0x80, 0x80, 0x80));

        // Copies between the two orders keep the picture upright.
        Canvas other(40, 30, order == RowOrder::top_down ? RowOrder::bottom_up : RowOrder::top_down,
                     background);
        // Source and target store their rows in opposite order, so a plain copy of memory would
        // turn the picture upside down.
        BitBlt(other.dc(), 0, 0, 40, 30, canvas.dc(), 0, 0, SRCCOPY);
        EXPECT_EQ(other.at(5, 1), 0u);
        EXPECT_EQ(other.at(5, 10), 0u);
        EXPECT_EQ(other.at(5, 25), 0x808080u);
        EXPECT_EQ(other.at(5, 15), background);
        RECT big{0, 0, 40, 30};
        FillRect(other.dc(), &big, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
        EXPECT_EQ(other.count(0x404040u), 40 * 30);
    }
}

TEST(Coordinates, FarOutsideTheBitmapDrawOnlyWhatShows) {
    // Fits in an int, but the distance from -far to far is 4000000000 and does not, so widths and
    // slopes computed in 32 bits would overflow.
    constexpr int far = 2000000000;
    Canvas canvas(50, 50, RowOrder::top_down, background);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0xFF));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    ASSERT_TRUE(Rectangle(canvas.dc(), -far, -far, far, far));
    // The outline lies far off the canvas, so each of the 2500 pixels must show the brush.
    EXPECT_EQ(canvas.count(0x0000FFu), 50 * 50) << "the inside covers everything";
    canvas.fill(background);
    MoveToEx(canvas.dc(), -far, -far, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc(), far, far));
    EXPECT_EQ(canvas.at(10, 10), 0u);
    // The line passes through (i, i) for every i, which gives one pixel in each of the 50 rows.
    EXPECT_EQ(canvas.count(0u), 50);
    // For these shapes the test asks only that the calls succeed and, at the end, that no top byte
    // is set; which pixels they cover is not checked.
    POINT huge[] = {{-far, 25}, {far, -far}, {far, far}};
    EXPECT_TRUE(Polygon(canvas.dc(), huge, 3));
    EXPECT_TRUE(Ellipse(canvas.dc(), -far, -far, far, far));
    EXPECT_TRUE(Pie(canvas.dc(), -far, -far, far, far, far, 0, 0, -far));
    LOGBRUSH lb{BS_SOLID, 0, 0};
    // A wide dashed pen must cope with an outline billions of pixels long, of which the canvas
    // shows at most a tiny part.
    HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_DASH, 7, &lb, 0, nullptr);
    HGDIOBJ old_pen = SelectObject(canvas.dc(), wide);
    EXPECT_TRUE(Arc(canvas.dc(), -far, -far, far, far, far, 0, 0, -far));
    EXPECT_TRUE(Ellipse(canvas.dc(), -far, -far, far, far));
    SelectObject(canvas.dc(), old_pen);
    DeleteObject(wide);
    // The target box covers the canvas, as -2000000000 + 2147483647 is well past 50, but the
    // source starts far outside the bitmap. Nothing can be copied, and that still counts as
    // success.
    EXPECT_TRUE(
        BitBlt(canvas.dc(), -far, -far, 2147483647, 2147483647, canvas.dc(), far, far, SRCCOPY));
    EXPECT_TRUE(TextOutW(canvas.dc(), far, -far, u"far", 3));
    EXPECT_TRUE(canvas.top_bytes_clear());
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}
