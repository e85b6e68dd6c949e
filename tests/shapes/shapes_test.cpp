// orrery-shapes run as a user runs it, each test on its own X server.
#include <gtest/gtest.h>

#include "render/reference_shape.h"
#include "render/shape_path.h"
#include "render/smooth_rounded_rect.h"
#include "shapes/sheet.h"
#include "support/process.h"
#include "support/x_server.h"
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string program = ORRERY_BIN_DIR "/orrery-shapes";
// Upper limit for each wait on the program or its window, so a hang ends as a test failure.
constexpr std::chrono::seconds patience(30);

// Packs a colour as 0xRRGGBB, so {51, 102, 204} gives 0x3366cc. The screenshot reader below packs
// its bytes the same way, which lets the two be compared directly.
uint32_t pixel_of(Rgb c) {
    return static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 |
           static_cast<uint32_t>(c.blue);
}

// The slot's enum value is the index into the theme's colours, so the enum's order and the array's
// order have to agree.
Rgb slot_rgb(const Theme& theme, ThemeSlot slot) {
    return theme.colors[static_cast<int>(slot)];
}

class ShapesProgramTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a missing
    // display.
    void SetUp() override { ASSERT_FALSE(server.name().empty()) << "Xvfb did not start"; }

    // Points the child at this fixture's server through DISPLAY; every process a test starts needs
    // these options.
    ChildOptions options() const {
        ChildOptions o;
        o.set_env["DISPLAY"] = server.name();
        return o;
    }

    // GoogleTest builds a new fixture for each test, so each gets a new server. The screen has to
    // hold the 1200x760 window.
    PrivateXServer server{"1280x800x24"};
};

// The first column's painted panel is the smooth renderer's block over the
// column's background, exactly; the plain boxes are plain.
TEST_F(ShapesProgramTest, ShotShowsTheSheetWithSmoothShapes) {
    // The process id keeps test processes running at the same time from sharing one file.
    const fs::path shot =
        fs::temp_directory_path() / ("orrery-shapes-" + std::to_string(getpid()) + ".ppm");
    const RunResult result = run_program({program, "--shot", shot.string()}, options(), patience);
    ASSERT_EQ(result.status, 0) << result.err;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    fs::remove(shot);
    const std::string header = "P6\n1200 760\n255\n";
    // The lambda below indexes without bounds checks, so the size must be proved first: 16 header
    // bytes plus 1200 * 760 * 3 is 2736016.
    ASSERT_EQ(bytes.size(), header.size() + 1200 * 760 * 3);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + header.size()), header);
    // Rows follow the header without padding, three bytes a pixel: (2, 1) starts at byte 16 +
    // (1200 + 2) * 3 = 3622.
    auto at = [&](int x, int y) {
        const size_t i = header.size() + (static_cast<size_t>(y) * 1200 + x) * 3;
        return static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 |
               bytes[i + 2];
    };

    const Theme& theme = *sheet_themes()[0];
    const SheetItem& panel = sheet_items()[0];
    // The expected image is built for a smooth, painted item. If the sheet's first item changes
    // kind, the test stops here instead of reporting puzzling pixel differences.
    ASSERT_EQ(panel.path, SheetPath::smooth);
    ASSERT_EQ(panel.stroke, SheetStroke::paint);
    ShapeStyle style;
    style.fill_rgb = slot_rgb(theme, panel.fill);
    style.stroke_rgb = slot_rgb(theme, panel.outline);
    const SmoothShading shading = smooth_shading(style);
    SmoothShapeRequest request;
    request.bounds = Box{panel.left, panel.top, panel.left + panel.width, panel.top + panel.height};
    request.radius = smooth_radius(style, panel.width, panel.height);
    request.top_rgb = shading.top;
    request.bottom_rgb = shading.bottom;
    request.outline_rgb = shading.outline;
    request.strength = 1.0;
    request.backdrop = slot_rgb(theme, ThemeSlot::bg);
    const reference::Block block = reference::shape(smooth_shape_spec(request));
    const uint32_t background = pixel_of(slot_rgb(theme, ThemeSlot::bg));

    // Above the next item's block, the column holds only this panel.
    const int bottom = sheet_items()[1].top - block.margin;
    int differing = 0;
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < sheet_column_width; ++x) {
            // The block reaches `margin` pixels beyond the panel on the left and top, so the
            // panel's corner is at (margin, margin) in block coordinates.
            const int bx = x - panel.left + block.margin;
            const int by = y - panel.top + block.margin;
            uint32_t want = background;
            // The range checks come first because the block is read only inside its bounds. Where
            // its byte is 4 or less, the exact background is expected instead of the block's
            // pixel.
            if (bx >= 0 && bx < block.width && by >= 0 && by < block.height &&
                block.byte(bx, by) > 4) {
                want = block.pixel(bx, by);
            }
            // Counting gives one failure with a total, rather than one report for each wrong
            // pixel.
            differing += at(x, y) != want;
        }
    }
    EXPECT_EQ(differing, 0);
    // The shadow shows below the panel.
    EXPECT_NE(at(panel.left + panel.width / 2, panel.top + panel.height + 4), background);

    // The centre lies away from the outline, so it has to be exactly the fill colour of the first
    // theme.
    for (const SheetItem& item : sheet_items()) {
        if (item.path == SheetPath::plain) {
            EXPECT_EQ(at(item.left + item.width / 2, item.top + item.height / 2),
                      pixel_of(slot_rgb(theme, item.fill)));
        }
    }
}

// The viewable window titled "Orrery shapes", or 0.
Window find_window(Display* display) {
    return find_viewable_window(display, "Orrery shapes", patience);
}

TEST_F(ShapesProgramTest, EscapeQOrTheCloseRequestQuit) {
    // Each way of quitting ends the process, so every round starts a new child.
    for (const char* how : {"Escape", "q", "close", "a then q"}) {
        SCOPED_TRACE(how);
        Child child({program}, options());
        Display* display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const Window window = find_window(display);
        ASSERT_NE(window, 0u) << child.err();
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
        EXPECT_EQ(attributes.width, 1200);
        EXPECT_EQ(attributes.height, 760);
        // The key goes to whichever window has the focus, so the window is focused first and
        // --sync waits until that has happened. A failed assertion in here leaves only the lambda,
        // not the test.
        auto press = [&](const char* key) {
            const RunResult r =
                run_program({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window),
                             "key", "--clearmodifiers", key},
                            options());
            ASSERT_EQ(r.status, 0) << r.err;
        };
        // Compared as std::string because == on two char pointers would compare addresses.
        if (std::string(how) == "close") {
            send_close_request(display, window);
        } else if (std::string(how) == "a then q") {
            press("a");
            // An empty result means the child was still running after 300 ms; the q that follows
            // must then still work.
            EXPECT_FALSE(child.wait_for(300ms).has_value()) << "a does not quit";
            press("q");
        } else {
            press(how);
        }
        // Both a timeout (empty) and a non-zero exit status differ from optional(0), so either
        // fails.
        EXPECT_EQ(child.wait_for(patience), std::optional<int>(0));
        XCloseDisplay(display);
    }
}

} // namespace
