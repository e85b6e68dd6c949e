// Runs the event-log program on the system's Xlib (under the X server of
// the test run, with XTest input) and on Tarn (headless, with SendInput),
// and compares the two logs line by line. Every difference left is one of
// the platform differences listed here and in the README, with its reason.
#include "log_diff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    return lines;
}

int run(const std::string& program, const std::string& log, bool headless) {
    const std::string command = std::string(headless ? "env -u DISPLAY " : "") + "timeout 60 " +
                                ORRERY_BIN_DIR + "/" + program + " " + log;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The differences that remain: '-' lines only X reports, '+' lines only
// Tarn reports.
const std::vector<LogDifference> platform_differences = {
    // Windows activates a window when it is shown and gives it the keyboard
    // focus; the X server without a window manager keeps the focus at
    // PointerRoot and reports no focus change for a mapped top-level window.
    {"map", '+', "FocusIn self mode=0 detail=3"},
    // Windows merges mouse moves waiting in a queue into the last one; X
    // reports every motion. The drag's first move is merged into its second.
    {"motion_by_mask", '-',
     "Button1MotionMask MotionNotify self state=0x100 x=40 y=35 root-origin=40,35 hint=0"},
    // Hiding or destroying the active window moves the focus on Windows, and
    // showing it again activates it; see "map".
    {"unmap_and_map", '+', "FocusOut self mode=0 detail=3"},
    {"unmap_and_map", '+', "FocusIn self mode=0 detail=3"},
    {"unmap_and_map", '+', "FocusOut self mode=0 detail=3"},
    {"unmap_and_map", '+', "FocusIn self mode=0 detail=3"},
    {"destroy", '+', "FocusOut self mode=0 detail=3"},
};

// The comparison itself: lines pair up within each scenario, an extra line
// on one side leaves the rest paired, and scenarios never pair across.
TEST(EventLog, DifferencesAreTheLinesThatDoNotPairUp) {
    const std::vector<std::string> x11 = {"== a", "one", "two", "three", "== b", "four"};
    const std::vector<std::string> tarn = {"== a",  "one",  "extra", "two",
                                           "THREE", "== b", "== c",  "four"};
    const std::vector<LogDifference> expected = {
        {"a", '+', "extra"}, {"a", '-', "three"}, {"a", '+', "THREE"},
        {"b", '-', "four"},  {"c", '+', "four"},
    };
    EXPECT_EQ(diff_logs(x11, tarn), expected);
    EXPECT_TRUE(diff_logs(x11, x11).empty());
}

TEST(EventLog, BothXlibsReportTheSameEvents) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X server to compare with";
    }
    // A name of this process's own: other runs of the suite may share the
    // temporary folder.
    const std::string dir = testing::TempDir() + "event_log_" + std::to_string(getpid()) + "_";
    const std::string x11_log = dir + "event_log_x11.txt", tarn_log = dir + "event_log_tarn.txt";
    ASSERT_EQ(run("event_log_x11", x11_log, false), 0);
    ASSERT_EQ(run("event_log_tarn", tarn_log, true), 0);
    // XTest's keyboard becomes the core keyboard with the first key the
    // server is sent, and the server then tells every client its keyboard
    // map changed (MappingNotify, event type 34); whether that falls in this
    // log depends on what ran on the same server before. Tarn's map never
    // changes. The line is left out of the X log.
    auto x11 = read_lines(x11_log);
    std::erase(x11, std::string("event type 34"));
    const auto tarn = read_lines(tarn_log);
    ASSERT_GT(x11.size(), 100u) << "the X server's log is short: " << x11_log;
    EXPECT_EQ(diff_logs(x11, tarn), platform_differences) << "logs: " << x11_log << " " << tarn_log;
}

} // namespace
} // namespace tarn::test
