// The pilot on Tarn, in this process and with no X server anywhere: the
// pilot runs on a thread of its own, which owns its window as Win32 wants;
// the test drives it with SendInput, as a user would, and reads what the
// window shows through the host.
#include <gtest/gtest.h>

#include "app/pilot.h"
#include "app/sample_data.h"
#include "app/scene.h"
#include "components/framework/font_cache.h"
#include "pilot_view.h"
#include "render/smooth_rounded_rect.h"
#include "support/pixels.h"
#include "win32/host/client_pixels.h"

#include <X11/Xlib.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

using namespace orrery;
using namespace pilot_view;

namespace {

using namespace std::chrono_literals;

// How long to wait for something that should happen: generous, because a
// loaded machine running the sanitizer build is slow; a passing test never
// waits this long.
constexpr std::chrono::seconds patience(30);

// pilot_main on a thread of its own, as the program's main thread would run
// it, with the given arguments.
class PilotThread {
public:
    explicit PilotThread(std::vector<std::string> args) : args_(std::move(args)) {
        args_.insert(args_.begin(), "orrery-pilot-xlayer");
        for (std::string& arg : args_) {
            argv_.push_back(arg.data());
        }
        argv_.push_back(nullptr);
        thread_ = std::thread([this] {
            thread_id_ = GetCurrentThreadId();
            status_ = pilot_main(static_cast<int>(args_.size()), argv_.data());
            done_ = true;
        });
    }
    PilotThread(const PilotThread&) = delete;
    PilotThread& operator=(const PilotThread&) = delete;

    // Asks a pilot still running to quit, as the system asks a thread.
    ~PilotThread() {
        if (!done_ && thread_id_ != 0) {
            PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        }
        thread_.join();
    }

    // The pilot's main window once it is shown: the foreground window, made
    // by the pilot's thread and titled "Orrery pilot"; null after `limit`.
    HWND find_window(std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !done_) {
            HWND hwnd = GetForegroundWindow();
            if (hwnd != nullptr && thread_id_ != 0 &&
                GetWindowThreadProcessId(hwnd, nullptr) == thread_id_ &&
                title(hwnd) == u"Orrery pilot") {
                return hwnd;
            }
            std::this_thread::sleep_for(5ms);
        }
        return nullptr;
    }

    // The exit status once the pilot has ended, within `limit`.
    std::optional<int> wait_for(std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done_ && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        if (!done_) {
            return std::nullopt;
        }
        return status_.load();
    }

private:
    static std::u16string title(HWND hwnd) {
        WCHAR text[64] = {};
        const int n = GetWindowTextW(hwnd, text, 64);
        return std::u16string(text, n > 0 ? static_cast<size_t>(n) : 0);
    }

    std::vector<std::string> args_;
    std::vector<char*> argv_;
    std::atomic<DWORD> thread_id_{0};
    std::atomic<int> status_{-1};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

void send(INPUT input) {
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    send(in);
}

void tap(WORD vk) {
    key(vk, false);
    key(vk, true);
}

void mouse(DWORD flags, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    send(in);
}

class PilotOnTarn : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("TARN_THEME"); }

    void start(std::vector<std::string> args = {}) {
        pilot.emplace(std::move(args));
        hwnd = pilot->find_window(patience);
        ASSERT_NE(hwnd, nullptr) << "the pilot's window did not appear";
    }

    // What the window shows; all 0xFFFFFFFF while it cannot be read.
    Pixels shown() const {
        tarn::host::ClientImage image;
        if (!tarn::host::read_client_pixels(hwnd, image) || image.width != 1200 ||
            image.height != 760) {
            return Pixels(1200, 760, std::vector<uint32_t>(1200 * 760, 0xFFFFFFFFu));
        }
        return Pixels(image.width, image.height, std::move(image.pixels));
    }

    // Polls what the window shows until `condition` holds.
    bool eventually(const std::function<bool(const Pixels&)>& condition) const {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        do {
            if (condition(shown())) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Moves the cursor to the window's client point (x, y).
    void point_at(int x, int y) const {
        POINT at{x, y};
        ASSERT_TRUE(ClientToScreen(hwnd, &at));
        ASSERT_TRUE(SetCursorPos(at.x, at.y));
    }

    void click(int x, int y) const {
        point_at(x, y);
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
    }

    void wheel(int x, int y, int notches) const {
        point_at(x, y);
        mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches * WHEEL_DELTA));
    }

    // "+" is Shift and the key right of "0" on the US layout.
    static void type_plus() {
        key(VK_SHIFT, false);
        tap(VK_OEM_PLUS);
        key(VK_SHIFT, true);
    }

    std::optional<PilotThread> pilot;
    HWND hwnd = nullptr;
    const std::vector<MediaItem> items = sample_photos();
};

// One session through everything a user does: each step is seen on the
// window before the next one is made.
TEST_F(PilotOnTarn, ClicksKeysAndTheWheelChangeWhatTheWindowShows) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[3], 1.0); }))
        << "the first frame shows photo-4 in the preview";
    EXPECT_TRUE(first_tile_shows(shown(), items[0]));

    // The second tile: the first stays unselected, so no outline covers it.
    click(first_tile_x + tile_pitch + 64, first_tile_y + 40);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[1], 1.0); }))
        << "a click on a thumbnail selects it into the preview";

    type_plus();
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[1], 1.25); }))
        << "+ zooms in";
    tap(VK_OEM_MINUS);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[1], 1.0); }))
        << "- zooms out";

    // Two notches down: the grid's top row is its second row, photo-5 first.
    wheel(300, 300, -1);
    wheel(300, 300, -1);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return first_tile_shows(p, items[4]); }))
        << "the wheel scrolls the grid";
    wheel(300, 300, 2);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return first_tile_shows(p, items[0]); }));

    // At 0.35 of the clip the progress fill ends at x 901; a click on the
    // bar's middle moves its end to 964.
    EXPECT_EQ(shown()(890, 690), accent);
    EXPECT_NE(shown()(950, 690), accent);
    click(964, 690);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(950, 690) == accent; }))
        << "a click on the seek bar moves the position";
    EXPECT_NE(shown()(975, 690), accent);

    tap('Q');
    EXPECT_EQ(pilot->wait_for(patience), std::optional<int>(0)) << "q quits with status 0";
}

TEST_F(PilotOnTarn, KeysThatQuitAndKeysThatDoNot) {
    struct Case {
        const char* name;
        std::function<void()> press;
        bool quits;
    };
    const Case cases[] = {
        {"q", [] { tap('Q'); }, true},
        {"Escape", [] { tap(VK_ESCAPE); }, true},
        {"Q with Shift",
         [] {
             key(VK_SHIFT, false);
             tap('Q');
             key(VK_SHIFT, true);
         },
         false},
        {"a", [] { tap('A'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        ASSERT_FALSE(HasFatalFailure());
        c.press();
        const std::optional<int> status = pilot->wait_for(c.quits ? patience : 300ms);
        if (c.quits) {
            EXPECT_EQ(status, std::optional<int>(0));
        } else {
            EXPECT_FALSE(status.has_value());
            tap('Q');
            EXPECT_EQ(pilot->wait_for(patience), std::optional<int>(0));
        }
        pilot.reset();
    }
}

TEST_F(PilotOnTarn, CloseBoxQuits) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(pilot->wait_for(patience), std::optional<int>(0));
}

uint32_t gdi_objects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// The pilot's window and scene as pilot_main makes them, on this thread.
struct PilotSession {
    PilotWindow pilot;

    PilotSession() {
        pilot.display = XOpenDisplay(nullptr);
        pilot.screen = DefaultScreen(pilot.display);
        pilot.window =
            XCreateSimpleWindow(pilot.display, RootWindow(pilot.display, 0), 0, 0, 1200, 760, 1,
                                BlackPixel(pilot.display, 0), WhitePixel(pilot.display, 0));
        XMapWindow(pilot.display, pilot.window);
        pilot.gc = DefaultGC(pilot.display, pilot.screen);
        build_scene(pilot.display, pilot.screen, pilot.window, pilot.gc);
    }
    // As the pilot quits.
    ~PilotSession() {
        release_fonts(pilot.display);
        release_smooth_shapes(pilot.display);
        XCloseDisplay(pilot.display);
        destroy_scene();
    }
};

// Repaints of every kind (selection, zoom, scrolling, seeking) create GDI
// objects only once; closing the display gives them all back.
TEST(PilotOnTarnResources, RepaintsKeepTheGdiObjectCountAndClosingRestoresIt) {
    const uint32_t at_start = gdi_objects();
    {
        PilotSession session;
        ASSERT_NE(session.pilot.display, nullptr);
        ASSERT_NE(session.pilot.window, 0u);
        repaint_window(session.pilot);
        const uint32_t after_first = gdi_objects();
        EXPECT_GT(after_first, at_start);
        for (int i = 0; i < 1000; ++i) {
            switch (i % 5) {
            case 0:
                scene_press(first_tile_x + 64 + (i % 4) * tile_pitch, first_tile_y + 40, 1);
                break;
            case 1:
                scene_zoom(1.25);
                break;
            case 2:
                scene_zoom(0.8);
                break;
            case 3:
                scene_press(300, 300, i % 2 == 0 ? 5 : 4);
                break;
            case 4:
                scene_press(756 + i % 416, 690, 1);
                break;
            }
            repaint_window(session.pilot);
        }
        EXPECT_EQ(gdi_objects(), after_first);
    }
    EXPECT_EQ(gdi_objects(), at_start);
}

} // namespace
