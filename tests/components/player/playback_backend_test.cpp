#include <gtest/gtest.h>

#include "components/player/playback_backend.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace orrery;

namespace {

namespace fs = std::filesystem;

// A folder of bin folders holding program files with or without execute
// permission.
class BackendSearch : public ::testing::Test {
protected:
    // Creates dir/program with the given permission; returns its path.
    std::string install(const std::string& dir, const std::string& program, bool executable) {
        const std::string path = root.write(dir + "/" + program, "#!/bin/sh\nexit 0\n");
        // fs::permissions replaces the old bits by default, so the outcome does not depend on the
        // umask: the file ends up as 0755 or 0644, and the second has no execute bit for anyone.
        fs::permissions(path, executable ? fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec
                                         : fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::others_read);
        return path;
    }
    std::string dir(const std::string& name) const { return (root.path() / name).string(); }

    // The test framework builds a new fixture for each test, so no test sees programs installed by
    // another.
    TempDir root;
};

// The rows are gst-launch-1.0, then ffplay, then ffmpeg, and the last two share the backend name
// "ffmpeg". A row is looked for in every folder before the next row is tried, so folder order
// decides only between copies of the same program. With ffplay in a and gst-launch-1.0 in b, the
// path "a:b" gives the one in b.
TEST_F(BackendSearch, FindsTheFirstExecutableOfTheFirstRowOverTheWholePath) {
    struct Program {
        const char* dir;
        const char* program;
        bool executable;
    };
    struct Case {
        const char* what;
        std::vector<Program> programs;
        std::vector<std::string> path; // folder names, joined with ":"
        std::string name;
        std::string found_in; // folder of the expected program; empty: none
        std::string program;
    };
    const std::vector<Case> cases = {
        {"gstreamer anywhere beats ffplay earlier on the path",
         {{"a", "ffplay", true}, {"b", "gst-launch-1.0", true}},
         {"a", "b"},
         "gstreamer",
         "b",
         "gst-launch-1.0"},
        {"ffplay beats ffmpeg in the same folder",
         {{"a", "ffmpeg", true}, {"a", "ffplay", true}},
         {"a"},
         "ffmpeg",
         "a",
         "ffplay"},
        {"ffmpeg alone is found as the ffmpeg backend",
         {{"b", "ffmpeg", true}},
         {"a", "b"},
         "ffmpeg",
         "b",
         "ffmpeg"},
        {"a file without execute permission is passed over",
         {{"a", "gst-launch-1.0", false}, {"b", "gst-launch-1.0", true}},
         {"a", "b"},
         "gstreamer",
         "b",
         "gst-launch-1.0"},
        {"the first folder on the path wins",
         {{"a", "ffplay", true}, {"b", "ffplay", true}},
         {"b", "a"},
         "ffmpeg",
         "b",
         "ffplay"},
        {"nothing executable gives nothing",
         {{"a", "gst-launch-1.0", false}, {"a", "ffplay", false}, {"a", "ffmpeg", false}},
         {"a"},
         "",
         "",
         ""},
        {"folders not on the path are not searched",
         {{"c", "gst-launch-1.0", true}},
         {"a", "b"},
         "",
         "",
         ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case gets folders of its own.
        const std::string prefix = "case" + std::to_string(++number) + "/";
        for (const Program& p : c.programs) {
            install(prefix + p.dir, p.program, p.executable);
        }
        // The separator goes in front of every folder but the first. A leading or trailing colon
        // would add an empty element, which the search treats as a folder of its own.
        std::string search_path;
        for (const std::string& folder : c.path) {
            if (!search_path.empty()) {
                search_path += ':';
            }
            search_path += dir(prefix + folder);
        }
        const Backend backend = find_backend_on(search_path);
        EXPECT_EQ(backend.name, c.name) << c.what;
        // When nothing is found the path must be empty too, not merely the name. Otherwise it is
        // the folder as given on the search path, a slash and the program.
        EXPECT_EQ(backend.path,
                  c.found_in.empty() ? "" : dir(prefix + c.found_in) + "/" + c.program)
            << c.what;
    }
}

// The candidates in the order they are tried, answered from a set.
struct RecordingTest {
    std::set<std::string> executable;
    // A pointer to the caller's list, so that candidates recorded by a copy of this object still
    // reach the test and the const call operator can add to it.
    std::vector<std::string>* tried;
    bool operator()(const std::string& candidate) const {
        tried->push_back(candidate);
        return executable.count(candidate) != 0;
    }
};

// An empty element adds only the slash, so the candidate lies in the root folder. "/opt/a:" has
// two elements, the second empty, and each program is tried as /opt/a/name and then /name. An
// empty search path still counts as one empty element and gives three attempts. Slashes are not
// merged either: "/bin/" gives "/bin//ffplay".
TEST(BackendCandidates, EmptyElementsAreTriedAsTheRootFolder) {
    struct Case {
        std::string search_path;
        std::set<std::string> executable;
        std::vector<std::string> tried;
        std::string found;
    };
    const std::vector<Case> cases = {
        {"/opt/a::/usr/bin",
         {"/usr/bin/gst-launch-1.0"},
         {"/opt/a/gst-launch-1.0", "/gst-launch-1.0", "/usr/bin/gst-launch-1.0"},
         "/usr/bin/gst-launch-1.0"},
        {"/opt/a:",
         {"/ffmpeg"},
         {"/opt/a/gst-launch-1.0", "/gst-launch-1.0", "/opt/a/ffplay", "/ffplay", "/opt/a/ffmpeg",
          "/ffmpeg"},
         "/ffmpeg"},
        {"", {}, {"/gst-launch-1.0", "/ffplay", "/ffmpeg"}, ""},
        {":/bin",
         {"/bin/ffplay"},
         {"/gst-launch-1.0", "/bin/gst-launch-1.0", "/ffplay", "/bin/ffplay"},
         "/bin/ffplay"},
        {"/bin/", {"/bin//ffplay"}, {"/bin//gst-launch-1.0", "/bin//ffplay"}, "/bin//ffplay"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tried;
        const Backend backend = find_backend_on(c.search_path, RecordingTest{c.executable, &tried});
        // Comparing the whole list also proves that the search stops at the first hit, since a
        // later attempt would make it longer.
        EXPECT_EQ(tried, c.tried) << '"' << c.search_path << '"';
        EXPECT_EQ(backend.path, c.found) << '"' << c.search_path << '"';
    }
}

// Sets or removes PATH for one test and puts the old value back.
class ScopedPath {
public:
    explicit ScopedPath(const char* value) {
        if (const char* old = std::getenv("PATH")) {
            // The text is copied because the pointer from getenv may no longer be valid once
            // setenv or unsetenv has run.
            old_ = old;
        }
        if (value != nullptr) {
            setenv("PATH", value, 1);
        } else {
            unsetenv("PATH");
        }
    }
    ~ScopedPath() {
        if (old_) {
            setenv("PATH", old_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

private:
    // Empty when PATH was not set at all, which the destructor must tell apart from a PATH set to
    // an empty string.
    std::optional<std::string> old_;
};

TEST_F(BackendSearch, FindBackendReadsThePathVariable) {
    const std::string ffplay = install("bin", "ffplay", true);
    {
        // The object needs a name: an unnamed temporary would put PATH back before find_backend
        // reads it. The inner block ends its effect before the next case starts.
        const ScopedPath path(dir("bin").c_str());
        const Backend backend = find_backend();
        EXPECT_EQ(backend.name, "ffmpeg");
        EXPECT_EQ(backend.path, ffplay);
    }
    {
        // With PATH removed, getenv gives null, and the search must answer with an empty backend.
        const ScopedPath unset(nullptr);
        const Backend backend = find_backend();
        EXPECT_EQ(backend.name, "");
        EXPECT_EQ(backend.path, "");
    }
}

// The backend name is matched exactly, case included, and for "ffmpeg" the program's last path
// component must be exactly ffplay. So a bare "ffplay" gets a command while "ffplay2" and "play"
// do not. The gstreamer row does not look at its program or media: empty ones still give three
// arguments. An empty command means that nothing can be started.
TEST(BackendCommand, OnlyGstreamerAndFfplayGetACommand) {
    using Args = std::vector<std::string>;
    struct Case {
        std::string name, program, media;
        Args command;
    };
    const std::vector<Case> cases = {
        {"gstreamer", "/usr/bin/gst-launch-1.0", "/srv/clip.mp4",
         Args{"/usr/bin/gst-launch-1.0", "playbin", "uri=file:///srv/clip.mp4"}},
        {"gstreamer", "", "", Args{"", "playbin", "uri=file://"}},
        {"ffmpeg", "/usr/bin/ffplay", "clip.mp4", Args{"/usr/bin/ffplay", "-autoexit", "clip.mp4"}},
        {"ffmpeg", "ffplay", "clip.mp4", Args{"ffplay", "-autoexit", "clip.mp4"}},
        {"ffmpeg", "/usr/bin/ffmpeg", "clip.mp4", Args{}},
        {"ffmpeg", "/usr/bin/ffplay2", "clip.mp4", Args{}},
        {"ffmpeg", "play", "clip.mp4", Args{}},
        {"GStreamer", "/usr/bin/gst-launch-1.0", "clip.mp4", Args{}},
        {"", "/usr/bin/ffplay", "clip.mp4", Args{}},
        {"", "", "", Args{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backend_command(c.name, c.program, c.media), c.command)
            << c.name << " " << c.program;
    }
}

} // namespace
