/*
 * Exercises the message queue of a thread through the Win32 calls that fill, filter, wait on and
 * empty it. A typical test posts messages, sends input or invalidates a window on its own thread,
 * retrieves the results with PeekMessageW, GetMessageW or pump, and compares the message numbers
 * in order, then single parameters. Replies of the window procedure are set in recorder.handlers,
 * and recorder is later asked what a window received. Tests with a second thread join it before
 * their last look at the queue, and the test that lowers the post quota puts the default back.
 */
#include "../window_fixture.h"

#include "user/messages/queue.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

namespace tarn::test {
namespace {

using Messages = WindowTest;

// Keeps the message numbers in retrieval order, so that a whole sequence is compared at once;
// windows and parameters are checked by index afterwards.
std::vector<UINT> ids(const std::vector<MSG>& msgs) {
    std::vector<UINT> out;
    for (const MSG& m : msgs) {
        out.push_back(m.message);
    }
    return out;
}

TEST_F(Messages, RetrievalFollowsPostedQuitInputPaint) {
    HWND hwnd = create_shown(100, 100, 200, 200);
    SetCursorPos(1800, 1000); // away from the window: no mouse message
    drain();
    // Everything is queued before anything is retrieved, in an order unlike
    // the retrieval order.
    InvalidateRect(hwnd, nullptr, FALSE);
    // One tap accounts for both WM_KEYDOWN and WM_KEYUP in the expected sequence.
    tap('Q');
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    // Requested before the thread message is posted, yet expected after it: the quit waits until
    // no posted message is left.
    PostQuitMessage(3);
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 2, 0, 0);
    const std::vector<MSG> seen = pump();
    // pump goes on past WM_QUIT, so the key messages and the paint appear in the same result.
    EXPECT_EQ(ids(seen), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT, WM_KEYDOWN, WM_KEYUP,
                                            WM_PAINT}));
    // Index 2 is the quit: the exit code arrives in wParam, and like the thread message at index 1
    // it belongs to no window.
    EXPECT_EQ(seen[2].wParam, 3u);
    EXPECT_EQ(seen[2].hwnd, nullptr);
    EXPECT_EQ(seen[0].hwnd, hwnd);
    EXPECT_EQ(seen[1].hwnd, nullptr);
}

TEST_F(Messages, PaintOnlyWhileAnUpdateRegionExists) {
    HWND hwnd = create_shown(0, 0, 100, 100);
    MSG msg;
    // A freshly shown window has nothing to paint here, so the paints below come from the
    // InvalidateRect call alone.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    InvalidateRect(hwnd, nullptr, FALSE);
    // WM_PAINT stays as long as the region does, removed or not.
    for (UINT flags : {PM_NOREMOVE, PM_REMOVE, PM_REMOVE}) {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, flags));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        EXPECT_EQ(msg.hwnd, hwnd);
    }
    const RECT left_half{0, 0, 50, 100};
    // Validating columns 0 to 49 leaves 50 to 99 in the region, so its bounds start at 50 and
    // WM_PAINT is still due.
    ValidateRect(hwnd, &left_half);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    // A hidden window is not painted, but keeps its region for when it shows.
    ShowWindow(hwnd, SW_HIDE);
    // Clears what hiding the window queued, so that the next peek could only find a paint for the
    // hidden window.
    drain();
    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(ids(pump()), std::vector<UINT>{WM_PAINT});
}

TEST_F(Messages, DispatchedPaintIsValidatedByDefault) {
    HWND hwnd = create_shown(0, 0, 100, 100);
    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_EQ(ids(pump()), std::vector<UINT>{WM_PAINT}); // pumping ends: painted once
    // With a null rectangle the call only tells whether a region exists; none is left because the
    // default handling of WM_PAINT validated it.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

TEST_F(Messages, UpdateWindowPaintsAtOnceWithTheUpdateBounds) {
    HWND hwnd = create_shown(0, 0, 300, 200);
    std::vector<RECT> painted;
    std::vector<BOOL> erase;
    // Records what BeginPaint reports for each paint. BeginPaint also validates the region, which
    // is why the queue holds no WM_PAINT afterwards.
    recorder.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted.push_back(ps.rcPaint);
        erase.push_back(ps.fErase);
        EndPaint(h, &ps);
        return 0;
    };
    UpdateWindow(hwnd);
    EXPECT_TRUE(painted.empty()); // nothing to paint

    // The painted rectangle bounds both: left min(10, 100) = 10, top min(20, 5) = 5, right max(30,
    // 120) = 120, bottom max(40, 25) = 40.
    const RECT a{10, 20, 30, 40}, b{100, 5, 120, 25};
    InvalidateRect(hwnd, &a, FALSE);
    // One TRUE marks the pending paint for erasing, although the call before it passed FALSE.
    InvalidateRect(hwnd, &b, TRUE);
    ASSERT_TRUE(UpdateWindow(hwnd));
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].left, 10);
    EXPECT_EQ(painted[0].top, 5);
    EXPECT_EQ(painted[0].right, 120);
    EXPECT_EQ(painted[0].bottom, 40);
    EXPECT_TRUE(erase[0]); // the class has no background brush: not erased
    // WM_ERASEBKGND comes second because BeginPaint sends it from inside the WM_PAINT handler.
    EXPECT_EQ(recorder.only(hwnd, {WM_PAINT, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    // Invalidation outside the client area is dropped.
    const RECT outside{400, 400, 500, 500};
    InvalidateRect(hwnd, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

TEST_F(Messages, FiltersChooseWindowsAndRanges) {
    HWND a = create(0, 0, 10, 10);
    HWND b = create(0, 0, 10, 10);
    PostMessageW(a, WM_USER + 1, 0, 0);
    PostMessageW(b, WM_USER + 2, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    PostMessageW(a, WM_APP, 0, 0);
    MSG msg;
    // The filter on b passes over the older message for a and leaves it queued.
    ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    // The handle -1 asks for messages that belong to no window, so the thread message is found
    // ahead of a's older one.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    // The range finds WM_APP behind WM_USER + 1. PM_NOREMOVE leaves it in place, so pump still
    // returns both in posting order.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(ids(pump()), (std::vector<UINT>{WM_USER + 1, WM_APP}));
}

TEST_F(Messages, SendRunsAtOnceOnTheSameThreadAndWaitsForAnother) {
    HWND hwnd = create(0, 0, 10, 10);
    // The sum depends on both parameters, so the caller's result shows that they and the return
    // value arrived: 40 + 2 = 42 here, 1 + 2 = 3 from the other thread.
    recorder.handlers[WM_USER] = [](HWND, WPARAM w, LPARAM l) -> LRESULT {
        return static_cast<LRESULT>(w + static_cast<WPARAM>(l));
    };
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 40, 2), 42);
    EXPECT_EQ(recorder.messages(hwnd).back(), static_cast<UINT>(WM_USER));

    // From another thread the message waits for this thread to look at its
    // queue, and runs before posted messages are retrieved.
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    const DWORD me = GetCurrentThreadId();
    std::atomic<LRESULT> result{0};
    std::atomic<bool> done{false};
    std::thread sender([&] {
        result = SendMessageW(hwnd, WM_USER, 1, 2);
        // Must come before the post. If the post came first, the loop could wake, still see false
        // and wait again with no further message to end the wait.
        done = true;
        PostThreadMessageW(me, WM_USER + 2, 0, 0); // wakes the loop below
    });
    while (!done) {
        // The sender blocks in SendMessageW until this thread runs the handler, and nothing else
        // in the loop could run it, so the wait itself has to serve sent messages.
        WaitMessage();
    }
    sender.join();
    EXPECT_EQ(result.load(), 3);
    // The two entries are the direct send and the one from the thread.
    EXPECT_EQ(recorder.only(hwnd, {WM_USER, WM_USER + 1}),
              (std::vector<UINT>{WM_USER, WM_USER})); // the posted one is still queued
    EXPECT_EQ(ids(pump()), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(Messages, WaitMessageWakesForAPostFromAnotherThread) {
    HWND hwnd = create(0, 0, 10, 10);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); // the queue exists and is empty
    const DWORD me = GetCurrentThreadId();
    for (bool to_window : {false, true}) {
        SCOPED_TRACE(to_window);
        std::thread poster([&] {
            // Gives this thread time to start waiting, so that the post has to wake it. If the
            // post wins the race, its message is still new and the wait returns at once, so both
            // orders pass.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (to_window) {
                PostMessageW(hwnd, WM_USER + 7, 0, 0);
            } else {
                PostThreadMessageW(me, WM_USER + 7, 0, 0);
            }
        });
        ASSERT_TRUE(WaitMessage());
        poster.join();
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 7));
    }
}

TEST_F(Messages, WaitMessageIgnoresWhatWasAlreadySeen) {
    create(0, 0, 10, 10);
    MSG msg;
    PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
    // Looking at the message marks it as seen, even though PM_NOREMOVE leaves it queued.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The message is still queued but not new: only a new arrival wakes.
    const DWORD me = GetCurrentThreadId();
    std::atomic<bool> posted{false};
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Set before the post, so a wait ended by the new message finds it true, while one ended
        // early by the old message would find it false.
        posted = true;
        PostThreadMessageW(me, WM_USER + 1, 0, 0);
    });
    WaitMessage();
    EXPECT_TRUE(posted.load());
    late.join();
    EXPECT_EQ(ids(pump()), (std::vector<UINT>{WM_USER, WM_USER + 1}));
}

// Destroying a window takes its posted messages out of the queue; messages
// for other windows and for the thread stay.
TEST_F(Messages, DestroyedWindowsLeaveNoPostedMessages) {
    HWND doomed = create(0, 0, 10, 10);
    HWND other = create(20, 0, 10, 10);
    drain();
    PostMessageW(doomed, WM_USER + 1, 0, 0);
    PostMessageW(other, WM_USER + 2, 0, 0);
    // A null window posts to the calling thread itself, so this message has no window and survives
    // the destruction.
    PostMessageW(nullptr, WM_USER + 3, 0, 0);
    PostMessageW(doomed, WM_USER + 4, 0, 0);
    DestroyWindow(doomed);
    std::vector<UINT> left;
    MSG msg;
    // The range limits the loop to the numbers posted here, so other messages left by the windows
    // do not enter the list.
    while (PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE)) {
        left.push_back(msg.message);
    }
    EXPECT_EQ(left, (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));
}

TEST_F(Messages, PostingToAThreadWithoutQueueFails) {
    DWORD id = 0;
    // The thread makes no message call and has ended before the post, so its id names no queue.
    std::thread other([&] { id = GetCurrentThreadId(); });
    other.join();
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(Messages, TranslateMessagePostsCharacters) {
    HWND hwnd = create_shown(0, 0, 10, 10);
    key(VK_SHIFT, false);
    tap('1');
    key(VK_SHIFT, true);
    std::vector<MSG> seen;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        seen.push_back(msg);
        // Posts WM_CHAR while the key releases still wait as input. Posted messages come first, so
        // the character is retrieved right after its WM_KEYDOWN.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(ids(seen), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
    // The Shift key held down turns 1 into an exclamation mark; the character also carries the
    // lParam of the key press that made it.
    EXPECT_EQ(seen[2].wParam, static_cast<WPARAM>(u'!'));
    EXPECT_EQ(seen[2].hwnd, hwnd);
    EXPECT_EQ(seen[2].lParam, seen[1].lParam);
}

TEST_F(Messages, DispatchNeedsALiveWindowOfTheThread) {
    HWND hwnd = create(0, 0, 10, 10);
    MSG msg{hwnd, WM_USER, 0, 0, 0, {}};
    DestroyWindow(hwnd);
    SetLastError(0);
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// WM_QUIT is retrieved whatever range the filter asks for, however it was
// posted, and once.
TEST_F(Messages, QuitIsRetrievedWhateverTheRange) {
    create(0, 0, 10, 10);
    struct Case {
        const char* name;
        std::function<void()> quit;
    };
    // Each way of quitting uses exit code 5, so the same wParam check serves them all.
    const Case cases[] = {
        {"PostQuitMessage", [] { PostQuitMessage(5); }},
        {"PostThreadMessageW", [] { PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 5, 0); }},
        {"PostMessageW to no window", [] { PostMessageW(nullptr, WM_QUIT, 5, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drain();
        c.quit();
        MSG msg{};
        // Neither peek removes the quit, so the same message has to satisfy two filters that
        // exclude its number and then the GetMessageW call.
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), WM_USER, WM_USER, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(GetMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST), FALSE);
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, 5u);
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    }
}

// A queue holds a limited number of posted messages; posting past it fails
// until the thread reads some.
TEST_F(Messages, PostingPastTheQuotaFails) {
    HWND hwnd = create(0, 0, 10, 10);
    struct Case {
        const char* name;
        std::function<BOOL(UINT)> post;
    };
    const Case cases[] = {
        {"to a window", [&](UINT m) { return PostMessageW(hwnd, m, 0, 0); }},
        {"to no window", [](UINT m) { return PostMessageW(nullptr, m, 0, 0); }},
        {"to the thread", [](UINT m) { return PostThreadMessageW(GetCurrentThreadId(), m, 0, 0); }},
    };
    user::set_post_quota(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drain();
        // WM_USER to WM_USER + 2 fill the quota of three and WM_USER + 9 is refused. Removing the
        // first makes room for WM_USER + 3, and the final list shows that the refused one left
        // nothing behind.
        for (UINT i = 0; i < 3; ++i) {
            EXPECT_TRUE(c.post(WM_USER + i));
        }
        SetLastError(0);
        EXPECT_FALSE(c.post(WM_USER + 9));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
        MSG msg;
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
        EXPECT_TRUE(c.post(WM_USER + 3)); // room again
        EXPECT_EQ(ids(pump()), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    }
    // Zero selects the default quota, not a quota of no messages. Without this, later tests would
    // run with a limit of three.
    user::set_post_quota(0);
    drain();
    EXPECT_EQ(user::post_quota(), 10000u); // as on Windows
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(PostMessageW(hwnd, WM_USER, 0, 0)) << i;
    }
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
    drain();
}

// System messages whose parameters are pointers cannot go through the
// functions that return before the message is handled.
TEST_F(Messages, PointerMessagesAreOnlySent) {
    HWND hwnd = create(0, 0, 10, 10);
    // Starts from an empty queue, so the check after the loop proves that the refused calls queued
    // nothing.
    drain();
    const DWORD me = GetCurrentThreadId();
    for (UINT message : {WM_SETTEXT, WM_GETTEXT, WM_CREATE, WM_NCCREATE, WM_GETMINMAXINFO,
                         WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE}) {
        SCOPED_TRACE(message);
        const struct {
            const char* name;
            std::function<BOOL()> call;
        } calls[] = {
            {"PostMessageW", [&] { return PostMessageW(hwnd, message, 0, 0); }},
            {"PostMessageW to no window", [&] { return PostMessageW(nullptr, message, 0, 0); }},
            {"PostThreadMessageW", [&] { return PostThreadMessageW(me, message, 0, 0); }},
            {"SendNotifyMessageW", [&] { return SendNotifyMessageW(hwnd, message, 0, 0); }},
        };
        for (const auto& c : calls) {
            SCOPED_TRACE(c.name);
            SetLastError(0);
            EXPECT_FALSE(c.call());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
        }
    }
    EXPECT_TRUE(pump().empty());
    // Messages without pointers, system ones too, post as ever.
    EXPECT_TRUE(PostMessageW(hwnd, WM_TIMER, 1, 0));
    // The refusal covers system messages only; a WM_USER message may carry a pointer, here to a
    // local that outlives the pump.
    EXPECT_TRUE(PostMessageW(hwnd, WM_USER, 0, reinterpret_cast<LPARAM>(&me)));
    EXPECT_EQ(ids(pump()), (std::vector<UINT>{WM_TIMER, WM_USER}));
}

// TARN_POST_QUOTA sets the quota of a process; it is read when the first
// message is posted.
[[noreturn]] void post_with_quota_from_environment() {
    setenv("TARN_POST_QUOTA", "2", 1);
    const DWORD me = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread has a queue
    const bool two = PostThreadMessageW(me, WM_USER, 0, 0) && PostThreadMessageW(me, WM_USER, 0, 0);
    const bool third = PostThreadMessageW(me, WM_USER, 0, 0);
    // Reports through the exit code: 7 if two posts were accepted and the third was refused for
    // the quota, otherwise 1. _Exit skips destructors and exit handlers.
    std::_Exit(two && !third && GetLastError() == ERROR_NOT_ENOUGH_QUOTA ? 7 : 1);
}

TEST(PostQuota, ComesFromTheEnvironment) {
    // The threadsafe style starts the test program anew for the child, so the quota is read there
    // for the first time. A plain fork would inherit one that earlier tests had already caused to
    // be read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(post_with_quota_from_environment(), ::testing::ExitedWithCode(7), "");
}

TEST_F(Messages, GetMessageEndsWithQuit) {
    create(0, 0, 10, 10);
    PostMessageW(nullptr, WM_USER, 0, 0);
    PostQuitMessage(9);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 9u);
    // The queue is empty by now, so a call that accepted these arguments would block instead of
    // returning -1.
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x999), 0, 0), -1);
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
}

// A procedure that runs while GetMessageW looks for a message may leave any
// last error behind; GetMessageW still waits for the message.
TEST_F(Messages, GetMessageFailsOnlyForItsOwnArguments) {
    HWND a = create_shown(100, 100, 100, 100);
    create_shown(300, 100, 100, 100); // active
    // The click on the inactive window runs this handler, which leaves an error code behind and
    // eats the click. GetMessageW then has no message and must keep waiting instead of taking the
    // error for its own.
    recorder.handlers[WM_MOUSEACTIVATE] = [](HWND, WPARAM, LPARAM) -> LRESULT {
        SetLastError(ERROR_ACCESS_DENIED);
        return MA_ACTIVATEANDEAT;
    };
    // The point lies in the first window, which covers 100 to 199 on both axes, and left of the
    // second, which starts at 300.
    SetCursorPos(150, 150);
    drain();
    mouse(MOUSEEVENTF_LEFTDOWN); // eaten: nothing is left to retrieve
    const DWORD me = GetCurrentThreadId();
    std::thread poster([me] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostThreadMessageW(me, WM_USER + 5, 0, 0);
    });
    MSG msg{};
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    poster.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    EXPECT_EQ(recorder.all(a, WM_LBUTTONDOWN).size(), 0u);
}

} // namespace
} // namespace tarn::test
