// Handles, stock objects, selection, deletion and accounting.
#include "canvas.h"
#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using tarn::test::Canvas;
using tarn::test::dib_info;
using tarn::test::gdi_objects;

// Follows GDI objects from creation through selection to deletion and checks what calls return for
// handles that are null, stale or of the wrong kind. Several tests compare the count of live
// objects before and after, so they have to delete whatever they made. Selection governs the order
// of clean-up: an object must leave its DC, or the DC must be deleted, before DeleteObject accepts
// it. The last test applies the same calls to a DC that draws into memory owned by the caller.
TEST(GdiHandles, NullStaleAndWrongKindHandlesFailCleanly) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(pen && brush);
    ASSERT_TRUE(DeleteObject(pen));
    Canvas canvas(4, 4);
    RECT r{0, 0, 2, 2};

    // Cleared so that the code read below can only come from the failing SelectObject.
    SetLastError(0);
    EXPECT_EQ(SelectObject(canvas.dc(), pen), nullptr) << "stale pen";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeleteObject(pen)) << "deleted twice";
    EXPECT_FALSE(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(pen))) << "pen as brush";
    EXPECT_FALSE(FillRect(reinterpret_cast<HDC>(brush), &r, brush)) << "brush as DC";
    EXPECT_FALSE(FillRect(nullptr, &r, brush));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    // A value that was never handed out and does not fit in 32 bits.
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(uintptr_t{0x123456789}), 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(nullptr));
    EXPECT_EQ(SelectClipRgn(canvas.dc(), reinterpret_cast<HRGN>(brush)), ERROR);
    EXPECT_EQ(CombineRgn(nullptr, nullptr, nullptr, RGN_OR), ERROR);
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, reinterpret_cast<HDC>(brush), 0, 0, SRCCOPY));
    EXPECT_EQ(SetROP2(reinterpret_cast<HDC>(brush), R2_XORPEN), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DeleteObject(brush);

    // A DC's handle goes stale when it is deleted, even if its slot is reused.
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    HDC reuse = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, reuse);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
    // SetBkMode returns the mode it replaces, so OPAQUE also shows that the stale call just before
    // did not reach the new DC; otherwise this would return TRANSPARENT.
    EXPECT_EQ(SetBkMode(reuse, TRANSPARENT), OPAQUE);
    DeleteDC(reuse);
}

TEST(GdiObjects, CreatingAndDeletingReturnsTheCountToWhereItWas) {
    // Other objects may be alive already, so the checks are relative to this count.
    DWORD before = gdi_objects();
    BITMAPINFO info = dib_info(8, 8);
    std::vector<HGDIOBJ> made{
        CreatePen(PS_DASH, 1, 0),
        CreateSolidBrush(RGB(9, 9, 9)),
        CreateRectRgn(0, 0, 5, 5),
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0),
    };
    LOGBRUSH lb{BS_SOLID, RGB(1, 1, 1), 0};
    made.push_back(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 4, &lb, 0, nullptr));
    HDC dc = CreateCompatibleDC(nullptr);
    for (HGDIOBJ h : made) {
        ASSERT_NE(h, nullptr);
    }
    // Five objects in the list and the memory DC, six in all.
    EXPECT_EQ(gdi_objects(), before + made.size() + 1);

    // Stock objects and surface DCs are not counted.
    uint32_t pixels[4] = {};
    HDC surface = tarn::gdi::create_surface_dc(pixels, 2, 2);
    ASSERT_NE(GetStockObject(NULL_BRUSH), nullptr);
    ASSERT_NE(GetStockObject(BLACK_PEN), nullptr);
    EXPECT_EQ(gdi_objects(), before + made.size() + 1);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "deleting a stock object is a no-op";
    EXPECT_NE(GetObjectType(GetStockObject(WHITE_BRUSH)), 0u);

    for (HGDIOBJ h : made) {
        EXPECT_TRUE(DeleteObject(h));
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(surface));
    EXPECT_EQ(gdi_objects(), before);
    // A null process handle gives 0 rather than the count of the current process.
    EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), 0u);
}

// GDI calls from several threads at once each see the objects whole: every
// thread's objects work, and the count ends where it began.
TEST(GdiObjects, ThreadsMakingDrawingAndDeletingAtOnceKeepTheCount) {
    DWORD before = gdi_objects();
    constexpr int threads = 4, rounds = 3000;
    // One element per thread, sized before any thread starts, so the workers write to separate
    // elements and the storage never moves.
    std::vector<int> wrong(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // `t` is copied because the loop goes on changing it. The reference to `wrong` holds
        // because the threads are joined before the test returns.
        workers.emplace_back([t, &wrong] {
            Canvas canvas(8, 8);
            for (int i = 0; i < rounds; ++i) {
                // Differs for each thread and round, so a brush mixed up with another one shows in
                // the pixel. The last round, 2999, gives 183 and 11, as 11 * 256 + 183 = 2999.
                COLORREF color = RGB(t, i & 0xFF, i >> 8);
                HBRUSH brush = CreateSolidBrush(color);
                HRGN region = CreateRectRgn(0, 0, 4, 4);
                RECT box{0, 0, 8, 8};
                FillRect(canvas.dc(), &box, brush);
                wrong[t] += GetPixel(canvas.dc(), 5, 5) != color;
                wrong[t] += GetObjectType(region) != OBJ_REGION;
                wrong[t] += !DeleteObject(brush) || !DeleteObject(region);
            }
        });
    }
    // Joining comes before the results are read, and by then the canvases of the workers are gone,
    // so they no longer add to the count.
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
    }
    EXPECT_EQ(gdi_objects(), before);
}

TEST(GdiObjects, NewMemoryDcHasTheDefaultObjectsAndState) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetObjectType(GetCurrentObject(dc, OBJ_BITMAP)), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    // Starts away from the expected answer, so the zeros below must have been written by the call.
    POINT p{7, 7};
    EXPECT_TRUE(GetCurrentPositionEx(dc, &p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    DeleteDC(dc);
}

TEST(GdiObjects, NewMemoryDcsShareTheStockBitmapButNotItsPixel) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(first && second);
    HGDIOBJ stock = GetCurrentObject(first, OBJ_BITMAP);
    EXPECT_EQ(GetCurrentObject(second, OBJ_BITMAP), stock) << "one stock 1 x 1 bitmap";
    EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_BITMAP));
    RECT box{};
    // With no clip region set, the box is that of the selected bitmap, one pixel.
    EXPECT_EQ(GetClipBox(first, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(box.bottom, 1);
    EXPECT_TRUE(DeleteObject(stock)) << "a stock object; deleting it does nothing";

    // Whatever is drawn into one never shows through another.
    Canvas before(1, 1, tarn::test::RowOrder::top_down, 0x00ABCDEF);
    // Reads the pixel of the second DC through a copy before anything is drawn, so the test
    // assumes nothing about its initial value.
    ASSERT_TRUE(BitBlt(before.dc(), 0, 0, 1, 1, second, 0, 0, SRCCOPY));
    uint32_t untouched = before.at(0, 0);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    RECT all{0, 0, 5, 5};
    // The shapes reach past the single pixel on purpose, so clipping to the bitmap is exercised as
    // well.
    FillRect(first, &all, brush);
    SetPixelV(first, 0, 0, RGB(0x12, 0x34, 0x56));
    MoveToEx(first, 0, 0, nullptr);
    LineTo(first, 3, 0);
    Ellipse(first, -2, -2, 3, 3);
    TextOutW(first, 0, 0, u"W", 1);
    Canvas source(1, 1, tarn::test::RowOrder::top_down, 0x00FEDCBA);
    BitBlt(first, 0, 0, 1, 1, source.dc(), 0, 0, SRCCOPY);
    Canvas after(1, 1, tarn::test::RowOrder::top_down, 0x00ABCDEF);
    ASSERT_TRUE(BitBlt(after.dc(), 0, 0, 1, 1, second, 0, 0, SRCCOPY));
    EXPECT_EQ(after.at(0, 0), untouched);
    EXPECT_NE(GetPixel(second, 0, 0), RGB(0xBA, 0xDC, 0xFE));
    HDC third = CreateCompatibleDC(nullptr);
    EXPECT_NE(GetPixel(third, 0, 0), RGB(0xBA, 0xDC, 0xFE));
    DeleteObject(brush);
    DeleteDC(first);
    DeleteDC(second);
    DeleteDC(third);
}

TEST(GdiObjects, SelectedObjectsAreNotDeleted) {
    BITMAPINFO info = dib_info(4, 4);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    ASSERT_NE(old_bitmap, nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap lives in one DC at a time";

    // Deleting fails while the objects are selected and leaves them intact, as the type query
    // below shows for the bitmap.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));

    // Both DCs can go back to the bitmap they started with.
    HBITMAP second = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    // `other` still held the stock bitmap here. That one may be in several DCs at once, which is
    // why both can select it again below.
    HGDIOBJ other_old = SelectObject(other, second);
    // SelectObject returns the object it replaces, which proves that the bitmap was still in
    // place. Once out of the DC it can be deleted.
    EXPECT_EQ(SelectObject(dc, old_bitmap), bitmap);
    EXPECT_EQ(SelectObject(other, other_old), second);
    EXPECT_EQ(SelectObject(dc, old_pen), pen);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(pen));
    DeleteDC(dc);
    DeleteDC(other);
}

TEST(GdiObjects, DeletingADcReleasesItsSelections) {
    BITMAPINFO info = dib_info(4, 4);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    DeleteDC(dc);
    // Nothing was put back before DeleteDC, so this succeeds only if deleting the DC also gave up
    // its hold on the bitmap.
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, CreateDibSectionAcceptsOnly32BitRgb) {
    struct Case {
        LONG width, height;
        WORD bits;
        DWORD compression;
        bool ok;
    };
    // A negative height asks for rows stored from the top down, and both signs are accepted. The
    // square of 1 << 20 fits a 64-bit count, at 2^42 bytes, but is refused all the same.
    const Case cases[] = {
        {16, -8, 32, BI_RGB, true},
        {16, 8, 32, BI_RGB, true},
        {16, 8, 24, BI_RGB, false},
        {16, 8, 32, 3, false},
        {0, 8, 32, BI_RGB, false},
        {16, 0, 32, BI_RGB, false},
        {-4, 8, 32, BI_RGB, false},
        {1 << 20, 1 << 20, 32, BI_RGB, false},
        // Sizes whose byte count would overflow a 64-bit product.
        {0x7FFFFFFF, -0x7FFFFFFF - 1, 32, BI_RGB, false},
        {0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, false},
        {1500000000, 2, 32, BI_RGB, false},
    };
    for (const Case& c : cases) {
        BITMAPINFO info = dib_info(1, 1);
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = c.height;
        info.bmiHeader.biBitCount = c.bits;
        info.bmiHeader.biCompression = c.compression;
        // Starts out non-null, so a null afterwards proves that the failing call cleared it.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(bitmap != nullptr, c.ok) << c.width << "x" << c.height << " " << c.bits;
        EXPECT_EQ(bits != nullptr, c.ok);
        if (bitmap) {
            EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0u) << "new DIB sections are zeroed";
            DeleteObject(bitmap);
        }
    }
}

TEST(SurfaceDc, DrawsIntoTheCallersPixelsLikeAnyDc) {
    std::vector<uint32_t> pixels(20 * 10, 0xABCDEF);
    HDC dc = tarn::gdi::create_surface_dc(pixels.data(), 20, 10);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 100, 100};
    // Covers x from 2 to 4 and y from 1 to 2, as right and bottom are excluded. With 20 pixels to
    // a row, (x, y) is at index y * 20 + x, so the four probes sit just inside and just outside
    // this region.
    HRGN clip = CreateRectRgn(2, 1, 5, 3);
    SelectClipRgn(dc, clip);
    FillRect(dc, &all, red);
    EXPECT_EQ(pixels[1 * 20 + 2], 0xFF0000u);
    EXPECT_EQ(pixels[2 * 20 + 4], 0xFF0000u);
    EXPECT_EQ(pixels[3 * 20 + 4], 0xABCDEFu);
    EXPECT_EQ(pixels[1 * 20 + 5], 0xABCDEFu);
    SelectClipRgn(dc, nullptr);

    // Copies to and from a memory DC made compatible with it.
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = dib_info(4, 4);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(memory && dib);
    HGDIOBJ old = SelectObject(memory, dib);
    // The copy starts at the upper left corner of the red area, so its first pixel is red.
    EXPECT_TRUE(BitBlt(memory, 0, 0, 4, 4, dc, 2, 1, SRCCOPY));
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0xFF0000u);
    // Index 15 is (3, 3) in the 4 x 4 bitmap. Copied to (10, 5), it lands at (13, 8), the element
    // checked below.
    static_cast<uint32_t*>(bits)[15] = 0x123456;
    EXPECT_TRUE(BitBlt(dc, 10, 5, 4, 4, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(pixels[8 * 20 + 13], 0x123456u);

    EXPECT_EQ(SelectObject(dc, dib), nullptr) << "no bitmap goes into a surface DC";
    // The bitmap leaves the memory DC first, since it could not be deleted while selected.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    DeleteObject(clip);
    DeleteObject(red);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(pixels[8 * 20 + 13], 0x123456u) << "the caller's pixels survive the DC";
}
