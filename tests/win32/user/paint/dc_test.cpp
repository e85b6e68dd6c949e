/*
 * Compares what is drawn through window DCs with the pixels that the window then shows. Most tests
 * create a window, draw on a DC from GetDC or BeginPaint, give it back with ReleaseDC or EndPaint,
 * and read the image with shown and single pixels with at. That order matters, because drawing
 * reaches the image only when the DC is given back. Others follow the pixels through resizing,
 * extreme sizes and several DCs on one window, or check DC ownership by threads, leaked GDI
 * objects and the way frames are passed to the host.
 */
#include "../window_fixture.h"
#include "gdi/raster/surface.h"
#include "host/client_pixels.h"
#include "support/dib.h"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tarn::test {
namespace {

using WindowDcs = WindowTest;

// Image pixels are 0xRRGGBB, while a COLORREF has red in its low byte: red is 0xFF0000 here but
// RGB(255, 0, 0) is 0x0000FF. Compare pixels from at with these constants, and results of GetPixel
// with RGB values.
constexpr uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00;

// Reads the presented frame, not what an open DC has drawn. A failure is only recorded, because
// ASSERT_TRUE cannot be used in a function that returns a value.
host::ClientImage shown(HWND hwnd) {
    host::ClientImage image;
    EXPECT_TRUE(host::read_client_pixels(hwnd, image));
    return image;
}

// Rows follow each other without padding: in an image 64 wide, pixel (8, 4) is at 4 * 64 + 8 =
// 264. Nothing checks the range, so x and y must lie inside the image.
uint32_t at(const host::ClientImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// Takes a COLORREF, not one of the pixel constants above. The brush is deleted at once, so a fill
// leaves the GDI object count unchanged.
void fill(HDC hdc, RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

TEST_F(WindowDcs, DrawingOnTheWindowDcIsWhatTheWindowShows) {
    HWND hwnd = create_shown(100, 100, 64, 48);
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, nullptr);
    // FillRect leaves out the right and bottom edges, so the filled corners are (8, 4) and (15,
    // 11), while columns 7 and 16 stay untouched.
    fill(hdc, RECT{8, 4, 16, 12}, RGB(255, 0, 0));
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0); // already released

    const host::ClientImage image = shown(hwnd);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    EXPECT_EQ(at(image, 8, 4), red);
    EXPECT_EQ(at(image, 15, 11), red);
    EXPECT_EQ(at(image, 16, 11), 0u);
    EXPECT_EQ(at(image, 7, 4), 0u);
}

// The window shows what was presented, not what is being drawn: pixels
// appear when the DC is released or painting ends, not before.
TEST_F(WindowDcs, DrawingShowsOnlyOncePresented) {
    struct Case {
        const char* name;
        std::function<HDC(HWND, PAINTSTRUCT&)> begin;
        std::function<void(HWND, HDC, PAINTSTRUCT&)> end;
    };
    const Case cases[] = {
        {"window DC", [](HWND h, PAINTSTRUCT&) { return GetDC(h); },
         [](HWND h, HDC hdc, PAINTSTRUCT&) { EXPECT_EQ(ReleaseDC(h, hdc), 1); }},
        {"paint DC",
         [](HWND h, PAINTSTRUCT& ps) {
             // BeginPaint clips to the update region; without this the fill would have no effect.
             InvalidateRect(h, nullptr, FALSE);
             return BeginPaint(h, &ps);
         },
         [](HWND h, HDC, PAINTSTRUCT& ps) { EXPECT_TRUE(EndPaint(h, &ps)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = create_shown(100, 100, 32, 32);
        // Shared by begin and end, because EndPaint needs the structure that BeginPaint filled in.
        PAINTSTRUCT ps{};
        HDC hdc = c.begin(hwnd, ps);
        ASSERT_NE(hdc, nullptr);
        fill(hdc, RECT{0, 0, 32, 32}, RGB(255, 0, 0));
        EXPECT_EQ(at(shown(hwnd), 5, 5), 0u); // drawn, not presented
        c.end(hwnd, hdc, ps);
        EXPECT_EQ(at(shown(hwnd), 5, 5), red);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowDcs, PaintingIsClippedToTheUpdateRegion) {
    HWND hwnd = create_shown(0, 0, 40, 40);
    recorder.handlers[WM_PAINT] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        fill(hdc, RECT{0, 0, 40, 40}, RGB(0, 0, 255));
        EndPaint(h, &ps);
        return 0;
    };
    // The bounds of both run from (2, 2) to (35, 36), so (10, 10) is inside the bounds but in
    // neither rectangle. (34, 35) is the last pixel of b, and (6, 6) is just past a.
    const RECT a{2, 2, 6, 6}, b{30, 30, 35, 36};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    UpdateWindow(hwnd);
    const host::ClientImage image = shown(hwnd);
    EXPECT_EQ(at(image, 2, 2), blue);
    EXPECT_EQ(at(image, 34, 35), blue);
    EXPECT_EQ(at(image, 10, 10), 0u); // inside the bounds, outside the region
    EXPECT_EQ(at(image, 6, 6), 0u);
}

// The update region stays the limit of painting: the program's clip region
// narrows it, and removing the program's clip does not lift it.
TEST_F(WindowDcs, TheProgramsClipOnlyNarrowsThePaintRegion) {
    HWND hwnd = create_shown(0, 0, 40, 40);
    RECT box_without_clip{}, box_with_clip{};
    int selected = ERROR;
    recorder.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        // Removes the program's own clip; the box read next must still be the update rectangle.
        SelectClipRgn(hdc, nullptr);
        GetClipBox(hdc, &box_without_clip);
        fill(hdc, RECT{0, 0, 40, 40}, RGB(0, 0, 255));
        HRGN left = CreateRectRgn(0, 0, 4, 40);
        // The DC keeps a copy of the region, so the handle can be deleted while the clip is in
        // force.
        selected = SelectClipRgn(hdc, left);
        DeleteObject(left);
        // Columns 0 to 3 of the clip meet the update region {2, 2, 6, 6} in {2, 2, 4, 6}. The
        // green fill therefore changes columns 2 and 3, and columns 4 and 5 stay blue.
        GetClipBox(hdc, &box_with_clip);
        fill(hdc, RECT{0, 0, 40, 40}, RGB(0, 255, 0));
        SelectClipRgn(hdc, nullptr);
        SetTextColor(hdc, RGB(255, 255, 255));
        SetBkMode(hdc, TRANSPARENT);
        TextOutW(hdc, 8, 0, u"WWWW", 4); // beside the update region
        EndPaint(h, &ps);
        return 0;
    };
    const RECT update{2, 2, 6, 6};
    InvalidateRect(hwnd, &update, FALSE);
    UpdateWindow(hwnd);
    const host::ClientImage image = shown(hwnd);
    EXPECT_EQ(at(image, 2, 2), green);
    EXPECT_EQ(at(image, 3, 5), green);
    EXPECT_EQ(at(image, 4, 4), blue);
    EXPECT_EQ(at(image, 0, 0), 0u) << "in the program's clip, outside the update region";
    EXPECT_EQ(at(image, 10, 10), 0u);
    EXPECT_EQ(at(image, 6, 6), 0u);
    int outside = 0;
    for (int y = 0; y < 40; ++y) {
        // Starts at the right edge of the update region, so the scan takes in the place where the
        // text at x = 8 would appear.
        for (int x = 6; x < 40; ++x) {
            outside += at(image, x, y) != 0;
        }
    }
    EXPECT_EQ(outside, 0) << "text stays in the update region too";
    EXPECT_EQ(selected, SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box_without_clip, &update));
    const RECT both{2, 2, 4, 6};
    EXPECT_TRUE(EqualRect(&box_with_clip, &both));
}

TEST_F(WindowDcs, ClassBackgroundIsErasedWhenPainting) {
    HBRUSH background = CreateSolidBrush(RGB(0, 255, 0));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recording_proc;
    wc.hbrBackground = background;
    wc.lpszClassName = u"TarnGreen";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND hwnd = CreateWindowExW(0, u"TarnGreen", u"", WS_POPUP, 0, 0, 20, 10, nullptr, nullptr,
                                nullptr, nullptr);
    windows.push_back(hwnd);
    BOOL erase_left = TRUE;
    recorder.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        // False means that the background was already erased inside BeginPaint. The handler draws
        // nothing, so the green pixels checked below come from the class brush.
        erase_left = ps.fErase;
        EndPaint(h, &ps);
        return 0;
    };
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    EXPECT_FALSE(erase_left);
    const host::ClientImage image = shown(hwnd);
    EXPECT_EQ(at(image, 0, 0), green);
    EXPECT_EQ(at(image, 19, 9), green);
    // The window goes first, because a class cannot be unregistered while a window of it exists,
    // and the brush goes last, because the class erases with it.
    DestroyWindow(hwnd);
    UnregisterClassW(u"TarnGreen", nullptr);
    DeleteObject(background);
}

// A window's size is cut to 32,767 a side and its position to 16 bits, and
// only the top-left part a screen could show keeps pixels, so its size costs
// no memory past that. A popup of 2^30 x 2^30 once asked for 2^60 pixels
// (found by fuzzing).
TEST_F(WindowDcs, AWindowOfAnySizeKeepsPixelsOnlyForWhatAScreenCouldShow) {
    // Past the limit on both sides, on one side at a time, and exactly at it. The small sides, 3
    // and 5, must come back unchanged.
    for (auto [width, height] : {std::pair{1 << 30, 1 << 30}, std::pair{INT32_MAX, 3},
                                 std::pair{5, INT32_MAX}, std::pair{32767, 32767}}) {
        HWND hwnd = CreateWindowExW(0, recording_class, u"huge", WS_POPUP, 0, 0, width, height,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwnd, nullptr) << width << " x " << height;
        windows.push_back(hwnd);
        RECT client{};
        ASSERT_TRUE(GetClientRect(hwnd, &client));
        EXPECT_EQ(client.right, std::min(width, 32767));
        EXPECT_EQ(client.bottom, std::min(height, 32767));
        HDC hdc = GetDC(hwnd);
        ASSERT_NE(hdc, nullptr);
        // The rectangle reaches far beyond the pixels that are kept, so the fill has to be clipped
        // to them.
        fill(hdc, RECT{0, 0, INT32_MAX, INT32_MAX}, RGB(0, 0, 255));
        ReleaseDC(hwnd, hdc);
        const host::ClientImage image = shown(hwnd);
        // The client area reports its full size, up to 32,767 a side, while the image holds only
        // the kept part, so the two sizes are checked separately.
        const host::KeptExtent kept = host::kept_extent(client.right, client.bottom);
        ASSERT_EQ(image.width, kept.width);
        ASSERT_EQ(image.height, kept.height);
        EXPECT_LE(int64_t{image.width} * image.height, host::max_kept_pixels);
        EXPECT_EQ(at(image, 0, 0), blue);
        EXPECT_EQ(at(image, image.width - 1, image.height - 1), blue);
        // Moved and sized past every edge, it stays in range.
        EXPECT_TRUE(
            SetWindowPos(hwnd, nullptr, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, SWP_NOZORDER));
        RECT outer{};
        ASSERT_TRUE(GetWindowRect(hwnd, &outer));
        // Positions stop at the ends of the signed 16-bit range: INT32_MAX becomes 32767 and
        // INT32_MIN becomes -32768. The size has its own limit, so the right edge may lie beyond
        // 32767.
        EXPECT_EQ(outer.left, 32767);
        EXPECT_EQ(outer.top, -32768);
        EXPECT_EQ(outer.right - outer.left, 32767);
        EXPECT_TRUE(DestroyWindow(hwnd));
    }
}

TEST_F(WindowDcs, ResizingKeepsTheTopLeftPixels) {
    HWND hwnd = create_shown(0, 0, 30, 30);
    HDC hdc = GetDC(hwnd);
    fill(hdc, RECT{0, 0, 30, 30}, RGB(255, 0, 0));
    ReleaseDC(hwnd, hdc);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    // SetWindowPos takes the outer size. Changing that by -10 and +10 changes the client area by
    // as much, from 30 x 30 to 20 x 40, whatever frame the window has.
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left - 10, outer.bottom - outer.top + 10,
                 SWP_NOMOVE | SWP_NOZORDER);
    const host::ClientImage image = shown(hwnd);
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 40);
    EXPECT_EQ(at(image, 19, 29), red);
    EXPECT_EQ(at(image, 0, 30), 0u); // uncovered: not painted yet
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    // Only the uncovered rows, from 30 on, wait for painting; the pixels that were kept do not.
    EXPECT_EQ(update.top, 30);
}

TEST_F(WindowDcs, ScreenDcServesAsTheReferenceForMemoryDcs) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_NE(memory, nullptr);
    BITMAPINFO info = tarn::test::dib_info(4, 4);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(dib, nullptr);
    EXPECT_NE(bits, nullptr);
    // The bitmap was never selected into a DC, so it can be deleted at once. bits points into it
    // and must not be used afterwards.
    DeleteObject(dib);
    DeleteDC(memory);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(WindowDcs, DcsAreReleasedWithoutLeaksEvenAfterTheWindowIsGone) {
    // Taken before the window exists and compared after the held DC is released, so the count
    // covers the window, its painting and the DC.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HWND hwnd = create_shown(0, 0, 10, 10);
    InvalidateRect(hwnd, nullptr, TRUE);
    pump(); // default painting, with a clip region for the update region
    HDC held = GetDC(hwnd);
    ASSERT_NE(held, nullptr);
    DestroyWindow(hwnd);
    fill(held, RECT{0, 0, 10, 10}, RGB(1, 2, 3)); // draws on pixels nobody shows; safe
    // A DC outlives its window and is still released with the old handle; until then the object
    // count would not return to its first value.
    EXPECT_EQ(ReleaseDC(hwnd, held), 1);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    host::ClientImage image;
    SetLastError(0);
    EXPECT_FALSE(host::read_client_pixels(hwnd, image));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A window's next DC starts from exactly what the window shows, whatever it
// does first. Two earlier frames (red, then green) make sure that pixels of
// an older frame cannot show through.
TEST_F(WindowDcs, EachDcStartsFromWhatTheWindowShows) {
    constexpr int width = 24, height = 16;
    constexpr uint32_t yellow = 0xFFFF00, magenta = 0xFF00FF;
    // Pixels next to each other differ in colour: (0, 0) is yellow, (1, 0) magenta, (2, 0) and (0,
    // 1) blue. A shift by one column or row therefore shows, and none of the colours is the red or
    // green of the earlier frames.
    const auto picture = [](int x, int y) {
        return (x + 2 * y) % 3 == 0 ? yellow : (x + 2 * y) % 3 == 1 ? magenta : blue;
    };
    // A DIB of `w` x `h` in one colour, for copying from.
    struct Source {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = nullptr;
        Source(int w, int h, uint32_t pixel) {
            BITMAPINFO info = dib_info(w, h);
            void* bits = nullptr;
            bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(w) * h, pixel);
            SelectObject(dc, bitmap);
        }
        ~Source() {
            // The DC goes first, because a bitmap that is still selected into a DC cannot be
            // deleted.
            DeleteDC(dc);
            DeleteObject(bitmap);
        }
    };
    // Leaves out the right and bottom edges, as FillRect does, so one RECT can describe both the
    // drawing and its expected result.
    const auto inside = [](int x, int y, RECT r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    struct Case {
        const char* name;
        std::function<void(HDC)> first;
        // Gives the pixel that must be shown at a position after first has drawn, in the 0xRRGGBB
        // form of the image.
        std::function<uint32_t(int, int)> expected;
    };
    const Case cases[] = {
        {"nothing", [](HDC) {}, picture},
        {"a small fill",
         [](HDC hdc) {
             fill(hdc, RECT{3, 2, 7, 5}, RGB(0, 255, 0));
         },
         [&](int x, int y) {
             return inside(x, y, RECT{3, 2, 7, 5}) ? green : picture(x, y);
         }},
        {"a copy onto all of it",
         [](HDC hdc) {
             Source source(width, height, green);
             BitBlt(hdc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY);
         },
         [](int, int) { return green; }},
        {"a copy onto all of it from a larger source at an offset",
         [](HDC hdc) {
             Source source(width + 10, height + 10, green);
             // The source is 34 x 26 and covers columns -5 to 28 and rows -5 to 20. It takes in
             // the whole 24 x 16 window without any edge lining up.
             BitBlt(hdc, -5, -5, width + 10, height + 10, source.dc, 0, 0, SRCCOPY);
         },
         [](int, int) { return green; }},
        {"a copy onto part of it",
         [](HDC hdc) {
             Source source(width, height, green);
             BitBlt(hdc, 4, 3, 10, 5, source.dc, 0, 0, SRCCOPY);
         },
         [&](int x, int y) {
             return inside(x, y, RECT{4, 3, 14, 8}) ? green : picture(x, y);
         }},
        {"a whole copy from a smaller source",
         [](HDC hdc) {
             // The call names the whole window, but the source has only 20 x 14 pixels. The target
             // pixels without a source keep the picture, so the size of the target alone does not
             // show that everything is replaced.
             Source source(width - 4, height - 2, green);
             BitBlt(hdc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY);
         },
         [&](int x, int y) {
             return inside(x, y, RECT{0, 0, width - 4, height - 2}) ? green : picture(x, y);
         }},
        {"a whole copy through a clip region",
         [](HDC hdc) {
             HRGN left = CreateRectRgn(0, 0, width / 2, height);
             SelectClipRgn(hdc, left);
             DeleteObject(left);
             Source source(width, height, green);
             BitBlt(hdc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY);
         },
         [&](int x, int y) { return x < width / 2 ? green : picture(x, y); }},
        {"a whole copy from itself, shifted",
         [](HDC hdc) { BitBlt(hdc, 0, 0, width, height, hdc, 1, 0, SRCCOPY); },
         [&](int x, int y) { return x + 1 < width ? picture(x + 1, y) : picture(x, y); }},
        {"a fill of all of it and beyond",
         [](HDC hdc) {
             fill(hdc, RECT{-3, -2, width + 5, height + 1}, RGB(0, 255, 0));
         },
         [](int, int) { return green; }},
        {"a fill of all but the last row",
         [](HDC hdc) {
             fill(hdc, RECT{0, 0, width, height - 1}, RGB(0, 255, 0));
         },
         [&](int x, int y) { return y < height - 1 ? green : picture(x, y); }},
        {"a fill of all of it through a clip region",
         [](HDC hdc) {
             // Only the upper 8 rows pass the clip, so a fill of the full rectangle still leaves
             // old pixels in the lower half.
             HRGN top = CreateRectRgn(0, 0, width, height / 2);
             SelectClipRgn(hdc, top);
             DeleteObject(top);
             fill(hdc, RECT{0, 0, width, height}, RGB(0, 255, 0));
         },
         [&](int x, int y) { return y < height / 2 ? green : picture(x, y); }},
        {"a fill of all of it with the hollow brush",
         [](HDC hdc) {
             RECT all{0, 0, width, height};
             // The hollow brush paints nothing, so a rectangle as large as the window must not
             // count as covering it.
             FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
         },
         picture},
        {"fills in four pieces that cover all of it",
         [](HDC hdc) {
             // The pieces meet at uneven edges, and the last overlaps the third in columns 8 and
             // 9. Only all four together cover the 24 x 16 pixels, so no old pixel may remain.
             fill(hdc, RECT{0, 0, 10, 7}, RGB(0, 255, 0));
             fill(hdc, RECT{10, 0, width, 9}, RGB(0, 255, 0));
             fill(hdc, RECT{0, 7, 10, height}, RGB(0, 255, 0));
             fill(hdc, RECT{8, 9, width, height}, RGB(0, 255, 0));
         },
         [](int, int) { return green; }},
        {"fills that cover all but one pixel",
         [](HDC hdc) {
             // Rows 0 to 4, then the columns left and right of column 6, then column 6 from row 6
             // down. Only (6, 5) is left, and it must still show the old picture.
             fill(hdc, RECT{0, 0, width, 5}, RGB(0, 255, 0));
             fill(hdc, RECT{0, 5, 6, height}, RGB(0, 255, 0));
             fill(hdc, RECT{7, 5, width, height}, RGB(0, 255, 0));
             fill(hdc, RECT{6, 6, 7, height}, RGB(0, 255, 0));
         },
         [&](int x, int y) { return x == 6 && y == 5 ? picture(x, y) : green; }},
        {"a fill, then a line across it",
         [](HDC hdc) {
             fill(hdc, RECT{2, 2, 12, 12}, RGB(0, 255, 0));
             HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
             HGDIOBJ old = SelectObject(hdc, pen);
             MoveToEx(hdc, -4, 10, nullptr);
             // The line runs past both sides of the window, so all of row 10 turns red, inside the
             // green square and outside it.
             LineTo(hdc, width + 4, 10);
             // The pen has to be out of the DC before it can be deleted.
             SelectObject(hdc, old);
             DeleteObject(pen);
         },
         [&](int x, int y) {
             return y == 10 ? red : inside(x, y, RECT{2, 2, 12, 12}) ? green : picture(x, y);
         }},
        {"an image onto the left half, a fill onto the right",
         [](HDC hdc) {
             std::vector<uint32_t> bits(static_cast<size_t>(width / 2) * height, red);
             BITMAPINFO info = dib_info(width / 2, height);
             SetDIBitsToDevice(hdc, 0, 0, width / 2, height, 0, 0, 0, height, bits.data(), &info,
                               DIB_RGB_COLORS);
             // Two different drawing calls share the work here; only together do they replace
             // every old pixel.
             fill(hdc, RECT{width / 2, 0, width, height}, RGB(0, 255, 0));
         },
         [&](int x, int) { return x < width / 2 ? red : green; }},
        {"a pixel set", [](HDC hdc) { SetPixelV(hdc, 5, 4, RGB(255, 0, 0)); },
         [&](int x, int y) { return x == 5 && y == 4 ? red : picture(x, y); }},
        {"a pixel read, then a fill beside it",
         [&](HDC hdc) {
             // Reads an old pixel before anything is drawn, so the earlier frame must already be
             // visible through the DC. (1, 0) is magenta, because (1 + 2 * 0) % 3 is 1.
             EXPECT_EQ(GetPixel(hdc, 1, 0), RGB(255, 0, 255));
             fill(hdc, RECT{2, 0, 9, 3}, RGB(0, 255, 0));
         },
         [&](int x, int y) {
             return inside(x, y, RECT{2, 0, 9, 3}) ? green : picture(x, y);
         }},
        {"more one-pixel fills than are kept apart",
         [](HDC hdc) {
             // Draws a chequerboard of 6 rows with 12 pixels each: 72 fills, no two of which share
             // a side, so they cannot be joined into larger rectangles.
             for (int y = 0; y < 6; ++y) {
                 for (int x = y % 2; x < width; x += 2) {
                     fill(hdc, RECT{x, y, x + 1, y + 1}, RGB(0, 255, 0));
                 }
             }
         },
         [&](int x, int y) { return y < 6 && (x + y) % 2 == 0 ? green : picture(x, y); }},
        {"reading a pixel, then a copy onto all of it",
         [&](HDC hdc) {
             EXPECT_EQ(GetPixel(hdc, 1, 0), RGB(255, 0, 255));
             Source source(width, height, green);
             BitBlt(hdc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY);
         },
         [](int, int) { return green; }},
    };
    // Each case presented once after reading the window back through its DC
    // (which makes the copy of what was not drawn over) and once without.
    for (const bool read_back : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (read_back ? ", read back" : ""));
            HWND hwnd = create_shown(0, 0, width, height);
            for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 255, 0)}) {
                HDC hdc = GetDC(hwnd);
                fill(hdc, RECT{0, 0, width, height}, colour);
                ReleaseDC(hwnd, hdc);
            }
            HDC hdc = GetDC(hwnd);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint32_t p = picture(x, y);
                    // Takes the 0xRRGGBB pixel apart for RGB: yellow, 0xFFFF00, becomes RGB(255,
                    // 255, 0).
                    SetPixelV(hdc, x, y, RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF));
                }
            }
            ReleaseDC(hwnd, hdc);

            hdc = GetDC(hwnd);
            c.first(hdc);
            // A copy of the window's pixels read through the DC itself.
            Source copy(width, height, 0);
            if (read_back) {
                // Has to happen before the release, while the DC can still be read. It checks the
                // DC's own view, including the parts that the case did not draw over.
                BitBlt(copy.dc, 0, 0, width, height, hdc, 0, 0, SRCCOPY);
            }
            ReleaseDC(hwnd, hdc);

            const host::ClientImage image = shown(hwnd);
            // Mismatches are counted, so a broken case reports one number instead of up to 384
            // separate failures.
            int wrong = 0, wrong_in_copy = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    wrong += at(image, x, y) != c.expected(x, y);
                    if (read_back) {
                        const COLORREF read = GetPixel(copy.dc, x, y);
                        // GetPixel returns a COLORREF, which has to be converted back to the pixel
                        // order that expected uses.
                        wrong_in_copy += tarn::gdi::pixel_from_colorref(read) != c.expected(x, y);
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(wrong_in_copy, 0);
            DestroyWindow(hwnd);
        }
    }
}

// Two DCs on one window: releasing one shows the pixels both drew, and the
// other keeps drawing on the same pixels.
TEST_F(WindowDcs, ASecondDcSharesThePixelsOfTheFirst) {
    HWND hwnd = create_shown(0, 0, 20, 20);
    HDC first = GetDC(hwnd);
    fill(first, RECT{0, 0, 20, 20}, RGB(255, 0, 0));
    ReleaseDC(hwnd, first);
    first = GetDC(hwnd);
    HDC second = GetDC(hwnd);
    fill(second, RECT{0, 0, 5, 5}, RGB(0, 0, 255));
    // The first DC sees what the second drew before either is released, and still has the red of
    // the earlier frame elsewhere.
    EXPECT_EQ(GetPixel(first, 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(first, 10, 10), RGB(255, 0, 0));
    ReleaseDC(hwnd, second);
    EXPECT_EQ(at(shown(hwnd), 2, 2), blue);
    // Drawn after the other DC was released and its frame shown, so the final image has to combine
    // red, blue and green.
    fill(first, RECT{10, 10, 12, 12}, RGB(0, 255, 0));
    ReleaseDC(hwnd, first);
    const host::ClientImage image = shown(hwnd);
    EXPECT_EQ(at(image, 2, 2), blue);
    EXPECT_EQ(at(image, 10, 10), green);
    EXPECT_EQ(at(image, 15, 15), red);
}

// A resize right after a presentation keeps the presented pixels.
TEST_F(WindowDcs, ResizingRightAfterPresentingKeepsThePresentedPixels) {
    HWND hwnd = create_shown(0, 0, 30, 30);
    // Presents two frames in different colours: if the resize took its pixels from an older frame,
    // (29, 29) would be green instead of red.
    for (COLORREF colour : {RGB(0, 255, 0), RGB(255, 0, 0)}) {
        HDC hdc = GetDC(hwnd);
        fill(hdc, RECT{0, 0, 30, 30}, colour);
        ReleaseDC(hwnd, hdc);
    }
    RECT outer;
    GetWindowRect(hwnd, &outer);
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + 10, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    HDC hdc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(hdc, 29, 29), RGB(255, 0, 0));
    // Column 35 lies in the ten columns added by the resize, which start out black.
    EXPECT_EQ(GetPixel(hdc, 35, 29), RGB(0, 0, 0));
    ReleaseDC(hwnd, hdc);
    EXPECT_EQ(at(shown(hwnd), 29, 29), red);
}

// Only the thread that called GetDC may release the DC, as Windows has it;
// another thread's ReleaseDC fails and leaves the DC drawing.
TEST_F(WindowDcs, OnlyTheThreadThatTookADcReleasesIt) {
    HWND hwnd = create_shown(0, 0, 10, 10);
    HDC hdc = GetDC(hwnd);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(hdc, nullptr);
    // Starts at -1, so that the 0 expected below can only come from the calls in the thread.
    int elsewhere = -1, screen_elsewhere = -1;
    std::thread other([&] {
        elsewhere = ReleaseDC(hwnd, hdc);
        screen_elsewhere = ReleaseDC(nullptr, screen);
    });
    other.join();
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(screen_elsewhere, 0);
    fill(hdc, RECT{0, 0, 10, 10}, RGB(255, 0, 0)); // still a DC
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(at(shown(hwnd), 9, 9), red);
}

// Releasing the only DC on a window hands its buffer to the host; while
// another DC still draws on the pixels the host is given a copy; a window
// whose pixels were not touched since shows its frame again.
TEST_F(WindowDcs, PresentingHandsOverUnlessAnotherDcDraws) {
    HWND hwnd = create_shown(0, 0, 16, 8);
    // The counts are running totals, so only the difference from an earlier reading tells what
    // happened in between, listed as handed over, copied and reshown.
    const auto since = [](const host::PresentationCounts& before) {
        const host::PresentationCounts now = host::presentation_counts();
        return std::vector<uint64_t>{now.handed_over - before.handed_over,
                                     now.copied - before.copied, now.reshown - before.reshown};
    };
    host::PresentationCounts before = host::presentation_counts();
    HDC hdc = GetDC(hwnd);
    fill(hdc, RECT{0, 0, 16, 8}, RGB(0, 0, 255));
    ReleaseDC(hwnd, hdc);
    EXPECT_EQ(since(before), (std::vector<uint64_t>{1, 0, 0}));

    before = host::presentation_counts();
    HDC first = GetDC(hwnd);
    HDC second = GetDC(hwnd);
    // Covers only a corner, so the copy given to the host must also contain the blue of the
    // earlier frame, which is checked at (8, 4).
    fill(second, RECT{0, 0, 4, 4}, RGB(0, 255, 0));
    ReleaseDC(hwnd, second); // `first` still draws on the pixels
    EXPECT_EQ(since(before), (std::vector<uint64_t>{0, 1, 0}));
    EXPECT_EQ(at(shown(hwnd), 0, 0), green);
    EXPECT_EQ(at(shown(hwnd), 8, 4), blue);

    before = host::presentation_counts();
    // This release is the hand-over and the one of the untouched DC below is the reshowing, which
    // gives {1, 0, 1}.
    ReleaseDC(hwnd, first);
    hdc = GetDC(hwnd);
    ReleaseDC(hwnd, hdc); // nothing drawn: the recycled buffer still owes its copy
    EXPECT_EQ(since(before), (std::vector<uint64_t>{1, 0, 1}));
    EXPECT_EQ(at(shown(hwnd), 0, 0), green);
    EXPECT_EQ(at(shown(hwnd), 8, 4), blue);
}

TEST_F(WindowDcs, AnEmptyClientAreaStillHasADc) {
    HWND hwnd = CreateWindowExW(0, recording_class, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                nullptr, nullptr);
    windows.push_back(hwnd);
    HDC hdc = GetDC(hwnd);
    // An empty window must not make GetDC fail. Its image has no pixels to look at, so only the
    // width is checked at the end.
    ASSERT_NE(hdc, nullptr);
    fill(hdc, RECT{0, 0, 5, 5}, RGB(255, 255, 255)); // clipped away
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(shown(hwnd).width, 0);
}

} // namespace
} // namespace tarn::test
