// GDI primitives next to memset/memcpy of the same bytes. Each primitive
// also times its anchor in the same run and reports the ratio as
// "vs_anchor" (1.0 = as fast as the anchor).
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int frame_width = 1200;
constexpr int frame_height = 760;
constexpr size_t frame_bytes = size_t{frame_width} * frame_height * 4;

// A memory DC with a top-down 32-bit DIB section.
struct Frame {
    Frame(int width = frame_width, int height = frame_height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        old = SelectObject(dc, bitmap);
    }
    ~Frame() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits;
};

template <class F>
double seconds_for(int64_t iterations, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < iterations; ++i) {
        f();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `primitive` under the benchmark's timer, then the anchor as often,
// and reports primitive time / anchor time.
template <class P, class A>
void against_anchor(benchmark::State& state, P&& primitive, A&& anchor) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        primitive();
    }
    double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double theirs = seconds_for(state.iterations(), anchor);
    state.counters["vs_anchor"] = mine / theirs;
}

void FillRect_Frame(benchmark::State& state) {
    Frame frame;
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    RECT all{0, 0, frame_width, frame_height};
    against_anchor(
        state, [&] { FillRect(frame.dc, &all, brush); },
        [&] {
            std::memset(frame.bits, 0x12, frame_bytes);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
    DeleteObject(brush);
}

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
    int i = 0;
    auto next_rect = [&] {
        int x = (i * 37) % (frame_width - 10), y = (i * 53) % (frame_height - 10);
        ++i;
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
                std::memset(frame.bits + y * frame_width + r.left, 0x12, 40);
            }
            benchmark::ClobberMemory();
        });
    state.SetItemsProcessed(state.iterations());
    DeleteObject(brush);
}

void TextOutW_13px(benchmark::State& state) {
    Frame frame;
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
    GetTextExtentPoint32W(frame.dc, text.data(), static_cast<int>(text.size()), &size);
    int row = 0;
    against_anchor(
        state,
        [&] {
            int y = 20 + (row++ % 40) * 18;
            TextOutW(frame.dc, 10, y, text.data(), static_cast<int>(text.size()));
        },
        [&] {
            // The anchor clears the text's box.
            int y = 20 + (row++ % 40) * 18 - 13;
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
        MoveToEx(frame.dc, 10, 10, nullptr);
        LineTo(frame.dc, 600, 300);
        Ellipse(frame.dc, 100, 100, 300, 250);
        Arc(frame.dc, 400, 100, 600, 300, 600, 200, 500, 100);
    }
    SelectObject(frame.dc, old);
    DeleteObject(pen);
}

} // namespace

BENCHMARK(Memset_Frame);
BENCHMARK(FillRect_Frame);
BENCHMARK(Memcpy_Frame);
BENCHMARK(BitBlt_Frame);
BENCHMARK(FillRect_10x10);
BENCHMARK(TextOutW_13px)->ArgName("fixed")->Arg(0)->Arg(1);
BENCHMARK(Shapes)->ArgName("pen_width")->Arg(1)->Arg(5);

BENCHMARK_MAIN();
