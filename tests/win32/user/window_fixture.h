// A window class whose procedure records every message it receives, and a
// fixture that leaves the window manager as it found it (no windows, no
// queued messages, no keys or buttons down, Caps Lock off).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace tarn::test {

// Records messages that reach the test windows and puts windows, queue and input back in order
// between tests. recording_proc appends a message to the Recorder that current_recorder() points
// at, then returns a handler's answer or passes the message to DefWindowProcW. WindowTest points
// current_recorder() at its own recorder before a test makes windows, and sets it back to null
// after they are destroyed and the queue is drained. Tests call create() or create_shown(), act,
// and then read the log by window handle.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the recording procedure saw, and optional handlers that replace the
// default handling of single messages.
struct Recorder {
    std::vector<Received> log;
    // A handler takes the place of DefWindowProcW entirely, so it must return a value that fits
    // its message, such as 0 from WM_CREATE to let creation go on.
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;

    std::vector<UINT> messages(HWND hwnd) const {
        std::vector<UINT> ids;
        for (const Received& r : log) {
            if (r.hwnd == hwnd) {
                ids.push_back(r.message);
            }
        }
        return ids;
    }
    // The messages of `hwnd` that are among `wanted`, in order.
    std::vector<UINT> only(HWND hwnd, std::initializer_list<UINT> wanted) const {
        std::vector<UINT> ids;
        for (const Received& r : log) {
            if (r.hwnd == hwnd &&
                std::find(wanted.begin(), wanted.end(), r.message) != wanted.end()) {
                ids.push_back(r.message);
            }
        }
        return ids;
    }
    std::vector<Received> all(HWND hwnd, UINT message) const {
        std::vector<Received> found;
        for (const Received& r : log) {
            if (r.hwnd == hwnd && r.message == message) {
                found.push_back(r);
            }
        }
        return found;
    }
};

// One pointer for the whole process, not one per thread, so windows made on other threads record
// here too.
inline Recorder*& current_recorder() {
    static Recorder* recorder = nullptr;
    return recorder;
}

inline LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorder* r = current_recorder();
    if (r) {
        // Logged before the handler runs, so answered messages appear as well, and messages sent
        // from inside a handler come after the one that caused them.
        r->log.push_back(Received{hwnd, message, wParam, lParam});
        const auto h = r->handlers.find(message);
        if (h != r->handlers.end()) {
            return h->second(hwnd, wParam, lParam);
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline constexpr const char16_t* recording_class = u"TarnTestRecorder";
inline constexpr const char16_t* double_click_class = u"TarnTestDoubleClicks";

inline void register_test_classes() {
    for (auto [name, style] : {std::pair{recording_class, 0u},
                               std::pair{double_click_class, static_cast<UINT>(CS_DBLCLKS)}}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = style;
        wc.lpfnWndProc = recording_proc;
        wc.cbWndExtra = 16;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        RegisterClassExW(&wc); // a second call finds it registered
    }
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        register_test_classes();
        current_recorder() = &recorder;
        // Test windows may be smaller than a frame's minimum tracking size,
        // as those of a program that answers WM_GETMINMAXINFO; tests of the
        // limits give their own answer.
        recorder.handlers[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{0, 0};
            return 0;
        };
        drain();
    }

    // Destroying windows still sends messages to the recorder and its handlers. The test body's
    // locals are gone by then, so a handler for WM_DESTROY or the like must not refer to them.
    void TearDown() override {
        for (HWND hwnd : windows) {
            if (IsWindow(hwnd)) {
                DestroyWindow(hwnd);
            }
        }
        release_all_input();
        drain();
        current_recorder() = nullptr;
    }

    // A top-level window whose client area is `width` x `height` at client
    // origin (`x`, `y`) on the screen.
    HWND create(int x, int y, int width, int height, const char16_t* cls = recording_class,
                DWORD style = WS_OVERLAPPEDWINDOW) {
        // AdjustWindowRect gives negative left and top. With a frame of 8 at the sides and bottom
        // and 31 on top, a 400 x 300 client at (100, 100) becomes a 416 x 339 window at (92, 69).
        RECT r{0, 0, width, height};
        AdjustWindowRect(&r, style, FALSE);
        HWND hwnd =
            CreateWindowExW(0, cls, u"test", style, x + r.left, y + r.top, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(hwnd, nullptr);
        windows.push_back(hwnd);
        return hwnd;
    }

    HWND create_shown(int x, int y, int width, int height, const char16_t* cls = recording_class) {
        HWND hwnd = create(x, y, width, height, cls);
        ShowWindow(hwnd, SW_SHOW);
        // Showing leaves the client area to be painted; validating it keeps that WM_PAINT out of a
        // later pump().
        ValidateRect(hwnd, nullptr);
        return hwnd;
    }

    // Retrieves and dispatches everything waiting; returns what was retrieved.
    std::vector<MSG> pump() {
        std::vector<MSG> seen;
        MSG msg;
        // TranslateMessage is not called, so keys give no WM_CHAR here. A WM_PAINT handler must
        // validate its window, or the loop never ends.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            seen.push_back(msg);
            if (msg.message != WM_QUIT) {
                DispatchMessageW(&msg);
            }
        }
        return seen;
    }

    static void drain() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PAINT) {
                // PM_REMOVE does not take WM_PAINT away while an update region remains, so without
                // this the loop would not end.
                ValidateRect(msg.hwnd, nullptr);
            }
        }
    }

    static void key(WORD vk, bool up, DWORD flags = 0, WORD scan = 0) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.wScan = scan;
        in.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
        ASSERT_EQ(SendInput(1, &in, sizeof in), 1u);
    }
    static void tap(WORD vk) {
        key(vk, false);
        key(vk, true);
    }
    static void mouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0, DWORD time = 0) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = dx;
        in.mi.dy = dy;
        in.mi.mouseData = data;
        in.mi.dwFlags = flags;
        in.mi.time = time;
        ASSERT_EQ(SendInput(1, &in, sizeof in), 1u);
    }

    static void release_all_input() {
        // The right Ctrl and Alt differ from the left ones by the extended flag.
        for (WORD vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) {
            if (GetAsyncKeyState(vk) < 0) {
                key(vk, true, vk == VK_RCONTROL || vk == VK_RMENU ? KEYEVENTF_EXTENDEDKEY : 0);
            }
        }
        // Codes below 0x08 include the mouse buttons, which need mouse events. The unsided
        // modifiers are skipped because they follow their left and right keys.
        for (WORD vk = 0x08; vk < 0xFF; ++vk) {
            if (GetAsyncKeyState(vk) < 0 && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) {
                key(vk, true);
            }
        }
        for (auto [vk, flag] :
             {std::pair{VK_LBUTTON, MOUSEEVENTF_LEFTUP}, std::pair{VK_RBUTTON, MOUSEEVENTF_RIGHTUP},
              std::pair{VK_MBUTTON, MOUSEEVENTF_MIDDLEUP}}) {
            if (GetAsyncKeyState(vk) < 0) {
                mouse(static_cast<DWORD>(flag));
            }
        }
        drain();
        // GetKeyState follows the messages this thread has retrieved, hence the drain first. Its
        // low bit is the toggle.
        if (GetKeyState(VK_CAPITAL) & 1) {
            tap(VK_CAPITAL);
            drain();
        }
        ReleaseCapture();
    }

    Recorder recorder;
    // Tests that call CreateWindowExW themselves add the handle here for TearDown, which skips
    // those already destroyed.
    std::vector<HWND> windows;
};

} // namespace tarn::test
