// What windows report: close requests, size changes, exposures and
// cleared areas.
#include "xlayer_fixture.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

namespace tarn::test {
namespace {

using WindowEvents = XLayerTest;

Atom atom(const char* name) {
    return XInternAtom(nullptr, name, False);
}

TEST_F(WindowEvents, CloseBoxAsksWithTheWindowsProtocolAndTheWindowStays) {
    struct Case {
        const char* name;
        std::vector<const char*> protocols;
        const char* asked;
    };
    const Case cases[] = {
        {"no protocols", {}, "WM_DELETE_WINDOW"},
        {"delete window only", {"WM_DELETE_WINDOW"}, "WM_DELETE_WINDOW"},
        {"take focus first", {"WM_TAKE_FOCUS", "WM_DELETE_WINDOW"}, "WM_DELETE_WINDOW"},
        {"delete window last of three",
         {"WM_TAKE_FOCUS", "_NET_WM_PING", "WM_DELETE_WINDOW"},
         "WM_DELETE_WINDOW"},
        {"one other protocol", {"WM_TAKE_FOCUS"}, "WM_TAKE_FOCUS"},
        {"none named first", {nullptr, "WM_TAKE_FOCUS"}, "WM_TAKE_FOCUS"},
        {"only none", {nullptr}, "WM_DELETE_WINDOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Window w = shown_window(0, 0, 40, 30, 0);
        std::vector<Atom> list;
        for (const char* p : c.protocols) {
            list.push_back(p != nullptr ? atom(p) : None);
        }
        if (!list.empty()) {
            EXPECT_EQ(XSetWMProtocols(display, w, list.data(), int(list.size())), 1);
        }
        const DWORD before = GetTickCount();
        PostMessageW(hwnd_of(w), WM_CLOSE, 0, 0);
        const auto seen = events();
        ASSERT_EQ(types(seen), std::vector<int>{ClientMessage});
        const XClientMessageEvent& m = seen[0].xclient;
        EXPECT_EQ(m.window, w);
        EXPECT_EQ(m.message_type, atom("WM_PROTOCOLS"));
        EXPECT_EQ(m.format, 32);
        EXPECT_EQ(Atom(m.data.l[0]), atom(c.asked));
        EXPECT_GE(uint32_t(m.data.l[1]), before);
        EXPECT_TRUE(IsWindow(hwnd_of(w)));
        EXPECT_EQ(m.display, display);
        EXPECT_EQ(m.send_event, False);
    }
    // A call naming nothing, or no known window, changes nothing.
    const Window w = shown_window(0, 0, 40, 30, 0);
    Atom take_focus = atom("WM_TAKE_FOCUS");
    EXPECT_EQ(XSetWMProtocols(display, w, &take_focus, 1), 1);
    EXPECT_EQ(XSetWMProtocols(display, w, nullptr, 1), 1);
    EXPECT_EQ(XSetWMProtocols(display, w, &take_focus, 0), 1);
    EXPECT_EQ(XSetWMProtocols(display, 4242, &take_focus, 1), 1);
    PostMessageW(hwnd_of(w), WM_CLOSE, 0, 0);
    const auto seen = events();
    ASSERT_EQ(types(seen), std::vector<int>{ClientMessage});
    EXPECT_EQ(Atom(seen[0].xclient.data.l[0]), take_focus);
}

// Atoms are numbered in the order they are first interned, for the life of
// the process, so each case runs in a fresh process. A close request interns
// the protocol it carries, then WM_PROTOCOLS, and no atom it does not carry.
TEST_F(WindowEvents, CloseRequestInternsItsProtocolFirstAndNothingElse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto close_request = [this](const std::vector<const char*>& protocols) {
        const Window w = shown_window(0, 0, 40, 30, 0);
        std::vector<Atom> list;
        for (const char* p : protocols) {
            list.push_back(atom(p));
        }
        if (!list.empty()) {
            XSetWMProtocols(display, w, list.data(), int(list.size()));
        }
        PostMessageW(hwnd_of(w), WM_CLOSE, 0, 0);
        const auto seen = events();
        return seen.size() == 1 ? seen[0].xclient : XClientMessageEvent{};
    };
    EXPECT_EXIT(
        {
            const XClientMessageEvent m = close_request({});
            char* name = XGetAtomName(display, Atom(m.data.l[0]));
            const bool delete_first = name != nullptr && std::string(name) == "WM_DELETE_WINDOW";
            XFree(name);
            std::_Exit(m.data.l[0] == 100 && m.message_type == 101 && delete_first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            const XClientMessageEvent m = close_request({"WM_TAKE_FOCUS"});
            const bool asked = m.data.l[0] == 100 && m.message_type == 101;
            std::_Exit(asked && XInternAtom(display, "WM_DELETE_WINDOW", True) == None ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowEvents, QuitSignalBecomesACloseRequestForWindowZero) {
    shown_window(0, 0, 40, 30, 0);
    raise(SIGTERM);
    const auto seen = events();
    ASSERT_EQ(types(seen), std::vector<int>{ClientMessage});
    EXPECT_EQ(seen[0].xclient.window, 0u);
    EXPECT_EQ(seen[0].xclient.message_type, atom("WM_PROTOCOLS"));
    EXPECT_EQ(Atom(seen[0].xclient.data.l[0]), atom("WM_DELETE_WINDOW"));
    EXPECT_EQ(seen[0].xclient.data.l[1], 0);
}

// A program whose windows take part in WM_DELETE_WINDOW finds the request
// on each of them, as a window manager would ask it: ico, for one, takes
// only the events of its own window.
TEST_F(WindowEvents, QuitSignalAsksEachWindowThatTakesPartInWmDeleteWindow) {
    Atom delete_window = atom("WM_DELETE_WINDOW");
    Atom take_focus = atom("WM_TAKE_FOCUS");
    const Window asked_first = shown_window(0, 0, 40, 30, 0);
    const Window not_asked = shown_window(50, 0, 40, 30, 0);
    const Window asked_second = shown_window(100, 0, 40, 30, 0);
    XSetWMProtocols(display, asked_first, &delete_window, 1);
    XSetWMProtocols(display, not_asked, &take_focus, 1);
    Atom both[] = {take_focus, delete_window};
    XSetWMProtocols(display, asked_second, both, 2);
    raise(SIGTERM);
    const auto seen = events();
    ASSERT_EQ(types(seen), (std::vector<int>{ClientMessage, ClientMessage}));
    EXPECT_EQ(seen[0].xclient.window, asked_first);
    EXPECT_EQ(seen[1].xclient.window, asked_second);
    for (const XEvent& e : seen) {
        EXPECT_EQ(e.xclient.message_type, atom("WM_PROTOCOLS"));
        EXPECT_EQ(Atom(e.xclient.data.l[0]), delete_window);
    }
}

TEST_F(WindowEvents, SizeChangesReportConfigureNotifyWhenSelected) {
    for (long mask : {long(StructureNotifyMask), 0L}) {
        SCOPED_TRACE(mask);
        const Window w = shown_window(0, 0, 100, 80, mask);
        const std::vector<int> configure =
            mask ? std::vector<int>{ConfigureNotify} : std::vector<int>{};

        EXPECT_EQ(XResizeWindow(display, w, 800, 600), 1);
        auto seen = events();
        EXPECT_EQ(types(seen), configure);
        if (!seen.empty()) {
            EXPECT_EQ(seen[0].xconfigure.window, w);
            EXPECT_EQ(seen[0].xconfigure.event, w);
            EXPECT_EQ(seen[0].xconfigure.width, 800);
            EXPECT_EQ(seen[0].xconfigure.height, 600);
        }

        // Resized by someone else, as the user dragging the frame would.
        const SIZE outer = [] {
            RECT r{0, 0, 300, 200};
            AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
            return SIZE{r.right - r.left, r.bottom - r.top};
        }();
        SetWindowPos(hwnd_of(w), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
        seen = events();
        EXPECT_EQ(types(seen), configure);
        if (!seen.empty()) {
            EXPECT_EQ(seen[0].xconfigure.width, 300);
            EXPECT_EQ(seen[0].xconfigure.height, 200);
        }
        unsigned width = 0, height = 0;
        XGetGeometry(display, w, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr);
        EXPECT_EQ(width, 300u);
        EXPECT_EQ(height, 200u);

        // The same size again, or a minimised window, reports nothing.
        XResizeWindow(display, w, 300, 200);
        ShowWindow(hwnd_of(w), SW_MINIMIZE);
        EXPECT_EQ(types(events()), std::vector<int>{});
        XGetGeometry(display, w, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr);
        EXPECT_EQ(width, 300u);
        XDestroyWindow(display, w);
    }
}

// The window's pixels are the system's: painting fills what needs it with
// the window's background, as an X server does on exposure, whether or not
// the program hears of it; drawing elsewhere stays.
TEST_F(WindowEvents, PaintingFillsTheExposedPartAndReportsExposeWhenSelected) {
    for (long mask : {long(ExposureMask), 0L}) {
        SCOPED_TRACE(mask);
        const Window w = shown_window(0, 0, 60, 40, mask, 0x00AA00);
        fill(w, 0x123456, 0, 0, 60, 40); // drawn, not yet flushed
        RECT damage{10, 5, 30, 25};
        InvalidateRect(hwnd_of(w), &damage, FALSE);
        const auto seen = events();
        if (mask) {
            ASSERT_EQ(types(seen), std::vector<int>{Expose});
            EXPECT_EQ(seen[0].xexpose.window, w);
            EXPECT_EQ(seen[0].xexpose.x, 10);
            EXPECT_EQ(seen[0].xexpose.y, 5);
            EXPECT_EQ(seen[0].xexpose.width, 20);
            EXPECT_EQ(seen[0].xexpose.height, 20);
            EXPECT_EQ(seen[0].xexpose.count, 0);
        } else {
            EXPECT_TRUE(seen.empty());
        }
        XFlush(display);
        host::ClientImage image;
        ASSERT_TRUE(host::read_client_pixels(hwnd_of(w), image));
        ASSERT_EQ(image.pixels.size(), 60u * 40u);
        int exposed = 0, kept = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
                const uint32_t p = image.pixels[size_t(x) + size_t(y) * 60];
                exposed += inside && p == 0x00AA00u;
                kept += !inside && p == 0x123456u;
            }
        }
        EXPECT_EQ(exposed, 20 * 20);
        EXPECT_EQ(kept, 60 * 40 - 20 * 20);
        XDestroyWindow(display, w);
    }
}

// A window made without a background pixel has none, as in X: exposure
// leaves its pixels alone.
TEST_F(WindowEvents, PaintingLeavesAWindowWithoutBackgroundAlone) {
    XSetWindowAttributes a{};
    a.event_mask = ExposureMask;
    const Window w = XCreateWindow(display, 1, 0, 0, 20, 10, 0, CopyFromParent, InputOutput,
                                   nullptr, CWEventMask, &a);
    ASSERT_NE(w, 0u);
    XMapWindow(display, w);
    fill(w, 0x445566, 0, 0, 20, 10);
    XFlush(display);
    events();
    InvalidateRect(hwnd_of(w), nullptr, FALSE);
    EXPECT_EQ(types(events()), std::vector<int>{Expose});
    const std::vector<uint32_t> pixels = read_pixels(w, 20, 10);
    ASSERT_EQ(pixels.size(), 200u);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x445566u), 200);
    // Given one, it is filled with it.
    XSetWindowBackground(display, w, 0x0F0F0F);
    InvalidateRect(hwnd_of(w), nullptr, FALSE);
    events();
    EXPECT_EQ(read_pixels(w, 20, 10), std::vector<uint32_t>(200, 0x0F0F0Fu));
    XDestroyWindow(display, w);
}

// The window class redraws the whole window whenever its width or height
// changes, so every resize exposes all of the new client area.
TEST_F(WindowEvents, EveryResizeExposesTheWholeWindow) {
    struct Case {
        unsigned width, height;
    };
    const Case cases[] = {{130, 80}, {130, 95}, {70, 95}, {70, 40}};
    const Window w = shown_window(0, 0, 100, 80, ExposureMask);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        XResizeWindow(display, w, c.width, c.height);
        const auto seen = events();
        ASSERT_EQ(types(seen), std::vector<int>{Expose});
        EXPECT_EQ(seen[0].xexpose.x, 0);
        EXPECT_EQ(seen[0].xexpose.y, 0);
        EXPECT_EQ(seen[0].xexpose.width, int(c.width));
        EXPECT_EQ(seen[0].xexpose.height, int(c.height));
    }
}

// A window of the layer's class whose user data names no drawable (as while
// XCreateSimpleWindow is still creating it): painting is only validated,
// size changes and input make no events, and the close box still asks.
TEST_F(WindowEvents, MessagesOfAWindowTheLayerDoesNotKnow) {
    HWND stranger = CreateWindowExW(0, u"TarnXWin32", u"", WS_OVERLAPPEDWINDOW, 0, 0, 120, 90,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(stranger, nullptr);
    ShowWindow(stranger, SW_SHOW);
    for (LONG_PTR id : {LONG_PTR{0}, LONG_PTR{4242}}) {
        SCOPED_TRACE(id);
        SetWindowLongPtrW(stranger, GWLP_USERDATA, id);
        InvalidateRect(stranger, nullptr, FALSE);
        UpdateWindow(stranger);
        EXPECT_FALSE(GetUpdateRect(stranger, nullptr, FALSE));
        EXPECT_EQ(SendMessageW(stranger, WM_SIZE, 0, MAKELPARAM(50, 40)), 0);
        EXPECT_EQ(SendMessageW(stranger, WM_KEYDOWN, VK_ESCAPE, 0), 0);
        SendMessageW(stranger, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(stranger, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(SendMessageW(stranger, WM_CLOSE, 0, 0), 0);
        const auto seen = events();
        ASSERT_EQ(types(seen), std::vector<int>{ClientMessage});
        EXPECT_EQ(seen[0].xclient.window, Window(id));
        EXPECT_EQ(Atom(seen[0].xclient.data.l[0]), atom("WM_DELETE_WINDOW"));
        EXPECT_TRUE(IsWindow(stranger));
    }
    DestroyWindow(stranger);
}

struct ClearCase {
    int x, y;
    unsigned width, height;
    int cx, cy, cw, ch; // the part cleared, inside the window, which the Expose reports
};

// On a 50 x 40 window; 0 extents reach to the window's edge. The Expose
// reports the part of the area inside the window, and none comes when no
// part of it is.
TEST_F(WindowEvents, ClearAreaClearsThePartInsideAndExposesIt) {
    const ClearCase cases[] = {
        {0, 0, 0, 0, 0, 0, 50, 40},
        {10, 5, 0, 0, 10, 5, 40, 35},
        {10, 5, 5, 0, 10, 5, 5, 35},
        {-5, -5, 10, 10, 0, 0, 5, 5},
        {-5, -5, 0, 0, 0, 0, 50, 40},
        {45, 35, 100, 100, 45, 35, 5, 5},
        {60, 0, 5, 5, 0, 0, 0, 0},
        {0, -20, 5, 10, 0, 0, 0, 0},
        {60, 0, 0, 5, 0, 0, 0, 0}, // to the edge from beyond it: nothing
        {INT_MIN, INT_MIN, UINT_MAX, UINT_MAX, 0, 0, 50, 40},
        {INT_MAX, 0, UINT_MAX, 0, 0, 0, 0, 0},
    };
    const Window w = shown_window(0, 0, 50, 40, ExposureMask, 0x111111);
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        fill(w, 0xFFFFFF, 0, 0, 50, 40);
        EXPECT_EQ(XClearArea(display, w, c.x, c.y, c.width, c.height, True), 1);
        const auto seen = events();
        if (c.cw == 0 || c.ch == 0) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(types(seen), std::vector<int>{Expose});
            EXPECT_EQ(seen[0].xexpose.window, w);
            EXPECT_EQ(seen[0].xexpose.x, c.cx);
            EXPECT_EQ(seen[0].xexpose.y, c.cy);
            EXPECT_EQ(seen[0].xexpose.width, c.cw);
            EXPECT_EQ(seen[0].xexpose.height, c.ch);
            EXPECT_EQ(seen[0].xexpose.count, 0);
        }
        const std::vector<uint32_t> pixels = read_pixels(w, 50, 40);
        ASSERT_EQ(pixels.size(), 50u * 40u);
        int cleared = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 50; ++x) {
                const bool inside = x >= c.cx && x < c.cx + c.cw && y >= c.cy && y < c.cy + c.ch;
                cleared += pixels[x + y * 50] == 0x111111u ? 1 : 0;
                ASSERT_EQ(pixels[x + y * 50], inside ? 0x111111u : 0xFFFFFFu) << x << "," << y;
            }
        }
        EXPECT_EQ(cleared, c.cw * c.ch);
    }
    // Without exposures nothing is queued, nor when the window did not
    // select ExposureMask.
    EXPECT_EQ(XClearArea(display, w, 0, 0, 0, 0, False), 1);
    EXPECT_TRUE(events().empty());
    XSelectInput(display, w, StructureNotifyMask);
    EXPECT_EQ(XClearArea(display, w, 0, 0, 0, 0, True), 1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(XClearArea(display, 4242, 0, 0, 0, 0, True), 0);
    XDestroyWindow(display, w);
    EXPECT_EQ(XClearArea(display, w, 0, 0, 0, 0, True), 0);
}

} // namespace
} // namespace tarn::test
