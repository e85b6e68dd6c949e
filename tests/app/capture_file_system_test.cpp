// Capture files on real, small file systems: disks that are really full,
// and a file system without fallocate (ext2), where the C library makes the
// reservation itself. Making them needs root (loop mounts); elsewhere these
// tests are skipped.
#include <gtest/gtest.h>

#include "app/capture_file.h"
#include "support/process.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

namespace fs = std::filesystem;

// As many bytes as a capture of the pilot's window.
constexpr size_t capture_size = 16 + size_t{1200} * 760 * 3;

// An ext2 or ext4 file system in an image of its own, loop-mounted for the
// life of the object.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& folder, const std::string& type) : folder_(folder) {
        fs::create_directories(root());
        const std::string image = (folder_ / "image").string();
        const std::string script = "truncate -s 8M '" + image + "' && mkfs." + type + " -q -F '" +
                                   image + "' && mount -o loop '" + image + "' '" +
                                   root().string() + "'";
        const RunResult made = run_program({"/bin/sh", "-c", script});
        mounted_ = made.status == 0;
        why_not_ = made.err;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            // Lazily, so that a file still open cannot keep the mount.
            run_program({"/bin/sh", "-c", "umount -l '" + root().string() + "'"});
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    fs::path root() const { return folder_ / "mounted"; }

    // Fills the disk to the last block, then gives `room` bytes back.
    void fill_leaving(off_t room) const {
        const fs::path filler = root() / "filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(1 << 16, 'f');
        off_t written = 0;
        for (;;) {
            const ssize_t n = write(fd, block.data(), block.size());
            if (n <= 0) {
                break;
            }
            written += n;
        }
        ASSERT_GT(written, room);
        ASSERT_EQ(ftruncate(fd, written - room), 0);
        ASSERT_EQ(fsync(fd), 0);
        close(fd);
    }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string why_not_;
};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class CaptureFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root, to mount file systems";
        }
        folder = fs::temp_directory_path() /
                 ("orrery-capture-fs-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
    fs::path folder;
    const std::vector<unsigned char> bytes = std::vector<unsigned char>(capture_size, 'n');
};

// The capture fails on a disk with too little room; whatever was there
// stays exactly as it was, and no temporary file is left.
TEST_F(CaptureFileSystemTest, FullDiskKeepsTheEarlierFileAsItWas) {
    struct Case {
        const char* label;
        const char* type;
        bool earlier_file;
        bool hard_linked; // the earlier file has a second name, so it is written in
                          // place
    };
    const Case cases[] = {
        {"ext4, new file", "ext4", false, false},
        {"ext4, replacing a file", "ext4", true, false},
        {"ext4, replacing a hard-linked file", "ext4", true, true},
        {"ext2, new file", "ext2", false, false},
        {"ext2, replacing a file", "ext2", true, false},
        {"ext2, replacing a hard-linked file", "ext2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(folder);
        const SmallFileSystem disk(folder, c.type);
        if (!disk.mounted()) {
            GTEST_SKIP() << "no loop-mounted " << c.type << ": " << disk.why_not();
        }
        const fs::path target = disk.root() / "shot.ppm";
        std::vector<std::string> expected_names{"filler", "lost+found"};
        if (c.earlier_file) {
            std::ofstream(target) << "earlier";
            expected_names.push_back("shot.ppm");
        }
        if (c.hard_linked) {
            fs::create_hard_link(target, disk.root() / "other-name.ppm");
            expected_names.push_back("other-name.ppm");
        }
        std::sort(expected_names.begin(), expected_names.end());
        disk.fill_leaving(1 << 20);

        const CaptureResult result = write_whole_file(target.c_str(), bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, std::strerror(ENOSPC));
        if (c.earlier_file) {
            EXPECT_EQ(fs::file_size(target), 7u);
            EXPECT_TRUE(contents(target) == "earlier") << "the earlier contents changed";
        }
        EXPECT_EQ(names(disk.root()), expected_names);
    }
}

// A file written in place where the file system has no fallocate: the
// reservation is the C library's own, made with writes.
TEST_F(CaptureFileSystemTest, WithoutFallocateAFileIsStillWrittenInPlace) {
    const SmallFileSystem disk(folder, "ext2");
    if (!disk.mounted()) {
        GTEST_SKIP() << "no loop-mounted ext2: " << disk.why_not();
    }
    const fs::path target = disk.root() / "shot.ppm";
    for (const size_t earlier_size : {size_t{7}, capture_size, capture_size + 5000}) {
        SCOPED_TRACE(earlier_size);
        std::ofstream(target) << std::string(earlier_size, 'e');
        fs::create_hard_link(target, disk.root() / "other-name.ppm");
        const CaptureResult result = write_whole_file(target.c_str(), bytes);
        EXPECT_TRUE(result.ok) << result.reason;
        EXPECT_TRUE(contents(target) == std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(fs::hard_link_count(target), 2u);
        EXPECT_EQ(names(disk.root()),
                  (std::vector<std::string>{"lost+found", "other-name.ppm", "shot.ppm"}));
        fs::remove(disk.root() / "other-name.ppm");
    }
}

} // namespace
