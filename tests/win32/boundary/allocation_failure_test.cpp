// Every call of the Win32 subset survives an allocation that fails inside
// it.
//
// A scripted session (a class, a window, messages posted, sent and
// dispatched, painting, DCs, pens, brushes, regions, bitmaps, text) runs
// once for each N from 1 until a run completes with no failure injected,
// the Nth allocation of the run failing. Nothing here catches around the
// calls: an exception that escaped one would end the program. A call that
// fails must say it ran out of memory (ERROR_NOT_ENOUGH_MEMORY) and work
// when retried; after each run every GDI object is given back (LSan, in
// the sanitize build, checks the memory).
#include "support/failing_allocator.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace {

constexpr UINT posted = WM_APP;
constexpr UINT sent = WM_APP + 1;
constexpr LRESULT sent_answer = 42;
const char16_t class_name[] = u"AllocationFailureTest";

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == sent) {
        return sent_answer;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps)) {
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

DWORD gdi_objects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// The session's objects; each step makes, uses or frees some.
struct Session {
    ATOM atom = 0;
    HWND hwnd = nullptr;
    HDC window_dc = nullptr;
    HDC memory_dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    HPEN pen = nullptr;
    HGDIOBJ old_pen = nullptr;
    HBRUSH brush = nullptr;
    HRGN a = nullptr;
    HRGN b = nullptr;
    MSG msg{};
};

struct Step {
    const char* name;
    // True when the call did what it was asked to.
    std::function<bool(Session&)> call;
};

std::vector<POINT> star(int count) {
    std::vector<POINT> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({2 + (i * 7) % 44, 2 + (i * 13) % 30});
    }
    return points;
}

const std::vector<Step>& script() {
    static const std::vector<Step> steps = {
        {"RegisterClassW",
         [](Session& s) {
             WNDCLASSW wc{};
             wc.lpfnWndProc = procedure;
             wc.hInstance = GetModuleHandleW(nullptr);
             wc.lpszClassName = class_name;
             return (s.atom = RegisterClassW(&wc)) != 0;
         }},
        {"CreateWindowExW",
         [](Session& s) {
             s.hwnd = CreateWindowExW(0, class_name, u"boundary", WS_OVERLAPPEDWINDOW, 10, 10, 120,
                                      90, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
             return s.hwnd != nullptr;
         }},
        {"ShowWindow",
         [](Session& s) {
             ShowWindow(s.hwnd, SW_SHOW); // answers the visibility before
             return IsWindowVisible(s.hwnd) != FALSE;
         }},
        {"SetWindowTextW", [](Session& s) { return SetWindowTextW(s.hwnd, u"renamed") != FALSE; }},
        {"UpdateWindow", [](Session& s) { return UpdateWindow(s.hwnd) != FALSE; }},
        {"PostMessageW", [](Session& s) { return PostMessageW(s.hwnd, posted, 1, 2) != FALSE; }},
        {"PeekMessageW",
         [](Session& s) {
             return PeekMessageW(&s.msg, s.hwnd, posted, posted, PM_REMOVE) != FALSE &&
                    s.msg.wParam == 1 && s.msg.lParam == 2;
         }},
        {"DispatchMessageW",
         [](Session& s) {
             DispatchMessageW(&s.msg);
             return true;
         }},
        {"SendMessageW",
         [](Session& s) { return SendMessageW(s.hwnd, sent, 0, 0) == sent_answer; }},
        {"GetDC", [](Session& s) { return (s.window_dc = GetDC(s.hwnd)) != nullptr; }},
        {"CreateCompatibleDC",
         [](Session& s) { return (s.memory_dc = CreateCompatibleDC(s.window_dc)) != nullptr; }},
        {"CreateCompatibleBitmap",
         [](Session& s) {
             return (s.bitmap = CreateCompatibleBitmap(s.window_dc, 48, 32)) != nullptr;
         }},
        {"SelectObject bitmap",
         [](Session& s) {
             return (s.old_bitmap = SelectObject(s.memory_dc, s.bitmap)) != nullptr;
         }},
        {"CreatePen",
         [](Session& s) { return (s.pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255))) != nullptr; }},
        {"SelectObject pen",
         [](Session& s) { return (s.old_pen = SelectObject(s.memory_dc, s.pen)) != nullptr; }},
        {"CreateSolidBrush",
         [](Session& s) { return (s.brush = CreateSolidBrush(RGB(255, 0, 0))) != nullptr; }},
        {"FillRect",
         [](Session& s) {
             RECT all{0, 0, 48, 32};
             return FillRect(s.memory_dc, &all, s.brush) != 0;
         }},
        {"GetPixel", [](Session& s) { return GetPixel(s.memory_dc, 40, 30) == RGB(255, 0, 0); }},
        {"Polyline",
         [](Session& s) {
             static const std::vector<POINT> points = star(30);
             return Polyline(s.memory_dc, points.data(), static_cast<int>(points.size())) != FALSE;
         }},
        {"Polygon",
         [](Session& s) {
             static const std::vector<POINT> points = star(9);
             return Polygon(s.memory_dc, points.data(), static_cast<int>(points.size())) != FALSE;
         }},
        {"Ellipse", [](Session& s) { return Ellipse(s.memory_dc, 4, 4, 40, 28) != FALSE; }},
        {"CreateRectRgn a",
         [](Session& s) { return (s.a = CreateRectRgn(0, 0, 30, 20)) != nullptr; }},
        {"CreateRectRgn b",
         [](Session& s) { return (s.b = CreateRectRgn(10, 10, 48, 32)) != nullptr; }},
        {"CombineRgn", [](Session& s) { return CombineRgn(s.a, s.a, s.b, RGN_XOR) != ERROR; }},
        {"SelectClipRgn", [](Session& s) { return SelectClipRgn(s.memory_dc, s.a) != ERROR; }},
        {"TextOutW",
         [](Session& s) { return TextOutW(s.memory_dc, 2, 2, u"boundary", 8) != FALSE; }},
        {"BitBlt",
         [](Session& s) {
             return BitBlt(s.window_dc, 0, 0, 48, 32, s.memory_dc, 0, 0, SRCCOPY) != FALSE;
         }},
        {"SelectObject old pen",
         [](Session& s) { return SelectObject(s.memory_dc, s.old_pen) == s.pen; }},
        {"SelectObject old bitmap",
         [](Session& s) { return SelectObject(s.memory_dc, s.old_bitmap) == s.bitmap; }},
        {"DeleteObject regions",
         [](Session& s) { return DeleteObject(s.a) != FALSE && DeleteObject(s.b) != FALSE; }},
        {"DeleteObject brush", [](Session& s) { return DeleteObject(s.brush) != FALSE; }},
        {"DeleteObject pen", [](Session& s) { return DeleteObject(s.pen) != FALSE; }},
        {"DeleteObject bitmap", [](Session& s) { return DeleteObject(s.bitmap) != FALSE; }},
        {"DeleteDC", [](Session& s) { return DeleteDC(s.memory_dc) != FALSE; }},
        {"ReleaseDC", [](Session& s) { return ReleaseDC(s.hwnd, s.window_dc) != 0; }},
        {"DestroyWindow", [](Session& s) { return DestroyWindow(s.hwnd) != FALSE; }},
        {"UnregisterClassW",
         [](Session&) { return UnregisterClassW(class_name, GetModuleHandleW(nullptr)) != FALSE; }},
    };
    return steps;
}

// The outcome of one run with the nth allocation failing (0: none).
struct Outcome {
    bool injected = false;
    size_t allocations = 0;
};

// The test itself allocates nothing while the failure is armed (its steps
// and their points are made on the first run, which arms none).
Outcome run_script(size_t nth) {
    Session s;
    const DWORD objects_before = gdi_objects();
    failing_allocator::arm(nth);
    bool seen = false;
    for (const Step& step : script()) {
        SetLastError(ERROR_SUCCESS);
        const bool ok = step.call(s);
        if (failing_allocator::fired() && !seen) {
            seen = true;
            if (!ok) {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY))
                    << step.name << ", allocation " << nth << " failing in it";
                // Memory is there again: the same call must now work.
                EXPECT_TRUE(step.call(s))
                    << step.name << " failed again after allocation " << nth << " failed in it";
            }
        } else {
            EXPECT_TRUE(ok) << step.name << " failed, allocation " << nth << " failing earlier";
        }
    }
    // Whatever the window left in the queue.
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    Outcome run{failing_allocator::fired(), failing_allocator::count()};
    failing_allocator::disarm();
    EXPECT_EQ(gdi_objects(), objects_before)
        << "GDI objects left, allocation " << nth << " failing";
    return run;
}

TEST(AllocationFailureTest, EveryCallOfASessionSurvivesAFailedAllocation) {
    const Outcome clean = run_script(0);
    ASSERT_FALSE(clean.injected);
    ASSERT_GT(clean.allocations, 0u);
    const size_t nth = failing_allocator::sweep([](size_t n) { return run_script(n).injected; });
    EXPECT_FALSE(testing::Test::HasFailure())
        << "first fault with allocation " << nth << " failing";
    RecordProperty("allocations", static_cast<int>(clean.allocations));
    RecordProperty("swept", static_cast<int>(nth));
}

} // namespace
