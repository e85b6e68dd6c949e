// GDI primitives next to memset/memcpy of the same bytes. Each primitive
// also times its anchor in the same run and reports the ratio as
// "vs_anchor" (1.0 = as fast as the anchor).
#include "support/dib.h"
#include "support/same_run_anchor.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Times GDI drawing calls that go into 32-bit DIB sections, whose pixel memory is also reachable
// through a plain pointer, so the same area can be written with memset or memcpy for comparison.
// Several benchmarks pass a GDI lambda and an anchor lambda to against_anchor, which runs the
// whole GDI loop first and then the anchor as many times; the others time a single operation in
// the benchmark's loop. Counters captured by both lambdas therefore carry on from the first loop
// into the second. Handles made by a benchmark are deleted by it, after the timing.
constexpr int frame_width = 1200;
constexpr int frame_height = 760;
constexpr size_t frame_bytes = size_t{frame_width} * frame_height * 4;

// A memory DC with a top-down 32-bit DIB section.
struct Frame {
    // The pixel memory belongs to the bitmap, so bits is valid only as long as the Frame lives.
    // The DC's initial bitmap is kept in old for the destructor.
    Frame(int width = frame_width, int height = frame_height) {
        BITMAPINFO info = tarn::test::dib_info(width, height);
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        old = SelectObject(dc, bitmap);
    }
    ~Frame() {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
        // initial one goes back in first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits;
};

using orrery::bench::against_anchor;

void FillRect_Frame(benchmark::State& state) {
    Frame frame;
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    RECT all{0, 0, frame_width, frame_height};
    against_anchor(
        state, [&] { FillRect(frame.dc, &all, brush); },
        [&] {
            std::memset(frame.bits, 0x12, frame_bytes);
            // Nothing reads the pixels back, so without this barrier the compiler could drop the
            // memset.
            benchmark::ClobberMemory();
        });
    // The benchmark's timer covers only the loop over state, so the anchor's calls do not count in
    // this rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
    DeleteObject(brush);
}

// The anchor of FillRect_Frame on its own, which gives its absolute rate where that benchmark
// shows only a ratio.
void Memset_Frame(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        std::memset(frame.bits, 0x12, frame_bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
}

void BitBlt_Frame(benchmark::State& state) {
    Frame source, target;
    std::memset(source.bits, 0x11, frame_bytes);
    against_anchor(
        state,
        [&] { BitBlt(target.dc, 0, 0, frame_width, frame_height, source.dc, 0, 0, SRCCOPY); },
        [&] {
            std::memcpy(target.bits, source.bits, frame_bytes);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
}

void Memcpy_Frame(benchmark::State& state) {
    Frame source, target;
    std::memset(source.bits, 0x11, frame_bytes);
    for (auto _ : state) {
        std::memcpy(target.bits, source.bits, frame_bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
}

// 10 x 10 blocks spread over the frame, as a repaint of small rectangles does.
void FillRect_10x10(benchmark::State& state) {
    Frame frame;
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    // The step counts round a cycle that covers every position, so that
    // i * 53 stays far from overflowing however many iterations run.
    constexpr int cycle = (frame_width - 10) * (frame_height - 10);
    // Shared by both lambdas: the anchor goes on along the same walk from the position where the
    // FillRect calls stopped.
    int i = 0;
    auto next_rect = [&] {
        // Step 1 gives (37, 53) and step 33 gives (1221 % 1190, 1749 % 750) = (31, 249). The
        // remainders keep x below 1190 and y below 750, so the 10-pixel block stays inside the
        // frame, which the anchor's raw memset relies on.
        int x = (i * 37) % (frame_width - 10), y = (i * 53) % (frame_height - 10);
        i = (i + 1) % cycle;
        return RECT{x, y, x + 10, y + 10};
    };
    against_anchor(
        state,
        [&] {
            RECT r = next_rect();
            FillRect(frame.dc, &r, brush);
        },
        [&] {
            RECT r = next_rect();
            for (int y = r.top; y < r.bottom; ++y) {
                // bits counts in pixels while memset counts in bytes: 40 is 10 pixels of 4 bytes.
                std::memset(frame.bits + y * frame_width + r.left, 0x12, 40);
            }
            benchmark::ClobberMemory();
        });
    state.SetItemsProcessed(state.iterations());
    DeleteObject(brush);
}

void TextOutW_13px(benchmark::State& state) {
    Frame frame;
    // A negative height asks for a character height of 13 pixels rather than a cell height. The
    // argument picks the fixed-pitch face (1) or the proportional one (0).
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             state.range(0) ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS,
                             state.range(0) ? u"Consolas" : u"Tahoma");
    HGDIOBJ old = SelectObject(frame.dc, font);
    SetBkMode(frame.dc, TRANSPARENT);
    SetTextAlign(frame.dc, TA_BASELINE);
    const std::u16string text = u"The quick brown fox jumps over the lazy dog 0123456789";
    const int glyphs = 45; // the characters that are not spaces
    SIZE size{};
    // Measured after the font is selected, since the extent depends on the DC's current font. The
    // anchor takes its box from it.
    GetTextExtentPoint32W(frame.dc, text.data(), static_cast<int>(text.size()), &size);
    int row = 0;
    against_anchor(
        state,
        [&] {
            int y = 20 + row * 18;
            // Baselines run from 20 to 20 + 39 * 18 = 722 and then start again, so they stay
            // within the 760 rows.
            row = (row + 1) % 40;
            TextOutW(frame.dc, 10, y, text.data(), static_cast<int>(text.size()));
        },
        [&] {
            // The anchor clears the text's box.
            int y = 20 + row * 18 - 13;
            row = (row + 1) % 40;
            for (int r = 0; r < size.cy; ++r) {
                std::memset(frame.bits + (y + r) * frame_width + 10, 0, size_t(size.cx) * 4);
            }
            benchmark::ClobberMemory();
        });
    state.SetItemsProcessed(state.iterations() * glyphs);
    SelectObject(frame.dc, old);
    DeleteObject(font);
}

void Shapes(benchmark::State& state) {
    Frame frame;
    LOGBRUSH lb{BS_SOLID, RGB(1, 2, 3), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                            static_cast<DWORD>(state.range(0)), &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(frame.dc, pen);
    for (auto _ : state) {
        // LineTo moves the current position to its end point. Without this reset, each later
        // iteration would draw from (600, 300) to itself.
        MoveToEx(frame.dc, 10, 10, nullptr);
        LineTo(frame.dc, 600, 300);
        Ellipse(frame.dc, 100, 100, 300, 250);
        // The arc's centre is (500, 200). It starts on the ray through (600, 200) and ends on the
        // one through (500, 100), a quarter circle in the default counterclockwise direction.
        Arc(frame.dc, 400, 100, 600, 300, 600, 200, 500, 100);
    }
    SelectObject(frame.dc, old);
    DeleteObject(pen);
}

// The runs of a disk of `diameter` pixels, one per row, as a 1-bit mask gives them.
std::vector<RECT> disk_runs(int diameter) {
    std::vector<RECT> runs;
    double r = diameter / 2.0;
    for (int y = 0; y < diameter; ++y) {
        // Each row is sampled at its centre. For diameter 4, row 0 has dy = -1.5 and half = 1.32,
        // giving the run 1 to 3; row 1 has dy = -0.5 and half = 1.94, giving 0 to 4. The right and
        // bottom edges are exclusive.
        double dy = y + 0.5 - r;
        double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        int x0 = static_cast<int>(std::lround(r - half)),
            x1 = static_cast<int>(std::lround(r + half));
        if (x0 < x1) {
            runs.push_back(RECT{x0, y, x1, y + 1});
        }
    }
    return runs;
}

// A clip region built from a mask run by run, as a caller does it.
HRGN region_from_runs(const std::vector<RECT>& runs) {
    // CombineRgn needs an existing region as its destination, so the union starts from an empty
    // one. The caller owns the result and must delete it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : runs) {
        HRGN run = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(region, region, run, RGN_OR);
        // CombineRgn has taken the run's area into region, so the handle can go at once; otherwise
        // one would leak per row.
        DeleteObject(run);
    }
    return region;
}

// The region of a disk mask, next to one BitBlt of a block the mask's size.
void Region_DiskMask(benchmark::State& state) {
    const int diameter = static_cast<int>(state.range(0));
    const std::vector<RECT> runs = disk_runs(diameter);
    Frame source(diameter, diameter), target(diameter, diameter);
    // Deleting the region is part of the measured time, and keeps handles from piling up over the
    // iterations.
    against_anchor(
        state, [&] { DeleteObject(region_from_runs(runs)); },
        [&] {
            BitBlt(target.dc, 0, 0, diameter, diameter, source.dc, 0, 0, SRCCOPY);
            benchmark::ClobberMemory();
        });
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(runs.size()));
}

// Bigger masks, to show the cost stays linear in the runs.
void Region_DiskMaskRuns(benchmark::State& state) {
    // Only the rectangles exist at these diameters. A Frame of side 40000 would need 6.4 GB.
    const std::vector<RECT> runs = disk_runs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DeleteObject(region_from_runs(runs));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(runs.size()));
}

void BitBlt_Block(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Frame source(side, side), target(side, side);
    for (auto _ : state) {
        BitBlt(target.dc, 0, 0, side, side, source.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

// A filled regular polygon of `vertices` corners inscribed in a circle of
// radius 300, next to the 4-corner one (a square of the same circle).
void Polygon_Vertices(benchmark::State& state) {
    Frame frame;
    auto polygon = [](int n) {
        std::vector<POINT> points;
        for (int i = 0; i < n; ++i) {
            // The half step turns the corners off the axes: for n = 4 the first is at 45 degrees,
            // (812, 592), and the square has level sides.
            double t = 6.283185307179586 * (i + 0.5) / n;
            points.push_back(POINT{static_cast<LONG>(std::lround(600 + 300 * std::cos(t))),
                                   static_cast<LONG>(std::lround(380 + 300 * std::sin(t)))});
        }
        return points;
    };
    const std::vector<POINT> points = polygon(static_cast<int>(state.range(0)));
    const std::vector<POINT> square = polygon(4);
    // With no pen, only the fill is timed.
    SelectObject(frame.dc, GetStockObject(NULL_PEN));
    SelectObject(frame.dc, GetStockObject(GRAY_BRUSH));
    against_anchor(
        state, [&] { Polygon(frame.dc, points.data(), static_cast<int>(points.size())); },
        [&] { Polygon(frame.dc, square.data(), 4); });
    SelectObject(frame.dc, GetStockObject(BLACK_PEN));
    SelectObject(frame.dc, GetStockObject(WHITE_BRUSH));
}

// An ellipse under a clip of `boxes` rectangles (a checkerboard over it),
// next to the same ellipse under a single-rectangle clip.
void Ellipse_Clipped(benchmark::State& state) {
    Frame frame;
    const int boxes = static_cast<int>(state.range(0));
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // A checkerboard uses every other cell, so the grid needs about twice as many cells as boxes.
    // For 30 boxes: 8 columns, 8 rows, cells of 51 x 38.
    int columns = static_cast<int>(std::lround(std::sqrt(boxes * 2.0)));
    int rows = (boxes * 2 + columns - 1) / columns;
    // The extra pixel makes up for the integer division, so the grid spans at least the ellipse's
    // 400 x 300 box. With one box there are two rows, and the clip covers only the upper one.
    int cell_w = 400 / columns + 1, cell_h = 300 / rows + 1;
    int made = 0;
    for (int row = 0; row < rows && made < boxes; ++row) {
        for (int column = row % 2; column < columns && made < boxes; column += 2, ++made) {
            HRGN cell = CreateRectRgn(100 + column * cell_w, 100 + row * cell_h,
                                      100 + (column + 1) * cell_w, 100 + (row + 1) * cell_h);
            CombineRgn(clip, clip, cell, RGN_OR);
            DeleteObject(cell);
        }
    }
    HRGN single = CreateRectRgn(100, 100, 500, 400);
    against_anchor(
        state,
        [&] {
            // Selected on every call on both sides, so the ratio includes setting the clip as well
            // as drawing under it.
            SelectClipRgn(frame.dc, clip);
            Ellipse(frame.dc, 100, 100, 500, 400);
        },
        [&] {
            SelectClipRgn(frame.dc, single);
            Ellipse(frame.dc, 100, 100, 500, 400);
        });
    // SelectClipRgn works on a copy of the region, so both handles are still this function's to
    // delete.
    SelectClipRgn(frame.dc, nullptr);
    DeleteObject(clip);
    DeleteObject(single);
}

} // namespace

BENCHMARK(Region_DiskMask)->ArgName("diameter")->Arg(100)->Arg(1000);
BENCHMARK(Region_DiskMaskRuns)->ArgName("diameter")->Arg(5000)->Arg(40000);
BENCHMARK(BitBlt_Block)->ArgName("side")->Arg(100);
// At 4 vertices both sides draw the same square, so that ratio shows how much the measurement
// itself varies.
BENCHMARK(Polygon_Vertices)->ArgName("vertices")->Arg(4)->Arg(8)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(Ellipse_Clipped)->ArgName("boxes")->Arg(1)->Arg(30)->Arg(300);
BENCHMARK(Memset_Frame);
BENCHMARK(FillRect_Frame);
BENCHMARK(Memcpy_Frame);
BENCHMARK(BitBlt_Frame);
BENCHMARK(FillRect_10x10);
BENCHMARK(TextOutW_13px)->ArgName("fixed")->Arg(0)->Arg(1);
BENCHMARK(Shapes)->ArgName("pen_width")->Arg(1)->Arg(5);

BENCHMARK_MAIN();
