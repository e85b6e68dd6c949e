// Strict batching: drawing on DIB sections reaches the bits only when the
// batch is flushed, as Windows allows; window DCs and the usual mode draw at once.
#include "canvas.h"
#include "gdi/settings.h"
#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using tarn::test::Canvas;
using tarn::test::RowOrder;

namespace {

// Tells apart two ways of looking at a bitmap: Canvas::at() and count() read its memory directly
// and leave the batch alone, while GetPixel and other GDI calls that touch the bits land what is
// queued first. Tests therefore draw, check that memory is still unchanged, cause a flush by one
// particular route, and check again. The mode chosen on the main thread also governs the threads a
// test starts. One table of drawing calls serves the strict tests and the usual mode alike, with
// pictures drawn in the usual mode as the reference.
constexpr uint32_t white = 0x00FFFFFF;

// Strict batching for the life of a test, and the usual mode back after it.
class StrictBatching : public ::testing::Test {
protected:
    StrictBatching() { tarn::gdi::set_batch_mode(tarn::gdi::BatchMode::strict); }
    // The test framework destroys the fixture even when an ASSERT leaves a test early, so tests
    // outside this fixture never inherit strict mode.
    ~StrictBatching() override { tarn::gdi::set_batch_mode(tarn::gdi::BatchMode::immediate); }
};

using Draw = std::function<void(HDC)>;

// Drawing calls that Windows may batch, each changing some pixels of 40 x 30.
const std::vector<std::pair<std::string, Draw>>& batched_calls() {
    // These calls run with the DC's default black pen and white brush, so on a white canvas the
    // closed shapes show only by their outline. A new entry must change at least one pixel, or the
    // test of the usual mode fails for it.
    static const std::vector<std::pair<std::string, Draw>> calls = {
        {"FillRect",
         [](HDC dc) {
             RECT r{3, 4, 20, 15};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"SetPixelV", [](HDC dc) { SetPixelV(dc, 7, 8, RGB(1, 2, 3)); }},
        {"LineTo",
         [](HDC dc) {
             // Moving the current position draws nothing; it fixes where LineTo starts, whatever
             // was drawn on the DC before.
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 35, 20);
         }},
        {"Polyline",
         [](HDC dc) {
             POINT p[] = {{1, 1}, {30, 5}, {2, 25}};
             Polyline(dc, p, 3);
         }},
        {"PolyPolyline",
         [](HDC dc) {
             POINT p[] = {{1, 1}, {30, 5}, {2, 25}, {5, 5}, {6, 5}};
             // The counts split the five points into lines of three and two, so they must add up
             // to the size of the array.
             DWORD counts[] = {3, 2};
             PolyPolyline(dc, p, counts, 2);
         }},
        {"Polygon",
         [](HDC dc) {
             POINT p[] = {{5, 2}, {35, 10}, {10, 28}};
             Polygon(dc, p, 3);
         }},
        {"Rectangle", [](HDC dc) { Rectangle(dc, 2, 2, 30, 20); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 2, 2, 38, 28); }},
        {"Arc", [](HDC dc) { Arc(dc, 2, 2, 38, 28, 38, 15, 20, 2); }},
        {"Pie", [](HDC dc) { Pie(dc, 2, 2, 38, 28, 38, 15, 20, 2); }},
        {"Chord", [](HDC dc) { Chord(dc, 2, 2, 38, 28, 38, 15, 20, 2); }},
        {"XOR pen",
         [](HDC dc) {
             // White XOR the black pen stays white, so the outline leaves no trace here; the white
             // brush turns the inside to 0, and that is the change the tests see.
             int old = SetROP2(dc, R2_XORPEN);
             Rectangle(dc, 2, 2, 30, 20);
             // Put back before any flush, so the queued rectangle has to remember the XOR mode it
             // was called with.
             SetROP2(dc, old);
         }},
    };
    return calls;
}

// Reads through at(), which makes no GDI call, so taking this copy lands nothing. Pixels come out
// row by row from the top of the picture, which makes two copies comparable with ==.
std::vector<uint32_t> pixels_of(Canvas& canvas) {
    std::vector<uint32_t> out;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            out.push_back(canvas.at(x, y));
        }
    }
    return out;
}

// What `draw` makes of a white 40 x 30 DIB when it lands at once.
std::vector<uint32_t> drawn_at_once(const Draw& draw) {
    // Leaves strict mode on when it returns, so only tests of the StrictBatching fixture may call
    // it.
    tarn::gdi::set_batch_mode(tarn::gdi::BatchMode::immediate);
    Canvas canvas(40, 30, RowOrder::top_down, white);
    draw(canvas.dc());
    tarn::gdi::set_batch_mode(tarn::gdi::BatchMode::strict);
    return pixels_of(canvas);
}

// Takes the rectangle by value so that callers can pass a temporary, as FillRect wants an address.
// Right and bottom are excluded: {0, 0, 2, 2} fills four pixels.
void fill_black(HDC dc, RECT r) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

} // namespace

TEST_F(StrictBatching, DrawingReachesTheBitsOnlyAtGdiFlush) {
    for (const auto& [name, draw] : batched_calls()) {
        SCOPED_TRACE(name);
        std::vector<uint32_t> expected = drawn_at_once(draw);
        Canvas canvas(40, 30, RowOrder::top_down, white);
        draw(canvas.dc());
        // All 1200 pixels must still be white; a single one that landed early would lower the
        // count.
        EXPECT_EQ(canvas.count(white), 40 * 30) << "stale before GdiFlush";
        EXPECT_TRUE(GdiFlush());
        // Compares the whole picture, so a flush that draws too much fails as well as one that
        // draws too little.
        EXPECT_EQ(pixels_of(canvas), expected);
    }
}

TEST_F(StrictBatching, QueuedDrawingLandsOnWhatTheBitsHoldThen) {
    Canvas canvas(10, 10, RowOrder::top_down, white);
    // All three channels are equal, so the expected values do not depend on COLORREF and DIB
    // pixels storing red and blue in opposite order.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x0F, 0x0F, 0x0F));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    fill_black(canvas.dc(), RECT{0, 0, 5, 10});
    SetROP2(canvas.dc(), R2_XORPEN);
    MoveToEx(canvas.dc(), 0, 7, nullptr);
    // The end point is not drawn, so the line covers columns 0 to 9 of row 7: the first five over
    // the fill, the rest over white.
    LineTo(canvas.dc(), 10, 7);
    // The program writes the bits itself before flushing.
    canvas.at(1, 1) = 0x00123456; // under the fill: overwritten
    canvas.at(8, 1) = 0x00123456; // beside it: kept
    // 0xF0F0F0 XOR the pen's 0x0F0F0F gives 0xFFFFFF. Had the line been combined with the white
    // that was there at the call, the result would be 0xF0F0F0.
    canvas.at(8, 7) = 0x00F0F0F0; // under the XOR line: combined with it
    EXPECT_EQ(canvas.at(2, 2), white) << "nothing has landed yet";
    GdiFlush();
    EXPECT_EQ(canvas.at(1, 1), 0u);
    EXPECT_EQ(canvas.at(8, 1), 0x00123456u);
    EXPECT_EQ(canvas.at(8, 7), 0x00FFFFFFu);
    EXPECT_EQ(canvas.at(9, 7), 0x00F0F0F0u) << "white XOR the pen";
    // Black XOR the pen gives 0x0F0F0F. In the opposite order the fill would cover the line and
    // leave 0.
    EXPECT_EQ(canvas.at(2, 7), 0x000F0F0Fu) << "the fill, then the line";
    // A pen has to leave the DC before it is deleted.
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}

TEST_F(StrictBatching, GdiItselfSeesQueuedDrawingWhenItTouchesTheBits) {
    using Touch = std::function<void(Canvas&)>;
    // Each entry makes GDI read, write or swap out the bitmap. None of them writes pixel (3, 3),
    // so its turning black can come only from the queued fill.
    const std::vector<std::pair<std::string, Touch>> touches = {
        {"GetPixel", [](Canvas& c) { EXPECT_EQ(GetPixel(c.dc(), 3, 3), RGB(0, 0, 0)); }},
        {"SetPixel", [](Canvas& c) { SetPixel(c.dc(), 9, 9, RGB(1, 1, 1)); }},
        {"BitBlt from it",
         [](Canvas& c) {
             // The copy starts at (2, 2) of the source, so its pixel (1, 1) is the source's (3,
             // 3), inside the fill.
             Canvas copy(4, 4, RowOrder::top_down, white);
             BitBlt(copy.dc(), 0, 0, 4, 4, c.dc(), 2, 2, SRCCOPY);
             EXPECT_EQ(copy.at(1, 1), 0u) << "the copy has the fill";
         }},
        {"BitBlt to it",
         [](Canvas& c) {
             Canvas red(2, 2, RowOrder::top_down, 0x00FF0000);
             // The red square lies inside the queued fill, which covers columns and rows 2 to 5.
             // If the fill landed afterwards, (4, 4) would end up black.
             BitBlt(c.dc(), 4, 4, 2, 2, red.dc(), 0, 0, SRCCOPY);
             EXPECT_EQ(c.at(4, 4), 0x00FF0000u) << "the copy lands after the fill";
         }},
        {"BitBlt within it", [](Canvas& c) { BitBlt(c.dc(), 10, 0, 2, 2, c.dc(), 2, 2, SRCCOPY); }},
        {"TextOutW", [](Canvas& c) { TextOutW(c.dc(), 12, 0, u"i", 1); }},
        {"SelectObject of another bitmap",
         [](Canvas& c) {
             BITMAPINFO info = tarn::test::dib_info(1, 1);
             HBITMAP other = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
             HGDIOBJ mine = SelectObject(c.dc(), other);
             // The canvas gets its own bitmap back before the other is deleted, since a bitmap
             // must not be selected when it goes.
             SelectObject(c.dc(), mine);
             DeleteObject(other);
         }},
    };
    for (const auto& [name, touch] : touches) {
        SCOPED_TRACE(name);
        Canvas canvas(16, 12, RowOrder::top_down, white);
        fill_black(canvas.dc(), RECT{2, 2, 6, 6});
        // Without this check a fill that had landed at once would pass the test with no touch
        // needed.
        ASSERT_EQ(canvas.at(3, 3), white);
        touch(canvas);
        EXPECT_EQ(canvas.at(3, 3), 0u) << "landed when GDI touched the bits";
    }
}

TEST_F(StrictBatching, GdiTouchingOneBitmapLandsOnlyItsCalls) {
    // Calls on two bitmaps queued in turn on one thread; each bitmap's land
    // in their order, whichever is touched first, and none is lost.
    Canvas first(8, 4, RowOrder::top_down, white), second(8, 4, RowOrder::top_down, white);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    auto fill_red = [red](HDC dc, RECT r) { FillRect(dc, &r, red); };
    fill_black(first.dc(), RECT{0, 0, 8, 4});
    fill_red(second.dc(), RECT{0, 0, 2, 4});
    fill_red(first.dc(), RECT{4, 0, 8, 4});
    fill_black(second.dc(), RECT{4, 0, 8, 4});
    fill_red(second.dc(), RECT{6, 0, 8, 4});
    fill_black(first.dc(), RECT{0, 0, 4, 4});
    // Reading one pixel lands all three calls queued for this bitmap. Black first and red over its
    // right half second is what leaves column 5 red.
    EXPECT_EQ(GetPixel(first.dc(), 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(first.at(5, 1), 0x00FF0000u);
    EXPECT_EQ(second.count(white), 8 * 4) << "the other bitmap's calls wait";
    GdiFlush();
    // Columns 6 and 7 were filled black and then red, so they show the order of the calls; columns
    // 2 and 3 were never drawn on.
    const uint32_t expected[] = {0x00FF0000, 0x00FF0000, white,      white,
                                 0,          0,          0x00FF0000, 0x00FF0000};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(second.at(x, 2), expected[x]) << "column " << x;
    }
    DeleteObject(red);
}

TEST_F(StrictBatching, TheBitmapLeavesItsDcWithItsDrawingLanded) {
    for (bool delete_dc : {false, true}) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = tarn::test::dib_info(4, 4);
        void* memory = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, dib);
        fill_black(dc, RECT{0, 0, 4, 4});
        auto* bits = static_cast<uint32_t*>(memory);
        // Written after the fill was called. It turns to 0 below only if the fill was still queued
        // here and lands as the bitmap leaves the DC.
        bits[15] = white;
        if (delete_dc) {
            DeleteDC(dc);
        } else {
            SelectObject(dc, old);
        }
        EXPECT_EQ(bits[5], 0u) << (delete_dc ? "DeleteDC" : "SelectObject");
        EXPECT_EQ(bits[15], 0u);
        EXPECT_TRUE(DeleteObject(dib));
        // In the other round the DC is already gone and must not be deleted twice.
        if (!delete_dc) {
            DeleteDC(dc);
        }
        GdiFlush(); // nothing is left to land on the freed bits
    }
}

TEST_F(StrictBatching, TheBatchLimitFlushesEveryQueuedCall) {
    // Holds only while tests that change the limit set it back with GdiSetBatchLimit(0) before
    // they end.
    EXPECT_EQ(GdiGetBatchLimit(), 20u) << "Windows' default";
    for (DWORD limit : {20u, 5u, 2u}) {
        SCOPED_TRACE(limit);
        EXPECT_NE(GdiSetBatchLimit(limit), 0u);
        EXPECT_EQ(GdiGetBatchLimit(), limit);
        Canvas canvas(40, 1, RowOrder::top_down, white);
        // Queues limit - 1 calls: for a limit of 5, pixels 0 to 3. Pixel 39 is then the fifth
        // call, and as no pixel is used twice, the black pixels count the calls that landed.
        for (DWORD i = 0; i + 1 < limit; ++i) {
            SetPixelV(canvas.dc(), static_cast<int>(i), 0, RGB(0, 0, 0));
        }
        EXPECT_EQ(canvas.count(0u), 0) << "one call short of the limit";
        SetPixelV(canvas.dc(), 39, 0, RGB(0, 0, 0));
        EXPECT_EQ(canvas.count(0u), static_cast<int>(limit)) << "the limit-th call flushes";
    }
    // The return value is the previous limit, here the last one the loop set.
    EXPECT_EQ(GdiSetBatchLimit(1), 2u);
    Canvas canvas(4, 1, RowOrder::top_down, white);
    SetPixelV(canvas.dc(), 0, 0, RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(0, 0), 0u) << "a limit of 1 turns batching off";
    EXPECT_EQ(GdiSetBatchLimit(0), 1u);
    EXPECT_EQ(GdiGetBatchLimit(), 20u) << "0 restores the default";
}

// However many lines one PolyPolyline draws, it is one call of the batch.
TEST_F(StrictBatching, APolyPolylineOfManyLinesIsOneCallOfTheBatch) {
    EXPECT_NE(GdiSetBatchLimit(5), 0u);
    Canvas canvas(40, 30, RowOrder::top_down, white);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    // Three calls on row 0, which the lines below leave free. The PolyPolyline is then the fourth
    // call and stays below the limit of 5.
    for (int x = 0; x < 3; ++x) {
        SetPixelV(canvas.dc(), x, 0, RGB(0, 0, 0));
    }
    std::vector<POINT> points;
    std::vector<DWORD> counts;
    // Makes 14 rows of 14 lines, 196 in all. Each is one pixel long, as its end point is not
    // drawn, so the last line of a row may end at column 40, just off the canvas. The final count
    // is these 196 and the four single pixels.
    for (int y = 2; y < 30; y += 2) {
        for (int x = 0; x < 40; x += 3) {
            points.insert(points.end(), {POINT{x, y}, POINT{x + 1, y}});
            counts.push_back(2);
        }
    }
    ASSERT_TRUE(
        PolyPolyline(canvas.dc(), points.data(), counts.data(), static_cast<DWORD>(counts.size())));
    EXPECT_EQ(canvas.count(0u), 0) << "four calls queued, one short of the limit";
    SetPixelV(canvas.dc(), 39, 0, RGB(0, 0, 0));
    EXPECT_EQ(canvas.count(0u), 4 + static_cast<int>(counts.size()))
        << "the fifth call lands them all";
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    EXPECT_NE(GdiSetBatchLimit(0), 0u);
}

TEST_F(StrictBatching, TheStateOfTheDcIsTakenWhenTheCallIsMade) {
    // Every setting is put back before the batch is flushed. A rectangle that looked at the DC
    // only then would come out in the default black pen, uninverted and unclipped.
    auto draw = [](HDC dc, HPEN pen, HRGN clip) {
        HGDIOBJ old = SelectObject(dc, pen);
        SelectClipRgn(dc, clip);
        SetROP2(dc, R2_NOTCOPYPEN);
        Rectangle(dc, 1, 1, 20, 12);
        SetROP2(dc, R2_COPYPEN);
        SelectClipRgn(dc, nullptr);
        SelectObject(dc, old);
    };
    HRGN clip = CreateRectRgn(0, 0, 12, 30);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x40, 0x80, 0xC0));
    std::vector<uint32_t> expected = drawn_at_once([&](HDC dc) { draw(dc, pen, clip); });
    Canvas canvas(40, 30, RowOrder::top_down, white);
    draw(canvas.dc(), pen, clip);
    DeleteObject(pen); // gone, with the DC's state changed back, before the call lands
    // Empties the region while the call is still queued; a call that had kept just the handle
    // would now draw nothing.
    SetRectRgn(clip, 0, 0, 0, 0);
    GdiFlush();
    EXPECT_EQ(pixels_of(canvas), expected);
    DeleteObject(clip);
}

TEST_F(StrictBatching, CallsFromSeveralThreadsLandInTheirOrder) {
    Canvas canvas(10, 10, RowOrder::top_down, white);
    fill_black(canvas.dc(), RECT{0, 0, 10, 10}); // queued on this thread
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    std::thread other([&] {
        RECT r{2, 2, 8, 8};
        FillRect(canvas.dc(), &r, red); // lands this thread's fill first
        GdiFlush();
    });
    // The canvas is shared without a lock, so its memory is read only after the other thread has
    // ended.
    other.join();
    EXPECT_EQ(canvas.at(0, 0), 0u);
    EXPECT_EQ(canvas.at(4, 4), 0x00FF0000u) << "red on top of black";
    // If the black fill were still queued on this thread, it would land now and cover the red.
    GdiFlush();
    EXPECT_EQ(canvas.at(4, 4), 0x00FF0000u);
    DeleteObject(red);
}

// A thread that ends with calls still queued loses them: Windows does not
// run a batch when its thread goes away.
TEST_F(StrictBatching, AThreadsEndDropsWhatItStillHadQueued) {
    Canvas canvas(4, 4, RowOrder::top_down, white);
    std::thread other([&] { fill_black(canvas.dc(), RECT{0, 0, 4, 4}); });
    // The other thread never calls GdiFlush, so its fill is still queued when it ends.
    other.join();
    EXPECT_EQ(canvas.at(1, 1), white);
    GdiFlush();
    EXPECT_EQ(canvas.at(1, 1), white);
    // GetPixel lands what any thread has queued on the bitmap, so it would bring out a fill that
    // the earlier GdiFlush, limited to its own thread, had passed over.
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 255, 255)) << "nothing left to land";
    fill_black(canvas.dc(), RECT{0, 0, 2, 2}); // the bitmap takes new calls
    GdiFlush();
    EXPECT_EQ(canvas.at(1, 1), 0u);
}

TEST_F(StrictBatching, GdiFlushLandsOnlyTheCallingThreadsBatch) {
    Canvas canvas(4, 4, RowOrder::top_down, white);
    // Goes to 1 once the other thread has queued its fill and to 2 when that thread may end.
    std::atomic<int> stage{0};
    std::thread other([&] {
        fill_black(canvas.dc(), RECT{0, 0, 4, 4});
        stage = 1;
        // The thread has to stay alive during the checks, because its end would drop the queued
        // fill.
        while (stage != 2) {
            std::this_thread::yield();
        }
    });
    while (stage != 1) {
        std::this_thread::yield();
    }
    GdiFlush();
    EXPECT_EQ(canvas.at(1, 1), white) << "another thread's batch";
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 0)) << "but GDI's own read lands it";
    // The checks above are EXPECTs so that this line is always reached; leaving early would
    // destroy a thread that was never joined and end the whole program.
    stage = 2;
    other.join();
}

TEST_F(StrictBatching, WindowDcsAndOtherBitmapsDrawAtOnce) {
    std::vector<uint32_t> pixels(8 * 8, white);
    // The DC draws into memory owned by the vector, so the result can be read without a GDI call.
    // The vector must outlive the DC.
    HDC window = tarn::gdi::create_surface_dc(pixels.data(), 8, 8);
    fill_black(window, RECT{0, 0, 4, 4});
    EXPECT_EQ(pixels[0], 0u) << "a window's DC";
    DeleteDC(window);

    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP device = CreateCompatibleBitmap(memory, 4, 4);
    HGDIOBJ old = SelectObject(memory, device);
    fill_black(memory, RECT{0, 0, 4, 4});
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 0));
    SelectObject(memory, old);
    DeleteObject(device);
    DeleteDC(memory);
}

TEST(Batching, TheUsualModeDrawsAtOnce) {
    for (const auto& [name, draw] : batched_calls()) {
        Canvas canvas(40, 30, RowOrder::top_down, white);
        draw(canvas.dc());
        // Without any flush at least one of the 1200 pixels must have changed.
        EXPECT_LT(canvas.count(white), 40 * 30) << name;
    }
}

TEST(Batching, TheEnvironmentTurnsStrictModeOn) {
    // A fresh process, where the variable is read on first use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the exact lower-case word switches strict mode on; "off" and "STRICT" leave drawing
    // immediate.
    for (const char* value : {"strict", "off", "STRICT", ""}) {
        bool strict = std::string(value) == "strict";
        // The child exits with 0 only if the pixel was stale before GdiFlush exactly when strict
        // mode was expected, and black after it in either mode. For "off", stale and strict are
        // both false and the fill has landed, which passes.
        EXPECT_EXIT(
            {
                setenv("TARN_GDI_BATCH", value, 1);
                Canvas canvas(4, 4, RowOrder::top_down, white);
                fill_black(canvas.dc(), RECT{0, 0, 4, 4});
                bool stale = canvas.at(0, 0) == white;
                GdiFlush();
                bool landed = canvas.at(0, 0) == 0;
                std::_Exit(stale == strict && landed ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "TARN_GDI_BATCH=" << value;
    }
}
