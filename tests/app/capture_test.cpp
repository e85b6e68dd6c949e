#include <gtest/gtest.h>

#include "app/capture.h"
#include "support/x_display.h"

#include <X11/Xutil.h>
#include <filesystem>
#include <fstream>
#include <string>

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

class CaptureTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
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
        XDisplayTest::TearDown();
    }
    fs::path dir;
    Window window = 0;
};

TEST_F(CaptureTest, UnreadableWindowFailsAndWritesNothing) {
    const fs::path target = dir / "shot.ppm";
    { std::ofstream(target) << "earlier capture"; }
    fail_get_image = true;
    const CaptureResult result = write_capture(display, window, target.c_str());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.empty());
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "earlier capture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(CaptureTest, BadDrawableIsAFailedCaptureNotAnExit) {
    const CaptureResult result = write_capture(display, window + 1000, (dir / "x.ppm").c_str());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(dir / "x.ppm"));
}

} // namespace
