#include "../user/window_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace tarn::test {
namespace {

using QuitSignals = WindowTest;

// SIGINT and SIGTERM become WM_QUIT for the thread that owns the windows and
// wake it from WaitMessage, whichever thread the signal lands on.
TEST_F(QuitSignals, WakeTheWindowThreadWithAQuitMessage) {
    create(0, 0, 10, 10); // this thread now owns the windows
    MSG msg;
    for (int signo : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signo);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        std::thread sender([signo] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            kill(getpid(), signo);
        });
        ASSERT_TRUE(WaitMessage());
        sender.join();
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(128 + signo));
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)); // one quit per signal
    }
}

TEST_F(QuitSignals, OtherThreadsAreNotTold) {
    create(0, 0, 10, 10);
    bool other_got_quit = true;
    std::thread other([&] {
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); // has a queue of its own
        raise(SIGINT);
        other_got_quit = PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) != FALSE;
    });
    other.join();
    EXPECT_FALSE(other_got_quit);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

// A program that has stopped pumping messages is not ended by one quit
// signal (it waits as a message), but a second one ends it.
[[noreturn]] void window_thread_that_never_pumps(int signals) {
    register_test_classes();
    HWND window = CreateWindowExW(0, recording_class, u"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        std::_Exit(3);
    }
    for (int i = 0; i < signals; ++i) {
        raise(SIGTERM);
    }
    std::_Exit(4);
}

TEST(QuitSignalsUnanswered, OneWaitsASecondEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(window_thread_that_never_pumps(1), ::testing::ExitedWithCode(4), "");
    EXPECT_EXIT(window_thread_that_never_pumps(2), ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
} // namespace tarn::test
