// The pilot run as a user runs it, each test on its own X server.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string pilot = ORRERY_BIN_DIR "/orrery-pilot";
constexpr size_t capture_bytes = 16 + 1200 * 760 * 3;

struct Ppm {
    std::string header;
    std::vector<unsigned char> bytes; // the whole file
    uint32_t pixel(int x, int y) const {
        const size_t at = 16 + (static_cast<size_t>(y) * 1200 + static_cast<size_t>(x)) * 3;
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

// An interactive pilot on the test's server, with its window found.
class InteractivePilot : public PilotTest {
protected:
    void start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), pilot);
        child = std::make_unique<Child>(args, options());
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        window = find_window(10s);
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
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            Window root_return, parent_return;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root_return, &parent_return, &children,
                       &count);
            Window found = 0;
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) && name != nullptr) {
                    if (std::string(name) == "Orrery pilot" &&
                        XGetWindowAttributes(display, children[i], &attributes) &&
                        attributes.map_state == IsViewable) {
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
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }

    // Real key events through the XTEST extension, to the focused window.
    void press_keys(const std::string& keys) {
        const std::string id = std::to_string(window);
        const RunResult result = run_program(
            {"/usr/bin/xdotool", "windowfocus", "--sync", id, "key", "--clearmodifiers", keys},
            options());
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
        const std::optional<int> status = child->wait_for(c.quits ? 5s : 500ms);
        if (c.quits) {
            ASSERT_TRUE(status.has_value());
            EXPECT_EQ(*status, 0);
        } else {
            EXPECT_FALSE(status.has_value());
            press_keys("q");
            EXPECT_EQ(child->wait_for(5s), std::optional<int>(0));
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
    EXPECT_EQ(child->wait_for(5s), std::optional<int>(0));
}

TEST_F(InteractivePilot, ShotAsLastArgumentRunsInteractively) {
    start({"--shot"});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(child->wait_for(300ms).has_value());
    press_keys("q");
    EXPECT_EQ(child->wait_for(5s), std::optional<int>(0));
}

} // namespace
