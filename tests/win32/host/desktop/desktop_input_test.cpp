// The desktop's input as the desktop host hands it to the subset, followed
// through SendInput's routing to the messages a window receives (on the
// headless host, in process: the translation does not need a desktop).
#include "../../user/window_fixture.h"

#include "host/desktop/desktop_input.h"

#include <optional>
#include <string>

namespace tarn::test {
namespace {

using tarn::host::desktop::absolute_coordinate;
using tarn::host::desktop::DesktopEvent;
using tarn::host::desktop::EventKind;
using tarn::host::desktop::input_for;
using tarn::host::desktop::PointerFrame;

class DesktopInput : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        hwnd = create_shown(100, 50, 300, 200);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        frame.client_origin = origin;
        frame.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        drain();
        recorder.log.clear();
    }

    // Hands `event` to the subset as the desktop host does; false when it
    // makes no input.
    bool deliver(const DesktopEvent& event) {
        std::vector<INPUT> in = input_for(event, frame, cursor);
        if (in.empty()) {
            return false;
        }
        EXPECT_EQ(SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)), in.size());
        return true;
    }
    bool key(int usage, bool down) {
        DesktopEvent e;
        e.kind = EventKind::key;
        e.usage = usage;
        e.down = down;
        return deliver(e);
    }
    void pointer(EventKind kind, int x, int y, int button = 0, bool down = false, int wheel_y = 0,
                 int wheel_x = 0) {
        DesktopEvent e;
        e.kind = kind;
        e.window = reinterpret_cast<uintptr_t>(hwnd);
        e.x = x;
        e.y = y;
        e.button = button;
        e.down = down;
        e.wheel_y = wheel_y;
        e.wheel_x = wheel_x;
        EXPECT_TRUE(deliver(e));
    }
    // Retrieves, translates and dispatches everything waiting.
    void pump_translated() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    HWND hwnd = nullptr;
    PointerFrame frame;
    std::optional<POINT> cursor;
};

// Keys are read by their place on the keyboard: the subset's layout gives
// the virtual key, the scan code and the extended flag reach the window, and
// TranslateMessage types the characters.
TEST_F(DesktopInput, KeysArriveWithVirtualKeyScanCodeExtendedFlagAndCharacters) {
    constexpr int left_shift = 0xE1;
    const struct {
        const char* label;
        int usage;
        bool shifted;
        WPARAM vk;
        int scan;
        bool extended;
        std::u16string typed;
    } cases[] = {
        {"A", 0x04, false, 'A', 0x1E, false, u"a"},
        {"Shift+A", 0x04, true, 'A', 0x1E, false, u"A"},
        {"Q", 0x14, false, 'Q', 0x10, false, u"q"},
        {"= typing +", 0x2E, true, VK_OEM_PLUS, 0x0D, false, u"+"},
        {"-", 0x2D, false, VK_OEM_MINUS, 0x0C, false, u"-"},
        {"Escape", 0x29, false, VK_ESCAPE, 0x01, false, u"\x1b"},
        {"Right", 0x4F, false, VK_RIGHT, 0x4D, true, u""},
        {"Delete", 0x4C, false, VK_DELETE, 0x53, true, u""},
        {"keypad Enter", 0x58, false, VK_RETURN, 0x1C, true, u"\r"},
        {"keypad 7", 0x5F, false, VK_NUMPAD7, 0x47, false, u"7"},
        {"right Ctrl", 0xE4, false, VK_CONTROL, 0x1D, true, u""},
        {"F12", 0x45, false, VK_F12, 0x58, false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.log.clear();
        std::u16string typed;
        recorder.handlers[WM_CHAR] = [&](HWND, WPARAM ch, LPARAM) -> LRESULT {
            typed += static_cast<char16_t>(ch);
            return 0;
        };
        if (c.shifted) {
            ASSERT_TRUE(key(left_shift, true));
        }
        ASSERT_TRUE(key(c.usage, true));
        ASSERT_TRUE(key(c.usage, false));
        if (c.shifted) {
            ASSERT_TRUE(key(left_shift, false));
        }
        pump_translated();
        std::vector<Received> downs;
        for (const Received& r : recorder.all(hwnd, WM_KEYDOWN)) {
            if (r.wParam != VK_SHIFT) {
                downs.push_back(r);
            }
        }
        ASSERT_EQ(downs.size(), 1u);
        const auto lparam = static_cast<DWORD>(downs[0].lParam);
        EXPECT_EQ(downs[0].wParam, c.vk);
        EXPECT_EQ(static_cast<int>((lparam >> 16) & 0xFF), c.scan);
        EXPECT_EQ((lparam >> 24) & 1, c.extended ? 1u : 0u);
        ASSERT_EQ(recorder.all(hwnd, WM_KEYUP).size(), c.shifted ? 2u : 1u);
        EXPECT_EQ(typed, c.typed);
    }
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0) << "a key was left down";
}

TEST_F(DesktopInput, KeysTheLayoutLacksMakeNoInput) {
    for (int usage : {0x00, 0x48 /* Pause */, 0x68 /* F13 */, 0x7F /* mute */, 0x90}) {
        SCOPED_TRACE(usage);
        EXPECT_FALSE(key(usage, true));
    }
}

// The pointer in the desktop window's client coordinates becomes the
// subset's cursor on its screen; each button and the wheels arrive as on
// Windows, routed by the subset (the capture keeps a drag outside).
TEST_F(DesktopInput, PointerArrivesInClientAndScreenCoordinates) {
    const LONG ox = frame.client_origin.x, oy = frame.client_origin.y;
    // Two moves waiting together are one.
    pointer(EventKind::motion, 5, 5);
    pointer(EventKind::motion, 10, 20);
    pump();
    ASSERT_EQ(recorder.all(hwnd, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(recorder.all(hwnd, WM_MOUSEMOVE)[0].lParam, MAKELPARAM(10, 20));
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, ox + 10);
    EXPECT_EQ(at.y, oy + 20);

    const struct {
        int button;
        UINT down;
        UINT up;
        WORD x_button;
    } buttons[] = {
        {1, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},        {2, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
        {3, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},        {4, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1},
        {5, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2},
    };
    int x = 30;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        recorder.log.clear();
        pointer(EventKind::button, x, 40, b.button, true);
        pointer(EventKind::button, x, 40, b.button, false);
        pump();
        const std::vector<UINT> seen = recorder.only(hwnd, {WM_MOUSEMOVE, b.down, b.up});
        EXPECT_EQ(seen, (std::vector<UINT>{WM_MOUSEMOVE, b.down, b.up}));
        for (UINT message : {b.down, b.up}) {
            const std::vector<Received> got = recorder.all(hwnd, message);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].lParam, MAKELPARAM(x, 40));
            EXPECT_EQ(HIWORD(got[0].wParam), b.x_button);
        }
        x += 10; // far enough apart to be no double click
    }

    recorder.log.clear();
    pointer(EventKind::wheel, 60, 70, 0, false, -1);
    pointer(EventKind::wheel, 60, 70, 0, false, 0, 2);
    pump();
    const std::vector<Received> vertical = recorder.all(hwnd, WM_MOUSEWHEEL);
    const std::vector<Received> horizontal = recorder.all(hwnd, WM_MOUSEHWHEEL);
    ASSERT_EQ(vertical.size(), 1u);
    ASSERT_EQ(horizontal.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(vertical[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(horizontal[0].wParam), 2 * WHEEL_DELTA);
    EXPECT_EQ(vertical[0].lParam, MAKELPARAM(ox + 60, oy + 70)); // screen coordinates

    // A drag out of the window: the window that took the capture on the
    // press gets the moves and the release, in its client coordinates.
    recorder.log.clear();
    recorder.handlers[WM_LBUTTONDOWN] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
        SetCapture(h);
        return 0;
    };
    pointer(EventKind::button, 50, 50, 1, true);
    pump();
    pointer(EventKind::motion, -40, -30);
    pointer(EventKind::button, -40, -30, 1, false);
    pump();
    const std::vector<Received> moves = recorder.all(hwnd, WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(-40, -30));
    ASSERT_EQ(recorder.all(hwnd, WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(recorder.all(hwnd, WM_LBUTTONUP)[0].lParam, MAKELPARAM(-40, -30));
    ReleaseCapture();
}

// Absolute positions come back to the very pixel on any screen width.
TEST(DesktopInputCoordinates, AbsolutePositionsMapBackExactly) {
    for (int width : {1, 7, 640, 1366, 1920, 3840, 7680}) {
        for (int x = 0; x < width; ++x) {
            const LONG dx = absolute_coordinate(x, width);
            ASSERT_GE(dx, 0);
            ASSERT_LE(dx, 65535);
            ASSERT_EQ(static_cast<int>((static_cast<int64_t>(dx) * width) >> 16), x)
                << x << " of " << width;
        }
    }
}

} // namespace
} // namespace tarn::test
