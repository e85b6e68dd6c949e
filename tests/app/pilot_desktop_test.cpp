// The layer build's pilot on the Win32 subset's desktop host, each test on
// its own X server: a real window, real input from xdotool, its pixels read
// back through the system's Xlib as another client would.
#include <gtest/gtest.h>

#include "app/sample_data.h"
#include "app/window_size.h"
#include "components/pictures/image_source.h"
#include "pilot_view.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/x_server.h"
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string pilot = ORRERY_BIN_DIR "/orrery-pilot-xlayer";
// An upper bound only: the waits that use it return as soon as their condition holds.
constexpr std::chrono::seconds patience(30);
constexpr int width = pilot_window_width;
constexpr int height = pilot_window_height;

// The frame a P6 capture of the pilot's window holds.
Pixels read_capture(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The header is not parsed, only skipped: 3 bytes for "P6\n", 9 for the size line and 4 for
    // "255\n".
    const size_t header = 16; // "P6\n1200 760\n255\n"
    std::vector<uint32_t> values;
    // Only a file of exactly 16 + 1200 * 760 * 3 = 2736016 bytes is accepted. A missing, short or
    // differently sized capture leaves the values empty, and the result is a 0 by 0 frame.
    if (bytes.size() == header + size_t{width} * height * 3) {
        values.resize(size_t{width} * height);
        for (size_t i = 0; i < values.size(); ++i) {
            const unsigned char* p = &bytes[header + i * 3];
            values[i] = rgb_pixel(p[0], p[1], p[2]);
        }
    }
    // Taken before the call below moves the values away, as the order in which arguments are
    // evaluated is not fixed.
    const bool whole = !values.empty();
    return Pixels(whole ? width : 0, whole ? height : 0, std::move(values));
}

// Voluntary context switches of every thread of `pid`: how often it slept
// and was woken.
long wakeups(pid_t pid) {
    long total = 0;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // With an error code, a process that is already gone gives an empty listing and a total of 0
    // instead of an exception.
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            // The match must be at the start of the line, or the "nonvoluntary_ctxt_switches:"
            // line would be added as well.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

// Gives each test its own server and scratch directory. The pilot is not started by SetUp but by
// start(), so that a test can first take a capture with first_frame(). Input goes through xdotool,
// and results are awaited by polling the window's pixels, since the pilot handles input in its own
// time.
class DesktopPilot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        // The process id and test name keep tests that run at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() /
              ("orrery-desktop-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A pilot still running must also quit properly, with status 0. Tests that ended it
        // themselves skip this, as do those whose window was never found, since the key needs a
        // window to go to.
        if (child && child->running() && window != 0) {
            press_keys("q");
            EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        // The child goes before its directory, and while the server, a member of the fixture,
        // still runs.
        child.reset();
        fs::remove_all(dir);
    }

    // Shared by the pilot, its capture run and xdotool, so all of them reach the same server.
    // TARN_THEME is removed because a theme set in the caller's environment could change the
    // colours the tests compare.
    ChildOptions options() const {
        ChildOptions o;
        o.set_env["DISPLAY"] = server.name();
        o.set_env["TARN_HOST"] = "desktop";
        o.unset_env.push_back("TARN_THEME");
        return o;
    }

    // A failed ASSERT here leaves only this function, so each test checks HasFatalFailure() after
    // calling it.
    void start() {
        child = std::make_unique<Child>(std::vector<std::string>{pilot}, options());
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        window = find_viewable_window(display, "Orrery pilot", patience);
        ASSERT_NE(window, 0u) << "the pilot's window did not appear; " << child->err();
    }

    // The pilot's own capture of its first frame.
    Pixels first_frame() {
        const fs::path shot = dir / "shot.ppm";
        const RunResult result = run_program({pilot, "--shot", shot.string()}, options());
        EXPECT_EQ(result.status, 0) << result.err;
        return read_capture(shot);
    }

    // Runs to completion before returning, but the pilot may not have handled the input yet;
    // callers wait for its effect.
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/xdotool");
        const RunResult result = run_program(args, options());
        ASSERT_EQ(result.status, 0) << result.err;
    }
    void press_keys(const std::string& keys, int times = 1) {
        // Keys go to the window that has the focus, so it is set, and waited for, in the same
        // command before the first key is sent.
        std::vector<std::string> args{"windowfocus", "--sync", std::to_string(window), "key",
                                      "--clearmodifiers"};
        // Repeats the key within one command: "minus" with times 2 ends in "minus minus".
        args.insert(args.end(), static_cast<size_t>(times), keys);
        xdotool(args);
    }
    // Coordinates are relative to the pilot's window, wherever it stands on the screen. Buttons 4
    // and 5 are the wheel, up and down.
    void click(int x, int y, int button = 1) {
        xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                 std::to_string(y), "click", std::to_string(button)});
    }

    // What the window shows; all 0xFFFFFFFF while it cannot be read.
    Pixels shown() {
        return read_pixels(display, window, width, height)
            .value_or(
                Pixels(width, height, std::vector<uint32_t>(size_t{width} * height, 0xFFFFFFFFu)));
    }
    // Tests the condition at least once, then about every 30 ms until it holds or patience runs
    // out. It reports failure only through its result, so callers must check that.
    bool eventually(const std::function<bool(const Pixels&)>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        do {
            XSync(display, False);
            if (condition(shown())) {
                return true;
            }
            std::this_thread::sleep_for(30ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    bool eventually_shows(const Pixels& expected) {
        // Keeps the count from the last attempt, so a failure tells how far the final frame was
        // off.
        int differing = -1;
        const bool same = eventually([&](const Pixels& p) {
            differing = count_differences(p, expected);
            return differing == 0;
        });
        EXPECT_TRUE(same) << differing << " pixels differ";
        return same;
    }

    // Without backing store, as a desktop without compositing: what a window
    // covers is lost and must be shown again.
    PrivateXServer server{"1920x1080x24", {"-bs"}};
    fs::path dir;
    std::unique_ptr<Child> child;
    Display* display = nullptr;
    Window window = 0;
    const std::vector<MediaItem> items = sample_photos();
};

TEST_F(DesktopPilot, WindowIsTitledWithTheClientSize) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, width);
    EXPECT_EQ(attributes.height, height);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(display, window, &name));
    EXPECT_STREQ(name, "Orrery pilot");
    XFree(name);
}

// What the desktop shows is exactly what the pilot captures of the same
// state, and it is shown again whole once a window that covered it goes.
TEST_F(DesktopPilot, WindowShowsTheCapturedFrameAgainOnceUncovered) {
    const Pixels expected = first_frame();
    // A failed capture is 0 by 0 and would make the comparisons below meaningless.
    ASSERT_EQ(expected.width(), width);
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually_shows(expected));

    int x = 0, y = 0;
    Window child_return = 0;
    // Finds the window's corner in root coordinates, where the cover is placed and the screen is
    // read.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child_return);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving or framing the cover, which must lie exactly over the
    // pilot.
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFF00FF;
    const Window cover = XCreateWindow(display, DefaultRootWindow(display), x + 100, y + 50, 900,
                                       600, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    // The screen shows the cover where the window was.
    const std::optional<Pixels> screen =
        read_pixels(display, DefaultRootWindow(display), x + width, y + height);
    ASSERT_TRUE(screen.has_value());
    // The cover spans 100 to 1000 across and 50 to 650 down within the window, so this point is
    // well inside it. Without this check the test could pass with nothing ever covered.
    EXPECT_EQ((*screen)(x + 500, y + 400), 0xFF00FFu) << "the cover did not cover the window";
    // Uncovering makes the server ask for the lost area again; no input is sent, so the repaint
    // must come from that alone.
    XDestroyWindow(display, cover);
    XSync(display, False);
    eventually_shows(expected);
}

TEST_F(DesktopPilot, ClickingAThumbnailShowsItInThePreview) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    // The preview starts on items[3], so the click on the first tile has a visible change to make.
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::preview_shows(p, items[3], 1.0); }));
    click(pilot_view::first_tile_x + 64, pilot_view::first_tile_y + 40);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::preview_shows(p, items[0], 1.0); }));
}

TEST_F(DesktopPilot, PlusAndMinusZoomThePreview) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    press_keys("plus");
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::preview_shows(p, items[3], 1.25); }));
    // From 1.25 the first step returns to 1.0 and the second goes to 1 / 1.25 = 0.8.
    press_keys("minus", 2);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::preview_shows(p, items[3], 0.8); }));
}

TEST_F(DesktopPilot, WheelScrollsTheGrid) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::first_tile_shows(p, items[0]); }));
    // Two turns down bring items[4] to the first tile, and two turns up below must undo exactly
    // that.
    click(300, 300, 5);
    click(300, 300, 5);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::first_tile_shows(p, items[4]); }));
    click(300, 300, 4);
    click(300, 300, 4);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::first_tile_shows(p, items[0]); }));
}

TEST_F(DesktopPilot, SeekClickMovesTheProgressFill) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    // The fill's end is pinned from both sides: first between 890 and 950, then, after the click
    // at 964, between 950 and 975.
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(890, 690) == pilot_view::accent; }));
    EXPECT_NE(shown()(950, 690), pilot_view::accent);
    click(964, 690);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(950, 690) == pilot_view::accent; }));
    EXPECT_NE(shown()(975, 690), pilot_view::accent);
}

TEST_F(DesktopPilot, QuitKeysEndThePilotAndOtherKeysDoNot) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    press_keys("a");
    press_keys("shift+q");
    // Here running out of time is the success: no exit status within half a second means neither
    // key ended the pilot.
    EXPECT_FALSE(child->wait_for(500ms).has_value());
    press_keys("q");
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
}

// The close box: the window manager's close request (WM_DELETE_WINDOW).
TEST_F(DesktopPilot, CloseRequestQuits) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    send_close_request(display, window);
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
}

// Another program destroying the window ends the pilot as on the system's
// build: for the program, the user closed it.
TEST_F(DesktopPilot, WindowDestroyedByAnotherProgramQuits) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    // Destroys the window outright, unlike the close request above, which leaves the closing to
    // the pilot.
    xdotool({"windowclose", std::to_string(window)});
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0)) << child->err();
    // The exit must be silent too, with no X error printed about the vanished window.
    EXPECT_EQ(child->err(), "");
}

// Waiting for input is sleeping: neither the program's thread nor the
// desktop's polls while nothing happens.
TEST_F(DesktopPilot, IdleWindowSleeps) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(
        eventually([&](const Pixels& p) { return pilot_view::first_tile_shows(p, items[0]); }));
    // Lets the work of starting up settle, so that it is not counted as idle waking.
    std::this_thread::sleep_for(300ms);
    const long before = wakeups(child->pid());
    std::this_thread::sleep_for(1s);
    const long after = wakeups(child->pid());
    // A count of 0 would mean nothing was read, and the difference below would then pass without
    // proof.
    ASSERT_GT(before, 0) << "no thread of the pilot was found";
    // Allows a few stray wake-ups in the second measured; a thread polling every 50 ms would add
    // about 20.
    EXPECT_LT(after - before, 10) << "the idle pilot woke " << after - before << " times";
}

} // namespace
