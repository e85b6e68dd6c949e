/*
 * Checks how the capture file is picked from the command line, and that a captured frame holds the
 * colours that were painted. The X cases start a private server, open a window of the pilot's size
 * and pass capture_frame or write_capture a callback that paints a StripedFrame into whatever
 * drawable it is given. StripedFrame notes the colours the server granted as it allocates them,
 * then compares the PPM bytes with those, pixel by pixel. XGetImage is wrapped so that a failed
 * read can be staged through a global flag, which the fixture clears in TearDown.
 */
#include <gtest/gtest.h>

#include "app/capture.h"
#include "app/capture_request.h"
#include "app/window_size.h"
#include "support/x_server.h"

#include <X11/Xutil.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orrery;

// XGetImage can be made to fail here, as it does when a drawable cannot be read.
namespace {
bool fail_get_image = false;
}

extern "C" {
// These names follow the linker's --wrap=XGetImage option: calls to XGetImage land in the wrapper,
// and the __real_ name reaches Xlib's own function. Without that option the flag would have no
// effect on the code under test.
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

constexpr int width = pilot_window_width;
constexpr int height = pilot_window_height;

TEST(CaptureRequest, FirstShotBeforeTheLastArgument) {
    struct Case {
        std::vector<const char*> args;
        const char* file;
    };
    // The argument after the first "--shot" is taken as it stands, even when it is another
    // "--shot". A "--shot" in last place has nothing after it and gives null, and the joined form
    // "--shot=a.ppm" is not a request.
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
        // No null pointer ends this array, so the search has to stay within argc: for "pilot
        // --shot" there is no argv[2] to look at.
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

// A colour as the capture writes it.
struct Rgb {
    unsigned char red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// A test frame: vertical stripes, one per colour, each colour allocated in
// the window's colormap. The colours to expect are those the server says it
// allocated (a screen of few colours gives the nearest it has).
class StripedFrame {
public:
    StripedFrame(Display* display, Window window, const std::vector<Rgb>& wanted)
        : display_(display) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        for (const Rgb& rgb : wanted) {
            XColor colour{};
            // Multiplying by 257 repeats the byte in both halves of X's 16-bit channel: 0x2E
            // becomes 0x2E2E and 255 becomes 65535. Shifting right by 8 gives the byte back.
            colour.red = static_cast<unsigned short>(rgb.red * 257);
            colour.green = static_cast<unsigned short>(rgb.green * 257);
            colour.blue = static_cast<unsigned short>(rgb.blue * 257);
            colour.flags = DoRed | DoGreen | DoBlue;
            // XAllocColor overwrites colour with the pixel value and the channels actually
            // granted, so pixels_ and shown_ must be filled after this call.
            EXPECT_NE(XAllocColor(display, attributes.colormap, &colour), 0);
            pixels_.push_back(colour.pixel);
            shown_.push_back({static_cast<unsigned char>(colour.red >> 8),
                              static_cast<unsigned char>(colour.green >> 8),
                              static_cast<unsigned char>(colour.blue >> 8)});
        }
    }
    void paint(Drawable target) {
        ++paints;
        GC gc = XCreateGC(display_, target, 0, nullptr);
        const int stripe = width / static_cast<int>(pixels_.size());
        for (size_t i = 0; i < pixels_.size(); ++i) {
            XSetForeground(display_, gc, pixels_[i]);
            const int left = static_cast<int>(i) * stripe;
            // The last stripe runs to the right edge and takes up the remainder of the division.
            // Six colours on 1200 pixels give 200 each; seven would give 171 each, with the last
            // one 174 wide.
            const int right = i + 1 == pixels_.size() ? width : left + stripe;
            XFillRectangle(display_, target, gc, left, 0, static_cast<unsigned>(right - left),
                           height);
        }
        XFreeGC(display_, gc);
    }
    Rgb expected(int x) const {
        const int stripe = width / static_cast<int>(pixels_.size());
        // The clamp matches the wider last stripe in paint(): with seven colours, x = 1199 gives
        // 1199 / 171 = 7, which is brought back to index 6.
        return shown_[std::min(static_cast<size_t>(x / stripe), shown_.size() - 1)];
    }
    // Pixels of the capture that differ from the painted stripes.
    int mismatches(const std::vector<unsigned char>& ppm) const {
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The header "P6\n1200 760\n255\n" takes 3 + 9 + 4 = 16 bytes, and rows follow
                // without padding. Pixel (1, 1) is thus at 16 + (1200 + 1) * 3 = 3619. The index
                // is unchecked, so the caller must pass a full-sized capture.
                const size_t at = 16 + (static_cast<size_t>(y) * width + x) * 3;
                wrong += Rgb{ppm[at], ppm[at + 1], ppm[at + 2]} != expected(x);
            }
        }
        return wrong;
    }
    int paints = 0;

private:
    Display* display_;
    std::vector<unsigned long> pixels_;
    std::vector<Rgb> shown_;
};

// White comes first because the visual class test expects it at x = 0. Colours with unequal
// channels, such as pure red, show up a swap of red and blue.
const std::vector<Rgb> test_colours{
    {255, 255, 255}, {0, 0, 0}, {0x2E, 0x34, 0x40}, {0x88, 0xC0, 0xD0}, {255, 0, 0}, {0, 160, 64},
};

// A mapped window of the pilot's size on an X server of the test's own.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the test body but still runs TearDown, which is why that
        // checks dir and display before using them.
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const int screen = DefaultScreen(display);
        dir = fs::temp_directory_path() / ("orrery-capture-" + std::to_string(getpid()));
        fs::create_directories(dir);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 1,
                                     0, 0x336699);
        XMapWindow(display, window);
        XSync(display, False);
    }
    void TearDown() override {
        // The flag is global and would otherwise make captures in later tests of this process fail
        // too.
        fail_get_image = false;
        if (!dir.empty()) {
            fs::remove_all(dir);
        }
        if (display != nullptr) {
            // Closing the connection also destroys the window. It happens before the server member
            // is destroyed, which comes after TearDown.
            XCloseDisplay(display);
        }
    }
    PrivateXServer server;
    Display* display = nullptr;
    fs::path dir;
    Window window = 0;
};

TEST_F(CaptureTest, UnreadableFrameFailsAndWritesNothing) {
    const fs::path target = dir / "shot.ppm";
    { std::ofstream(target) << "earlier capture"; }
    fail_get_image = true;
    StripedFrame frame(display, window, test_colours);
    const CaptureResult result =
        write_capture(display, window, target.c_str(), [&](Drawable d) { frame.paint(d); });
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.empty());
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "earlier capture");
    // One entry means that only the earlier capture is there, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(CaptureTest, MissingWindowIsAFailedCaptureNotAnExit) {
    int paints = 0;
    // No window was created with this id, so requests on it raise an X error. Xlib's default
    // handler would end the process; getting as far as the checks below shows that it did not.
    const FrameCapture capture = capture_frame(display, window + 1000, [&](Drawable) { ++paints; });
    EXPECT_FALSE(capture.ppm.has_value());
    EXPECT_FALSE(capture.failure.empty());
    EXPECT_EQ(paints, 0);
}

// The capture shows what was painted, whatever lies above the window and
// whether or not it is on the screen at all.
TEST_F(CaptureTest, CoveredOrUnmappedWindowIsCapturedAsPainted) {
    struct Case {
        const char* label;
        XRectangle cover; // a window mapped above the pilot's; empty for none
        bool unmapped;
    };
    // The full cover is two pixels larger each way because the pilot's window has a border of one
    // pixel on every side: 1200 + 2 by 760 + 2.
    const Case cases[] = {
        {"nothing above it", {0, 0, 0, 0}, false},
        {"covered whole", {0, 0, width + 2, height + 2}, false},
        {"covered in part", {300, 200, 400, 300}, false},
        {"unmapped", {0, 0, 0, 0}, true},
    };
    const int screen = DefaultScreen(display);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Window cover = 0;
        if (c.cover.width != 0) {
            XSetWindowAttributes attributes{};
            // Override-redirect keeps a window manager from moving or holding back the cover.
            attributes.override_redirect = True;
            attributes.background_pixel = 0x00FF00;
            cover = XCreateWindow(display, RootWindow(display, screen), c.cover.x, c.cover.y,
                                  c.cover.width, c.cover.height, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
            XMapRaised(display, cover);
        }
        if (c.unmapped) {
            XUnmapWindow(display, window);
        }
        XSync(display, False);
        StripedFrame frame(display, window, test_colours);
        // This paints the window itself, where covered or unmapped parts may not be kept. The
        // capture gets its pixels by calling paint again through the callback.
        frame.paint(window);
        const FrameCapture capture =
            capture_frame(display, window, [&](Drawable d) { frame.paint(d); });
        ASSERT_TRUE(capture.ppm.has_value()) << capture.failure;
        // Stops here on a wrong size, since the header check and mismatches() below index into the
        // bytes: 16 + 1200 * 760 * 3 = 2736016.
        ASSERT_EQ(capture.ppm->size(), 16u + size_t{width} * height * 3);
        EXPECT_EQ(std::string(capture.ppm->begin(), capture.ppm->begin() + 16),
                  "P6\n1200 760\n255\n");
        EXPECT_EQ(frame.mismatches(*capture.ppm), 0);
        if (cover != 0) {
            XDestroyWindow(display, cover);
        }
        // Puts the window back for the next case; mapping one that is already mapped does nothing.
        XMapWindow(display, window);
        XSync(display, False);
    }
}

// Every visual class: pixel values become the colours the window's colormap
// gives them, not bytes of the pixel value.
TEST(CaptureColours, EveryVisualClassThroughTheColormap) {
    struct Case {
        const char* screen;
        std::vector<std::string> options;
        int visual_class;
    };
    // Screens are width, height and depth, large enough for the pilot's window. The number after
    // "-cc" asks Xvfb for a visual class.
    const Case cases[] = {
        {"1280x800x24", {}, TrueColor},
        {"1280x800x16", {}, TrueColor},
        {"1280x800x15", {}, TrueColor},
        {"1280x800x30", {}, TrueColor},
        {"1280x800x8", {}, PseudoColor},
        {"1280x800x8", {"-cc", "0"}, StaticGray},
        {"1280x800x8", {"-cc", "1"}, GrayScale},
        {"1280x800x8", {"-cc", "2"}, StaticColor},
        {"1280x800x24", {"-cc", "5"}, DirectColor},
        {"1280x800x16", {"-cc", "5"}, DirectColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.options.empty() ? "" : " -cc " + c.options[1]));
        PrivateXServer server(c.screen, c.options);
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        Display* display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const int screen = DefaultScreen(display);
        // Confirms that the server really offers the class this case is about; otherwise a pass
        // would say nothing about it.
        EXPECT_EQ(DefaultVisual(display, screen)->c_class, c.visual_class);
        const Window window =
            XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 1, 0, 0);
        XMapWindow(display, window);
        // No XSync is needed first: the server handles one client's requests in order, and the
        // constructor waits for replies.
        StripedFrame frame(display, window, test_colours);
        const FrameCapture capture =
            capture_frame(display, window, [&](Drawable d) { frame.paint(d); });
        ASSERT_TRUE(capture.ppm.has_value()) << capture.failure;
        EXPECT_EQ(frame.paints, 1);
        EXPECT_EQ(frame.mismatches(*capture.ppm), 0);
        // The frame is not all black, as it was read as raw pixel bytes.
        EXPECT_EQ(frame.expected(0), (Rgb{255, 255, 255}));
        XCloseDisplay(display);
    }
}

} // namespace
