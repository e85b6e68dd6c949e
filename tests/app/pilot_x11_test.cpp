// The pilot run as a user runs it, each test on its own X server.
#include <gtest/gtest.h>

#include "app/sample_data.h"
#include "app/window_size.h"
#include "components/pictures/image_source.h"
#include "pilot_frame.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/x_server.h"
#include "support/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

const std::string pilot = ORRERY_BIN_DIR "/orrery-pilot";
// How long to wait for something that should happen: generous, because a
// loaded machine running the sanitizer build is slow; a passing test never
// waits this long.
constexpr std::chrono::seconds patience(30);
constexpr int width = pilot_window_width;
constexpr int height = pilot_window_height;
constexpr size_t capture_bytes = 16 + size_t{width} * height * 3;

struct Ppm {
    std::string header;
    std::vector<unsigned char> bytes; // the whole file
    uint32_t pixel(int x, int y) const {
        const size_t at = 16 + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3;
        return static_cast<uint32_t>(bytes[at]) << 16 | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               bytes[at + 2];
    }
};

Ppm read_ppm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Ppm ppm;
    ppm.bytes.assign(std::istreambuf_iterator<char>(in), {});
    ppm.header.assign(ppm.bytes.begin(),
                      ppm.bytes.begin() + std::min<size_t>(16, ppm.bytes.size()));
    return ppm;
}

class PilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        dir = fs::temp_directory_path() /
              ("orrery-pilot-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    ChildOptions options(std::map<std::string, std::string> env = {}) const {
        ChildOptions o;
        o.set_env = std::move(env);
        o.set_env["DISPLAY"] = server.name();
        if (!o.set_env.count("TARN_THEME")) {
            o.unset_env.push_back("TARN_THEME");
        }
        return o;
    }

    RunResult run(std::vector<std::string> args, ChildOptions o) {
        args.insert(args.begin(), pilot);
        return run_program(args, o);
    }

    PrivateXServer server;
    fs::path dir;
};

TEST_F(PilotTest, CaptureIsTheWindowInTheThemeBackground) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        uint32_t background;
    };
    const Case cases[] = {
        {{}, {}, 0xFFFFFF},
        {{"--theme", "nord"}, {}, 0x2E3440},
        {{"--theme=github-dark"}, {}, 0x0D1117},
        {{"--theme", "solarized-light"}, {}, 0xFDF6E3},
        {{}, {{"TARN_THEME", "gruvbox-dark"}}, 0x282828},
        {{"--theme", "catppuccin-latte"}, {{"TARN_THEME", "gruvbox-dark"}}, 0xEFF1F5},
    };
    for (const Case& c : cases) {
        const fs::path shot = dir / "shot.ppm";
        std::vector<std::string> args = c.args;
        args.push_back("--shot");
        args.push_back(shot.string());
        const RunResult result = run(args, options(c.env));
        SCOPED_TRACE(result.err);
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        const Ppm ppm = read_ppm(shot);
        ASSERT_EQ(ppm.bytes.size(), capture_bytes);
        EXPECT_EQ(ppm.header, "P6\n1200 760\n255\n");
        // Corners and the gaps between the components show the background.
        for (auto [x, y] :
             {std::pair{0, 0}, {1199, 0}, {0, 759}, {1199, 759}, {5, 380}, {732, 380}}) {
            EXPECT_EQ(ppm.pixel(x, y), c.background) << x << "," << y;
        }
        fs::remove(shot);
    }
}

// A window manager maps the window later than XMapWindow returns, inside a
// frame of its own; the capture must still show the painted window.
TEST_F(PilotTest, CaptureWorksUnderAWindowManager) {
    const std::string window_manager = "/usr/bin/openbox";
    if (access(window_manager.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
    }
    Child manager({window_manager}, options());
    // The manager is ready once it frames a window of ours: it reparents it.
    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 50, 50, 0, 0, 0);
    bool framed = false;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!framed && std::chrono::steady_clock::now() < deadline) {
        // Mapped again on every try: a map request made while the manager
        // is still starting can be lost.
        XMapWindow(display, probe);
        XSync(display, False);
        std::this_thread::sleep_for(50ms);
        Window root_return = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, probe, &root_return, &parent, &children, &count)) {
            framed = parent != root;
            if (children != nullptr) {
                XFree(children);
            }
        }
    }
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    ASSERT_TRUE(framed) << "openbox did not start managing windows";

    const fs::path shot = dir / "shot.ppm";
    const RunResult result = run({"--theme", "nord", "--shot", shot.string()}, options());
    ASSERT_EQ(result.status, 0) << result.err << "\nopenbox: " << manager.err();
    const Ppm ppm = read_ppm(shot);
    ASSERT_EQ(ppm.bytes.size(), capture_bytes);
    EXPECT_EQ(ppm.pixel(5, 380), 0x2E3440u);
    EXPECT_EQ(ppm.pixel(732, 380), 0x2E3440u);
    // The preview's picture is there too, not only the background.
    const RgbImage picture = load_image(sample_photos()[3], 416);
    for (auto [x, y] : {std::pair{0, 0}, {415, 0}, {200, 130}, {415, 259}}) {
        const size_t at = (static_cast<size_t>(y) * 416 + x) * 3;
        const uint32_t expected = static_cast<uint32_t>(picture.pixels[at]) << 16 |
                                  static_cast<uint32_t>(picture.pixels[at + 1]) << 8 |
                                  picture.pixels[at + 2];
        EXPECT_EQ(ppm.pixel(756 + x, 89 + y), expected) << x << "," << y;
    }
}

// A 16-bit screen: pictures are packed for it and the capture is unpacked
// from it, instead of the X server refusing a 24-bit image.
TEST(PilotOnOtherScreens, SixteenBitScreenIsPaintedAndCaptured) {
    PrivateXServer server("1920x1080x16");
    ASSERT_FALSE(server.name().empty());
    const fs::path shot =
        fs::temp_directory_path() / ("orrery-16-" + std::to_string(getpid()) + ".ppm");
    ChildOptions options;
    options.set_env["DISPLAY"] = server.name();
    const RunResult result =
        run_program({pilot, "--theme", "nord", "--shot", shot.string()}, options);
    ASSERT_EQ(result.status, 0) << result.err;
    const Ppm ppm = read_ppm(shot);
    fs::remove(shot);
    ASSERT_EQ(ppm.bytes.size(), capture_bytes);
    // nord's background 2E3440, as the server rounds it to 5, 6 and 5 bits
    // and the capture widens it back.
    EXPECT_EQ(ppm.pixel(5, 380), 0x313442u);
    // The preview's picture, its channels cut to 5, 6 and 5 bits.
    const RgbImage picture = load_image(sample_photos()[3], 416);
    auto widen = [](unsigned value, int bits) {
        const unsigned top = value >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    for (auto [x, y] : {std::pair{0, 0}, {415, 0}, {200, 130}, {415, 259}}) {
        const size_t at = (static_cast<size_t>(y) * 416 + x) * 3;
        const uint32_t expected = widen(picture.pixels[at], 5) << 16 |
                                  widen(picture.pixels[at + 1], 6) << 8 |
                                  widen(picture.pixels[at + 2], 5);
        EXPECT_EQ(ppm.pixel(756 + x, 89 + y), expected) << x << "," << y;
    }
}

// Pilots started together map their windows over one another at the same
// place; each capture is still its own whole frame.
TEST_F(PilotTest, PilotsCapturingTogetherEachWriteTheWholeFrame) {
    const fs::path alone = dir / "alone.ppm";
    const RunResult first = run({"--theme", "nord", "--shot", alone.string()}, options());
    ASSERT_EQ(first.status, 0) << first.err;
    const Ppm reference = read_ppm(alone);
    ASSERT_EQ(reference.bytes.size(), capture_bytes);
    EXPECT_EQ(reference.pixel(5, 380), 0x2E3440u);

    constexpr int together = 8;
    std::vector<std::unique_ptr<Child>> pilots;
    for (int i = 0; i < together; ++i) {
        const fs::path shot = dir / ("shot-" + std::to_string(i) + ".ppm");
        pilots.push_back(std::make_unique<Child>(
            std::vector<std::string>{pilot, "--theme", "nord", "--shot", shot.string()},
            options()));
    }
    for (int i = 0; i < together; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pilots[static_cast<size_t>(i)]->wait_for(patience), std::optional<int>(0))
            << pilots[static_cast<size_t>(i)]->err();
        const Ppm ppm = read_ppm(dir / ("shot-" + std::to_string(i) + ".ppm"));
        EXPECT_TRUE(ppm.bytes == reference.bytes);
    }
}

// Screens that are not true colour: the capture turns pixel values into
// colours through the colormap, so it shows the frame (here its background)
// as the server shows it.
TEST(PilotOnOtherScreens, CapturesOnPseudoAndDirectColourScreensShowTheFrame) {
    struct Case {
        const char* screen;
        std::vector<std::string> options;
        const char* theme;
        XColor background; // asked for; the server gives its nearest
    };
    const Case cases[] = {
        {"1920x1080x8", {}, nullptr, {0, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0}},
        {"1920x1080x8", {}, "nord", {0, 0x2E2E, 0x3434, 0x4040, 0, 0}},
        {"1920x1080x24", {"-cc", "5"}, "nord", {0, 0x2E2E, 0x3434, 0x4040, 0, 0}},
        {"1920x1080x16", {"-cc", "5"}, nullptr, {0, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.theme ? c.theme : " no theme"));
        PrivateXServer server(c.screen, c.options);
        ASSERT_FALSE(server.name().empty());
        Display* display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        XColor shown = c.background;
        shown.flags = DoRed | DoGreen | DoBlue;
        ASSERT_NE(XAllocColor(display, DefaultColormap(display, 0), &shown), 0);
        XCloseDisplay(display);
        const uint32_t background = static_cast<uint32_t>(shown.red >> 8) << 16 |
                                    static_cast<uint32_t>(shown.green >> 8) << 8 |
                                    static_cast<uint32_t>(shown.blue >> 8);

        const fs::path shot =
            fs::temp_directory_path() / ("orrery-classes-" + std::to_string(getpid()) + ".ppm");
        ChildOptions options;
        options.set_env["DISPLAY"] = server.name();
        options.unset_env.push_back("TARN_THEME");
        std::vector<std::string> args{pilot, "--shot", shot.string()};
        if (c.theme != nullptr) {
            args.insert(args.end(), {"--theme", c.theme});
        }
        const RunResult result = run_program(args, options);
        ASSERT_EQ(result.status, 0) << result.err;
        const Ppm ppm = read_ppm(shot);
        fs::remove(shot);
        ASSERT_EQ(ppm.bytes.size(), capture_bytes);
        for (auto [x, y] : {std::pair{0, 0}, {1199, 759}, {5, 380}, {732, 380}}) {
            EXPECT_EQ(ppm.pixel(x, y), background) << x << "," << y;
        }
    }
}

// The capture does not read the screen, so a screen smaller than the window
// with its border, or than the window itself, captures the same frame.
TEST_F(PilotTest, SmallScreensCaptureTheWholeFrame) {
    const fs::path reference = dir / "reference.ppm";
    ASSERT_EQ(run({"--theme", "nord", "--shot", reference.string()}, options()).status, 0);
    const Ppm expected = read_ppm(reference);
    ASSERT_EQ(expected.bytes.size(), capture_bytes);
    for (const char* screen : {"1200x760x24", "640x480x24"}) {
        SCOPED_TRACE(screen);
        PrivateXServer small(screen);
        ASSERT_FALSE(small.name().empty());
        ChildOptions o = options();
        o.set_env["DISPLAY"] = small.name();
        const fs::path shot = dir / "small.ppm";
        const RunResult result = run({"--theme", "nord", "--shot", shot.string()}, o);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(read_ppm(shot).bytes == expected.bytes);
    }
}

TEST_F(PilotTest, OnlyTheFirstOfTwoCaptureRequestsIsWritten) {
    const RunResult result =
        run({"--shot", (dir / "a.ppm").string(), "--shot", (dir / "b.ppm").string()}, options());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fs::file_size(dir / "a.ppm"), capture_bytes);
    EXPECT_FALSE(fs::exists(dir / "b.ppm"));
}

TEST_F(PilotTest, ThemeListRequestWritesNoCapture) {
    const RunResult result = run({"--theme", "--shot", (dir / "a.ppm").string()}, options());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Available themes (--theme <name> or TARN_THEME=<name>):\n", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "a.ppm"));
}

TEST_F(PilotTest, UnknownThemeExitsWithTwoBeforeOpeningTheDisplay) {
    ChildOptions o = options();
    o.set_env.erase("DISPLAY");
    o.unset_env.push_back("DISPLAY");
    const RunResult result = run({"--theme", "Nord"}, o);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("error: unknown theme 'Nord'\n", 0), 0u);
}

TEST_F(PilotTest, NoDisplayExitsWithOneSilently) {
    ChildOptions o = options();
    o.set_env.erase("DISPLAY");
    o.unset_env.push_back("DISPLAY");
    const RunResult result = run({"--shot", (dir / "a.ppm").string()}, o);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(fs::exists(dir / "a.ppm"));
}

// A capture that cannot be written reports it on one line, exits with 3 and
// leaves no partial file behind or in place of an earlier one.
TEST_F(PilotTest, UnwritableCaptureFailsCleanly) {
    struct Case {
        const char* label;
        fs::path target;
        long file_size_limit;
        bool earlier_file;
    };
    fs::create_directories(dir / "a-directory");
    const Case cases[] = {
        {"missing folder", dir / "missing" / "shot.ppm", -1, false},
        {"target is a folder", dir / "a-directory", -1, false},
        {"write fails midway", dir / "shot.ppm", 100000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.earlier_file) {
            std::ofstream(c.target) << "earlier";
        }
        ChildOptions o = options();
        o.file_size_limit = c.file_size_limit;
        const RunResult result = run({"--shot", c.target.string()}, o);
        EXPECT_EQ(result.status, 3);
        EXPECT_NE(result.err.find(c.target.string()), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        if (c.earlier_file) {
            std::ifstream in(c.target);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "earlier");
            fs::remove(c.target);
        }
        EXPECT_TRUE(fs::is_directory(dir / "a-directory"));
        // Only the folder made for the second case is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    }
}

// The file a dangling link names is written like any new file: a full disk
// leaves no partial file there.
TEST_F(PilotTest, FullDiskBehindADanglingLinkLeavesNoPartialFile) {
    const fs::path link = dir / "shot.ppm";
    fs::create_symlink("missing.ppm", link);
    ChildOptions o = options();
    o.file_size_limit = 100000;
    const RunResult result = run({"--shot", link.string()}, o);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(dir / "missing.ppm"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

// Every output that cannot be written is a failure: status 3 and one line
// on standard error, never a success, never death by SIGPIPE or SIGXFSZ, and
// no file left in the test's folder but the one a case kept.
TEST_F(PilotTest, FailedWritesOfAnyOutputExitWithThree) {
    struct Case {
        const char* label;
        std::string command; // run by bash, with PILOT and DIR set
        std::string line;    // what standard error says
    };
    const std::string shot = (dir / "shot.ppm").string();
    // A shell's file-size limit, as a user sets it: its signal is not
    // ignored. 100 blocks of 1024 bytes hold less than a capture.
    const std::string limit = "ulimit -f 100; ";
    const Case cases[] = {
        {"capture to a pipe closed early",
         "\"$PILOT\" --shot /dev/stdout | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}",
         "error: cannot write capture '/dev/stdout': Broken pipe\n"},
        {"capture to a full device", "exec \"$PILOT\" --shot /dev/full",
         "error: cannot write capture '/dev/full': No space left on device\n"},
        {"new capture past a file-size limit", limit + "exec \"$PILOT\" --shot \"$DIR/shot.ppm\"",
         "error: cannot write capture '" + shot + "': File too large\n"},
        {"capture replacing a file, past a file-size limit",
         "printf earlier >\"$DIR/shot.ppm\"; (" + limit +
             "exec \"$PILOT\" --shot \"$DIR/shot.ppm\"); status=$?; "
             "[ \"$(cat \"$DIR/shot.ppm\")\" = earlier ] || status=99; rm \"$DIR/shot.ppm\"; "
             "exit $status",
         "error: cannot write capture '" + shot + "': File too large\n"},
        {"theme list to a full device", "exec \"$PILOT\" --theme >/dev/full",
         "error: cannot write to standard output: No space left on device\n"},
        {"theme list to a closed output", "exec \"$PILOT\" --theme >&-",
         "error: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChildOptions o = options({{"PILOT", pilot}, {"DIR", dir.string()}});
        const RunResult result = run_program({"/bin/bash", "-c", c.command}, o);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.err, c.line);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

// An interactive pilot on the test's server, with its window found.
class InteractivePilot : public PilotTest {
protected:
    void start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), pilot);
        child = std::make_unique<Child>(args, options());
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        window = find_window(patience);
        ASSERT_NE(window, 0u) << "the pilot's window did not appear; " << child->err();
    }
    void TearDown() override {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        child.reset();
        PilotTest::TearDown();
    }

    // The viewable top-level window titled "Orrery pilot".
    Window find_window(std::chrono::milliseconds limit) {
        return find_viewable_window(display, "Orrery pilot", limit);
    }

    // Real key events through the XTEST extension, to the focused window:
    // `keys` pressed `times` times over.
    void press_keys(const std::string& keys, int times = 1) {
        std::vector<std::string> args{"/usr/bin/xdotool",     "windowfocus", "--sync",
                                      std::to_string(window), "key",         "--clearmodifiers"};
        args.insert(args.end(), static_cast<size_t>(times), keys);
        const RunResult result = run_program(args, options());
        ASSERT_EQ(result.status, 0) << result.err;
    }

    void send_protocol_message(const char* atom_name) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, atom_name, False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    std::unique_ptr<Child> child;
    Display* display = nullptr;
    Window window = 0;
};

TEST_F(InteractivePilot, WindowIsTitledAndSized) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 1200);
    EXPECT_EQ(attributes.height, 760);
    EXPECT_EQ(attributes.your_event_mask, 0);
    // What the pilot listens for, as the server reports it.
    EXPECT_EQ(attributes.all_event_masks & 0x28005, 0x28005);
}

TEST_F(InteractivePilot, KeysThatQuitAndKeysThatDoNot) {
    struct Case {
        const char* keys;
        bool quits;
    };
    const Case cases[] = {
        {"q", true},      {"Escape", true}, {"shift+q", false}, {"plus", false},
        {"minus", false}, {"a", false},     {"Return", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start();
        ASSERT_FALSE(HasFatalFailure());
        press_keys(c.keys);
        const std::optional<int> status =
            child->wait_for(c.quits ? std::chrono::milliseconds(patience) : 500ms);
        if (c.quits) {
            ASSERT_TRUE(status.has_value());
            EXPECT_EQ(*status, 0);
        } else {
            EXPECT_FALSE(status.has_value());
            press_keys("q");
            EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
        }
        XCloseDisplay(display);
        display = nullptr;
    }
}

TEST_F(InteractivePilot, CloseRequestQuitsButOtherProtocolsDoNot) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    send_protocol_message("WM_TAKE_FOCUS");
    EXPECT_FALSE(child->wait_for(500ms).has_value());
    send_protocol_message("WM_DELETE_WINDOW");
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
}

// The window destroyed by another client ends the pilot as a close request
// does; the connection closed by the server ends it with status 1.
TEST_F(InteractivePilot, WindowDestroyedOrConnectionKilledEndsThePilot) {
    struct Case {
        const char* label;
        std::vector<std::string> xdotool; // the window id is appended
        int status;
    };
    const Case cases[] = {
        {"window destroyed", {"windowclose"}, 0},
        {"connection killed", {"windowkill"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start();
        ASSERT_FALSE(HasFatalFailure());
        std::vector<std::string> args{"/usr/bin/xdotool"};
        args.insert(args.end(), c.xdotool.begin(), c.xdotool.end());
        args.push_back(std::to_string(window));
        const RunResult result = run_program(args, options());
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(child->wait_for(patience), std::optional<int>(c.status));
        XCloseDisplay(display);
        display = nullptr;
    }
}

// The X server going away under a running pilot: Xlib reports the broken
// connection on one line and the pilot ends with status 1.
TEST(PilotLosingItsServer, ServerShutDownEndsThePilotWithOne) {
    auto server = std::make_unique<PrivateXServer>();
    ASSERT_FALSE(server->name().empty());
    const std::string name = server->name();
    ChildOptions options;
    options.set_env["DISPLAY"] = name;
    // Xlib ends the program from inside its error handler, with everything
    // still allocated: in the sanitizer build that is no leak to report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.set_env["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    Child running({pilot}, options);
    // Running once its window is up.
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    bool mapped = false;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!mapped && std::chrono::steady_clock::now() < deadline) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && !mapped; ++i) {
            XWindowAttributes attributes;
            mapped = XGetWindowAttributes(display, children[i], &attributes) &&
                     attributes.map_state == IsViewable;
        }
        if (children != nullptr) {
            XFree(children);
        }
        std::this_thread::sleep_for(20ms);
    }
    XCloseDisplay(display);
    ASSERT_TRUE(mapped) << "the pilot's window did not appear; " << running.err();
    ASSERT_TRUE(running.running());

    server.reset();
    EXPECT_EQ(running.wait_for(patience), std::optional<int>(1));
    // Usually "X connection to :N broken (explicit kill or server
    // shutdown)."; Xlib words it as a fatal IO error when the socket was
    // reset instead of closed.
    const std::string err = running.err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(name), std::string::npos) << err;
    EXPECT_EQ(running.out(), "");
}

TEST_F(InteractivePilot, ShotAsLastArgumentRunsInteractively) {
    start({"--shot"});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(child->wait_for(300ms).has_value());
    press_keys("q");
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
}

// What the window shows, as 0x00RRGGBB pixels; all 0xFFFFFFFF while it
// cannot be read.
Pixels window_pixels(Display* display, Window window) {
    return read_pixels(display, window, width, height)
        .value_or(
            Pixels(width, height, std::vector<uint32_t>(size_t{width} * height, 0xFFFFFFFFu)));
}

uint32_t image_pixel(const RgbImage& image, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
    return static_cast<uint32_t>(image.pixels[at]) << 16 |
           static_cast<uint32_t>(image.pixels[at + 1]) << 8 | image.pixels[at + 2];
}

// Whether `image` appears with its top-left corner at (x0, y0), looking only
// inside the clip rectangle [cx0, cx1) x [cy0, cy1).
bool shows_image(const Pixels& pixels, const RgbImage& image, int x0, int y0, int cx0, int cy0,
                 int cx1, int cy1) {
    if (image.width == 0) {
        return false;
    }
    for (int y = std::max(y0, cy0); y < std::min(y0 + image.height, cy1); ++y) {
        for (int x = std::max(x0, cx0); x < std::min(x0 + image.width, cx1); ++x) {
            if (pixels(x, y) != image_pixel(image, x - x0, y - y0)) {
                return false;
            }
        }
    }
    return true;
}

// The preview's picture of `item` at `zoom`, fitted into the pilot's image
// area (756, 52) 416 x 334, compared where nothing else draws over it.
bool preview_shows(const Pixels& pixels, const MediaItem& item, double zoom) {
    const double fit = std::min(334.0 / item.height, 416.0 / item.width);
    const double s = std::max(zoom, 0.05) * fit;
    const int w = static_cast<int>(std::lround(item.width * s));
    const int h = static_cast<int>(std::lround(item.height * s));
    RgbImage image = load_image(item, std::max(w, 1));
    if (image.height != h) {
        RgbImage exact;
        exact.width = w;
        exact.height = h;
        exact.pixels.resize(static_cast<size_t>(w) * h * 3);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const size_t from = (static_cast<size_t>(j * image.height / h) * image.width +
                                     i * image.width / w) *
                                    3;
                std::copy_n(&image.pixels[from], 3,
                            &exact.pixels[(static_cast<size_t>(j) * w + i) * 3]);
            }
        }
        image = std::move(exact);
    }
    return shows_image(pixels, image, 756 + (416 - w) / 2, 52 + (334 - h) / 2, 756, 52, 1172, 386);
}

class PilotInput : public InteractivePilot {
protected:
    void SetUp() override {
        InteractivePilot::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        start();
    }
    void TearDown() override {
        if (child && child->running()) {
            press_keys("q");
            EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
        }
        InteractivePilot::TearDown();
    }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/xdotool");
        const RunResult result = run_program(args, options());
        ASSERT_EQ(result.status, 0) << result.err;
    }
    void click(int x, int y, int button = 1) {
        xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                 std::to_string(y), "click", std::to_string(button)});
    }
    // Polls what the window shows until `condition` holds, for a few seconds.
    bool eventually(const std::function<bool(const Pixels&)>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        do {
            XSync(display, False);
            if (condition(window_pixels(display, window))) {
                return true;
            }
            std::this_thread::sleep_for(30ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    const std::vector<MediaItem> items = sample_photos();
};

TEST_F(PilotInput, ClickingAThumbnailShowsItInThePreview) {
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[3], 1.0); }));
    click(28 + 64, 84 + 40); // the first tile
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[0], 1.0); }));
}

TEST_F(PilotInput, ZoomKeysResizeThePreviewAndStopAtTheLimits) {
    ASSERT_FALSE(HasFatalFailure());
    press_keys("plus");
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[3], 1.25); }));
    press_keys("plus", 20);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[3], 8.0); }));
    press_keys("minus", 30);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return preview_shows(p, items[3], 0.1); }));
}

TEST_F(PilotInput, WheelScrollsTheGridByRows) {
    ASSERT_FALSE(HasFatalFailure());
    const RgbImage first = load_image(items[0], 128);
    const RgbImage fifth = load_image(items[4], 128);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return shows_image(p, first, 28, 84, 0, 0, 740, 760); }));
    // Two rows down: the second row is drawn first, at the grid's top + 72.
    click(300, 300, 5);
    click(300, 300, 5);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return shows_image(p, fifth, 28, 84, 0, 0, 740, 760); }));
    click(300, 300, 4);
    click(300, 300, 4);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return shows_image(p, first, 28, 84, 0, 0, 740, 760); }));
}

TEST_F(PilotInput, SliderClickChangesTheTileSize) {
    ASSERT_FALSE(HasFatalFailure());
    click(12 + 212, 12 + 45); // the slider's middle: 192-pixel tiles
    const RgbImage large = load_image(items[0], 192);
    EXPECT_TRUE(
        eventually([&](const Pixels& p) { return shows_image(p, large, 28, 84, 0, 0, 740, 760); }));
}

TEST_F(PilotInput, SeekClickMovesTheProgressFill) {
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t accent = 0x0969DA;
    // At 0.35 of the clip the fill ends at x 901.
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(890, 690) == accent; }));
    EXPECT_NE(window_pixels(display, window)(950, 690), accent);
    click(964, 690); // the middle of the bar
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(950, 690) == accent; }));
    EXPECT_NE(window_pixels(display, window)(975, 690), accent);
}

TEST_F(PilotInput, PlayClickHidesThePlaySymbol) {
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t accent = 0x0969DA;
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(960, 579) == accent; }));
    click(770, 720);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(960, 579) == 0x000000; }));
    click(770, 720);
    EXPECT_TRUE(eventually([&](const Pixels& p) { return p(960, 579) == accent; }));
}

// Input sent faster than the pilot paints (at zoom 8 a frame is slow): what
// it shows in the end is the frame of the last state, as if each step had
// been taken slowly. The burst ends with a key that changes nothing, so the
// last event of a batch need not be one that asks for a paint.
TEST_F(PilotInput, BurstOfInputEndsOnTheFrameOfTheLastState) {
    ASSERT_FALSE(HasFatalFailure());
    constexpr int wheel_downs = 40;
    const Pixels expected = frame_after(display, wheel_downs, 10);
    const std::string id = std::to_string(window);
    std::vector<std::string> burst{"windowfocus", "--sync", id,    "mousemove",
                                   "--window",    id,       "300", "300"};
    burst.insert(burst.end(), {"key", "--clearmodifiers", "--delay", "0"});
    burst.insert(burst.end(), 9, "plus");
    burst.insert(burst.end(), {"click", "--repeat", std::to_string(wheel_downs), "--delay", "0",
                               "5", "key", "--clearmodifiers", "--delay", "0", "plus", "a"});
    xdotool(burst);
    int differing = -1;
    const bool same = eventually([&](const Pixels& shown) {
        differing = differing_pixels(shown, expected);
        return differing == 0;
    });
    EXPECT_TRUE(same) << differing << " pixels differ from the frame of the last state";
}

// A server whose font path holds no font at all: the pilot says so and runs.
TEST_F(InteractivePilot, WithoutAnyFontTheMessageIsPrintedAndThePilotRuns) {
    const fs::path fonts = dir / "no-fonts";
    fs::create_directories(fonts);
    std::ofstream(fonts / "fonts.dir") << "0\n";
    Display* setup = XOpenDisplay(server.name().c_str());
    ASSERT_NE(setup, nullptr);
    std::string element = fonts.string();
    char* path[] = {element.data()};
    XSetFontPath(setup, path, 1);
    XSync(setup, False);
    XFontStruct* font = XLoadQueryFont(setup, "fixed");
    if (font != nullptr) {
        XFreeFont(setup, font);
    }
    XCloseDisplay(setup);
    ASSERT_EQ(font, nullptr) << "the server still finds a font";

    start();
    ASSERT_FALSE(HasFatalFailure());
    press_keys("q");
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0));
    EXPECT_EQ(child->out(), "Failed to load any font (tried: -misc-fixed-medium-r-normal--13-*, "
                            "fixed, helvetica)\n");
}

} // namespace
