// The window manager's shared state: window classes, windows, the message
// queues of threads, activation, focus, capture, the cursor and the keyboard.
//
// One mutex guards all of it. It is never held while a window procedure
// runs: callers copy what they need, unlock, call, and look the window up
// again afterwards (the procedure may have destroyed it).
#pragma once

#include "user/keyboard_layout.h"
#include "user/update_region.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarn::user {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int windows = 0; // live windows of the class
};

// The pixels a window's DCs draw on, 0x00RRGGBB, top-down, stride = width;
// the host shows them once a DC is released. Shared with the device contexts drawing on it, so a DC that outlives
// a resize keeps drawing on the old (no longer shown) pixels safely.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct Window {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<WindowClass> window_class;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR user_data = 0;
    std::vector<BYTE> extra;
    RECT window_rect{}; // screen coordinates
    RECT client_rect{}; // screen coordinates
    std::u16string title;
    bool visible = false;
    bool destroying = false;
    bool close_box_pressed = false;
    UpdateRegion update; // client coordinates
    bool erase_pending = false;
    std::shared_ptr<ClientPixels> pixels;
    std::unordered_map<HDC, std::shared_ptr<ClientPixels>> dcs; // from GetDC and BeginPaint
};

// A message sent by another thread, waiting for the owner of its window.
struct SendCompletion {
    bool finished = false;
    LRESULT result = 0;
};
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<SendCompletion> completion; // null: nobody waits (notify)
    DWORD sender = 0;
};

// Keyboard and mouse input with the keyboard state right after it.
struct InputMessage {
    MSG msg;
    KeyState keys;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD thread);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    const DWORD thread;
    std::deque<SentMessage> sent;
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    std::deque<InputMessage> input;
    // Something arrived since the thread last looked at its queue; this is
    // what WaitMessage waits for.
    bool new_arrivals = false;
    KeyState keys{}; // as of the last input message the thread retrieved
    MSG last{};      // the last message retrieved (GetMessageTime, GetMessagePos)

    // Marks an arrival and wakes the thread if it waits. Callers hold the lock.
    void wake();
    // Wakes the thread without marking an arrival (a send it waits on ended).
    void signal();
    int wake_fd() const { return wake_fd_; }
    void drain_wakes();

private:
    int wake_fd_ = -1; // an eventfd
};

struct ClickRecord {
    HWND hwnd = nullptr;
    UINT button_message = 0; // WM_LBUTTONDOWN, ...; 0 = none
    DWORD time = 0;
    POINT where{};
};

struct State {
    std::mutex mutex;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> z_order; // topmost first
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    std::vector<std::shared_ptr<WindowClass>> classes;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    POINT cursor{};
    KeyState async_keys{}; // the keyboard and buttons as input arrives
    ClickRecord last_click;
    bool alt_alone = false; // Alt is down and no other key was pressed since
    uintptr_t next_window = 0x20000;
    ATOM next_atom = 0xC000;
    DWORD window_owner = 0; // the thread that last created a window: SIGINT goes there
    HCURSOR cursor_shape = nullptr;
    // GetDC(NULL): a DC on pixels of the whole primary screen.
    std::shared_ptr<ClientPixels> screen_pixels;
    // DCs of the screen, and DCs still held when their window was destroyed.
    std::unordered_map<HDC, std::shared_ptr<ClientPixels>> loose_dcs;
};

State& state();
using Lock = std::unique_lock<std::mutex>;

// Lookups; callers hold the lock.
Window* find_window(State& s, HWND hwnd);
ThreadQueue* find_queue(State& s, DWORD thread);
// The calling thread's queue, made on first use.
ThreadQueue& current_queue(State& s);

// Calls the window procedure of `hwnd` directly on the calling thread, or, for
// a window of another thread, hands the message to that thread and waits,
// handling messages sent to this thread meanwhile. Called without the lock.
LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// As send_message, but does not wait for a window of another thread.
void send_notify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the messages other threads sent to the calling thread. Takes and
// releases the lock; returns whether it ran any.
bool run_sent_messages();

// Posts to the queue of the window's thread (hwnd null: the calling thread).
// Callers hold the lock; false when the window is unknown.
bool post_locked(State& s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

BOOL fail(DWORD error);

} // namespace tarn::user
