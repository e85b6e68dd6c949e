/*
 * Injects synthetic keyboard and mouse events and checks the messages the window thread then
 * retrieves: which window they reach, in what order, and with which parameters. Tests inject
 * through key(), tap(), mouse(), SetCursorPos or SendInput, and pump() then retrieves and
 * dispatches the result and returns it, while the shared recorder logs what the window procedures
 * saw and lets a test install its own handlers. Routing is decided at retrieval, so whatever a
 * test changes between injecting and pumping (focus, capture, window position) is part of what it
 * checks. drain() clears away setup messages before the part being measured. Key translation is
 * also checked directly, by calls that need no window.
 */
#include "../window_fixture.h"

#include <future>
#include <string>
#include <thread>

namespace tarn::test {
namespace {

using Input = WindowTest;

// ---- keyboard ----

TEST_F(Input, KeyStateFollowsTheMessageBeingHandled) {
    HWND hwnd = create_shown(0, 0, 100, 100);
    struct Seen {
        UINT message;
        WPARAM vk;
        bool shift_down;
        std::u16string typed;
    };
    std::vector<Seen> seen;
    // The keyboard state is read inside the handler because it moves with each retrieved message:
    // after pump() returns, only the final state would be left to see. Releases are recorded with
    // empty text, and bits 16 to 23 of lParam supply the scan code for the translation.
    auto record = [&](HWND, WPARAM vk, LPARAM lParam, UINT message) -> LRESULT {
        BYTE keys[256];
        GetKeyboardState(keys);
        WCHAR text[8] = {};
        const int n = message == WM_KEYDOWN
                          ? ToUnicodeEx(static_cast<UINT>(vk), (lParam >> 16) & 0xFF, keys, text, 8,
                                        0, GetKeyboardLayout(0))
                          : 0;
        seen.push_back(Seen{message, vk, GetKeyState(VK_SHIFT) < 0, std::u16string(text, n)});
        return 0;
    };
    recorder.handlers[WM_KEYDOWN] = [&](HWND h, WPARAM w, LPARAM l) {
        return record(h, w, l, WM_KEYDOWN);
    };
    recorder.handlers[WM_KEYUP] = [&](HWND h, WPARAM w, LPARAM l) {
        return record(h, w, l, WM_KEYUP);
    };
    // The second argument of key() is false for a press and true for a release. Shift is released
    // before the second tap, so the six messages are Shift down, A down, A up, Shift up, A down, A
    // up.
    key(VK_SHIFT, false);
    tap('A');
    key(VK_SHIFT, true);
    tap('A');
    // Queued but not yet retrieved: the thread's state has not moved.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState('A'), 0);
    pump();
    ASSERT_EQ(seen.size(), 6u);
    // The state already includes the message being handled: Shift counts as down during its own
    // WM_KEYDOWN and as up during its own WM_KEYUP. The same snapshot drives the translation, so
    // the first A types "A" and the second "a".
    const struct {
        UINT message;
        WPARAM vk;
        bool shift_down;
        const char16_t* typed;
    } expected[] = {
        {WM_KEYDOWN, VK_SHIFT, true, u""}, {WM_KEYDOWN, 'A', true, u"A"},
        {WM_KEYUP, 'A', true, u""},        {WM_KEYUP, VK_SHIFT, false, u""},
        {WM_KEYDOWN, 'A', false, u"a"},    {WM_KEYUP, 'A', false, u""},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].message, expected[i].message);
        EXPECT_EQ(seen[i].vk, expected[i].vk);
        EXPECT_EQ(seen[i].shift_down, expected[i].shift_down);
        EXPECT_EQ(seen[i].typed, expected[i].typed);
    }
    // The whole value is compared, so neither the held bit nor the low bit may be set once Shift
    // has been released.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    (void)hwnd;
}

TEST_F(Input, CapsLockTogglesAndInvertsShift) {
    create_shown(0, 0, 100, 100);
    std::u16string typed;
    recorder.handlers[WM_CHAR] = [&](HWND, WPARAM c, LPARAM) -> LRESULT {
        typed += static_cast<char16_t>(c);
        return 0;
    };
    // WM_CHAR comes from TranslateMessage, so this test runs its own loop. The lists other tests
    // compare with pump() contain key messages but no WM_CHAR.
    auto type_with_translation = [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    };
    tap(VK_CAPITAL);
    type_with_translation();
    // The low bit of the key state is the toggle and the high bit, which makes the value negative,
    // is the key being held. A full tap leaves the first set and the second clear.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_GE(GetKeyState(VK_CAPITAL), 0); // toggled on, but not held
    tap('B');
    key(VK_SHIFT, false);
    tap('B');
    tap('1'); // Caps Lock leaves digits alone
    key(VK_SHIFT, true);
    type_with_translation();
    // With Caps Lock on, B alone types "B" and Shift with B types "b", while Shift with 1 still
    // types "!".
    EXPECT_EQ(typed, u"Bb!");
    tap(VK_CAPITAL);
    type_with_translation();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

struct KeyCase {
    // Becomes the name of the generated test, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    UINT vk;
    std::vector<UINT> held; // keys down besides vk
    // Sets only the toggle bit of Caps Lock; the key itself is not held.
    bool caps = false;
    // Empty when the key types nothing. The length matters as well as the content, since one case
    // expects a single NUL character.
    std::u16string expected;
};

class ToUnicodeTable : public testing::TestWithParam<KeyCase> {};

// The 256-byte keyboard state is built by hand, so the result depends only on the array, the key
// and its scan code, not on injected input or on what other tests left behind.
TEST_P(ToUnicodeTable, TypesTheUsLayoutCharacter) {
    const KeyCase& c = GetParam();
    BYTE keys[256] = {};
    for (UINT vk : c.held) {
        // 0x80 marks a key as down, while 0x01, used for Caps Lock below, marks it as toggled on.
        keys[vk] = 0x80;
    }
    if (c.caps) {
        keys[VK_CAPITAL] = 0x01;
    }
    keys[c.vk] = 0x80;
    WCHAR out[8] = {};
    const int n = ToUnicodeEx(c.vk, MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC), keys, out, 8, 0,
                              GetKeyboardLayout(0));
    // A negative result, which ToUnicodeEx uses for dead keys, would be a wild length for the
    // string, so it is read as no text. Building the string from the count keeps an embedded NUL:
    // "ctrl_at" yields one character, not an empty string.
    EXPECT_EQ(std::u16string(out, n > 0 ? n : 0), c.expected);
}

// Caps Lock and Shift cancel out for letters, and Caps Lock does not touch digits. Ctrl turns C
// into 0x03 with or without Shift, but Ctrl with 5 types nothing. Alt alone leaves the letter as
// it is, while Ctrl and Alt together type nothing for E.
INSTANTIATE_TEST_SUITE_P(
    Keys, ToUnicodeTable,
    testing::Values(
        KeyCase{"a", 'A', {}, false, u"a"}, KeyCase{"shift_a", 'A', {VK_SHIFT}, false, u"A"},
        KeyCase{"caps_a", 'A', {}, true, u"A"},
        KeyCase{"caps_shift_a", 'A', {VK_SHIFT}, true, u"a"},
        KeyCase{"digit", '7', {}, false, u"7"}, KeyCase{"shift_7", '7', {VK_SHIFT}, false, u"&"},
        KeyCase{"caps_digit", '7', {}, true, u"7"},
        KeyCase{"shift_0", '0', {VK_SHIFT}, false, u")"},
        KeyCase{"semicolon", VK_OEM_1, {}, false, u";"},
        KeyCase{"colon", VK_OEM_1, {VK_SHIFT}, false, u":"},
        KeyCase{"quote", VK_OEM_7, {VK_SHIFT}, false, u"\""},
        KeyCase{"backslash", VK_OEM_5, {}, false, u"\\"},
        KeyCase{"tilde", VK_OEM_3, {VK_SHIFT}, false, u"~"},
        KeyCase{"brace", VK_OEM_4, {VK_SHIFT}, false, u"{"},
        KeyCase{"keypad_5", VK_NUMPAD5, {}, false, u"5"},
        KeyCase{"keypad_divide", VK_DIVIDE, {}, false, u"/"},
        KeyCase{"keypad_add", VK_ADD, {}, false, u"+"},
        KeyCase{"enter", VK_RETURN, {}, false, u"\r"},
        KeyCase{"ctrl_enter", VK_RETURN, {VK_CONTROL}, false, u"\n"},
        KeyCase{"tab", VK_TAB, {}, false, u"\t"}, KeyCase{"backspace", VK_BACK, {}, false, u"\b"},
        KeyCase{"escape", VK_ESCAPE, {}, false, u"\x1B"},
        KeyCase{"space", VK_SPACE, {VK_SHIFT}, false, u" "},
        KeyCase{"ctrl_c", 'C', {VK_CONTROL}, false, u"\x03"},
        KeyCase{"ctrl_shift_c", 'C', {VK_CONTROL, VK_SHIFT}, false, u"\x03"},
        KeyCase{"ctrl_bracket", VK_OEM_4, {VK_CONTROL}, false, u"\x1B"},
        KeyCase{"ctrl_at", '2', {VK_CONTROL, VK_SHIFT}, false, std::u16string(1, u'\0')},
        KeyCase{"ctrl_digit", '5', {VK_CONTROL}, false, u""},
        KeyCase{"alt_letter", 'F', {VK_MENU}, false, u"f"},
        KeyCase{"altgr_letter", 'E', {VK_CONTROL, VK_MENU}, false, u""},
        KeyCase{"arrow", VK_LEFT, {}, false, u""}, KeyCase{"f5", VK_F5, {}, false, u""},
        KeyCase{"shift_alone", VK_SHIFT, {}, false, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToUnicode, KeyReleasesAndBadArguments) {
    BYTE keys[256] = {};
    WCHAR out[4];
    // Bit 15 of the scan code marks a release. A release types nothing by default, and the same
    // call with 0x2 in the flags translates it, giving one character. A null keyboard state and a
    // buffer of length zero both give 0.
    EXPECT_EQ(ToUnicodeEx('A', 0x1E | 0x8000, keys, out, 4, 0, nullptr), 0);
    EXPECT_EQ(ToUnicodeEx('A', 0x1E | 0x8000, keys, out, 4, 0x2, nullptr), 1);
    EXPECT_EQ(ToUnicodeEx('A', 0x1E, nullptr, out, 4, 0, nullptr), 0);
    EXPECT_EQ(ToUnicodeEx('A', 0x1E, keys, out, 0, 0, nullptr), 0);
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
    // 0x36 is the scan code of the right Shift key. The plain mapping folds it into VK_SHIFT, and
    // only the extended mapping tells left from right.
    EXPECT_EQ(MapVirtualKeyW(0x36, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
    EXPECT_EQ(MapVirtualKeyW(0x36, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_RSHIFT));
    EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), static_cast<UINT>(u'/'));
}

// The buffer receives the characters the result counts and nothing more: no
// terminator, and nothing at all when the key types nothing.
TEST(ToUnicode, WritesOnlyTheCharactersItCounts) {
    BYTE keys[256] = {};
    // 0xAAAA is a filler that none of these keys types, so a cell that still holds it was not
    // written.
    WCHAR out[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    ASSERT_EQ(ToUnicodeEx('A', 0x1E, keys, out, 4, 0, GetKeyboardLayout(0)), 1);
    EXPECT_EQ(out[0], u'a');
    EXPECT_EQ(out[1], 0xAAAA);
    // The filler is put back so that a write by the second call, which types nothing, would show.
    out[0] = 0xAAAA;
    EXPECT_EQ(ToUnicodeEx(VK_LEFT, 0x4B, keys, out, 4, 0, GetKeyboardLayout(0)), 0);
    EXPECT_EQ(out[0], 0xAAAA);
}

// The low word of lParam is the repeat count, bits 16 to 23 the scan code, bit 24 the extended
// key, bit 29 Alt held, bit 30 the key was down before, and bit 31 a release. So 0xC01E0001 is the
// release of a key with scan code 0x1E, and 0x20210001 is scan code 0x21 pressed while Alt is
// down.
TEST_F(Input, KeyMessagesCarryTheirLParamBits) {
    HWND hwnd = create_shown(0, 0, 100, 100);
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::pair<UINT, DWORD>> expected; // message and lParam
    };
    // When a case gives no scan code, the message carries the one belonging to the virtual key:
    // VK_RIGHT with the extended flag arrives as 0x014D0001, scan code 0x4D with bit 24 set. The
    // "scan code only" case passes no virtual key, and 0x10 appears unchanged in its lParam.
    const Case cases[] = {
        {"press and release",
         [] { tap('A'); },
         {{WM_KEYDOWN, 0x001E0001u}, {WM_KEYUP, 0xC01E0001u}}},
        {"auto-repeat",
         [] {
             key('A', false);
             // A second press without a release in between is a repeat: bit 30 gets set, turning
             // 0x001E0001 into 0x401E0001.
             key('A', false);
             key('A', true);
         },
         {{WM_KEYDOWN, 0x001E0001u}, {WM_KEYDOWN, 0x401E0001u}, {WM_KEYUP, 0xC01E0001u}}},
        {"extended arrow",
         [] { key(VK_RIGHT, false, KEYEVENTF_EXTENDEDKEY); },
         {{WM_KEYDOWN, 0x014D0001u}}},
        {"given scan code",
         [] { key(VK_RIGHT, true, KEYEVENTF_EXTENDEDKEY, 0x4D); },
         {{WM_KEYUP, 0xC14D0001u}}},
        {"scan code only",
         [] { key(0, false, KEYEVENTF_SCANCODE, 0x10); },
         {{WM_KEYDOWN, 0x00100001u}}},
        {"alt combination",
         [] {
             // The F typed while Alt is held makes the final Alt release a plain WM_KEYUP. In the
             // next case, where Alt is tapped with nothing in between, the release stays a
             // WM_SYSKEYUP. Bit 29 is already clear in both releases, because Alt is no longer
             // down.
             key(VK_MENU, false);
             tap('F');
             key(VK_MENU, true);
         },
         {{WM_SYSKEYDOWN, 0x20380001u},
          {WM_SYSKEYDOWN, 0x20210001u},
          {WM_SYSKEYUP, 0xE0210001u},
          {WM_KEYUP, 0xC0380001u}}},
        {"alt tapped alone",
         [] { tap(VK_MENU); },
         {{WM_SYSKEYDOWN, 0x20380001u}, {WM_SYSKEYUP, 0xC0380001u}}},
        {"f10 without alt",
         [] { tap(VK_F10); },
         {{WM_SYSKEYDOWN, 0x00440001u}, {WM_SYSKEYUP, 0xC0440001u}}},
        {"ctrl alt is not a system key",
         [] {
             // With Ctrl already held, neither Alt nor E becomes a system key, and bit 29 stays
             // clear even though Alt is down.
             key(VK_CONTROL, false);
             key(VK_MENU, false);
             tap('E');
             key(VK_MENU, true);
             key(VK_CONTROL, true);
         },
         {{WM_KEYDOWN, 0x001D0001u},
          {WM_KEYDOWN, 0x00380001u},
          {WM_KEYDOWN, 0x00120001u},
          {WM_KEYUP, 0xC0120001u},
          {WM_KEYUP, 0xC0380001u},
          {WM_KEYUP, 0xC01D0001u}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        std::vector<std::pair<UINT, DWORD>> got;
        for (const MSG& m : pump()) {
            EXPECT_EQ(m.hwnd, hwnd);
            // The cast keeps the low 32 bits, so releases, which have bit 31 set, compare equal to
            // the unsigned constants however the wider LPARAM was extended.
            got.emplace_back(m.message, static_cast<DWORD>(m.lParam));
        }
        EXPECT_EQ(got, c.expected);
        // Some cases press a key and leave it down, such as "scan code only". Letting go here
        // keeps that key from changing the messages of the next case.
        release_all_input();
    }
}

TEST_F(Input, KeysGoToTheFocusWindow) {
    HWND a = create_shown(0, 0, 100, 100);
    HWND b = create_shown(200, 0, 100, 100);
    // The window shown last has the focus, so the first tap goes to b without any call to
    // SetFocus.
    EXPECT_EQ(GetFocus(), b);
    tap('X');
    const auto to_b = pump();
    ASSERT_EQ(to_b.size(), 2u);
    EXPECT_EQ(to_b[0].hwnd, b);
    SetFocus(a);
    tap('Y');
    const auto seen = pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, a);
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>('Y'));
    // No focus: the active window gets system keys.
    SetFocus(nullptr);
    tap('Z');
    const auto unfocused = pump();
    ASSERT_EQ(unfocused.size(), 2u);
    EXPECT_EQ(unfocused[0].hwnd, a);
    EXPECT_EQ(unfocused[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    // Bit 29 is clear, which shows that the key became a system key for lack of a focus window and
    // not because Alt was held.
    EXPECT_EQ(unfocused[0].lParam & (1 << 29), 0);
}

// A key goes to the window that has the focus when the key is retrieved,
// not when it was typed.
TEST_F(Input, KeysGoToTheFocusAsTheyAreRetrieved) {
    HWND a = create_shown(0, 0, 100, 100);
    HWND b = create_shown(200, 0, 100, 100);
    SetFocus(a);
    drain();
    recorder.handlers[WM_KEYDOWN] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        // The focus moves while the first key-down is being handled, with three more key messages
        // still waiting. These must all reach b, including the release of the key that a saw
        // pressed.
        if (h == a) {
            SetFocus(b);
        }
        return 0;
    };
    tap('X');
    tap('Y');
    std::vector<std::pair<HWND, UINT>> got;
    for (const MSG& m : pump()) {
        got.emplace_back(m.hwnd, m.message);
    }
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{
                       {a, WM_KEYDOWN}, {b, WM_KEYUP}, {b, WM_KEYDOWN}, {b, WM_KEYUP}}));
}

// ---- mouse ----

struct MouseSeen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    // Client coordinates for client-area messages, but screen coordinates for non-client ones, as
    // the messages themselves carry them.
    int x, y;
};

std::vector<MouseSeen> mouse_messages(const std::vector<MSG>& msgs) {
    std::vector<MouseSeen> out;
    for (const MSG& m : msgs) {
        // The macros read the coordinates as signed values. Under capture the pointer can be above
        // or to the left of the window, which gives negative numbers.
        out.push_back(
            MouseSeen{m.hwnd, m.message, m.wParam, GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
    }
    return out;
}

// create_shown places the client area, not the frame, at the given position: with a at (100, 100),
// the screen point (150, 160) becomes (50, 60). Relative moves then build on the last pointer
// position, so the order of the calls matters.
TEST_F(Input, MouseGoesToTheWindowUnderTheCursorOrTheCapture) {
    HWND a = create_shown(100, 100, 200, 200);
    HWND b = create_shown(400, 100, 200, 200);
    SetCursorPos(150, 160);
    auto seen = mouse_messages(pump());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, a);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(seen[0].x, 50);
    EXPECT_EQ(seen[0].y, 60);

    // Without capture a move over b goes to b.
    mouse(MOUSEEVENTF_MOVE, 300, 0);
    seen = mouse_messages(pump());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, b);
    EXPECT_EQ(seen[0].x, 50);

    // With capture on a, in the foreground, everything goes to a in a's
    // client coordinates.
    SetForegroundWindow(a);
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    // One event with both flags produces two messages, the move first and then the press. The
    // pointer goes from x 450 to 460, which is 360 in a's client coordinates although it lies over
    // b.
    mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 10, 0);
    mouse(MOUSEEVENTF_MOVE, 0, -120); // above every window
    mouse(MOUSEEVENTF_LEFTUP);
    seen = mouse_messages(pump());
    // Two messages from the combined event, then one move and one release. The second move takes y
    // from 160 to 40, hence -60 relative to a's client area.
    ASSERT_EQ(seen.size(), 4u);
    for (const MouseSeen& m : seen) {
        EXPECT_EQ(m.hwnd, a);
    }
    EXPECT_EQ(seen[0].x, 360);
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(seen[2].y, -60);
    EXPECT_EQ(seen[2].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(seen[3].message, static_cast<UINT>(WM_LBUTTONUP));
    // The flags describe the buttons after the event, so a release does not include its own
    // button.
    EXPECT_EQ(seen[3].wParam, 0u);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(recorder.all(a, WM_CAPTURECHANGED).size(), 1u);

    // Over the desktop, nothing.
    mouse(MOUSEEVENTF_MOVE);
    EXPECT_TRUE(pump().empty());
}

// A pop-up of another thread, shown without being activated. Its thread
// retrieves what reached the window only when the test finishes with it.
class OtherThreadWindow {
public:
    // Returns only once the window exists. The promise hands the handle over from the new thread,
    // which then blocks without pumping, so whatever is sent to the window's queue stays there
    // until finish() is called.
    OtherThreadWindow(int x, int y, int width, int height) {
        std::promise<HWND> made;
        thread_ = std::thread([&, x, y, width, height] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = u"TarnTestOtherThread";
            RegisterClassExW(&wc); // a second call finds it registered
            HWND hwnd = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, x, y, width, height,
                                        nullptr, nullptr, nullptr, nullptr);
            ShowWindow(hwnd, SW_SHOWNA);
            made.set_value(hwnd);
            // While the thread waits here it retrieves nothing, which is what lets a test inject a
            // whole sequence first and examine this window's share afterwards.
            finish_.get_future().wait();
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                    taken_.push_back(msg.message);
                }
                DispatchMessageW(&msg);
            }
            // A window can be destroyed only by the thread that created it, so this has to happen
            // here and not in finish().
            DestroyWindow(hwnd);
        });
        hwnd_ = made.get_future().get();
    }
    // Also covers a test that returns early on a failed assertion: destroying a std::thread that
    // is still joinable would terminate the program.
    ~OtherThreadWindow() { finish(); }
    // The thread's lambda holds a pointer to this object, so the object must stay where it was
    // constructed. Deleting the copy operations rules out moving as well.
    OtherThreadWindow(const OtherThreadWindow&) = delete;
    OtherThreadWindow& operator=(const OtherThreadWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // The mouse messages the window's thread retrieved; the window is gone.
    std::vector<UINT> finish() {
        // A second call, such as the one from the destructor, finds the thread joined and just
        // returns the same list. Setting the promise twice would throw.
        if (thread_.joinable()) {
            finish_.set_value();
            thread_.join();
        }
        // Read only after the join, so the list needs no lock although the other thread filled it.
        return taken_;
    }

private:
    HWND hwnd_ = nullptr;
    std::promise<void> finish_;
    std::vector<UINT> taken_;
    std::thread thread_;
};

// The capture takes the windows of its own thread; over a window of another
// thread or the desktop only what happens while a button is held, a press
// included. A capture window that is not in the foreground takes only what
// happens over itself.
TEST_F(Input, CaptureStopsAtOtherThreadsAndTheDesktopUnlessAButtonIsHeld) {
    HWND a = create_shown(100, 100, 200, 200);
    HWND c = create_shown(100, 400, 200, 200);
    OtherThreadWindow b(400, 100, 200, 200);
    SetForegroundWindow(a);
    SetCapture(a);
    drain();
    // Sees only the calling thread's queue; what went to b is known from b.finish(). The range
    // keeps client-area moves and button messages and drops the rest, such as non-client messages.
    auto buttons_and_moves = [&] {
        std::vector<std::pair<HWND, UINT>> got;
        for (const MSG& m : pump()) {
            if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK) {
                got.emplace_back(m.hwnd, m.message);
            }
        }
        return got;
    };
    using Got = std::vector<std::pair<HWND, UINT>>;
    SetCursorPos(150, 450); // over c, a window of a's thread
    EXPECT_EQ(buttons_and_moves(), (Got{{a, WM_MOUSEMOVE}}));
    SetCursorPos(150, 800); // over the desktop
    EXPECT_EQ(buttons_and_moves(), Got{});
    SetCursorPos(450, 150); // over b
    EXPECT_EQ(buttons_and_moves(), Got{});
    mouse(MOUSEEVENTF_LEFTDOWN); // the button is down once pressed: a press over b is a's
    EXPECT_EQ(buttons_and_moves(), (Got{{a, WM_LBUTTONDOWN}}));
    // The press made over b started a drag, so the move over the desktop and the release there
    // both go to a, unlike the move without a button at the same height above.
    SetCursorPos(450, 800); // held, over the desktop
    mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(buttons_and_moves(), (Got{{a, WM_MOUSEMOVE}, {a, WM_LBUTTONUP}}));
    // Only the move made before the press reached b. The press itself, though it happened over b,
    // did not.
    EXPECT_EQ(b.finish(), (std::vector<UINT>{WM_MOUSEMOVE}));

    // In the background the capture takes only what happens over a.
    SetForegroundWindow(c);
    SetCapture(a);
    SetCursorPos(150, 450);
    mouse(MOUSEEVENTF_LEFTDOWN);
    // The window c belongs to the same thread as a, yet it gets its own messages here, the press
    // included, because a holds the capture from the background.
    EXPECT_EQ(buttons_and_moves(), (Got{{c, WM_MOUSEMOVE}, {c, WM_LBUTTONDOWN}}));
    // A held button does not extend the capture of a background window: over the desktop the move
    // reaches nobody, where in the foreground it went to a.
    SetCursorPos(150, 800); // held, over the desktop
    EXPECT_EQ(buttons_and_moves(), Got{});
    SetCursorPos(150, 150);
    mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(buttons_and_moves(), (Got{{a, WM_MOUSEMOVE}, {a, WM_LBUTTONUP}}));
    EXPECT_EQ(GetCapture(), a);
}

// A second button pressed during a drag that left the window reaches the
// window holding the capture, with its release, wherever the pointer is:
// over the desktop, over a window of another thread, over the window's own
// frame.
TEST_F(Input, PressDuringADragOutsideGoesToTheCaptureWindow) {
    HWND a = create_shown(100, 100, 200, 200);
    OtherThreadWindow b(400, 100, 200, 200);
    RECT outer;
    // The frame's extent is read from the window, since the position given to create_shown is that
    // of the client area. The caption point is then taken just below the outer top edge.
    GetWindowRect(a, &outer);
    const struct {
        const char* where;
        POINT at;
    } cases[] = {
        {"desktop", {150, 800}},
        {"other thread's window", {450, 150}},
        {"own caption", {150, static_cast<int>(outer.top) + 5}},
    };
    SetForegroundWindow(a);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        SetCursorPos(150, 150);
        drain();
        mouse(MOUSEEVENTF_LEFTDOWN);
        // The press is still queued at this point. Because routing happens at retrieval, the
        // capture is in force for all four button events when they are pumped.
        SetCapture(a); // as a program does on its press
        SetCursorPos(c.at.x, c.at.y);
        mouse(MOUSEEVENTF_RIGHTDOWN);
        mouse(MOUSEEVENTF_RIGHTUP);
        mouse(MOUSEEVENTF_LEFTUP);
        std::vector<MouseSeen> buttons;
        for (const MouseSeen& m : mouse_messages(pump())) {
            if (m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK) {
                buttons.push_back(m);
            }
        }
        // The flags give the buttons held after each event: a press includes its own button and a
        // release does not. The left button therefore stays set through the whole right click.
        const struct {
            UINT message;
            WPARAM flags;
        } expected[] = {{WM_LBUTTONDOWN, MK_LBUTTON},
                        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
                        {WM_RBUTTONUP, MK_LBUTTON},
                        {WM_LBUTTONUP, 0}};
        ASSERT_EQ(buttons.size(), std::size(expected));
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(buttons[i].hwnd, a);
            EXPECT_EQ(buttons[i].message, expected[i].message);
            EXPECT_EQ(buttons[i].wParam, expected[i].flags);
            // The first press happened at (150, 150), inside the client area. The later events are
            // at the case's point, so the desktop case gives (50, 700).
            if (i > 0) { // in a's client coordinates, outside it
                EXPECT_EQ(buttons[i].x, c.at.x - 100);
                EXPECT_EQ(buttons[i].y, c.at.y - 100);
            }
        }
        ReleaseCapture();
    }
    EXPECT_EQ(b.finish(), std::vector<UINT>{}); // the pointer only passed over b while held
}

// TrackMouseEvent: one WM_MOUSELEAVE, at the position where the cursor left
// the client area, whether it went to the desktop, the window's own frame
// or another window; tracking then ends.
TEST_F(Input, TrackedWindowGetsOneLeaveWhenTheCursorLeavesItsClientArea) {
    HWND a = create_shown(100, 100, 200, 200);
    HWND b = create_shown(400, 100, 200, 200);
    RECT outer;
    GetWindowRect(a, &outer);
    const struct {
        const char* where;
        POINT to;
    } cases[] = {
        {"desktop", {150, 800}},
        {"own caption", {150, static_cast<int>(outer.top) + 5}},
        {"another window", {450, 150}},
    };
    // Pumps everything and keeps only the leave messages, so each call also empties the queue for
    // the next step.
    auto leaves = [&] {
        std::vector<MSG> got;
        for (const MSG& m : pump()) {
            if (m.message == WM_MOUSELEAVE) {
                got.push_back(m);
            }
        }
        return got;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        SetCursorPos(150, 150);
        drain();
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, a, HOVER_DEFAULT};
        ASSERT_TRUE(TrackMouseEvent(&track));
        // TME_QUERY fills in the structure instead of starting anything: the flags and window come
        // back as they are being tracked.
        TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
        ASSERT_TRUE(TrackMouseEvent(&query));
        EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_LEAVE));
        EXPECT_EQ(query.hwndTrack, a);
        SetCursorPos(160, 170); // still inside
        EXPECT_TRUE(leaves().empty());
        SetCursorPos(c.to.x, c.to.y);
        const auto got = leaves();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].hwnd, a);
        // WM_MOUSELEAVE has no coordinates of its own here; the position is taken from the pt of
        // the retrieved message, in screen coordinates.
        EXPECT_EQ(got[0].pt.x, c.to.x);
        EXPECT_EQ(got[0].pt.y, c.to.y);
        // The structure is set up afresh because the earlier query wrote into it. Zero flags now
        // mean that the leave ended the tracking.
        query = TRACKMOUSEEVENT{sizeof query, TME_QUERY, nullptr, 0};
        ASSERT_TRUE(TrackMouseEvent(&query));
        EXPECT_EQ(query.dwFlags, 0u);
        SetCursorPos(150, 150); // in and out again, no longer tracked
        SetCursorPos(c.to.x, c.to.y);
        EXPECT_TRUE(leaves().empty());
    }
    (void)b;
}

// Tracking asked for outside the window leaves at once; a cancelled one
// never does; hover tracking, other sizes and unknown windows fail.
TEST_F(Input, TrackMouseEventOutsideCancelledAndUnsupported) {
    HWND a = create_shown(100, 100, 200, 200);
    SetCursorPos(50, 50);
    drain();
    // The pointer is at (50, 50), outside a, when tracking is requested, so a leave is due without
    // any further movement.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, a, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    auto count_leaves = [&] {
        int n = 0;
        for (const MSG& m : pump()) {
            n += m.message == WM_MOUSELEAVE ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(count_leaves(), 1);
    SetCursorPos(150, 150);
    drain();
    ASSERT_TRUE(TrackMouseEvent(&track));
    // The cancel names the same kind of tracking and the same window as the request it withdraws.
    // Moving out afterwards must then produce no leave.
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, a, 0};
    ASSERT_TRUE(TrackMouseEvent(&cancel));
    SetCursorPos(50, 50);
    EXPECT_EQ(count_leaves(), 0);
    const struct {
        DWORD size, flags;
        HWND hwnd;
        DWORD error;
    } failing[] = {
        {sizeof(TRACKMOUSEEVENT), TME_HOVER, a, ERROR_INVALID_FLAGS},
        {sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, a, ERROR_INVALID_FLAGS},
        {sizeof(TRACKMOUSEEVENT) - 4, TME_LEAVE, a, ERROR_INVALID_PARAMETER},
        {sizeof(TRACKMOUSEEVENT), TME_LEAVE, reinterpret_cast<HWND>(0x4242),
         ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.error);
        TRACKMOUSEEVENT t{f.size, f.flags, f.hwnd, 0};
        // Clears the error so that one left by the previous row cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(TrackMouseEvent(&t));
        EXPECT_EQ(GetLastError(), f.error);
    }
    EXPECT_FALSE(TrackMouseEvent(nullptr));
}

// ReleaseCapture lets go of a capture of the calling thread only, and
// SetFocus takes only windows of the calling thread.
TEST_F(Input, OtherThreadsNeitherReleaseTheCaptureNorMoveTheFocus) {
    HWND a = create_shown(100, 100, 200, 200);
    HWND b = create_shown(400, 100, 200, 200);
    SetCapture(a);
    EXPECT_EQ(GetFocus(), b);
    // Starts as a non-null handle so that the null expected later can only have come from the
    // failed SetFocus.
    HWND previous = a;
    DWORD error = 0;
    std::thread other([&] {
        // Releasing from a thread without the capture still reports success. The checks after the
        // join show that a kept it and received no WM_CAPTURECHANGED.
        EXPECT_TRUE(ReleaseCapture());
        SetLastError(0);
        previous = SetFocus(a);
        error = GetLastError();
    });
    other.join();
    EXPECT_EQ(GetCapture(), a);
    EXPECT_TRUE(recorder.all(a, WM_CAPTURECHANGED).empty());
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

// A window that takes the capture on a press gets the rest of the drag, even
// when press, drag and release were queued together before it ran.
TEST_F(Input, CaptureTakenOnAPressGetsTheReleaseQueuedWithIt) {
    HWND hwnd = create_shown(100, 100, 200, 200);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    // The capture is taken only when the press is dispatched, while the move and the release are
    // already queued. Without it, the pointer over the caption would give non-client messages
    // instead of client ones.
    recorder.handlers[WM_LBUTTONDOWN] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
        SetCapture(h);
        return 0;
    };
    SetCursorPos(150, 150);
    drain();
    INPUT batch[3] = {};
    for (INPUT& in : batch) {
        in.type = INPUT_MOUSE;
    }
    batch[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    batch[1].mi.dwFlags = MOUSEEVENTF_MOVE; // onto the caption
    // A relative move from y 150 to ten pixels below the outer top edge. If that edge were at 70,
    // dy would be -70 and the pointer would end at 80, or -20 in client coordinates.
    batch[1].mi.dy = outer.top + 10 - 150;
    batch[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(3, batch, sizeof(INPUT)), 3u);
    const auto seen = mouse_messages(pump());
    ASSERT_EQ(seen.size(), 3u);
    const struct {
        UINT message;
        int x, y;
    } expected[] = {{WM_LBUTTONDOWN, 50, 50},
                    {WM_MOUSEMOVE, 50, static_cast<int>(outer.top) + 10 - 100},
                    {WM_LBUTTONUP, 50, static_cast<int>(outer.top) + 10 - 100}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].hwnd, hwnd);
        EXPECT_EQ(seen[i].message, expected[i].message);
        EXPECT_EQ(seen[i].x, expected[i].x);
        EXPECT_EQ(seen[i].y, expected[i].y);
    }
}

// The window under a mouse event and its client coordinates are those at
// retrieval: a window moved over the point since gets the event.
TEST_F(Input, MouseMeetsTheWindowsAsTheyAreAtRetrieval) {
    HWND a = create_shown(100, 100, 200, 200);
    HWND b = create_shown(400, 100, 200, 200);
    SetCursorPos(450, 150); // over b
    RECT outer;
    GetWindowRect(a, &outer);
    // a's client area now starts at (420, 130) and a is on top.
    SetWindowPos(a, HWND_TOP, outer.left + 320, outer.top + 30, 0, 0, SWP_NOSIZE);
    // The pointer was over b when the event was injected, but at retrieval a covers that point.
    // With a's client area at (420, 130), the screen point (450, 150) becomes (30, 20).
    const auto seen = mouse_messages(pump());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, a);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(seen[0].x, 30);
    EXPECT_EQ(seen[0].y, 20);
    (void)b;
}

// A move replaces a move still waiting right before it; anything between
// them keeps both, and so does a move that asks not to be coalesced.
TEST_F(Input, WaitingMovesCoalesce) {
    create_shown(100, 100, 200, 200);
    SetCursorPos(150, 150);
    drain();
    mouse(MOUSEEVENTF_MOVE, 1, 0);
    mouse(MOUSEEVENTF_MOVE, 1, 0);
    // The press separates the moves: the two before it merge into one at 152, client x 52, and the
    // two after it merge into one at 160. SetCursorPos merges with a waiting move just as mouse()
    // does.
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_MOVE, 1, 0);
    SetCursorPos(160, 150);
    mouse(MOUSEEVENTF_LEFTUP);
    std::vector<std::pair<UINT, int>> got;
    for (const MouseSeen& m : mouse_messages(pump())) {
        got.emplace_back(m.message, m.x);
    }
    EXPECT_EQ(
        got,
        (std::vector<std::pair<UINT, int>>{
            {WM_MOUSEMOVE, 52}, {WM_LBUTTONDOWN, 52}, {WM_MOUSEMOVE, 60}, {WM_LBUTTONUP, 60}}));

    // Moves sent with MOUSEEVENTF_MOVE_NOCOALESCE are kept, and keep the
    // move before them.
    mouse(MOUSEEVENTF_MOVE, 1, 0);
    mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_MOVE_NOCOALESCE, 1, 0);
    // From 160 the moves go to 161, 162, 163 and 164. The one to 162 replaces nothing and is not
    // replaced, so 161 and 162 both survive, while 164 replaces 163.
    mouse(MOUSEEVENTF_MOVE, 1, 0);
    mouse(MOUSEEVENTF_MOVE, 1, 0);
    got.clear();
    for (const MouseSeen& m : mouse_messages(pump())) {
        got.emplace_back(m.message, m.x);
    }
    EXPECT_EQ(got, (std::vector<std::pair<UINT, int>>{
                       {WM_MOUSEMOVE, 61}, {WM_MOUSEMOVE, 62}, {WM_MOUSEMOVE, 64}}));
}

TEST_F(Input, TheFrameGetsNonClientMessages) {
    HWND hwnd = create_shown(100, 100, 200, 200);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    struct Case {
        const char* name;
        POINT at;
        // Checked twice: as the wParam of the WM_NCMOUSEMOVE and as the direct answer to
        // WM_NCHITTEST for the same point.
        int hit;
    };
    // The points are measured from the outer rectangle. Its right and bottom edges are exclusive,
    // so the corner case subtracts one to stay on the last pixel of the window.
    const Case cases[] = {
        {"caption", {outer.left + 40, outer.top + 15}, HTCAPTION},
        {"close box", {outer.right - 10, outer.top + 15}, HTCLOSE},
        {"maximise box", {outer.right - 50, outer.top + 15}, HTMAXBUTTON},
        {"left edge", {outer.left + 2, outer.top + 100}, HTLEFT},
        {"bottom right", {outer.right - 1, outer.bottom - 1}, HTBOTTOMRIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCursorPos(c.at.x, c.at.y);
        const auto seen = mouse_messages(pump());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_NCMOUSEMOVE));
        EXPECT_EQ(static_cast<int>(seen[0].wParam), c.hit);
        EXPECT_EQ(seen[0].x, c.at.x); // screen coordinates
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit);
    }
}

TEST_F(Input, TheCloseBoxSendsClose) {
    HWND hwnd = create_shown(100, 100, 200, 200);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    // Returning 0 without passing the message on keeps the window alive, since the default
    // handling of WM_CLOSE destroys it. The second half of the test still needs the window.
    recorder.handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
    SetCursorPos(outer.right - 10, outer.top + 15);
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    pump();
    // The list shows the order too: the close command follows the release, not the press, and
    // WM_CLOSE results from WM_SYSCOMMAND.
    EXPECT_EQ(recorder.only(hwnd, {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_TRUE(IsWindow(hwnd)); // the procedure kept the window

    // Pressing on the close box and releasing elsewhere does nothing.
    recorder.log.clear();
    mouse(MOUSEEVENTF_LEFTDOWN);
    SetCursorPos(outer.left + 40, outer.top + 15);
    mouse(MOUSEEVENTF_LEFTUP);
    pump();
    EXPECT_TRUE(recorder.all(hwnd, WM_CLOSE).empty());
}

TEST_F(Input, ButtonFlagsIncludeModifiers) {
    create_shown(100, 100, 200, 200);
    SetCursorPos(150, 150);
    key(VK_SHIFT, false);
    key(VK_CONTROL, false);
    mouse(MOUSEEVENTF_RIGHTDOWN);
    mouse(MOUSEEVENTF_MIDDLEDOWN);
    // One event that releases two buttons yields two messages, the right button before the middle
    // one.
    mouse(MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_MIDDLEUP);
    std::vector<MouseSeen> buttons;
    for (const MouseSeen& m : mouse_messages(pump())) {
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            buttons.push_back(m);
        }
    }
    // The first entry is the move from SetCursorPos, which was not drained, and the four button
    // messages follow. The filter is needed because pump() also returns the Shift and Ctrl key
    // messages.
    ASSERT_EQ(buttons.size(), 5u);
    const WPARAM mods = MK_SHIFT | MK_CONTROL;
    EXPECT_EQ(buttons[1].wParam, mods | MK_RBUTTON);
    EXPECT_EQ(buttons[2].wParam, mods | MK_RBUTTON | MK_MBUTTON);
    EXPECT_EQ(buttons[3].message, static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(buttons[3].wParam, mods | MK_MBUTTON);
    EXPECT_EQ(buttons[4].wParam, mods);
}

TEST_F(Input, ClickingAnInactiveWindowActivatesIt) {
    HWND a = create_shown(100, 100, 100, 100);
    HWND b = create_shown(300, 100, 100, 100);
    EXPECT_EQ(GetForegroundWindow(), b);
    SetCursorPos(150, 150);
    recorder.log.clear();
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    pump();
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // The window is asked through WM_MOUSEACTIVATE first, is then activated, and only after that
    // receives the press.
    EXPECT_EQ(recorder.only(a, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}));
    // The low word tells how the activation came about; a click is reported differently from
    // activation by a call.
    EXPECT_EQ(LOWORD(recorder.all(a, WM_ACTIVATE).back().wParam), WA_CLICKACTIVE);
}

struct ClickCase {
    const char* name;
    const char16_t* cls;
    // Milliseconds from the first press to the second; second_dx is the horizontal distance in
    // pixels moved between them.
    DWORD second_delay;
    int second_dx;
    std::vector<UINT> expected;
};

// Combines the window fixture with parameters through WithParamInterface, the way GoogleTest
// parameterises a fixture that is already a test class.
class DoubleClicks : public WindowTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClicks, SecondPressBecomesADoubleClickWhenQuickAndNear) {
    const ClickCase& c = GetParam();
    create_shown(100, 100, 200, 200, c.cls);
    SetCursorPos(150, 150);
    drain();
    // Each event carries an explicit time, so the delays are exact and the test never sleeps.
    const DWORD t0 = GetTickCount() + 100000; // well apart from earlier clicks
    mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, t0);
    mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, t0 + 1);
    if (c.second_dx) {
        mouse(MOUSEEVENTF_MOVE, c.second_dx, 0, 0, t0 + 2);
    }
    mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, t0 + c.second_delay);
    mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, t0 + c.second_delay + 1);
    // The third press shows what the second one left behind. After a double click it starts afresh
    // as a single press; if the second was too late or too far, that one counts as a new first
    // press and this one, 2 ms later, completes the double click.
    mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, t0 + c.second_delay + 2);
    std::vector<UINT> buttons;
    for (const MSG& m : pump()) {
        if (m.message != WM_MOUSEMOVE) {
            buttons.push_back(m.message);
        }
    }
    EXPECT_EQ(buttons, c.expected);
}

// The limits are inclusive: 500 ms and 2 pixels still make a double click, 501 ms or 3 pixels do
// not. In the last row the timing is quick enough, but the window class does not ask for double
// clicks, so all three presses stay plain.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleClicks,
    testing::Values(
        ClickCase{"quick",
                  double_click_class,
                  100,
                  0,
                  {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN}},
        ClickCase{"at_the_limit",
                  double_click_class,
                  500,
                  2,
                  {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN}},
        ClickCase{"too_slow",
                  double_click_class,
                  501,
                  0,
                  {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}},
        ClickCase{"too_far",
                  double_click_class,
                  100,
                  3,
                  {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}},
        ClickCase{"class_without_double_clicks",
                  recording_class,
                  100,
                  0,
                  {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, WheelGoesToTheFocusWindowWithScreenCoordinates) {
    HWND a = create_shown(100, 100, 200, 200);
    HWND b = create_shown(400, 100, 200, 200);
    SetFocus(a);
    SetCursorPos(450, 150); // over b
    drain();
    // Each event stays one message whatever its size: 360 is not split into steps of 120, and 200
    // is not rounded. The negative value travels through the unsigned parameter and is read back
    // as signed.
    for (int delta : {120, 360, 200, -120}) {
        SCOPED_TRACE(delta);
        mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta));
        const auto seen = pump();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].hwnd, a);
        EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_MOUSEWHEEL));
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[0].wParam), delta);
        // In a's client coordinates x would be 350, so 450 shows that the position is that of the
        // screen.
        EXPECT_EQ(GET_X_LPARAM(seen[0].lParam), 450);
        EXPECT_EQ(GET_Y_LPARAM(seen[0].lParam), 150);
    }
    (void)b;
}

TEST_F(Input, CursorPositionIsClampedToTheScreen) {
    POINT p;
    SetCursorPos(-50, 5000);
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 0);
    // The screen is 1080 pixels high, so 1079 is the last row and 5000 is cut back to it.
    EXPECT_EQ(p.y, 1079);
    // Absolute coordinates divide each screen dimension into 65536 parts: 32768 is half the width,
    // 960, and 16384 is a quarter of the height, 270.
    mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 32768, 16384);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 960);
    EXPECT_EQ(p.y, 270);
    INPUT in{};
    SetLastError(0);
    // A structure size that does not match inserts nothing, and the count returned is 0.
    EXPECT_EQ(SendInput(1, &in, sizeof in - 1), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
} // namespace tarn::test
