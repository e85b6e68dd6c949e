// Runs the same drawing sequence on the system's Xlib (under the X server
// of the test run) and on Tarn (headless), and compares the two windows.
// Rectangles, fills (polygons, pie slices and chords among them), straight
// lines, points, images, copies and clipping must be identical; for the parts each Xlib rasterises
// its own way the differing pixels are reported.
#include "agreement_cells.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs a pair of programs for each of two tests, one on the X server and one with DISPLAY removed,
// and compares the files they leave in the temporary directory. For the drawing test, run() starts
// the program, read_ppm() loads its picture, and the pixels are compared cell by cell as
// agreement_cells lists them. For the font test, font_lines() reads measurements into a map, and
// the two maps are compared with a tolerance of one pixel. Both tests are skipped when DISPLAY is
// unset or empty.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    unsigned pixel(int x, int y) const {
        size_t i = (size_t(y) * width + x) * 3;
        return unsigned(rgb[i]) << 16 | unsigned(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// The header must read P6 with a maximum of 255, and the rest of the file must hold exactly three
// bytes a pixel: 400 x 825 needs 990000. A missing, short or overlong file gives false.
bool read_ppm(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> out.width >> out.height >> max;
    // Skips the one whitespace byte after the maximum; left in, it would count as pixel data and
    // the size check would fail.
    in.get();
    if (!in || magic != "P6" || max != 255) {
        return false;
    }
    out.rgb.assign(std::istreambuf_iterator<char>(in), {});
    return out.rgb.size() == size_t(out.width) * out.height * 3;
}

// Runs `program` writing to `path`; its exit status.
int run(const std::string& program, const std::string& path, bool headless) {
    std::string command = (headless ? "env -u DISPLAY " : "") + program + " " + path;
    int status = std::system(command.c_str());
    // A program ended by a signal gives -1, which cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Agreement, TarnDrawsWhatTheXServerDraws) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        GTEST_SKIP() << "no X server to compare with";
    }
    std::string dir = testing::TempDir();
    std::string x11_path = dir + "agreement_x11.ppm", tarn_path = dir + "agreement_tarn.ppm";
    ASSERT_EQ(run(std::string(ORRERY_BIN_DIR) + "/agreement_x11", x11_path, false), 0);
    ASSERT_EQ(run(std::string(ORRERY_BIN_DIR) + "/agreement_tarn", tarn_path, true), 0);
    Picture x11, tarn;
    ASSERT_TRUE(read_ppm(x11_path, x11));
    ASSERT_TRUE(read_ppm(tarn_path, tarn));
    ASSERT_EQ(x11.width, agreement_width);
    ASSERT_EQ(tarn.width, agreement_width);
    ASSERT_EQ(tarn.height, agreement_height);

    for (const AgreementCell& cell : agreement_cells) {
        int differing = 0, drawn = 0;
        for (int y = cell.y; y < cell.y + cell.height; ++y) {
            for (int x = cell.x; x < cell.x + cell.width; ++x) {
                drawn += x11.pixel(x, y) != 0;
                if (x11.pixel(x, y) != tarn.pixel(x, y)) {
                    // Spells out at most five pixels of an exact cell; the rest are only counted.
                    if (cell.exact && differing < 5) {
                        ADD_FAILURE() << cell.name << ": at (" << x << ", " << y
                                      << ") the X server has " << std::hex << x11.pixel(x, y)
                                      << ", Tarn " << tarn.pixel(x, y) << std::dec;
                    }
                    ++differing;
                }
            }
        }
        if (cell.exact) {
            // Two blank cells would agree and prove nothing, so an exact cell must have a
            // non-black pixel on the X server.
            EXPECT_GT(drawn, 0) << cell.name << " draws nothing to compare";
            EXPECT_EQ(differing, 0) << cell.name;
        }
        std::printf("%-53s %s %5d of %5d pixels differ (%d drawn by the X server)\n", cell.name,
                    cell.exact ? "exact " : "report", differing, cell.width * cell.height, drawn);
        RecordProperty(std::string("differing ") + cell.name, differing);
    }
}

struct FontLine {
    int ascent = 0, descent = 0, advance = 0, width = 0;
};

// Runs `program` headless or not and reads its "name ascent descent advance
// width" lines.
std::map<std::string, FontLine> font_lines(const std::string& program, bool headless) {
    std::string path = testing::TempDir() + (headless ? "fonts_tarn.txt" : "fonts_x11.txt");
    std::string command = (headless ? "env -u DISPLAY " : "") + program + " > " + path;
    std::map<std::string, FontLine> lines;
    // A failed program gives an empty map, which the caller's lookups then turn into a test
    // failure.
    if (std::system(command.c_str()) != 0) {
        return lines;
    }
    std::ifstream in(path);
    std::string name;
    FontLine f;
    // Stops at the first line that does not fit the five fields, so a name cannot hold blanks.
    while (in >> name >> f.ascent >> f.descent >> f.advance >> f.width) {
        lines[name] = f;
    }
    return lines;
}

TEST(Agreement, FontsTakeTheRoomTheXServersTake) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        GTEST_SKIP() << "no X server to compare with";
    }
    auto x11 = font_lines(std::string(ORRERY_BIN_DIR) + "/font_metrics_x11", false);
    auto tarn = font_lines(std::string(ORRERY_BIN_DIR) + "/font_metrics_tarn", true);
    // Without this an empty map would pass, the loop below having nothing to compare.
    ASSERT_TRUE(x11.count("-misc-fixed-medium-r-normal--13-*") && x11.count("fixed"))
        << "the X server lacks the pilot's fonts";
    for (const auto& [name, x] : x11) {
        ASSERT_TRUE(tarn.count(name)) << name << " does not load on Tarn";
        const FontLine& t = tarn.at(name);
        EXPECT_NEAR(t.ascent, x.ascent, 1) << name;
        EXPECT_NEAR(t.descent, x.descent, 1) << name;
        // The sum is held to one pixel as well: 11+2 against 12+3 passes both checks above but
        // fails here, 13 against 15.
        EXPECT_NEAR(t.ascent + t.descent, x.ascent + x.descent, 1) << name;
        EXPECT_NEAR(t.advance, x.advance, 1) << name;
        // A whole line, not only one character, ends within a pixel.
        EXPECT_NEAR(t.width, x.width, 1) << name;
        std::printf("%-34s X %2d+%-2d %2d %4d   Tarn %2d+%-2d %2d %4d\n", name.c_str(), x.ascent,
                    x.descent, x.advance, x.width, t.ascent, t.descent, t.advance, t.width);
    }
}

} // namespace
