/*
 * Checks the window functions of the Win32 API by their visible effects: return values, last-error
 * codes, geometry and the order of messages a window procedure receives. Most tests share a
 * fixture whose recorder plays two parts: its log keeps the messages by window, and a function
 * placed in its handlers under a message number answers that message. Both last through a test, so
 * a test that looks at a single step clears the log just before it, and one that wants the default
 * behaviour back clears the handlers. The test at the end needs no window and uses none of this.
 */
#include "../window_fixture.h"

#include "host/client_pixels.h"

#include <functional>
#include <string>
#include <thread>

namespace tarn::test {
namespace {

using Windows = WindowTest;

TEST_F(Windows, CreationMessagesReachTheProcedureBeforeCreateReturns) {
    HWND during_create = nullptr;
    void* create_param = nullptr;
    recorder.handlers[WM_CREATE] = [&](HWND hwnd, WPARAM, LPARAM lParam) -> LRESULT {
        // IsWindow is asked while WM_CREATE is being handled, so the later comparison with hwnd
        // shows that the handle was already valid before CreateWindowExW returned it.
        during_create = IsWindow(hwnd) ? hwnd : nullptr;
        create_param = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        return 0;
    };
    // Only the address matters: it goes in as the last argument of CreateWindowExW and must come
    // back unchanged as lpCreateParams.
    int marker = 0;
    HWND hwnd = CreateWindowExW(0, recording_class, u"Orrery", WS_OVERLAPPEDWINDOW, 10, 20, 300,
                                200, nullptr, nullptr, GetModuleHandleW(nullptr), &marker);
    ASSERT_NE(hwnd, nullptr);
    windows.push_back(hwnd);
    // The window's list is compared without a filter, so an extra message fails the test just as a
    // missing or misplaced one does.
    EXPECT_EQ(recorder.messages(hwnd),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                 WM_MOVE}));
    EXPECT_EQ(during_create, hwnd);
    EXPECT_EQ(create_param, &marker);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // The title comes from the default handling of WM_NCCREATE.
    WCHAR title[16];
    EXPECT_EQ(GetWindowTextW(hwnd, title, 16), 6);
    EXPECT_EQ(std::u16string(title), u"Orrery");
}

TEST_F(Windows, CreationCanBeRefused) {
    struct Case {
        UINT message;
        LRESULT answer;
        // The last messages the refused window must get, in order. Whatever came before them is
        // not compared.
        std::vector<UINT> tail;
    };
    // Refusing WM_NCCREATE leads straight to WM_NCDESTROY; refusing WM_CREATE, which comes later,
    // sends WM_DESTROY first.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        recorder.log.clear();
        recorder.handlers.clear();
        recorder.handlers[c.message] = [&](HWND, WPARAM, LPARAM) { return c.answer; };
        EXPECT_EQ(CreateWindowExW(0, recording_class, u"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        ASSERT_FALSE(recorder.log.empty());
        // The call returned null, so the handle of the refused window can only be had from the
        // log. The log was cleared for this case, so its first entry belongs to this window.
        const HWND refused = recorder.log.front().hwnd;
        EXPECT_FALSE(IsWindow(refused));
        std::vector<UINT> seen = recorder.messages(refused);
        // Must hold before the subtraction below, which would otherwise step back past the start
        // of seen.
        ASSERT_GE(seen.size(), c.tail.size());
        EXPECT_EQ(std::vector<UINT>(seen.end() - static_cast<ptrdiff_t>(c.tail.size()), seen.end()),
                  c.tail);
    }
}

TEST_F(Windows, ClassesRegisterOnceByName) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = u"TarnOnce";
    const ATOM atom = RegisterClassW(&wc);
    ASSERT_NE(atom, 0);
    wc.lpszClassName = u"TARNONCE"; // names ignore case
    // Cleared first so that a code left by an earlier call cannot satisfy the check that follows.
    // The same is done before the other last-error checks.
    SetLastError(0);
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    // The atom names the class too.
    HWND hwnd = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    SetLastError(0);
    // A class cannot go while a window uses it. The same call succeeds below once the window is
    // destroyed, and after that the name is unknown to CreateWindowExW.
    EXPECT_FALSE(UnregisterClassW(u"TarnOnce", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassW(u"TarnOnce", nullptr));
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, u"TarnOnce", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

    WNDCLASSEXW bad{};
    // The size is filled in because RegisterClassExW also refuses a structure with a wrong cbSize,
    // which would hide the reason tested here.
    bad.cbSize = sizeof bad;
    bad.lpszClassName = u"TarnNoProc";
    EXPECT_EQ(RegisterClassExW(&bad), 0); // no window procedure
}

TEST_F(Windows, OverlappedFrameKeepsTheClientSize) {
    // The wanted client area. The frame adds 8 on the left, right and bottom and 31 on top, so the
    // outer window is 1216 by 799.
    RECT r{0, 0, 1200, 760};
    ASSERT_TRUE(AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE));
    EXPECT_EQ(r.left, -8);
    EXPECT_EQ(r.top, -31);
    EXPECT_EQ(r.right, 1208);
    EXPECT_EQ(r.bottom, 768);
    HWND hwnd =
        CreateWindowExW(0, recording_class, u"Tarn", WS_OVERLAPPEDWINDOW, 100, 50, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(hwnd);
    RECT client{}, outer{};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 1200);
    EXPECT_EQ(client.bottom, 760);
    ASSERT_TRUE(GetWindowRect(hwnd, &outer));
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, 1216);
    // One WM_SIZE in all, sent during creation, with the client width in the low word of lParam
    // and the height in the high word.
    const auto sizes = recorder.all(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(1200, 760));

    // The client origin lies inside the frame: 100 + 8 = 108 across and 50 + 31 = 81 down.
    // ScreenToClient must undo this exactly.
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(hwnd, &p));
    EXPECT_EQ(p.x, 108);
    EXPECT_EQ(p.y, 81);
    ASSERT_TRUE(ScreenToClient(hwnd, &p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    // Menus and other frames.
    RECT popup{0, 0, 10, 10};
    AdjustWindowRect(&popup, WS_POPUP, FALSE);
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.bottom, 10);
    // The menu bar takes 20 more above the client area: -31 - 20 = -51.
    RECT with_menu{0, 0, 10, 10};
    AdjustWindowRect(&with_menu, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_EQ(with_menu.top, -51);
}

TEST_F(Windows, SetWindowPosReportsSizeAndMoveBeforeReturning) {
    HWND hwnd = create(100, 100, 400, 300);
    struct Case {
        const char* name;
        int x, y, cx, cy;
        UINT flags;
        std::vector<UINT> expected;
        // The lParam expected in the first WM_SIZE; 0 skips that check, for the cases that send
        // none.
        LPARAM size;
    };
    // The sizes given to create are client sizes, so the outer size is measured here. Adding 400
    // and 300 to it leaves the frame alone and takes the client area from 400 by 300 to 800 by
    // 600.
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    // The cases run in order on one window. "same place" depends on "move" having put it at 10,
    // 20: the position messages are still sent, but WM_MOVE is not.
    const Case cases[] = {
        {"resize",
         0,
         0,
         w + 400,
         h + 300,
         SWP_NOMOVE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE},
         MAKELPARAM(800, 600)},
        {"move",
         10,
         20,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE},
         0},
        {"same place",
         10,
         20,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.log.clear();
        ASSERT_TRUE(SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOACTIVATE));
        // Only the listed messages are compared, so others sent by the call do not matter, but the
        // order and number of these do.
        EXPECT_EQ(recorder.only(hwnd, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                                       WM_SIZE, WM_MOVE}),
                  c.expected);
        if (c.size) {
            EXPECT_EQ(recorder.all(hwnd, WM_SIZE).at(0).lParam, c.size);
        }
    }
    // The size left by the first case and the position left by the second must both have survived
    // the later calls.
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 10);
    EXPECT_EQ(outer.top, 20);

    ASSERT_TRUE(MoveWindow(hwnd, 5, 6, 300, 200, TRUE));
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 5);
    EXPECT_EQ(outer.right - outer.left, 300);
}

// The tracking sizes a window gives in WM_GETMINMAXINFO limit the size it is
// created with and later sizes, for overlapped windows and windows with a
// sizing border.
TEST_F(Windows, TrackingSizesLimitCreationAndSizing) {
    // Has to be in place before any window is created, since WM_GETMINMAXINFO is the first message
    // of a creation.
    recorder.handlers[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{200, 150};
        info->ptMaxTrackSize = POINT{400, 300};
        return 0;
    };
    struct Case {
        const char* name;
        DWORD style;
        SIZE created;
        std::function<void(HWND)> resize; // null: the size as created
        SIZE expected;
    };
    // The returned lambda captures by value because it runs after this one has returned, when cx
    // and cy no longer exist.
    const auto set_window_pos = [](int cx, int cy) {
        return [=](HWND h) { SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER); };
    };
    const auto move_window = [](int cx, int cy) {
        return [=](HWND h) { MoveWindow(h, 10, 10, cx, cy, TRUE); };
    };
    // Each dimension is limited by itself: 100 by 900 becomes 200 by 300, and 1000 by 250 becomes
    // 400 by 250. A plain pop-up, with neither caption nor sizing border, keeps the size it was
    // given.
    const Case cases[] = {
        {"created too small", WS_OVERLAPPEDWINDOW, {100, 100}, nullptr, {200, 150}},
        {"created too large", WS_OVERLAPPEDWINDOW, {900, 900}, nullptr, {400, 300}},
        {"created within", WS_OVERLAPPEDWINDOW, {300, 200}, nullptr, {300, 200}},
        {"pop-up", WS_POPUP, {100, 900}, nullptr, {100, 900}},
        {"pop-up with a sizing border", WS_POPUP | WS_THICKFRAME, {100, 900}, nullptr, {200, 300}},
        {"SetWindowPos too small",
         WS_OVERLAPPEDWINDOW,
         {300, 200},
         set_window_pos(50, 50),
         {200, 150}},
        {"MoveWindow too large",
         WS_OVERLAPPEDWINDOW,
         {300, 200},
         move_window(1000, 250),
         {400, 250}},
        {"pop-up moved", WS_POPUP, {300, 200}, move_window(50, 50), {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = CreateWindowExW(0, recording_class, u"", c.style, 10, 10, c.created.cx,
                                    c.created.cy, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        windows.push_back(hwnd);
        if (c.resize) {
            recorder.log.clear();
            c.resize(hwnd);
            // True for the overlapped cases and false for the plain pop-up, whose size is not
            // limited.
            if (c.style & WS_CAPTION) {
                EXPECT_FALSE(recorder.all(hwnd, WM_GETMINMAXINFO).empty()); // asked again
            }
        }
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        EXPECT_EQ(outer.right - outer.left, c.expected.cx);
        EXPECT_EQ(outer.bottom - outer.top, c.expected.cy);
        DestroyWindow(hwnd);
    }
}

TEST_F(Windows, RaisingChangesWhatIsUnderThePoint) {
    HWND lower = create_shown(100, 100, 200, 200);
    HWND upper = create_shown(150, 150, 200, 200);
    // Inside both windows: the lower one starts at 100, the upper one at 150, and each is at least
    // 200 wide and high.
    const POINT overlap{180, 180};
    EXPECT_EQ(WindowFromPoint(overlap), upper);
    // Without SWP_NOACTIVATE, raising the window also activates it, hence the foreground check.
    // The call that lowers it again passes the flag.
    ASSERT_TRUE(SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(WindowFromPoint(overlap), lower);
    EXPECT_EQ(GetForegroundWindow(), lower);
    ASSERT_TRUE(
        SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(WindowFromPoint(overlap), upper);
    ShowWindow(upper, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(overlap), lower);
    // A point outside both windows gives null rather than some desktop window.
    EXPECT_EQ(WindowFromPoint(POINT{1900, 1000}), nullptr);
}

TEST_F(Windows, ShowingActivatesAndFocuses) {
    HWND hwnd = create(0, 0, 100, 100);
    recorder.log.clear();
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // the first call gives FALSE and the repeated one TRUE.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    // Activation and focus happen within the position change: WM_ACTIVATE and WM_SETFOCUS come
    // after WM_WINDOWPOSCHANGING and before WM_WINDOWPOSCHANGED.
    EXPECT_EQ(recorder.only(hwnd, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATE, WM_SETFOCUS,
                                   WM_WINDOWPOSCHANGED}),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATE, WM_SETFOCUS,
                                 WM_WINDOWPOSCHANGED}));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW)); // was visible

    HWND other = create(200, 0, 100, 100);
    ShowWindow(other, SW_SHOWNA);
    EXPECT_EQ(GetFocus(), hwnd); // shown without activation
    ASSERT_TRUE(SetForegroundWindow(other));
    EXPECT_EQ(GetFocus(), other);
    // The wParam of WM_KILLFOCUS names the window that gains the focus. The last entry is used
    // because it belongs to the latest change.
    const auto lost = recorder.all(hwnd, WM_KILLFOCUS);
    ASSERT_FALSE(lost.empty());
    EXPECT_EQ(reinterpret_cast<HWND>(lost.back().wParam), other);

    // Hiding the active window passes activation on.
    EXPECT_TRUE(ShowWindow(other, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(other));
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
}

TEST_F(Windows, TitlesAndUserData) {
    HWND hwnd = create(0, 0, 50, 50);
    ASSERT_TRUE(SetWindowTextW(hwnd, u"Orrery pilot"));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 12);
    // Room for six characters and the terminator, so "Orrery pilot" is cut to "Orrery" and the
    // returned count leaves the terminator out.
    WCHAR small[7];
    EXPECT_EQ(GetWindowTextW(hwnd, small, 7), 6);
    EXPECT_EQ(std::u16string(small), u"Orrery");
    // A null title is accepted and empties the text.
    ASSERT_TRUE(SetWindowTextW(hwnd, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);

    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
    // SetWindowLongPtrW returns the value it replaces, so each call confirms the one before: 0,
    // then 42.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, -7), 42);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), -7);
    // The class asked for 16 extra bytes: two slots.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 99);
    SetLastError(0);
    // Offset 8 is the second slot; offset 16 is the first one past the extra bytes and must be
    // refused.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 16), 0);
    EXPECT_EQ(GetLastError(), 1413u); // ERROR_INVALID_INDEX
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recording_proc));
}

TEST_F(Windows, StaleNullAndForeignHandlesFailCleanly) {
    HWND stale = create(0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(stale));
    // Four kinds of bad handle: one whose window is destroyed, null, an arbitrary number, and the
    // address of an object that is not a window.
    const HWND bad_handles[] = {stale, nullptr, reinterpret_cast<HWND>(0x12345),
                                reinterpret_cast<HWND>(&recorder)};
    RECT r;
    POINT p{};
    WCHAR text[4];
    PAINTSTRUCT ps;
    // Each entry returns true when its call failed in the expected way. Where null has a meaning
    // of its own, as in InvalidateRect, PostMessageW and PeekMessageW, the entry returns true
    // without making the call.
    const std::pair<const char*, std::function<bool(HWND)>> calls[] = {
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h) == FALSE; }},
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW) == FALSE; }},
        {"UpdateWindow", [](HWND h) { return UpdateWindow(h) == FALSE; }},
        {"SetWindowPos", [](HWND h) { return SetWindowPos(h, nullptr, 0, 0, 1, 1, 0) == FALSE; }},
        {"GetWindowRect", [&](HWND h) { return GetWindowRect(h, &r) == FALSE; }},
        {"GetClientRect", [&](HWND h) { return GetClientRect(h, &r) == FALSE; }},
        {"ClientToScreen", [&](HWND h) { return ClientToScreen(h, &p) == FALSE; }},
        {"SetWindowTextW", [](HWND h) { return SetWindowTextW(h, u"x") == FALSE; }},
        {"GetWindowTextW", [&](HWND h) { return GetWindowTextW(h, text, 4) == 0; }},
        {"SetWindowLongPtrW", [](HWND h) { return SetWindowLongPtrW(h, GWLP_USERDATA, 1) == 0; }},
        {"InvalidateRect",
         [](HWND h) { return h == nullptr || InvalidateRect(h, nullptr, 0) == 0; }},
        {"PostMessageW",
         [](HWND h) { return h == nullptr || PostMessageW(h, WM_USER, 0, 0) == 0; }},
        {"SendMessageW", [](HWND h) { return SendMessageW(h, WM_USER, 0, 0) == 0; }},
        {"SetCapture", [](HWND h) { return SetCapture(h) == nullptr && GetCapture() == nullptr; }},
        {"SetForegroundWindow", [](HWND h) { return SetForegroundWindow(h) == FALSE; }},
        {"BeginPaint", [&](HWND h) { return BeginPaint(h, &ps) == nullptr; }},
        {"PeekMessageW",
         [](HWND h) {
             MSG m;
             return h == nullptr || PeekMessageW(&m, h, 0, 0, PM_REMOVE) == FALSE;
         }},
    };
    for (HWND h : bad_handles) {
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            SetLastError(0);
            EXPECT_TRUE(call(h));
            // For null only the result is checked: some entries make no call, and SetCapture takes
            // null as a request to release the capture.
            if (h) {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
            }
        }
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(Windows, ClosingDestroysThroughTheDefaultProcedure) {
    HWND kept = create(0, 0, 10, 10);
    // Answers WM_CLOSE without passing it on, so the default handling that would destroy the
    // window does not run.
    recorder.handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
    SendMessageW(kept, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(kept)); // the procedure declined

    recorder.handlers.clear();
    SendMessageW(kept, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(kept));
    // The log was not cleared between the two attempts, so WM_CLOSE appears twice: first declined,
    // then followed by the destruction.
    EXPECT_EQ(recorder.only(kept, {WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CLOSE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(Windows, OnlyTheOwningThreadDestroys) {
    HWND hwnd = create(0, 0, 10, 10);
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        result = DestroyWindow(hwnd);
        // The last error is kept per thread, so it must be read on the thread that made the call.
        error = GetLastError();
    });
    // Joining before the checks makes the plain variables written by the other thread visible here
    // without a race.
    other.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(Windows, WindowsEndWithTheirThread) {
    HWND orphan = nullptr;
    std::thread other([&] {
        orphan = CreateWindowExW(0, recording_class, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        ShowWindow(orphan, SW_SHOW);
    });
    // The thread ends without destroying its window, and the window must be gone by the time join
    // returns.
    other.join();
    ASSERT_NE(orphan, nullptr);
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_FALSE(PostMessageW(orphan, WM_USER, 0, 0));
    // The orphan was shown on its thread, and no other window is there to take over, so the
    // foreground must be empty.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    // No messages reach a procedure once its thread is gone.
    EXPECT_TRUE(recorder.only(orphan, {WM_DESTROY, WM_NCDESTROY}).empty());
    // The host no longer shows it.
    host::ClientImage image;
    EXPECT_FALSE(host::read_client_pixels(orphan, image));
}

TEST(SystemServices, ScreenMetricsAndCursors) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    // Agrees with the frame sizes tested above: 23 for the caption and 8 for the border make 31 on
    // top.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
    EXPECT_EQ(GetSystemMetrics(12345), 0);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    // Loading a system cursor again must give the same handle, so callers can compare handles to
    // tell cursors apart.
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_IBEAM), arrow);
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(GetModuleHandleW(nullptr), u"custom"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(static_cast<uintptr_t>(0x04090409)));
}

} // namespace
} // namespace tarn::test
