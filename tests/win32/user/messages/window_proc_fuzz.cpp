// libFuzzer target for the Win32 subset's messages: each input is a script
// of window creation and destruction, sent, posted and notified messages
// (known ones with well-formed structures where they carry a pointer, and
// random numbers), synthetic input, capture, focus, invalidation, painting
// and message pumping, through a window procedure that paints, forwards
// messages to other windows and destroys windows in the middle of a
// message. After the script every window is destroyed and the queue
// drained: a crash, a sanitizer report, a window left alive or a GDI
// object left behind is a fault. Built and run by scripts/fuzz window-proc.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

// Turns the fuzzer's bytes into a stream of choices. Reading past the end gives zeros instead of
// failing, so a step begun on the last bytes can still finish. The data is not owned and must
// outlive the script.
class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // The first byte read is the highest: 0, 0, 1, 2 gives 258. Bytes missing at the end count as
    // zero.
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = v << 8 | byte();
        }
        return v;
    }
    // A first byte divisible by 8 takes any 32-bit value, extremes and negatives included.
    // Otherwise a second byte gives -64 to 956 in steps of 4; for example 100 gives 336. A script
    // that is used up gives 0.
    int coordinate() { return byte() % 8 == 0 ? static_cast<int32_t>(u32()) : byte() * 4 - 64; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The state of one run, for the window procedure.
struct Run {
    // While this is null the window procedure only forwards to DefWindowProcW, so the cleanup
    // after the script triggers no further actions.
    Script* script = nullptr;
    // Handles stay listed after destruction, so later steps also use stale ones.
    std::vector<HWND> windows; // every window made, alive or not
    int depth = 0;             // sent messages nested in the procedure
    // Structures that pointer-carrying messages point to; they outlive the
    // run's queue and never move.
    std::deque<std::u16string> texts;
    // Appending to a deque leaves references to its elements valid, so an lParam taken from back()
    // still points to its structure after nested messages add more.
    std::deque<WINDOWPOS> positions;
    std::deque<MINMAXINFO> limits;
    std::deque<NCCALCSIZE_PARAMS> sizes;
    char16_t buffer[64] = {};
};

// Points to a local of the running LLVMFuzzerTestOneInput call and is null between runs. The
// helpers below use it without a check, so they may only be called during a run.
Run* run = nullptr;

// Picks the target of a call: usually a window made earlier, dead or alive. For one byte value in
// 16, and while no window was made yet, it is null or an arbitrary number. A used-up script gives
// null.
HWND window(Script& s) {
    if (run->windows.empty() || s.byte() % 16 == 0) {
        return s.byte() % 2 ? nullptr : reinterpret_cast<HWND>(uintptr_t{s.u32()});
    }
    return run->windows[s.byte() % run->windows.size()];
}

// A message and its parameters: pointers only to structures that hold
// what the message says they hold.
void message(Script& s, UINT& msg, WPARAM& w, LPARAM& l) {
    // The position in this table is what a script byte selects, so inserting or reordering entries
    // changes what saved inputs do.
    static const UINT known[] = {WM_NULL,
                                 WM_MOVE,
                                 WM_SIZE,
                                 WM_ACTIVATE,
                                 WM_SETFOCUS,
                                 WM_KILLFOCUS,
                                 WM_SETTEXT,
                                 WM_GETTEXT,
                                 WM_GETTEXTLENGTH,
                                 WM_PAINT,
                                 WM_CLOSE,
                                 WM_ERASEBKGND,
                                 WM_SHOWWINDOW,
                                 WM_SETCURSOR,
                                 WM_MOUSEACTIVATE,
                                 WM_GETMINMAXINFO,
                                 WM_WINDOWPOSCHANGING,
                                 WM_WINDOWPOSCHANGED,
                                 WM_NCCALCSIZE,
                                 WM_NCHITTEST,
                                 WM_NCACTIVATE,
                                 WM_NCLBUTTONDOWN,
                                 WM_NCLBUTTONUP,
                                 WM_KEYDOWN,
                                 WM_KEYUP,
                                 WM_CHAR,
                                 WM_SYSKEYDOWN,
                                 WM_SYSKEYUP,
                                 WM_SYSCOMMAND,
                                 WM_TIMER,
                                 WM_MOUSEMOVE,
                                 WM_LBUTTONDOWN,
                                 WM_LBUTTONUP,
                                 WM_LBUTTONDBLCLK,
                                 WM_RBUTTONDOWN,
                                 WM_MOUSEWHEEL,
                                 WM_MOUSEHWHEEL,
                                 WM_CAPTURECHANGED,
                                 WM_USER,
                                 WM_USER + 1,
                                 WM_USER + 2,
                                 WM_APP};
    constexpr size_t count = sizeof known / sizeof known[0];
    const uint8_t which = s.byte();
    // Values 0 to 239 select one of the 42 entries; 43 wraps to entry 1, WM_MOVE. The other 16
    // values take any 16-bit number. That may also be a pointer message, so the switch below tests
    // the final number.
    msg = which < 240 ? known[which % count] : s.u32() & 0xFFFF;
    w = s.byte() % 4 == 0 ? WPARAM{s.u32()} << 32 | s.u32() : s.u32() & 0xFFFF;
    l = static_cast<LPARAM>(s.u32());
    switch (msg) {
    case WM_SETTEXT: {
        std::u16string text(s.byte() % 40, u'x');
        for (char16_t& c : text) {
            c = static_cast<char16_t>(s.byte() | s.byte() << 8);
            // Zero units are replaced, so the text ends at its terminator and keeps the length
            // that was drawn.
            if (c == 0) {
                c = u'0';
            }
        }
        run->texts.push_back(text);
        // Taken from the stored copy, since the local string is gone when this function returns.
        l = reinterpret_cast<LPARAM>(run->texts.back().c_str());
        break;
    }
    case WM_GETTEXT:
        // At most 64 characters, the size of the buffer, so a receiver that respects wParam cannot
        // write past it.
        w = s.byte() % 65;
        l = reinterpret_cast<LPARAM>(run->buffer);
        break;
    case WM_GETMINMAXINFO:
        run->limits.push_back(MINMAXINFO{});
        l = reinterpret_cast<LPARAM>(&run->limits.back());
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        WINDOWPOS pos{};
        pos.hwnd = window(s);
        pos.x = s.coordinate();
        pos.y = s.coordinate();
        pos.cx = s.coordinate();
        pos.cy = s.coordinate();
        pos.flags = s.u32();
        run->positions.push_back(pos);
        l = reinterpret_cast<LPARAM>(&run->positions.back());
        break;
    }
    case WM_NCCALCSIZE: {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = RECT{s.coordinate(), s.coordinate(), s.coordinate(), s.coordinate()};
        run->sizes.push_back(params);
        // With wParam 0 the message points to one RECT, with 1 to the whole structure. rgrc[0]
        // comes first in it, so the same pointer serves both.
        w = s.byte() % 2;
        l = reinterpret_cast<LPARAM>(&run->sizes.back());
        break;
    }
    default:
        break;
    }
}

void send_input(Script& s) {
    INPUT in{};
    if (s.byte() % 2) {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = s.byte();
        in.ki.wScan = s.byte();
        in.ki.dwFlags = s.byte() & (KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY);
    } else {
        in.type = INPUT_MOUSE;
        in.mi.dx = s.coordinate();
        in.mi.dy = s.coordinate();
        // Gives -3840 to 3810 in steps of 30, a quarter of a wheel notch, so the wheel turns both
        // ways and by partial notches; byte 128 gives 0.
        in.mi.mouseData = static_cast<DWORD>(static_cast<int>(s.byte()) * 30 - 3840);
        in.mi.dwFlags = s.u32() & 0x1FFF;
    }
    SendInput(1, &in, sizeof in);
}

// Handles at most 1 to 32 messages. Dispatching can cause new ones, so a loop until the queue is
// empty might not end.
void pump(Script& s) {
    MSG msg;
    for (int n = s.byte() % 32 + 1; n > 0 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); --n) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Handles painting on its own. For another message it may first spend a script byte on an action,
// sending a message, destroying a window or taking the capture, and then passes the message on to
// DefWindowProcW.
LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (!run || !run->script) {
        return DefWindowProcW(hwnd, msg, w, l);
    }
    Script& s = *run->script;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            // The brush is made only when there is a DC and deleted at once, which keeps the GDI
            // object count even at the end of the run.
            HBRUSH brush = CreateSolidBrush(s.u32() & 0xFFFFFF);
            FillRect(dc, &ps.rcPaint, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The depth limit bounds the stack when windows keep sending to each other. The end of the
    // script has to stop this too: byte() then returns 0, which would select the sending case each
    // time.
    if (run->depth < 8 && !s.done()) {
        switch (s.byte() % 16) {
        case 0: {
            ++run->depth;
            UINT m;
            WPARAM mw;
            LPARAM ml;
            HWND to = window(s);
            message(s, m, mw, ml);
            SendMessageW(to, m, mw, ml);
            --run->depth;
            break;
        }
        // The window may be hwnd itself, so DefWindowProcW below can be called with a handle that
        // has just died.
        case 1:
            DestroyWindow(window(s));
            break;
        case 2:
            SetCapture(hwnd);
            break;
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, msg, w, l);
}

constexpr const char16_t* class_name = u"TarnFuzzedProcedure";

// Carries out one action chosen by one byte. Two of the 14 values create a window, so creation
// comes up twice as often as a single action.
void step(Script& s) {
    switch (s.byte() % 14) {
    case 0:
    case 1: {
        static const DWORD styles[] = {WS_OVERLAPPEDWINDOW, WS_POPUP, WS_CHILD, 0};
        const DWORD style = styles[s.byte() % 4] | (s.byte() % 2 ? WS_VISIBLE : 0);
        // The parent of a child may be null, dead or no window at all. Creation can then fail, and
        // a null result is not recorded.
        HWND parent = style & WS_CHILD ? window(s) : nullptr;
        HWND made = CreateWindowExW(0, class_name, u"fuzz", style, s.coordinate(), s.coordinate(),
                                    s.coordinate(), s.coordinate(), parent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        if (made) {
            run->windows.push_back(made);
        }
        break;
    }
    case 2:
        DestroyWindow(window(s));
        break;
    case 3: {
        UINT m;
        WPARAM w;
        LPARAM l;
        HWND to = window(s);
        message(s, m, w, l);
        SendMessageW(to, m, w, l);
        break;
    }
    case 4: {
        UINT m;
        WPARAM w;
        LPARAM l;
        HWND to = window(s);
        message(s, m, w, l);
        // The messages named here go to PostMessageW without reading the deciding byte, because
        // the condition stops early; for the others that byte picks the function.
        if (m == WM_GETTEXT || m == WM_SETTEXT || m == WM_GETMINMAXINFO || m == WM_NCCALCSIZE ||
            m == WM_WINDOWPOSCHANGING || m == WM_WINDOWPOSCHANGED || s.byte() % 2) {
            PostMessageW(to, m, w, l);
        } else {
            SendNotifyMessageW(to, m, w, l);
        }
        break;
    }
    case 5:
        send_input(s);
        break;
    case 6:
        if (s.byte() % 2) {
            SetCapture(window(s));
        } else {
            ReleaseCapture();
        }
        break;
    case 7:
        SetFocus(window(s));
        break;
    case 8: {
        RECT r{s.coordinate(), s.coordinate(), s.coordinate(), s.coordinate()};
        InvalidateRect(window(s), s.byte() % 2 ? &r : nullptr, s.byte() % 2);
        break;
    }
    case 9:
        ShowWindow(window(s), s.byte() % 2 ? SW_SHOW : SW_HIDE);
        break;
    case 10:
        SetWindowPos(window(s), s.byte() % 2 ? HWND_TOP : nullptr, s.coordinate(), s.coordinate(),
                     s.coordinate(), s.coordinate(), s.u32() & 0x3FF);
        break;
    case 11:
        SetCursorPos(s.coordinate(), s.coordinate());
        break;
    case 12:
        UpdateWindow(window(s));
        break;
    default:
        pump(s);
        break;
    }
}

// Key and button states outlive the windows of a run. A key left down would change what the next
// input does, so a failure could not be repeated from its input alone.
void release_input() {
    for (int vk = 1; vk < 256; ++vk) {
        // The top bit of the result means that the key is down, which makes the SHORT negative.
        if (GetAsyncKeyState(vk) < 0) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = static_cast<WORD>(vk);
            in.ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(1, &in, sizeof in);
        }
    }
    for (DWORD up : {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_MIDDLEUP}) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = up;
        SendInput(1, &in, sizeof in);
    }
}

// WM_PAINT comes back as long as its region exists, so without validating it this loop would not
// end. Nothing is dispatched.
void drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, nullptr);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, at the first input: registers the class and counts GDI objects before any window
    // is made. Later runs are compared with that same count.
    static const uint32_t objects_before = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = class_name;
        RegisterClassExW(&wc);
        return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    }();
    Script s(data, size);
    Run state;
    run = &state;
    // The cap of 200 steps bounds the time of one input, however long it is.
    for (int calls = 0; !s.done() && calls < 200; ++calls) {
        state.script = &s;
        step(s);
    }
    // The end of the run: nothing of the script may answer any more.
    state.script = nullptr;
    ReleaseCapture();
    release_input();
    for (HWND hwnd : state.windows) {
        // The script, or the destruction of a parent, may already have destroyed this window.
        if (IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
    }
    drain();
    run = nullptr;
    for (HWND hwnd : state.windows) {
        if (IsWindow(hwnd)) {
            std::fprintf(stderr, "a window outlived DestroyWindow\n");
            std::abort();
        }
    }
    // Counted only after the windows and their messages are gone. A lower count is a fault as well
    // as a higher one, since it means that something was deleted too often.
    const uint32_t objects_after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (objects_after != objects_before) {
        std::fprintf(stderr, "GDI objects: %u before the script, %u after it\n", objects_before,
                     objects_after);
        std::abort();
    }
    return 0;
}
