// ico, built from Debian's unchanged source on Tarn, on the desktop host:
// each test on its own X server, ico's window found, read back and driven
// through the system's Xlib and xdotool, as a user and a window manager
// would. Run by ico_desktop_test.sh, which builds ico and names it in
// ICO_PROGRAM, with the frames checker in ICO_FRAMES_CHECK.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/process.h"
#include "support/x_server.h"
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::chrono::seconds patience(30);
// ico's default window, and its white edges on black.
constexpr int side = 600;
constexpr uint32_t ink = 0xFFFFFF;

std::string from_env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool has_ink(const Pixels& p) {
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            if (p(x, y) == ink) {
                return true;
            }
        }
    }
    return false;
}

bool same_pixels(const Pixels& a, const Pixels& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a(x, y) != b(x, y)) {
                return false;
            }
        }
    }
    return true;
}

void write_ppm(const fs::path& path, const Pixels& p) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width() << ' ' << p.height() << "\n255\n";
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const uint32_t v = p(x, y);
            const char rgb[3] = {char(v >> 16), char(v >> 8), char(v)};
            out.write(rgb, 3);
        }
    }
}

std::optional<Pixels> read_ppm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    if (!in || magic != "P6" || max != 255 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const std::vector<unsigned char> rgb{std::istreambuf_iterator<char>(in), {}};
    if (rgb.size() != size_t(width) * height * 3) {
        return std::nullopt;
    }
    std::vector<uint32_t> values(size_t(width) * height);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = rgb_pixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    return Pixels(width, height, std::move(values));
}

class IcoOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ico.empty()) << "ICO_PROGRAM names no program";
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        dir = fs::temp_directory_path() /
              ("orrery-ico-desktop-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        child.reset();
        fs::remove_all(dir);
    }

    ChildOptions options() const {
        ChildOptions o;
        o.set_env["DISPLAY"] = server.name();
        o.set_env["TARN_HOST"] = "desktop";
        return o;
    }

    void start(const std::vector<std::string>& args = {}, ChildOptions o = {}) {
        std::vector<std::string> argv{ico};
        argv.insert(argv.end(), args.begin(), args.end());
        for (const auto& [name, value] : options().set_env) {
            o.set_env[name] = value;
        }
        child = std::make_unique<Child>(argv, o);
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        window = find_viewable_window(display, "Ico", patience);
        ASSERT_NE(window, 0u) << "ico's window did not appear; " << child->err();
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
        ASSERT_EQ(attributes.width, side);
        ASSERT_EQ(attributes.height, side);
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/xdotool");
        const RunResult result = run_program(args, options());
        ASSERT_EQ(result.status, 0) << result.err;
    }
    void press_keys(const std::string& keys) {
        xdotool({"windowfocus", "--sync", std::to_string(window), "key", "--clearmodifiers", keys});
    }

    // What the desktop window shows; nothing while it cannot be read.
    std::optional<Pixels> screenshot() {
        XSync(display, False);
        return read_pixels(display, window, side, side);
    }
    // The first screenshot that `condition` accepts, waiting up to patience.
    std::optional<Pixels> eventually(const std::function<bool(const Pixels&)>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        do {
            std::optional<Pixels> shot = screenshot();
            if (shot && condition(*shot)) {
                return shot;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    const std::string ico = from_env("ICO_PROGRAM");
    // Without backing store, as a desktop without compositing.
    PrivateXServer server{"1920x1080x24", {"-bs"}};
    fs::path dir;
    std::unique_ptr<Child> child;
    Display* display = nullptr;
    Window window = 0;
};

// Two screenshots of the desktop window, some frames apart: each shows the
// polyhedron's edges, as the frames checker judges them, and they differ.
TEST_F(IcoOnTheDesktop, AnimatesInItsWindow) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<Pixels> first = eventually(has_ink);
    ASSERT_TRUE(first.has_value()) << "the window never showed ico's edges";
    std::this_thread::sleep_for(200ms);
    const std::optional<Pixels> second =
        eventually([&](const Pixels& p) { return has_ink(p) && !same_pixels(p, *first); });
    ASSERT_TRUE(second.has_value()) << "the window showed nothing new after its first frame";
    write_ppm(dir / "shot1.ppm", *first);
    write_ppm(dir / "shot2.ppm", *second);
    const RunResult judged =
        run_program({from_env("ICO_FRAMES_CHECK"), (dir / "shot1.ppm").string(),
                     (dir / "shot2.ppm").string(), "FFFFFF", "000000", "150"});
    std::printf("%s", judged.out.c_str());
    EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
}

// The desktop shows exactly the frame the host was last presented. ico draws
// a frame, then sleeps a fifth of a second: a round of asking for the frame
// last presented, taking a screenshot and asking whether that frame is still
// the last one mostly falls within one sleep, and only such a round is
// judged.
TEST_F(IcoOnTheDesktop, ShowsWhatTheHostWasLastPresented) {
    ASSERT_EQ(mkfifo((dir / "ask").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "answer").c_str(), 0600), 0);
    ChildOptions o;
    o.set_env["TARN_ANSWER_DIR"] = dir.string();
    o.set_env["TARN_ANSWER_TITLE"] = "Ico";
    start({"-sleep", "0.2"}, o);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually(has_ink).has_value()) << "the window never showed ico's edges";

    std::ofstream ask(dir / "ask");
    std::ifstream answer(dir / "answer");
    const auto request = [&](char letter) {
        ask << letter << '\n' << std::flush;
        std::string reply;
        std::getline(answer, reply);
        return reply;
    };
    int rounds = 0, judged = 0;
    for (; rounds < 100 && judged == 0; ++rounds) {
        ASSERT_EQ(request('p'), "ready");
        const std::optional<Pixels> shot = screenshot();
        ASSERT_TRUE(shot.has_value());
        const std::string still = request('c');
        ASSERT_TRUE(still == "same" || still == "changed") << still;
        if (still == "changed") {
            continue;
        }
        ++judged;
        const std::optional<Pixels> presented = read_ppm(dir / "presented.ppm");
        ASSERT_TRUE(presented.has_value());
        EXPECT_TRUE(has_ink(*presented)) << "the frame presented shows no edges";
        EXPECT_EQ(count_differences(*shot, *presented), 0)
            << "the desktop does not show the frame last presented";
    }
    std::printf("judged after %d rounds\n", rounds);
    EXPECT_EQ(judged, 1) << "ico presented a new frame during every one of " << rounds << " rounds";
    press_keys("q");
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0)) << child->err();
}

// ico reads its keys through XLookupString: q or Q ends it, any other key
// does not.
TEST_F(IcoOnTheDesktop, QuitKeysEndItAndOtherKeysDoNot) {
    for (const std::string quit : {"q", "shift+q"}) {
        SCOPED_TRACE(quit);
        start();
        ASSERT_FALSE(HasFatalFailure());
        press_keys("a");
        press_keys("space");
        EXPECT_FALSE(child->wait_for(300ms).has_value()) << "ico ended on another key";
        press_keys(quit);
        EXPECT_EQ(child->wait_for(patience), std::optional<int>(0)) << child->err();
        XCloseDisplay(display);
        display = nullptr;
    }
}

// The close box: the window manager's close request (WM_DELETE_WINDOW), and
// the desktop window destroyed by another program, which is the user closing
// it for the program.
TEST_F(IcoOnTheDesktop, CloseRequestEndsIt) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    send_close_request(display, window);
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0)) << child->err();
}

TEST_F(IcoOnTheDesktop, WindowClosedByAnotherProgramEndsIt) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    xdotool({"windowclose", std::to_string(window)});
    EXPECT_EQ(child->wait_for(patience), std::optional<int>(0)) << child->err();
}

} // namespace
