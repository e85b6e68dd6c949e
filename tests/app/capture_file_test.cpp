#include <gtest/gtest.h>

#include "app/capture_file.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orrery;

// write() can be made to send the process a signal halfway through, as a
// user's Ctrl-C or a kill would arrive while a capture is being written.
namespace {
volatile sig_atomic_t signal_during_write = 0;
}

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __wrap_write(int fd, const void* data, size_t size) {
    if (signal_during_write != 0 && size > 1) {
        const ssize_t half = __real_write(fd, data, size / 2);
        const int signal = signal_during_write;
        signal_during_write = 0;
        raise(signal);
        return half;
    }
    return __real_write(fd, data, size);
}
}

namespace {

namespace fs = std::filesystem;

// The user the permission cases run as when the tests run as root, who
// would pass every permission check.
constexpr uid_t nobody = 65534;

struct ChildSetup {
    bool as_ordinary_user = false; // as "nobody" when the tests run as root
    long file_size_limit = -1;     // RLIMIT_FSIZE; writes past it fail with EFBIG
};

// Runs `work` in a child process; its exit status, or -signal when a signal
// ended it, or 100 when the setup failed.
int in_child(const ChildSetup& setup, const std::function<int()>& work) {
    const pid_t child = fork();
    if (child < 0) {
        return 100;
    }
    if (child == 0) {
        if (setup.as_ordinary_user && geteuid() == 0 &&
            (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(100);
        }
        if (setup.file_size_limit >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                               static_cast<rlim_t>(setup.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        _exit(work());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return 100;
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

class CaptureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orrery-capture-file-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Entries of the folder: no temporary file may be left behind.
    size_t entries() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
    }

    // Names of the folder's entries, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string written() const { return std::string(bytes.begin(), bytes.end()); }

    const std::vector<unsigned char> bytes{'P', '6', '\n', 1, 2, 3};
    fs::path dir;
};

TEST_F(CaptureFileTest, NewFileGetsTheDefaultMode) {
    const fs::path target = dir / "new.ppm";
    const mode_t mask = umask(022);
    const CaptureResult result = write_whole_file(target.c_str(), bytes);
    umask(mask);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(contents(target), std::string(bytes.begin(), bytes.end()));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(CaptureFileTest, ReplacedFileKeepsItsMode) {
    const fs::path target = dir / "private.ppm";
    { std::ofstream(target) << "older"; }
    chmod(target.c_str(), 0600);
    ASSERT_TRUE(write_whole_file(target.c_str(), bytes).ok);
    EXPECT_EQ(contents(target), std::string(bytes.begin(), bytes.end()));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(CaptureFileTest, LinkStaysALinkAndItsTargetIsWritten) {
    const fs::path real = dir / "real.ppm";
    const fs::path link = dir / "link.ppm";
    { std::ofstream(real) << "older"; }
    fs::create_symlink(real, link);
    ASSERT_TRUE(write_whole_file(link.c_str(), bytes).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(entries(), 2u);
}

TEST_F(CaptureFileTest, FifoIsWrittenToNotReplaced) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = contents(fifo); });
    const CaptureResult result = write_whole_file(fifo.c_str(), bytes);
    reader.join();
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(received, std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(CaptureFileTest, FolderAsTargetFailsAndStays) {
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    const CaptureResult result = write_whole_file(folder.c_str(), bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(entries(), 1u);
}

// Refused the way fopen refuses a read-only file. Root may write anyway, so
// as root the writer runs in a child that has become an ordinary user.
TEST_F(CaptureFileTest, ReadOnlyFileIsNotReplaced) {
    const fs::path target = dir / "kept.ppm";
    { std::ofstream(target) << "older"; }
    chmod(target.c_str(), 0444);
    if (geteuid() != 0) {
        EXPECT_FALSE(write_whole_file(target.c_str(), bytes).ok);
    } else {
        chmod(dir.c_str(), 0777);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const uid_t nobody = 65534;
            if (setgid(nobody) != 0 || setuid(nobody) != 0) {
                _exit(2);
            }
            _exit(write_whole_file(target.c_str(), bytes).ok ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was replaced; 2: no ordinary user";
    }
    EXPECT_EQ(contents(target), "older");
    EXPECT_EQ(entries(), 1u);
}

// A dangling link names the file to create: the link stays a link and the
// file it names appears whole, through a temporary file beside it.
TEST_F(CaptureFileTest, DanglingLinksAreFollowedToTheFileTheyName) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string file;                                       // written, relative to dir
    };
    const Case cases[] = {
        {"relative", {{"link.ppm", "real.ppm"}}, "real.ppm"},
        {"absolute", {{"link.ppm", (dir / "real.ppm").string()}}, "real.ppm"},
        {"chain", {{"link.ppm", "next"}, {"next", "sub/real.ppm"}}, "sub/real.ppm"},
        {"from a folder", {{"sub/link.ppm", "../real.ppm"}}, "real.ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        for (const auto& [name, points_to] : c.links) {
            fs::create_symlink(points_to, dir / name);
        }
        const fs::path first = dir / c.links.front().first;
        const CaptureResult result = write_whole_file(first.c_str(), bytes);
        ASSERT_TRUE(result.ok) << result.reason;
        EXPECT_EQ(contents(dir / c.file), written());
        for (const auto& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first;
        }
        // The links, the folder and the file: nothing left over.
        size_t count = 0;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::end(it); ++it) {
            ++count;
        }
        EXPECT_EQ(count, c.links.size() + 2);
    }
}

TEST_F(CaptureFileTest, FullDiskBehindADanglingLinkLeavesNothing) {
    fs::create_symlink("real.ppm", dir / "link.ppm");
    const int status = in_child({.file_size_limit = 3}, [&] {
        return write_whole_file((dir / "link.ppm").c_str(), bytes).ok ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "1: the write succeeded past the limit";
    EXPECT_EQ(names(), std::vector<std::string>{"link.ppm"});
    EXPECT_TRUE(fs::is_symlink(dir / "link.ppm"));
}

// Names up to the longest the file system takes, including ones too long to
// take a suffix, and ones of several-byte characters.
TEST_F(CaptureFileTest, LongestNamesAreWrittenAndReplaced) {
    std::string wide; // 127 two-byte characters and one more byte: 255 bytes
    for (int i = 0; i < 127; ++i) {
        wide += "\xC3\xA9";
    }
    wide += "x";
    const std::string names_to_try[] = {std::string(248, 'a'), std::string(249, 'b'),
                                        std::string(255, 'c'), wide};
    for (const std::string& name : names_to_try) {
        SCOPED_TRACE(name.size());
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = dir / name;
        const CaptureResult created = write_whole_file(target.c_str(), bytes);
        ASSERT_TRUE(created.ok) << created.reason;
        EXPECT_EQ(contents(target), written());
        { std::ofstream(target) << "older"; }
        const CaptureResult replaced = write_whole_file(target.c_str(), bytes);
        ASSERT_TRUE(replaced.ok) << replaced.reason;
        EXPECT_EQ(contents(target), written());
        EXPECT_EQ(names(), std::vector<std::string>{name});
    }
}

// SIGTERM, SIGINT, SIGQUIT or SIGHUP arriving while the file is written: the
// process still ends by the signal, and no temporary file stays behind. A
// file written in place (here one with a second name) is written whole
// before the signal takes effect. An ignored signal changes nothing.
TEST_F(CaptureFileTest, SignalsDuringTheWriteLeaveNoTemporaryFile) {
    enum class Earlier { none, file, hard_linked_file };
    struct Case {
        int signal;
        Earlier earlier;
        bool ignored;
    };
    const Case cases[] = {
        {SIGTERM, Earlier::none, false},
        {SIGINT, Earlier::none, false},
        {SIGQUIT, Earlier::none, false},
        {SIGHUP, Earlier::none, false},
        {SIGTERM, Earlier::file, false},
        {SIGINT, Earlier::file, false},
        {SIGQUIT, Earlier::file, false},
        {SIGHUP, Earlier::file, true},
        {SIGTERM, Earlier::hard_linked_file, false},
        {SIGINT, Earlier::hard_linked_file, false},
        {SIGQUIT, Earlier::hard_linked_file, false},
        {SIGHUP, Earlier::hard_linked_file, false},
    };
    const fs::path target = dir / "shot.ppm";
    const fs::path other_name = dir / "other-name.ppm";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) +
                     (c.earlier == Earlier::file               ? ", replacing"
                      : c.earlier == Earlier::hard_linked_file ? ", in place"
                                                               : "") +
                     (c.ignored ? ", ignored" : ""));
        fs::remove(target);
        fs::remove(other_name);
        std::vector<std::string> expected_names;
        if (c.earlier != Earlier::none) {
            std::ofstream(target) << "older";
            expected_names.push_back("shot.ppm");
        }
        if (c.earlier == Earlier::hard_linked_file) {
            fs::create_hard_link(target, other_name);
            expected_names.insert(expected_names.begin(), "other-name.ppm");
        }
        if (c.ignored && c.earlier == Earlier::none) {
            expected_names.push_back("shot.ppm");
        }
        const int status = in_child({}, [&] {
            // SIGQUIT would leave a core file.
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            if (c.ignored) {
                signal(c.signal, SIG_IGN);
            }
            signal_during_write = c.signal;
            return write_whole_file(target.c_str(), bytes).ok ? 0 : 1;
        });
        if (c.ignored) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(contents(target), written());
        } else {
            EXPECT_EQ(status, -c.signal);
            if (c.earlier == Earlier::file) {
                EXPECT_EQ(contents(target), "older");
            }
            if (c.earlier == Earlier::hard_linked_file) {
                EXPECT_EQ(contents(target), written());
            }
        }
        EXPECT_EQ(names(), expected_names);
    }
}

// A file that may be written is replaced even where no file can be put
// beside it: it is then written in place.
TEST_F(CaptureFileTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const fs::path folder = dir / "read-only";
    fs::create_directories(folder);
    const fs::path target = folder / "shot.ppm";
    { std::ofstream(target) << "older, and longer than the new contents"; }
    chmod(target.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    chmod(dir.c_str(), 0755);
    const int status = in_child({.as_ordinary_user = true},
                                [&] { return write_whole_file(target.c_str(), bytes).ok ? 0 : 1; });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contents(target), written());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

// In place, a full disk is found before anything is overwritten.
TEST_F(CaptureFileTest, FullDiskInPlaceKeepsTheOldContents) {
    const fs::path folder = dir / "read-only";
    fs::create_directories(folder);
    const fs::path target = folder / "shot.ppm";
    { std::ofstream(target) << "old"; }
    chmod(target.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    chmod(dir.c_str(), 0755);
    const int status = in_child({.as_ordinary_user = true, .file_size_limit = 4},
                                [&] { return write_whole_file(target.c_str(), bytes).ok ? 1 : 0; });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0) << "1: the write succeeded past the limit";
    EXPECT_EQ(contents(target), "old");
}

// Someone else's file that we may write, in a sticky folder of someone
// else's (as /tmp): the folder forbids replacing it, so it is written in
// place and stays theirs.
TEST_F(CaptureFileTest, OthersFileInAStickyFolderIsWrittenInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to make files of two users";
    }
    const fs::path folder = dir / "sticky";
    fs::create_directories(folder);
    chmod(dir.c_str(), 0755);
    chmod(folder.c_str(), 01777);
    const fs::path target = folder / "shot.ppm";
    { std::ofstream(target) << "older"; }
    chmod(target.c_str(), 0666);
    const int status = in_child({.as_ordinary_user = true},
                                [&] { return write_whole_file(target.c_str(), bytes).ok ? 0 : 1; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contents(target), written());
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

// Replaced through a temporary file, a file keeps its owner, group and mode.
TEST_F(CaptureFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give the file another owner";
    }
    const fs::path target = dir / "theirs.ppm";
    { std::ofstream(target) << "older"; }
    ASSERT_EQ(chown(target.c_str(), nobody, nobody), 0);
    chmod(target.c_str(), 0640);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    ASSERT_TRUE(write_whole_file(target.c_str(), bytes).ok);
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(contents(target), written());
    EXPECT_EQ(after.st_uid, nobody);
    EXPECT_EQ(after.st_gid, nobody);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before.st_ino) << "not replaced through a temporary file";
    EXPECT_EQ(entries(), 1u);
}

// A file with several names stays one file: every name shows the capture.
TEST_F(CaptureFileTest, HardLinkedFileIsWrittenInPlace) {
    const fs::path target = dir / "shot.ppm";
    const fs::path other = dir / "other-name.ppm";
    { std::ofstream(target) << "older, and longer than the new contents"; }
    fs::create_hard_link(target, other);
    ASSERT_TRUE(write_whole_file(target.c_str(), bytes).ok);
    EXPECT_EQ(contents(target), written());
    EXPECT_EQ(contents(other), written());
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(entries(), 2u);
}

} // namespace
