// The update region: N InvalidateRect calls, then what reads the region back
// (GetUpdateRect and ValidateRect, or a whole BeginPaint/EndPaint with its
// clip region). N = 1 is the anchor: the cost of one rectangle.
#include <benchmark/benchmark.h>
#include <windows.h>

namespace {

LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND bench_window() {
    static HWND hwnd = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = u"TarnUpdateRegionBench";
        RegisterClassExW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, 1200, 760, nullptr,
                               nullptr, nullptr, nullptr);
    }();
    return hwnd;
}

// Rectangle i of a grid of 12 x 12 cells, 10 pixels apart: each overlaps
// its neighbours, as the damage of a row of thumbnails or glyphs does.
RECT cell(int i) {
    const int x = (i % 64) * 10;
    const int y = (i / 64) * 10;
    return RECT{x, y, x + 12, y + 12};
}

void invalidate(HWND hwnd, int n) {
    for (int i = 0; i < n; ++i) {
        const RECT r = cell(i);
        InvalidateRect(hwnd, &r, FALSE);
    }
}

void BM_InvalidateThenValidate(benchmark::State& state) {
    HWND hwnd = bench_window();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        invalidate(hwnd, n);
        RECT bounds;
        benchmark::DoNotOptimize(GetUpdateRect(hwnd, &bounds, FALSE));
        ValidateRect(hwnd, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InvalidateThenValidate)->Arg(1)->Arg(16)->Arg(1024);

void BM_InvalidateThenPaint(benchmark::State& state) {
    HWND hwnd = bench_window();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        invalidate(hwnd, n);
        PAINTSTRUCT ps;
        benchmark::DoNotOptimize(BeginPaint(hwnd, &ps));
        EndPaint(hwnd, &ps);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InvalidateThenPaint)->Arg(1)->Arg(16)->Arg(1024);

} // namespace

BENCHMARK_MAIN();
