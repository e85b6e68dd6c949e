#include "support/held_child.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <windows.h>

namespace {

// A child that waits to be released, then exits with `code`, named by its
// Win32 process id.
class Child : public HeldChild {
public:
    using HeldChild::HeldChild;
    DWORD pid() const { return static_cast<DWORD>(HeldChild::pid()); }
};

// A child started with the process id `pid`, made by asking the kernel for
// the id after `pid - 1`; null where the system does not allow that (it takes
// root) or other processes keep taking the id first.
std::unique_ptr<Child> child_with_pid(pid_t pid, int code) {
    // Another process may fork between the write and our own fork and take the id, so a miss is
    // retried.
    for (int attempt = 0; attempt < 200; ++attempt) {
        FILE* last = std::fopen("/proc/sys/kernel/ns_last_pid", "w");
        if (!last) {
            return nullptr;
        }
        // The kernel continues from the number written: to get 5000, 4999 goes in.
        bool written = std::fprintf(last, "%d", pid - 1) > 0;
        // The text is buffered, so a refused write may show up only when the file is closed.
        // fclose stands first in the condition so that it runs even after a failed fprintf.
        written = std::fclose(last) == 0 && written;
        if (!written) {
            return nullptr;
        }
        auto child = std::make_unique<Child>(code);
        if (static_cast<pid_t>(child->pid()) == pid) {
            return child;
        }
        // A child with the wrong id is ended and fully reaped before the next attempt, so misses
        // do not pile up.
        child->release();
        waitpid(static_cast<pid_t>(child->pid()), nullptr, 0);
    }
    return nullptr;
}

// Polls until the process stops reporting STILL_ACTIVE (or 5 s pass).
DWORD wait_for_exit(HANDLE h) {
    // Starting from STILL_ACTIVE gets the loop going. A process that really ended with that code,
    // 259, cannot be told from a running one here and would use up all the polls; such a case
    // needs WaitForSingleObject.
    DWORD code = STILL_ACTIVE;
    for (int i = 0; i < 5000 && code == STILL_ACTIVE; ++i) {
        EXPECT_TRUE(GetExitCodeProcess(h, &code));
        if (code == STILL_ACTIVE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return code;
}

TEST(ProcessHandles, ChildReportsStillActiveThenItsExitCodeModulo256) {
    // 300 is 256 + 44, so 44 is the code expected below.
    Child child(300);
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child.pid());
    ASSERT_NE(h, nullptr);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    child.release();
    EXPECT_EQ(wait_for_exit(h), 44u);
    // Reaped: the pid is no longer a child of ours, but the handle keeps the code.
    EXPECT_EQ(waitpid(static_cast<pid_t>(child.pid()), nullptr, WNOHANG), -1);
    ASSERT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 44u);
    EXPECT_TRUE(CloseHandle(h));
}

// The end of a process is seen by waiting on it, also when its exit code
// happens to be STILL_ACTIVE.
TEST(ProcessHandles, WaitSeesTheEndEvenOfAProcessEndingWith259) {
    Child child(0);
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE,
                           child.pid());
    ASSERT_NE(h, nullptr);
    // A timeout of 0 only looks, while 20 really waits; both must time out because the child is
    // still blocked on its pipe.
    EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(h, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    // An exit status holds eight bits and would turn 259 into 3. Reading back the full value below
    // shows that the code given here is remembered apart from that status.
    ASSERT_TRUE(TerminateProcess(h, STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(h, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(CloseHandle(h));

    Child other(0);
    // Opened without SYNCHRONIZE, so the wait is refused for lack of a right, whereas the value
    // 0x7 further down fails as no handle at all.
    HANDLE no_sync = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, other.pid());
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(no_sync, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7), 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(no_sync);
    other.release();
}

TEST(ProcessHandles, HandlesOnOneProcessShareItsExitCode) {
    Child child(7);
    HANDLE a = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, child.pid());
    HANDLE b = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, child.pid());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    child.release();
    // This poll reaps the child, after which the kernel has no status left to give. The second
    // handle can therefore know the code only through what the two share.
    EXPECT_EQ(wait_for_exit(a), 7u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(b, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(a);
    CloseHandle(b);
}

TEST(ProcessHandles, TerminateKillsWithTheGivenCode) {
    Child child(0);
    HANDLE h = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, child.pid());
    ASSERT_NE(h, nullptr);
    // The child is never released, so code 1 can only come from the termination; left alone it
    // would exit with 0.
    EXPECT_TRUE(TerminateProcess(h, 1));
    EXPECT_EQ(wait_for_exit(h), 1u);
    // An ended process cannot be terminated again.
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(h, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(h);
}

TEST(ProcessHandles, RightsAreChecked) {
    Child child(0);
    HANDLE query_only = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child.pid());
    HANDLE terminate_only = OpenProcess(PROCESS_TERMINATE, FALSE, child.pid());
    ASSERT_NE(query_only, nullptr);
    ASSERT_NE(terminate_only, nullptr);
    // The error is cleared before each refused call, so that a value left by the previous one
    // cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(query_only, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    DWORD code = 0;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeProcess(terminate_only, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0);
    EXPECT_EQ(GetProcessId(terminate_only), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetProcessId(query_only), static_cast<DWORD>(child.pid()));
    // The refused calls must have left the child running: it is ended only now, and the other
    // handle reads the code 3.
    EXPECT_TRUE(TerminateProcess(terminate_only, 3));
    EXPECT_EQ(wait_for_exit(query_only), 3u);
    CloseHandle(query_only);
    CloseHandle(terminate_only);
}

// The right to terminate is checked when the process is opened: a process
// of another user, which this one may not signal, does not open with it.
TEST(ProcessHandles, TheRightToTerminateIsCheckedOnOpening) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root, to run a part of the test as another user";
    }
    Child target(0); // runs as root
    // Privileges are given up in a separate process, because the test program could not get them
    // back afterwards.
    const pid_t tester = fork();
    if (tester == 0) {
        // The group is changed first, since after setuid the process no longer has the right to
        // change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(1);
        }
        SetLastError(0);
        const bool refused = OpenProcess(PROCESS_TERMINATE, FALSE, target.pid()) == nullptr &&
                             GetLastError() == ERROR_ACCESS_DENIED;
        HANDLE query = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, target.pid());
        // Status 7 means that opening to terminate was refused while opening to query worked; 2
        // means either went otherwise, and 1 that the user could not be switched.
        _exit(refused && query != nullptr ? 7 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(tester, &status, 0), tester);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    target.release();
}

TEST(ProcessHandles, BadHandlesAndIdsFailCleanly) {
    DWORD code = 0;
    for (HANDLE bad : {static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(0x1234)}) {
        SetLastError(0);
        EXPECT_FALSE(GetExitCodeProcess(bad, &code));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(TerminateProcess(bad, 1));
        EXPECT_FALSE(CloseHandle(bad));
    }
    // A closed handle is stale for good.
    Child child(0);
    // Even a handle with every right is worthless once closed, and the child behind it is still
    // running at this point.
    HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, child.pid());
    ASSERT_TRUE(CloseHandle(h));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetExitCodeProcess(h, &code));

    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A pid that names no process (beyond the kernel's pid range).
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0x7FFFFFF0u), nullptr);
    child.release();
}

TEST(ProcessHandles, ThreadIdsAreNotProcessIds) {
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    std::thread thread([&] {
        tid = gettid();
        // The thread stays alive until the check is over, so its id is refused for being a thread
        // and not for having vanished.
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (tid == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Linux draws thread ids and process ids from the same numbers, and only the first thread's id
    // equals the process id.
    ASSERT_NE(tid.load(), getpid());
    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(tid.load())), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    done = true;
    thread.join();
}

TEST(ProcessHandles, AReapedChildKeepsItsEnd) {
    Child child(9);
    HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, child.pid());
    ASSERT_NE(h, nullptr);
    child.release();
    EXPECT_EQ(wait_for_exit(h), 9u);
    // Repeating the round shows that a refused termination does not replace the stored 9 with its
    // own code 1.
    for (int i = 0; i < 3; ++i) {
        SetLastError(0);
        EXPECT_FALSE(TerminateProcess(h, 1));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeProcess(h, &code));
        EXPECT_EQ(code, 9u);
    }
    EXPECT_EQ(GetProcessId(h), child.pid());
    CloseHandle(h);
}

// Checks that `h`, whose process ended unseen by it, reports the end and
// leaves the new process `reused` with the same id alone.
void expect_old_end(HANDLE h, pid_t pid) {
    DWORD code = 0;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeProcess(h, &code)) << "ended, with a code nobody told us";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(TerminateProcess(h, 1));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the new process was never signalled";
}

TEST(ProcessHandles, AHandleNeverFollowsItsIdToANewProcess) {
    // A child reaped through the handle keeps its exit code.
    auto first = std::make_unique<Child>(5);
    const pid_t pid = static_cast<pid_t>(first->pid());
    HANDLE reaped_here = OpenProcess(PROCESS_ALL_ACCESS, FALSE, first->pid());
    ASSERT_NE(reaped_here, nullptr);
    first->release();
    // Reaping is needed here as well as the code: the kernel does not hand out an id again while
    // its ended process is still uncollected.
    ASSERT_EQ(wait_for_exit(reaped_here), 5u);

    // A child reaped elsewhere, before its handle looked.
    auto second = child_with_pid(pid, 0);
    if (!second) {
        CloseHandle(reaped_here);
        GTEST_SKIP() << "the system gives no way to reuse a process id on purpose";
    }
    HANDLE reaped_elsewhere = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    ASSERT_NE(reaped_elsewhere, nullptr);
    second->release();
    // The test takes the exit status itself before the handle is ever queried, so the handle has
    // no way to learn the code.
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);

    // Other processes of a busy machine may keep taking the id first.
    std::unique_ptr<Child> third = child_with_pid(pid, 0);
    if (!third) {
        CloseHandle(reaped_here);
        CloseHandle(reaped_elsewhere);
        GTEST_SKIP() << "other processes kept taking the process id";
    }
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(reaped_here, &code));
    EXPECT_EQ(code, 5u) << "still the old end";
    EXPECT_FALSE(TerminateProcess(reaped_here, 1));
    expect_old_end(reaped_elsewhere, pid);

    // Opening the same number again must reach the process that has it now, while the two older
    // handles stay with their ended ones.
    HANDLE fresh = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(GetExitCodeProcess(fresh, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE)) << "a handle on the new process";
    third->release();
    EXPECT_EQ(wait_for_exit(fresh), 0u);
    for (HANDLE h : {reaped_here, reaped_elsewhere, fresh}) {
        CloseHandle(h);
    }
}

TEST(ProcessHandles, AProcessThatIsNotAChildEndsForGoodToo) {
    // A grandchild, left to the system when its parent exits.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t parent = fork();
    if (parent == 0) {
        // Forking twice and letting the middle process exit leaves a process that this one cannot
        // wait for, so its exit status is out of reach.
        pid_t grandchild = fork();
        if (grandchild == 0) {
            close(fds[0]);
            close(fds[1]);
            pause();
            _exit(0);
        }
        _exit(write(fds[1], &grandchild, sizeof grandchild) == sizeof grandchild ? 0 : 1);
    }
    // With the write end closed here, the read below ends instead of hanging if the middle process
    // dies without sending the id.
    close(fds[1]);
    pid_t pid = 0;
    ASSERT_EQ(read(fds[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
    close(fds[0]);
    waitpid(parent, nullptr, 0);

    HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    ASSERT_NE(h, nullptr);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    // Killed from elsewhere and collected by the system, unseen by the handle;
    // then its id goes to a new process.
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // Signal 0 sends nothing and only asks whether the id is taken. An ended process still counts
    // until it is collected, so the loop waits for the collection too.
    for (int i = 0; i < 5000 && kill(pid, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_ptr<Child> reused = kill(pid, 0) == 0 ? nullptr : child_with_pid(pid, 0);
    if (!reused) {
        CloseHandle(h);
        GTEST_SKIP() << "the process id could not be reused on purpose";
    }
    expect_old_end(h, pid);
    reused->release();
    CloseHandle(h);
}

TEST(ProcessHandles, CurrentProcessPseudoHandle) {
    HANDLE self = GetCurrentProcess();
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(self, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(GetProcessId(self), GetCurrentProcessId());
    EXPECT_TRUE(CloseHandle(self)); // harmless, as on the platform
    // Library code never ends the program.
    EXPECT_FALSE(TerminateProcess(self, 0));
    // A real handle on the own id is refused like the pseudo handle, so the check cannot rest on
    // the special handle value alone.
    HANDLE own = OpenProcess(PROCESS_ALL_ACCESS, FALSE, GetCurrentProcessId());
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(TerminateProcess(own, 0));
    CloseHandle(own);
}

TEST(KernelServices, ModuleAndTickCount) {
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(nullptr));
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(u"user32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    const DWORD before = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x00000004 gives
    // 20.
    const DWORD elapsed = GetTickCount() - before;
    // One millisecond is allowed for rounding, and the upper limit is wide enough for a busy
    // machine.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
