#include <gtest/gtest.h>

#include "app/capture_file.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orrery;

namespace {

namespace fs = std::filesystem;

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

} // namespace
