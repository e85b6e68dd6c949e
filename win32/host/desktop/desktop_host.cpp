/*
 * Joins the window manager to a desktop module loaded at run time, in both directions. Calls about
 * windows update the presented pixels or the recorded rectangles first and are then passed to the
 * module. Events return on the module's own thread, where the recorded rectangles help turn them
 * into requests to the manager. The mutex guards only the rectangle map and is released before
 * either side is called.
 */
#include "host/desktop/desktop_host.h"

#include "host/desktop/desktop_input.h"
#include "host/desktop/module_loader.h"
#include "host/headless/presented_pixels.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tarn::host::desktop {

namespace {

// UTF-16 to UTF-8, through KERNEL32's conversion: an unpaired surrogate
// becomes U+FFFD.
std::string utf8_of(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    // A UTF-16 unit takes at most three bytes in UTF-8, so a quarter of the int range keeps the
    // byte count from overflowing.
    const int length = static_cast<int>(std::min<size_t>(text.size(), INT32_MAX / 4));
    // The first call only measures. As the length is given explicitly, no terminator is counted or
    // written.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
    }
    return out;
}

WindowId id_of(HWND hwnd) {
    return reinterpret_cast<WindowId>(hwnd);
}

HWND hwnd_of(WindowId id) {
    return reinterpret_cast<HWND>(id);
}

struct Rects {
    RECT window{};
    RECT client{};
};

class HostOnDesktop final : public DesktopHost, private DesktopEvents {
public:
    // Must succeed before any other member is used, since the others call desktop_ without a test.
    // A module that reports an empty screen counts as a failure.
    bool open(OpenDesktop entry) {
        desktop_.reset(entry(module_version, this));
        if (!desktop_) {
            return false;
        }
        screen_ = Screen{desktop_->screen_width(), desktop_->screen_height()};
        return screen_.width > 0 && screen_.height > 0;
    }

    Screen primary_screen() const override { return screen_; }

    // Atomic because the module's thread reads it in desktop_event and resizable.
    void attach(WindowManager& manager) override { manager_.store(&manager); }

    void window_created(HWND hwnd) override {
        shown_.add(hwnd);
        {
            std::lock_guard lock(mutex_);
            // Recorded before the module creates its window, so an event for it finds an entry.
            // The rectangles stay zero until window_placed.
            rects_[hwnd] = Rects{};
        }
        desktop_->create(id_of(hwnd));
    }
    void window_destroyed(HWND hwnd) override {
        shown_.remove(hwnd);
        {
            std::lock_guard lock(mutex_);
            // Erased before the module is told, so pointer, move and resize events still on their
            // way find the window unknown and are dropped.
            rects_.erase(hwnd);
        }
        desktop_->destroy(id_of(hwnd));
    }
    void window_shown(HWND hwnd, bool visible) override { desktop_->show(id_of(hwnd), visible); }
    void window_placed(HWND hwnd, const RECT& window, const RECT& client) override {
        shown_.resize(hwnd, client.right - client.left, client.bottom - client.top);
        {
            std::lock_guard lock(mutex_);
            rects_[hwnd] = Rects{window, client};
        }
        // The module hears only of the client area; the frame around it stays on this side and is
        // added back when events arrive.
        desktop_->place(id_of(hwnd), Placement{client.left, client.top, client.right - client.left,
                                               client.bottom - client.top});
    }
    void window_titled(HWND hwnd, std::u16string_view title) override {
        desktop_->title(id_of(hwnd), utf8_of(title));
    }
    void client_presented(HWND hwnd, ClientFrame frame) override {
        // Gets its own reference to the frame; the move on the next line must come last, as it
        // empties the pointer.
        shown_.present(hwnd, frame);
        desktop_->present(id_of(hwnd), std::move(frame));
    }
    bool read_client(HWND hwnd, ClientImage& image) const override {
        return shown_.read(hwnd, image);
    }

    void settle() override { desktop_->settle(); }
    void stop() override { desktop_->stop(); }

private:
    // False for a window the host does not know.
    bool rects(HWND hwnd, Rects& out) {
        std::lock_guard lock(mutex_);
        const auto it = rects_.find(hwnd);
        if (it == rects_.end()) {
            return false;
        }
        out = it->second;
        return true;
    }

    // On the module's thread, no lock held: requests to the window manager
    // as any thread of the process may make them. No event can come before
    // the first window, so the manager is attached by then.
    void desktop_event(const DesktopEvent& e) override {
        WindowManager* const manager = manager_.load();
        if (!manager) {
            return;
        }
        const HWND hwnd = hwnd_of(e.window);
        Rects r;
        const bool known = hwnd && rects(hwnd, r);
        switch (e.kind) {
        case EventKind::key:
        case EventKind::motion:
        case EventKind::button:
        case EventKind::wheel: {
            // Keys go through without a known window, and r is then all zero; pointer events need
            // the real client origin.
            if (e.kind != EventKind::key && !known) {
                return; // a pointer over no window of ours
            }
            const PointerFrame frame{POINT{r.client.left, r.client.top}, screen_};
            std::vector<INPUT> in = input_for(e, frame, cursor_);
            if (!in.empty()) {
                manager->input(in.data(), static_cast<UINT>(in.size()));
            }
            return;
        }
        case EventKind::close:
            manager->close_requested(hwnd);
            return;
        case EventKind::exposed:
            manager->uncovered(hwnd);
            return;
        case EventKind::focus_gained:
            manager->desktop_activated(hwnd);
            return;
        case EventKind::focus_lost:
            // Another program's window took the focus.
            manager->desktop_deactivated(hwnd);
            return;
        case EventKind::moved:
            // A report that matches the record is dropped, so a move made through window_placed is
            // not requested again. Otherwise the client position becomes a window position: with
            // the window at (100, 100) and its client at (108, 130), a report of (208, 130) asks
            // for (200, 100).
            if (known && (r.client.left != e.x || r.client.top != e.y)) {
                manager->desktop_moved(hwnd, POINT{e.x - (r.client.left - r.window.left),
                                                   e.y - (r.client.top - r.window.top)});
            }
            return;
        case EventKind::resized:
            if (known &&
                (r.client.right - r.client.left != e.x || r.client.bottom - r.client.top != e.y)) {
                // The manager wants outer sizes. A window of 816 x 638 with a client of 800 x 600
                // has a frame of 16 x 38, so a report of 1000 x 700 asks for 1016 x 738.
                const int frame_width =
                    (r.window.right - r.window.left) - (r.client.right - r.client.left);
                const int frame_height =
                    (r.window.bottom - r.window.top) - (r.client.bottom - r.client.top);
                manager->desktop_resized(hwnd, SIZE{e.x + frame_width, e.y + frame_height});
            }
            return;
        }
    }

    // Answers false until a manager is attached.
    bool resizable(WindowId window) override {
        WindowManager* const manager = manager_.load();
        return manager && manager->resizable(hwnd_of(window));
    }

    std::atomic<WindowManager*> manager_{nullptr};
    std::unique_ptr<Desktop> desktop_;
    Screen screen_;
    PresentedPixels shown_;
    std::mutex mutex_; // taken inside USER's lock, never the other way
    // Guarded by mutex_. Having an entry here is what makes a window known to desktop_event.
    std::unordered_map<HWND, Rects> rects_;
    std::optional<POINT> cursor_; // the module's thread only
};

} // namespace

// Null when no module can be loaded, or when it gives no desktop or no usable screen size; a
// half-opened host is destroyed on the way out.
std::unique_ptr<DesktopHost> DesktopHost::open() {
    const OpenDesktop entry = load_desktop_module();
    if (!entry) {
        return nullptr;
    }
    auto host = std::make_unique<HostOnDesktop>();
    if (!host->open(entry)) {
        return nullptr;
    }
    return host;
}

} // namespace tarn::host::desktop
