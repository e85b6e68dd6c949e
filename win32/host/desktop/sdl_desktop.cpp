// The desktop on SDL2, built as the module libtarn-desktop.so: one SDL
// window per visible window of the subset, showing its presented frames
// through the window's software surface (no OpenGL), and the desktop's events
// handed back.
//
// SDL lives on one thread. It sleeps in SDL_WaitEvent, which waits on the X
// connection, while any desktop window exists, and on a condition variable
// while none does (SDL would poll without a window); calls of the host wake
// it with an SDL user event or the condition. Nothing is polled.
#include "host/desktop/desktop_module.h"
#include "host/desktop/sdl_input.h"
#include "host/desktop/x_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarn::host::desktop {

namespace {

// What the subset asks a desktop window to be.
struct Wanted {
    bool visible = false;
    bool gone = false;
    Placement place;
    std::string title;
    ClientFrame frame;
};

// What the desktop has; touched only by the SDL thread.
struct Shown {
    SDL_Window* window = nullptr;
    unsigned long x_window = 0; // its X window, where the desktop is X
    bool lost = false;          // destroyed by another program: never touched again
    bool visible = false;
    Placement place;
    std::string title;
    // The frame last copied, held: the window manager refills a frame's
    // buffer for a later frame once nobody holds it, so only a frame held
    // is known to be unchanged.
    ClientFrame frame;
};

class SdlDesktop final : public Desktop {
public:
    explicit SdlDesktop(DesktopEvents& events) : events_(events) {}
    ~SdlDesktop() override;

    // Starts the SDL thread; false when SDL finds no display.
    bool start();

    int screen_width() const override { return screen_width_; }
    int screen_height() const override { return screen_height_; }
    void create(WindowId window) override;
    void destroy(WindowId window) override;
    void show(WindowId window, bool visible) override;
    void place(WindowId window, const Placement& client) override;
    void title(WindowId window, std::string utf8) override;
    void present(WindowId window, ClientFrame frame) override;
    void settle() override;
    void stop() override;

private:
    // Marks `window` for the SDL thread and wakes it; takes the lock.
    template <typename Change>
    void change(WindowId window, Change&& apply);
    void wake_locked();

    void run(std::promise<bool>& started);
    void apply(WindowId id, const Wanted& wanted);
    void show_frame(SDL_Window* window, const ClientImage& frame);
    void translate(const SDL_Event& e, std::vector<DesktopEvent>& out);
    WindowId id_of(Uint32 sdl_window) const;

    DesktopEvents& events_;
    int screen_width_ = 0;
    int screen_height_ = 0;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable settled_;
    std::unordered_map<WindowId, Wanted> wanted_;
    std::unordered_set<WindowId> dirty_;
    uint64_t asked_ = 0; // settle requests made
    uint64_t done_ = 0;  // settle requests the SDL thread has met
    bool in_sdl_wait_ = false;
    bool wake_pending_ = false;
    bool stopping_ = false;
    bool stopped_ = false; // the SDL thread has ended
    std::condition_variable ended_;
    Uint32 wake_event_ = 0;

    // The SDL thread's own.
    std::unordered_map<WindowId, Shown> shown_;
    std::unordered_map<Uint32, WindowId> by_sdl_id_;
};

SdlDesktop::~SdlDesktop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_locked();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SdlDesktop::stop() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_locked();
    // The thread may be waiting for the program's thread (a message it
    // sends); it is not waited for without end.
    const bool ended = ended_.wait_for(lock, std::chrono::seconds(2), [&] { return stopped_; });
    lock.unlock();
    if (thread_.joinable()) {
        if (ended) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }
}

bool SdlDesktop::start() {
    std::promise<bool> started;
    std::future<bool> ready = started.get_future();
    thread_ = std::thread([this, &started] { run(started); });
    if (ready.get()) {
        return true;
    }
    thread_.join();
    return false;
}

template <typename Change>
void SdlDesktop::change(WindowId window, Change&& apply) {
    std::lock_guard lock(mutex_);
    apply(wanted_[window]);
    dirty_.insert(window);
    wake_locked();
}

void SdlDesktop::wake_locked() {
    if (in_sdl_wait_ && !wake_pending_) {
        SDL_Event e{};
        e.type = wake_event_;
        wake_pending_ = SDL_PushEvent(&e) == 1;
    }
    changed_.notify_one();
}

void SdlDesktop::create(WindowId window) {
    change(window, [](Wanted& w) { w = Wanted{}; });
}

void SdlDesktop::destroy(WindowId window) {
    change(window, [](Wanted& w) {
        w.gone = true;
        w.frame.reset();
    });
}

void SdlDesktop::show(WindowId window, bool visible) {
    change(window, [&](Wanted& w) { w.visible = visible; });
}

void SdlDesktop::place(WindowId window, const Placement& client) {
    change(window, [&](Wanted& w) { w.place = client; });
}

void SdlDesktop::title(WindowId window, std::string utf8) {
    change(window, [&](Wanted& w) { w.title = std::move(utf8); });
}

void SdlDesktop::present(WindowId window, ClientFrame frame) {
    change(window, [&](Wanted& w) { w.frame = std::move(frame); });
}

void SdlDesktop::settle() {
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++asked_;
    wake_locked();
    settled_.wait(lock, [&] { return done_ >= ticket || stopping_; });
}

void SdlDesktop::run(std::promise<bool>& started) {
    // The subset turns SIGINT and SIGTERM into WM_QUIT itself; SDL's own
    // handlers would take them away.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface as the X server's own image (shared memory where
    // the server offers it), not an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        started.set_value(false);
        return;
    }
    SDL_DisplayMode mode{};
    wake_event_ = SDL_RegisterEvents(1);
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || wake_event_ == Uint32(-1)) {
        SDL_Quit();
        started.set_value(false);
        return;
    }
    // Characters come from the subset's keyboard layout, not from SDL's
    // text input (and its input-method connections).
    SDL_StopTextInput();
    // The X events SDL does not handle itself, to see a window destroyed.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    keep_x_errors_from_ending_the_process();
    screen_width_ = mode.w;
    screen_height_ = mode.h;
    started.set_value(true);

    std::unique_lock lock(mutex_);
    std::vector<DesktopEvent> events;
    while (!stopping_) {
        std::unordered_map<WindowId, Wanted> work;
        for (WindowId id : dirty_) {
            auto it = wanted_.find(id);
            work.emplace(id, it->second);
            if (it->second.gone) {
                wanted_.erase(it);
            }
        }
        dirty_.clear();
        const uint64_t ticket = asked_;
        lock.unlock();
        for (const auto& [id, wanted] : work) {
            apply(id, wanted);
        }
        work.clear(); // frames let go of outside the lock
        lock.lock();
        done_ = ticket;
        settled_.notify_all();
        if (!dirty_.empty() || asked_ != done_ || stopping_) {
            continue;
        }
        if (shown_.empty()) {
            changed_.wait(lock, [&] { return !dirty_.empty() || asked_ != done_ || stopping_; });
            continue;
        }
        in_sdl_wait_ = true;
        lock.unlock();
        SDL_Event e;
        if (SDL_WaitEvent(&e)) {
            do {
                translate(e, events);
            } while (SDL_PollEvent(&e));
        }
        for (const DesktopEvent& event : events) {
            events_.desktop_event(event);
        }
        events.clear();
        lock.lock();
        in_sdl_wait_ = false;
        wake_pending_ = false;
    }
    lock.unlock();
    for (auto& [id, shown] : shown_) {
        if (shown.window) {
            SDL_DestroyWindow(shown.window);
        }
    }
    shown_.clear();
    // SDL stays initialised: quitting it would give Xlib's default error
    // handler back, and an error still on its way about a window another
    // program destroyed would then end the process.
    lock.lock();
    stopped_ = true;
    ended_.notify_all();
}

void SdlDesktop::apply(WindowId id, const Wanted& wanted) {
    if (wanted.gone) {
        const auto it = shown_.find(id);
        if (it != shown_.end()) {
            if (it->second.window) {
                by_sdl_id_.erase(SDL_GetWindowID(it->second.window));
                SDL_DestroyWindow(it->second.window);
            }
            shown_.erase(it);
        }
        return;
    }
    auto it = shown_.find(id);
    if (it == shown_.end()) {
        if (!wanted.visible) {
            return; // only visible windows reach the desktop
        }
        const Uint32 flags = SDL_WINDOW_SHOWN | (events_.resizable(id) ? SDL_WINDOW_RESIZABLE : 0);
        SDL_Window* window = SDL_CreateWindow(wanted.title.c_str(), wanted.place.x, wanted.place.y,
                                              std::max(wanted.place.width, 1),
                                              std::max(wanted.place.height, 1), flags);
        if (!window) {
            return;
        }
        Shown shown;
        shown.window = window;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
            shown.x_window = info.info.x11.window;
        }
        shown.visible = true;
        shown.place = wanted.place;
        shown.title = wanted.title;
        by_sdl_id_[SDL_GetWindowID(window)] = id;
        it = shown_.emplace(id, std::move(shown)).first;
    }
    Shown& shown = it->second;
    if (shown.lost) {
        return;
    }
    if (shown.title != wanted.title) {
        SDL_SetWindowTitle(shown.window, wanted.title.c_str());
        shown.title = wanted.title;
    }
    if (shown.place.width != wanted.place.width || shown.place.height != wanted.place.height) {
        SDL_SetWindowSize(shown.window, std::max(wanted.place.width, 1),
                          std::max(wanted.place.height, 1));
    }
    if (shown.place.x != wanted.place.x || shown.place.y != wanted.place.y) {
        SDL_SetWindowPosition(shown.window, wanted.place.x, wanted.place.y);
    }
    shown.place = wanted.place;
    if (shown.visible != wanted.visible) {
        if (wanted.visible) {
            SDL_ShowWindow(shown.window);
        } else {
            SDL_HideWindow(shown.window);
        }
        shown.visible = wanted.visible;
    }
    if (wanted.frame && wanted.frame != shown.frame) {
        shown.frame = wanted.frame;
        show_frame(shown.window, *wanted.frame);
    }
}

// Copies the frame into the window's surface and puts it on the screen; a
// frame of another size than the surface is dropped.
void SdlDesktop::show_frame(SDL_Window* window, const ClientImage& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w != frame.width || surface->h != frame.height ||
        frame.pixels.empty()) {
        return;
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    SDL_ConvertPixels(frame.width, frame.height, SDL_PIXELFORMAT_RGB888, frame.pixels.data(),
                      frame.width * 4, surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(window);
}

WindowId SdlDesktop::id_of(Uint32 sdl_window) const {
    const auto it = by_sdl_id_.find(sdl_window);
    return it == by_sdl_id_.end() ? 0 : it->second;
}

void SdlDesktop::translate(const SDL_Event& e, std::vector<DesktopEvent>& out) {
    DesktopEvent event;
    if (std::optional<SdlInput> input = input_of(e)) {
        event = input->event;
        event.window = id_of(input->sdl_window);
        out.push_back(event);
        return;
    }
    switch (e.type) {
    case SDL_SYSWMEVENT: {
        // Another program destroyed a desktop window: for the program, the
        // user closed it.
        const SDL_SysWMmsg* m = e.syswm.msg;
        if (!m || m->subsystem != SDL_SYSWM_X11 || m->msg.x11.event.type != DestroyNotify) {
            return;
        }
        for (auto& [id, shown] : shown_) {
            if (shown.x_window != 0 && shown.x_window == m->msg.x11.event.xdestroywindow.window &&
                !shown.lost) {
                // SDL's record goes at once, so that SDL never wakes itself
                // through the dead window; the requests this makes on it fail
                // harmlessly.
                by_sdl_id_.erase(SDL_GetWindowID(shown.window));
                SDL_DestroyWindow(shown.window);
                shown.window = nullptr;
                shown.lost = true;
                event.kind = EventKind::close;
                event.window = id;
            }
        }
        if (event.window == 0) {
            return;
        }
        break;
    }
    case SDL_WINDOWEVENT: {
        event.window = id_of(e.window.windowID);
        const auto shown = shown_.find(event.window);
        if (shown == shown_.end() || shown->second.lost) {
            return;
        }
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            event.kind = EventKind::close;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The surface still holds the last frame: shown again at once,
            // and the program is asked to paint as well.
            SDL_UpdateWindowSurface(shown->second.window);
            event.kind = EventKind::exposed;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.kind = EventKind::focus_gained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = EventKind::focus_lost;
            break;
        case SDL_WINDOWEVENT_MOVED:
            shown->second.place.x = e.window.data1;
            shown->second.place.y = e.window.data2;
            event.kind = EventKind::moved;
            event.x = e.window.data1;
            event.y = e.window.data2;
            break;
        case SDL_WINDOWEVENT_RESIZED: // chosen on the desktop, not asked by us
            shown->second.place.width = e.window.data1;
            shown->second.place.height = e.window.data2;
            event.kind = EventKind::resized;
            event.x = e.window.data1;
            event.y = e.window.data2;
            break;
        default:
            return;
        }
        break;
    }
    default:
        return;
    }
    out.push_back(event);
}

} // namespace

} // namespace tarn::host::desktop

extern "C" __attribute__((visibility("default"))) tarn::host::desktop::Desktop*
tarn_desktop_open(int version, tarn::host::desktop::DesktopEvents* events) {
    using namespace tarn::host::desktop;
    if (version != module_version || !events) {
        return nullptr;
    }
    auto* desktop = new SdlDesktop(*events);
    if (!desktop->start()) {
        delete desktop;
        return nullptr;
    }
    return desktop;
}
