// The two builds side by side: orrery-pilot on the system's Xlib under a
// private Xvfb, orrery-pilot-xlayer on Tarn with no X server at all. Their
// statuses and messages are the same, and their first frames agree outside
// the texts, whose glyphs are each platform's own. Where the texts are, the
// scene itself says: it is painted here on Tarn with XDrawString recorded.
#include <gtest/gtest.h>

#include "app/scene.h"
#include "app/theme_catalogue.h"
#include "components/framework/font_cache.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/x_server.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

namespace fs = std::filesystem;

// Every string the scene draws: its baseline's left end and its length.
struct DrawnText {
    int x, y, length;
};
std::vector<DrawnText>* recording = nullptr;

} // namespace

extern "C" {
int __real_XDrawString(Display* display, Drawable d, GC gc, int x, int y, const char* string,
                       int length);

int __wrap_XDrawString(Display* display, Drawable d, GC gc, int x, int y, const char* string,
                       int length) {
    if (recording != nullptr) {
        recording->push_back(DrawnText{x, y, length});
    }
    return __real_XDrawString(display, d, gc, x, y, string, length);
}
}

namespace {

const std::string x11_pilot = ORRERY_BIN_DIR "/orrery-pilot";
const std::string tarn_pilot = ORRERY_BIN_DIR "/orrery-pilot-xlayer";
const std::string x11_shapes = ORRERY_BIN_DIR "/orrery-shapes";
const std::string tarn_shapes = ORRERY_BIN_DIR "/orrery-shapes-xlayer";

constexpr int width = 1200;
constexpr int height = 760;
constexpr std::chrono::seconds patience(30);

// The boxes the scene's texts may ink on either Xlib: the text's box in
// Tarn's font (wider and taller than the X server's 6 x 13 "fixed"), one
// pixel more on every side for smoothed edges.
std::vector<::Box> label_boxes() {
    Display* display = XOpenDisplay(nullptr);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, width, height, 1, 0, 0xFFFFFF);
    std::vector<DrawnText> texts;
    std::vector<::Box> boxes;
    {
        PilotScene scene(display, 0, window, DefaultGC(display, 0));
        recording = &texts;
        scene.paint();
        recording = nullptr;
        const XFontStruct* font = scene.styles.styles.at(0).font;
        for (const DrawnText& t : texts) {
            boxes.push_back(::Box{t.x - 1, t.y - font->ascent - 1,
                                  t.x + t.length * font->max_bounds.width + 1,
                                  t.y + font->descent + 1});
        }
    }
    release_fonts(display);
    XCloseDisplay(display);
    return boxes;
}

struct Capture {
    RunResult run;
    std::vector<unsigned char> bytes;
    uint32_t pixel(int x, int y) const {
        const size_t at = 16 + (static_cast<size_t>(y) * width + x) * 3;
        return rgb_pixel(bytes[at], bytes[at + 1], bytes[at + 2]);
    }
};

class BuildsAgree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        dir = fs::temp_directory_path() / ("orrery-agree-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The system build draws on the private server; Tarn's has no display.
    ChildOptions on_x11() const {
        ChildOptions o;
        o.set_env["DISPLAY"] = server.name();
        o.unset_env.push_back("TARN_THEME");
        return o;
    }
    static ChildOptions on_tarn() {
        ChildOptions o;
        o.unset_env = {"DISPLAY", "TARN_THEME"};
        return o;
    }

    Capture capture(const std::string& program, std::vector<std::string> args,
                    const ChildOptions& options, const std::string& name) {
        const fs::path shot = dir / name;
        args.insert(args.begin(), program);
        args.push_back("--shot");
        args.push_back(shot.string());
        Capture c{run_program(args, options, patience), {}};
        std::ifstream in(shot, std::ios::binary);
        c.bytes.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove(shot);
        return c;
    }

    PrivateXServer server;
    fs::path dir;
};

struct Agreement {
    int compared = 0;
    int equal = 0;
};

Agreement compare(const Capture& a, const Capture& b, const std::vector<::Box>& masked) {
    Agreement result;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool in_label = std::any_of(masked.begin(), masked.end(),
                                              [&](const ::Box& box) { return box.contains(x, y); });
            if (in_label) {
                continue;
            }
            ++result.compared;
            result.equal += a.pixel(x, y) == b.pixel(x, y);
        }
    }
    return result;
}

constexpr size_t capture_bytes = 16 + size_t{width} * height * 3;

// At least 99.9 % of the pixels outside the texts are the same.
::testing::AssertionResult agree(const Agreement& a) {
    if (a.compared > 0 && int64_t{a.equal} * 1000 >= int64_t{a.compared} * 999) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << a.compared - a.equal << " of " << a.compared << " pixels differ";
}

TEST_F(BuildsAgree, FirstFramesOfEveryThemeAgreeOutsideTheTexts) {
    const std::vector<::Box> labels = label_boxes();
    ASSERT_GE(labels.size(), 20u) << "titles, status line, captions, player lines";
    for (const Theme& theme : theme_catalogue()) {
        SCOPED_TRACE(theme.id);
        const Capture x11 = capture(x11_pilot, {"--theme", theme.id}, on_x11(), "x11.ppm");
        const Capture tarn = capture(tarn_pilot, {"--theme", theme.id}, on_tarn(), "tarn.ppm");
        ASSERT_EQ(x11.run.status, 0) << x11.run.err;
        ASSERT_EQ(tarn.run.status, 0) << tarn.run.err;
        ASSERT_EQ(x11.bytes.size(), capture_bytes);
        ASSERT_EQ(tarn.bytes.size(), capture_bytes);
        const Agreement a = compare(x11, tarn, labels);
        std::printf("%-18s %d of %d pixels outside the texts agree (%d differ)\n", theme.id,
                    a.equal, a.compared, a.compared - a.equal);
        EXPECT_TRUE(agree(a));
        // The background and the preview's picture are exact.
        EXPECT_EQ(x11.pixel(5, 380), tarn.pixel(5, 380));
        EXPECT_EQ(x11.pixel(900, 200), tarn.pixel(900, 200));
    }
}

// orrery-shapes has no text: its whole sheet is compared.
TEST_F(BuildsAgree, ShapeSheetsAgree) {
    const Capture x11 = capture(x11_shapes, {}, on_x11(), "x11.ppm");
    const Capture tarn = capture(tarn_shapes, {}, on_tarn(), "tarn.ppm");
    ASSERT_EQ(x11.run.status, 0) << x11.run.err;
    ASSERT_EQ(tarn.run.status, 0) << tarn.run.err;
    ASSERT_EQ(x11.bytes.size(), capture_bytes);
    ASSERT_EQ(tarn.bytes.size(), capture_bytes);
    const Agreement a = compare(x11, tarn, {});
    std::printf("orrery-shapes      %d of %d pixels agree (%d differ)\n", a.equal, a.compared,
                a.compared - a.equal);
    EXPECT_TRUE(agree(a));
}

// What the programs say and how they end is the same on both Xlibs, for
// every outcome but a missing display (Tarn always has one).
TEST_F(BuildsAgree, StatusesAndMessagesAreTheSame) {
    fs::create_directories(dir / "a-directory");
    const std::vector<std::vector<std::string>> cases = {
        {"--theme"},
        {"--theme", "Nord"},
        {"--theme=no-such-theme", "--shot", (dir / "never.ppm").string()},
        {"--theme", "nord", "--shot", (dir / "shot.ppm").string()},
        {"--shot", (dir / "missing" / "shot.ppm").string()},
        {"--shot", (dir / "a-directory").string()},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string label;
        for (const std::string& a : args) {
            label += a + " ";
        }
        SCOPED_TRACE(label);
        std::vector<std::string> x11_args = args, tarn_args = args;
        x11_args.insert(x11_args.begin(), x11_pilot);
        tarn_args.insert(tarn_args.begin(), tarn_pilot);
        const RunResult x11 = run_program(x11_args, on_x11(), patience);
        fs::remove(dir / "shot.ppm");
        const RunResult tarn = run_program(tarn_args, on_tarn(), patience);
        const bool wrote = fs::exists(dir / "shot.ppm");
        fs::remove(dir / "shot.ppm");
        EXPECT_EQ(tarn.status, x11.status);
        EXPECT_EQ(tarn.out, x11.out);
        EXPECT_EQ(tarn.err, x11.err);
        EXPECT_EQ(wrote, x11.status == 0 && args.back().ends_with("shot.ppm"));
        EXPECT_FALSE(fs::exists(dir / "never.ppm"));
    }
}

} // namespace
