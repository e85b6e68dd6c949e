/*
 * Tests the table of child processes that pairs a pid with a process handle. A child is
 * registered, then polled: the poll gives 0 while it runs, its pid once when it has ended, and -1
 * after that or for a pid the table does not know. Reporting the end also closes the handle, so
 * the tests expect their own CloseHandle to fail afterwards. Children are held until released or
 * terminated, which lets a test look at the running state first.
 */
#include <gtest/gtest.h>

#include "support/held_child.h"

#include <tarn/child_process.h>
#include <windows.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A child that exits with `code` once released, with a handle that may
// wait on it, for registering with the table.
class Child : public HeldChild {
public:
    explicit Child(int code) : HeldChild(code) {
        handle_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                              static_cast<DWORD>(HeldChild::pid()));
        EXPECT_NE(handle_, nullptr);
    }
    int32_t pid() const { return HeldChild::pid(); }
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// Polls until the table reports the end (or 5 s pass).
int poll_until_ended(int32_t pid, int* status) {
    // Any nonzero result ends the wait, so -1 comes back at once. A timeout returns 0, which no
    // caller's comparison with the pid accepts.
    for (int i = 0; i < 5000; ++i) {
        const int r = poll_child_process(pid, status);
        if (r != 0) {
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

TEST(ChildProcessTest, ChildThatExitsIsReportedOnceWithItsStatus) {
    Child child(300);
    EXPECT_EQ(register_child_process(child.pid(), child.handle()), 0);
    XCloseDisplay(XOpenDisplay(nullptr)); // the table outlives the display
    int status = -7;
    EXPECT_EQ(poll_child_process(child.pid(), &status), 0);
    // A poll that finds the child running leaves status untouched.
    EXPECT_EQ(status, -7);
    child.release();
    EXPECT_EQ(poll_until_ended(child.pid(), &status), child.pid());
    EXPECT_EQ(status, 44); // 300 & 0xFF
    EXPECT_EQ(poll_child_process(child.pid(), &status), -1);
    EXPECT_FALSE(CloseHandle(child.handle())); // the table closed it
}

TEST(ChildProcessTest, TerminatedChildEndsWithCode1) {
    Child child(0);
    register_child_process(child.pid(), child.handle());
    EXPECT_EQ(terminate_process(child.pid()), 0);
    int status = -1;
    EXPECT_EQ(poll_until_ended(child.pid(), &status), child.pid());
    EXPECT_EQ(status, 1);
}

TEST(ChildProcessTest, UnregisteredProcessCanBeTerminatedByPid) {
    Child child(0);
    // Without a handle, and never registered, the child can be reached only by its pid.
    CloseHandle(child.handle());
    EXPECT_EQ(terminate_process(child.pid()), 0);
    int status = 0;
    // No table entry reports this child, so the test waits for it itself; waitpid gives 0 while it
    // still runs.
    for (int i = 0; i < 5000 && waitpid(child.pid(), &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(ChildProcessTest, PidsThatNeverExistedFail) {
    constexpr int32_t never = 0x3FFFFFF0; // above any pid_max
    int status = 5;
    EXPECT_EQ(poll_child_process(never, &status), -1);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(terminate_process(never), -1);
    EXPECT_EQ(terminate_process(0), -1);
    EXPECT_EQ(terminate_process(-1), -1);
}

// An exit code of 259 is STILL_ACTIVE's value: the end is still seen.
TEST(ChildProcessTest, ChildEndingWith259IsReportedEnded) {
    Child child(0);
    register_child_process(child.pid(), child.handle());
    // Ends the child through its handle, since the code must be 259 and terminate_process gives 1.
    ASSERT_TRUE(TerminateProcess(child.handle(), STILL_ACTIVE));
    int status = -1;
    EXPECT_EQ(poll_until_ended(child.pid(), &status), child.pid());
    // Only the low eight bits are kept: 259 - 256 = 3.
    EXPECT_EQ(status, 259 & 0xFF);
}

TEST(ChildProcessTest, RegisteringAgainClosesTheEarlierHandle) {
    Child child(0);
    // A second handle to the same process, so that each one's closing can be checked separately.
    HANDLE second = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                                static_cast<DWORD>(child.pid()));
    register_child_process(child.pid(), child.handle());
    register_child_process(child.pid(), second);
    EXPECT_FALSE(CloseHandle(child.handle()));
    child.release();
    int status = -1;
    EXPECT_EQ(poll_until_ended(child.pid(), &status), child.pid());
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(CloseHandle(second)); // closed by the poll that reported the end
}

} // namespace
