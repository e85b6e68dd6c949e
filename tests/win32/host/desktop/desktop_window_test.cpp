// Windows of the subset on the desktop host, on a private X server: what
// the desktop shows of them, and the desktop's window events as the window
// receives them. The program is a Win32 program in this process; the X
// server is watched and driven from outside, through the system's Xlib and
// xdotool, as a user and a window manager would.
#include "../../user/window_fixture.h"

#include "support/process.h"
#include "support/x_server.h"
#include "support/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;
constexpr std::chrono::seconds patience(30);

// One X server for the whole program: the host is chosen once per process.
// It is stopped at exit, once the desktop's thread sleeps with no window.
PrivateXServer& server() {
    static PrivateXServer s("1920x1080x24", {"-bs"});
    return s;
}

class DesktopWindow : public WindowTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(server().name().empty()) << "Xvfb did not start";
        setenv("DISPLAY", server().name().c_str(), 1);
        setenv("TARN_HOST", "desktop", 1);
    }

    void SetUp() override {
        ASSERT_FALSE(server().name().empty());
        WindowTest::SetUp();
        display = XOpenDisplay(server().name().c_str());
        ASSERT_NE(display, nullptr);
        // Windows come and go while the tree is read (the desktop's own
        // helpers among them): a window gone in between is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    void TearDown() override {
        WindowTest::TearDown();
        if (display != nullptr) {
            // The desktop windows gone, the desktop's thread no longer
            // touches the server, which may then stop at any time.
            for (const std::string& title : titles) {
                const auto deadline = std::chrono::steady_clock::now() + patience;
                while (find(title, 0ms) != 0 && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(10ms);
                }
            }
            std::this_thread::sleep_for(50ms);
            XCloseDisplay(display);
        }
    }

    // A shown window titled `title` and the desktop window that shows it.
    std::pair<HWND, ::Window> desktop_window(const char16_t* title, int width = 320,
                                             int height = 200) {
        HWND hwnd = create_shown(40, 60, width, height);
        SetWindowTextW(hwnd, title);
        std::string utf8;
        for (const char16_t* c = title; *c; ++c) {
            utf8 += static_cast<char>(*c);
        }
        titles.push_back(utf8);
        const ::Window x = find(utf8, patience);
        EXPECT_NE(x, 0u) << "no desktop window titled " << utf8;
        return {hwnd, x};
    }

    // The viewable desktop window titled `title`, looked for during `limit`.
    ::Window find(const std::string& title, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            ::Window found = 0;
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes a;
                if (XFetchName(display, children[i], &name) && name != nullptr) {
                    if (title == name && XGetWindowAttributes(display, children[i], &a) &&
                        a.map_state == IsViewable) {
                        found = children[i];
                    }
                    XFree(name);
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
            if (found != 0) {
                return found;
            }
            pump();
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return 0;
    }

    // Pumps this thread's messages until `done` holds, for a while.
    bool pump_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (done()) {
                return true;
            }
            XSync(display, False);
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/xdotool");
        ChildOptions o;
        o.set_env["DISPLAY"] = server().name();
        // xdotool --sync waits for the window to change, which needs this
        // thread to answer: run it while pumping.
        Child child(args, o);
        std::optional<int> status;
        pump_until([&] {
            status = child.wait_for(0ms);
            return status.has_value();
        });
        ASSERT_EQ(status, std::optional<int>(0)) << child.err();
    }

    uint32_t pixel_at(::Window w, int x, int y) {
        XImage* image = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0xFFFFFFFF;
        }
        const uint32_t p = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    }

    Display* display = nullptr;
    std::vector<std::string> titles;
};

TEST_F(DesktopWindow, ShowsTheClientSizeTitleAndPresentedPixels) {
    const auto [hwnd, x] = desktop_window(u"tarn-desktop-pixels", 320, 200);
    ASSERT_NE(x, 0u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, x, &a));
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.height, 200);

    // What a DC draws shows once the DC is released.
    HDC dc = GetDC(hwnd);
    HBRUSH red = CreateSolidBrush(RGB(0xD0, 0x20, 0x10));
    const RECT part{10, 10, 110, 60};
    FillRect(dc, &part, red);
    ReleaseDC(hwnd, dc);
    EXPECT_TRUE(pump_until([&] { return pixel_at(x, 50, 30) == 0xD02010u; }));
    EXPECT_EQ(pixel_at(x, 5, 5), 0x000000u);
    DeleteObject(red);

    // Frames presented faster than the desktop takes them: the last one is
    // shown, also when the window manager refills the buffer of an earlier
    // frame for it.
    auto fill = [&](COLORREF colour) {
        HDC dc = GetDC(hwnd);
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all{0, 0, 320, 200};
        FillRect(dc, &all, brush);
        ReleaseDC(hwnd, dc);
        DeleteObject(brush);
    };
    fill(RGB(0x20, 0x40, 0x60));
    EXPECT_TRUE(pump_until([&] { return pixel_at(x, 300, 190) == 0x204060u; }));
    for (int round = 0; round < 20; ++round) {
        fill(RGB(0x30, 0x50, round));
        fill(RGB(0x70, 0x10, round));
        EXPECT_TRUE(pump_until([&] { return pixel_at(x, 300, 190) == (0x701000u | round); }))
            << "round " << round;
    }

    // A new title, beyond ASCII, as the desktop's UTF-8 window name.
    SetWindowTextW(hwnd, u"Gr\u00FC\u00DFe \u2713");
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string shown;
    EXPECT_TRUE(pump_until([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, x, net_wm_name, 0, 256, False, utf8, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr) {
            shown.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        return shown == "Gr\xC3\xBC\xC3\x9F"
                        "e \xE2\x9C\x93";
    })) << shown;

    // Hidden, the desktop window goes; shown, it comes back.
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_TRUE(pump_until([&] {
        XWindowAttributes now;
        return XGetWindowAttributes(display, x, &now) && now.map_state != IsViewable;
    }));
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_TRUE(pump_until([&] {
        XWindowAttributes now;
        return XGetWindowAttributes(display, x, &now) && now.map_state == IsViewable;
    }));
}

TEST_F(DesktopWindow, DesktopResizeIsWmSize) {
    const auto [hwnd, x] = desktop_window(u"tarn-desktop-resize", 300, 200);
    ASSERT_NE(x, 0u);
    recorder.log.clear();
    xdotool({"windowsize", std::to_string(x), "410", "250"});
    EXPECT_TRUE(pump_until([&] {
        for (const Received& r : recorder.all(hwnd, WM_SIZE)) {
            if (r.lParam == MAKELPARAM(410, 250)) {
                return true;
            }
        }
        return false;
    }));
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 410);
    EXPECT_EQ(client.bottom, 250);
}

TEST_F(DesktopWindow, CloseRequestIsWmClose) {
    const auto [hwnd, x] = desktop_window(u"tarn-desktop-close");
    ASSERT_NE(x, 0u);
    int closes = 0;
    recorder.handlers[WM_CLOSE] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
        ++closes; // not destroyed: the window decides
        return 0;
    };
    send_close_request(display, x);
    EXPECT_TRUE(pump_until([&] { return closes == 1; }));
    const std::vector<Received> commands = recorder.all(hwnd, WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(DesktopWindow, UncoveringIsAnInvalidatedClientArea) {
    const auto [hwnd, x] = desktop_window(u"tarn-desktop-expose", 300, 200);
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(pump_until([&] { return pixel_at(x, 5, 5) == 0x000000; }));
    // The exposures of the window's first showing are over.
    const auto quiet = std::chrono::steady_clock::now() + 300ms;
    pump_until([&] { return std::chrono::steady_clock::now() > quiet; });
    recorder.log.clear();
    int x0 = 0, y0 = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, x, DefaultRootWindow(display), 0, 0, &x0, &y0, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const ::Window cover =
        XCreateWindow(display, DefaultRootWindow(display), x0 + 20, y0 + 20, 100, 100, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
    EXPECT_TRUE(pump_until([&] { return !recorder.all(hwnd, WM_PAINT).empty(); }));
}

// The desktop's focus moves the subset's activation and keyboard focus:
// to a window of ours it activates it, to another program's it leaves none
// of ours active.
TEST_F(DesktopWindow, DesktopFocusActivates) {
    const auto [first, first_x] = desktop_window(u"tarn-desktop-focus-1");
    const auto [second, second_x] = desktop_window(u"tarn-desktop-focus-2");
    ASSERT_NE(first_x, 0u);
    ASSERT_NE(second_x, 0u);
    xdotool({"windowfocus", "--sync", std::to_string(first_x)});
    EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == first; }));
    recorder.log.clear();
    xdotool({"windowfocus", "--sync", std::to_string(second_x)});
    EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == second; }));
    EXPECT_EQ(GetFocus(), second);
    EXPECT_FALSE(recorder.all(first, WM_KILLFOCUS).empty());
    EXPECT_FALSE(recorder.all(second, WM_SETFOCUS).empty());

    const ::Window other =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 600, 50, 50, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, False);
    recorder.log.clear();
    xdotool({"windowfocus", "--sync", std::to_string(other)});
    EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == nullptr; }));
    EXPECT_EQ(GetFocus(), nullptr);
    const std::vector<Received> activations = recorder.all(second, WM_ACTIVATE);
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(LOWORD(activations.back().wParam), WA_INACTIVE);
    XDestroyWindow(display, other);
}

// Real keys and clicks: by scan code with the extended flag, characters
// through TranslateMessage, the pointer in client coordinates.
TEST_F(DesktopWindow, KeysAndClicksArriveAsOnWindows) {
    const auto [hwnd, x] = desktop_window(u"tarn-desktop-input");
    ASSERT_NE(x, 0u);
    std::u16string typed;
    recorder.handlers[WM_CHAR] = [&](HWND, WPARAM c, LPARAM) -> LRESULT {
        typed += static_cast<char16_t>(c);
        return 0;
    };
    recorder.log.clear();
    xdotool({"windowfocus", "--sync", std::to_string(x), "key", "--clearmodifiers", "Right",
             "shift+a", "b"});
    EXPECT_TRUE(pump_until([&] { return typed == u"Ab"; }))
        << std::string(typed.begin(), typed.end());
    const std::vector<Received> downs = recorder.all(hwnd, WM_KEYDOWN);
    ASSERT_GE(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_RIGHT));
    EXPECT_EQ((static_cast<DWORD>(downs[0].lParam) >> 16) & 0xFF, 0x4Du);
    EXPECT_EQ((static_cast<DWORD>(downs[0].lParam) >> 24) & 1, 1u);

    recorder.log.clear();
    xdotool({"mousemove", "--window", std::to_string(x), "25", "35", "click", "1"});
    EXPECT_TRUE(pump_until([&] { return !recorder.all(hwnd, WM_LBUTTONUP).empty(); }));
    const std::vector<Received> presses = recorder.all(hwnd, WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(25, 35));
    POINT at{};
    GetCursorPos(&at);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(at.x, origin.x + 25);
    EXPECT_EQ(at.y, origin.y + 35);
}

} // namespace
} // namespace tarn::test
