#include <gtest/gtest.h>

#include "app/capture.h"
#include "app/capture_request.h"
#include "support/x_server.h"

#include <X11/Xutil.h>
#include <filesystem>
#include <fstream>
#include <string>

using namespace orrery;

// XGetImage can be made to fail here, as it does when a window cannot be read.
namespace {
bool fail_get_image = false;
}

extern "C" {
XImage* __real_XGetImage(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
XImage* __wrap_XGetImage(Display* display, Drawable d, int x, int y, unsigned width,
                         unsigned height, unsigned long planes, int format) {
    if (fail_get_image) {
        return nullptr;
    }
    return __real_XGetImage(display, d, x, y, width, height, planes, format);
}
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CaptureRequest, FirstShotBeforeTheLastArgument) {
    struct Case {
        std::vector<const char*> args;
        const char* file;
    };
    const Case cases[] = {
        {{"pilot"}, nullptr},
        {{"pilot", "--shot"}, nullptr},
        {{"pilot", "--theme", "nord", "--shot"}, nullptr},
        {{"pilot", "--shot", "a.ppm"}, "a.ppm"},
        {{"pilot", "--shot", "a.ppm", "--shot", "b.ppm"}, "a.ppm"},
        {{"pilot", "--theme", "--shot", "x.ppm"}, "x.ppm"},
        {{"pilot", "--shot=a.ppm", "b"}, nullptr},
        {{"pilot", "--shot", "--shot", "c.ppm"}, "--shot"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* arg : c.args) {
            argv.push_back(const_cast<char*>(arg));
        }
        const char* found = find_capture_request(static_cast<int>(argv.size()), argv.data());
        if (c.file == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found, c.file);
        }
    }
}

// A mapped 1200 x 760 window on an X server of the test's own, so that no
// other test's window covers it or exposes it.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const int screen = DefaultScreen(display);
        dir = fs::temp_directory_path() / ("orrery-capture-" + std::to_string(getpid()));
        fs::create_directories(dir);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1200, 760, 0, 0,
                                     0x336699);
        XMapWindow(display, window);
        XSync(display, False);
    }
    void TearDown() override {
        fail_get_image = false;
        if (!dir.empty()) {
            fs::remove_all(dir);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    PrivateXServer server;
    Display* display = nullptr;
    fs::path dir;
    Window window = 0;
};

TEST_F(CaptureTest, UnreadableWindowFailsAndWritesNothing) {
    const fs::path target = dir / "shot.ppm";
    { std::ofstream(target) << "earlier capture"; }
    fail_get_image = true;
    int repaints = 0;
    const CaptureResult result = write_capture(
        display, window, target.c_str(), [&] { ++repaints; }, 100ms);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_GT(repaints, 0) << "a failed read is retried after painting again";
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "earlier capture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(CaptureTest, BadDrawableIsAFailedReadNotAnExit) {
    EXPECT_FALSE(read_window_ppm(display, window + 1000).has_value());
}

// Damage reported while the window is read means the pixels may not be the
// painted ones: the window is painted and read again.
TEST_F(CaptureTest, ExposureDuringTheReadRepaintsAndReadsAgain) {
    wait_until_viewable(display, window, 5s);
    XSelectInput(display, window, ExposureMask);
    XSync(display, False);
    XEvent drop;
    while (XCheckMaskEvent(display, ExposureMask, &drop)) {
    }
    // Clearing with exposures makes the server report the whole window.
    XClearArea(display, window, 0, 0, 0, 0, True);
    int repaints = 0;
    const auto frame = read_settled_window(
        display, window,
        [&] {
            ++repaints;
            GC gc = XCreateGC(display, window, 0, nullptr);
            XSetForeground(display, gc, 0xFFAA00);
            XFillRectangle(display, window, gc, 0, 0, 1200, 760);
            XFreeGC(display, gc);
        },
        5s);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(repaints, 1);
    ASSERT_EQ(frame->size(), 16u + 1200u * 760u * 3u);
    EXPECT_EQ((*frame)[16], 0xFF);
    EXPECT_EQ((*frame)[17], 0xAA);
    EXPECT_EQ((*frame)[18], 0x00);
}

TEST_F(CaptureTest, QuietWindowIsReadOnceWithoutRepainting) {
    wait_until_viewable(display, window, 5s);
    XSync(display, False);
    int repaints = 0;
    const auto frame = read_settled_window(
        display, window, [&] { ++repaints; }, 5s);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(std::string(frame->begin(), frame->begin() + 16), "P6\n1200 760\n255\n");
}

} // namespace
