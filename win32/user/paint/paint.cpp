// Update regions, painting and the device contexts of windows and the screen.
//
// Each window keeps the pixels its DCs (from GetDC and BeginPaint) draw on.
// The window shows them only once presented: ReleaseDC and EndPaint hand them
// to the host, which keeps what the user sees.
#include "user/paint/paint.h"
#include "kernel/boundary.h"
#include "user/state.h"

#include "gdi/surface_dc.h"
#include "host/host.h"
#include "user/messages/queue.h"
#include "user/messages/sent_messages.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using tarn::win32::boundary;

namespace tarn::user {

namespace {} // namespace

void keep_dcs_of_removed(const UserLock& lock, Window& w) {
    for (auto& [hdc, held] : w.dcs) {
        user_state(lock).loose_dcs.dcs.emplace(hdc, std::move(held));
    }
    w.dcs.clear();
}

void invalidate(const UserLock& lock, Window& w, const RECT* rect, bool erase) {
    const RECT client{0, 0, w.client_rect.right - w.client_rect.left,
                      w.client_rect.bottom - w.client_rect.top};
    const RECT r = rect ? rect_intersection(*rect, client) : client;
    if (rect_empty(r)) {
        return;
    }
    // WM_PAINT arrives when the region stops being empty; growing it further
    // is no new arrival.
    const bool arrives = w.update.empty();
    w.update.add(r);
    w.erase_pending = w.erase_pending || erase;
    ThreadQueue* q = arrives ? find_queue(lock, w.thread) : nullptr;
    if (q) {
        q->wake();
    }
}

void resize_client_pixels(Window& w) {
    const host::KeptExtent kept = host::kept_extent(
        static_cast<int>(
            std::clamp<int64_t>(int64_t{w.client_rect.right} - w.client_rect.left, 0, INT32_MAX)),
        static_cast<int>(
            std::clamp<int64_t>(int64_t{w.client_rect.bottom} - w.client_rect.top, 0, INT32_MAX)));
    const int width = kept.width;
    const int height = kept.height;
    const ClientPixels& old = *w.pixels;
    if (old.width == width && old.height == height && !old.pixels.empty()) {
        return;
    }
    if (old.owed) {
        tarn::gdi::settle_owed_pixels(*old.owed);
    }
    auto fresh = std::make_shared<ClientPixels>();
    fresh->width = width;
    fresh->height = height;
    // At least one pixel, so that a DC can be made even for an empty client area.
    fresh->pixels.assign(std::max<size_t>(1, static_cast<size_t>(width) * height), 0);
    const int rows = std::min(old.height, height);
    const int columns = std::min(old.width, width);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(old.pixels.begin() + static_cast<ptrdiff_t>(y) * old.width, columns,
                    fresh->pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    w.pixels = std::move(fresh);
}

} // namespace tarn::user

using namespace tarn::user;

namespace {

// The union of rectangles as one region. Neighbours are merged in pairs, then
// pairs of pairs, so the work grows as R log R for R rectangles (not R
// squared, as adding them one by one would) and only log R regions are alive
// at a time.
HRGN region_of(const std::vector<RECT>& rects) {
    struct Part {
        HRGN region;
        int merges;
    };
    std::vector<Part> stack;
    // Deep enough for any count (a part of n merges stands for 2^n
    // rectangles), so no push below needs memory while regions are alive.
    stack.reserve(64);
    for (const RECT& r : rects) {
        Part part{CreateRectRgnIndirect(&r), 0};
        if (!part.region) {
            continue;
        }
        while (!stack.empty() && stack.back().merges == part.merges) {
            CombineRgn(stack.back().region, stack.back().region, part.region, RGN_OR);
            DeleteObject(part.region);
            part = Part{stack.back().region, part.merges + 1};
            stack.pop_back();
        }
        stack.push_back(part);
    }
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    for (const Part& part : stack) {
        CombineRgn(all, all, part.region, RGN_OR);
        DeleteObject(part.region);
    }
    return all;
}

// A DC on `pixels`, clipped to `clip_rects` when given (empty: clips all).
HDC make_dc(ClientPixels& pixels, const std::vector<RECT>* clip_rects) {
    const bool empty = pixels.width == 0 || pixels.height == 0;
    // The system's clip, which the program's own clip regions only narrow;
    // it and the DC go again if making either runs out of memory.
    struct Made {
        HRGN clip = nullptr;
        HDC hdc = nullptr;
        ~Made() {
            if (clip) {
                DeleteObject(clip);
            }
            if (hdc) {
                DeleteDC(hdc);
            }
        }
    } made;
    if (clip_rects || empty) {
        made.clip = clip_rects && !empty ? region_of(*clip_rects) : CreateRectRgn(0, 0, 0, 0);
    }
    made.hdc = tarn::gdi::create_surface_dc(pixels.pixels.data(), empty ? 1 : pixels.width,
                                            empty ? 1 : pixels.height, pixels.owed);
    if (made.hdc && made.clip) {
        tarn::gdi::set_system_clip(made.hdc, made.clip);
    }
    return std::exchange(made.hdc, nullptr);
}

HDC window_dc(HWND hwnd, const std::vector<RECT>* clip_rects) {
    UserLock lock;
    Window* w = window_or_fail(lock, hwnd);
    if (!w) {
        return nullptr;
    }
    HDC hdc = make_dc(*w->pixels, clip_rects);
    if (hdc) {
        try {
            w->dcs.emplace(hdc, HeldDc{w->pixels, GetCurrentThreadId()});
        } catch (...) {
            DeleteDC(hdc); // not handed out: nothing would release it
            throw;
        }
    }
    return hdc;
}

// The window's pixels become what it shows. When no other DC draws on them,
// the buffer itself goes to the host, and the frame shown until then takes
// its place once the host lets go of it, owing a copy of the new frame: two
// buffers per window. When another DC draws on them, the host gets a copy;
// `leaving`, the DC being released, counts as none.
void present(Window& w, HDC leaving) {
    ClientPixels& p = *w.pixels;
    tarn::host::Host& host = tarn::host::current_host();
    if (p.owed && tarn::gdi::pixels_untouched(*p.owed)) {
        host.client_presented(w.handle, p.shown); // nothing touched since
        tarn::host::count_presentation(tarn::host::Presentation::reshown);
        return;
    }
    if (p.owed) {
        // What nothing drew over is still the shown frame's.
        tarn::gdi::settle_owed_pixels(*p.owed);
    }
    p.owed.reset();
    const bool drawn_on = std::any_of(w.dcs.begin(), w.dcs.end(), [&](const auto& dc) {
        return dc.first != leaving && dc.second.pixels == w.pixels;
    });
    const bool empty = p.width == 0 || p.height == 0;
    const size_t count = empty ? 0 : p.pixels.size();
    auto frame = std::make_shared<tarn::host::ClientImage>();
    frame->width = p.width;
    frame->height = p.height;
    if (drawn_on || empty) {
        frame->pixels.assign(p.pixels.begin(), p.pixels.begin() + static_cast<ptrdiff_t>(count));
        p.shown = frame;
        host.client_presented(w.handle, std::move(frame));
        tarn::host::count_presentation(tarn::host::Presentation::copied);
        return;
    }
    // What the window draws on next: the frame shown until now once the host
    // lets go of it, else a new buffer, made before the pixels are handed
    // over unless the old frame will do, so that running out of memory
    // leaves the window its pixels.
    auto owed = std::make_shared<tarn::gdi::OwedPixels>();
    std::vector<uint32_t> fresh;
    if (!p.shown || p.shown->pixels.size() != count || p.shown.use_count() > 2) {
        fresh.resize(count);
    }
    frame->pixels.swap(p.pixels);
    std::shared_ptr<tarn::host::ClientImage> previous = std::move(p.shown);
    p.shown = frame;
    try {
        host.client_presented(w.handle, frame);
        if (previous && previous.use_count() == 1 && previous->pixels.size() == count) {
            p.pixels.swap(previous->pixels);
        } else if (fresh.size() == count) {
            p.pixels.swap(fresh);
        } else {
            p.pixels.resize(count); // the host kept the old frame after all
        }
    } catch (...) {
        // The window takes its pixels back; the host is left an empty frame.
        p.pixels.swap(frame->pixels);
        frame->width = frame->height = 0;
        p.shown = std::move(previous);
        throw;
    }
    *owed = tarn::gdi::OwedPixels{p.pixels.data(), frame->pixels.data(), count, true, nullptr};
    p.owed = std::move(owed);
    tarn::host::count_presentation(tarn::host::Presentation::handed_over);
}

} // namespace

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        if (!hWnd) {
            for (auto& [hwnd, w] : user_state(lock).windows.windows) {
                invalidate(lock, *w, nullptr, bErase != FALSE);
            }
            return TRUE;
        }
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        invalidate(lock, *w, lpRect, bErase != FALSE);
        return TRUE;
    });
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        if (lpRect) {
            w->update.subtract(*lpRect);
        } else {
            w->update.clear();
        }
        if (w->update.empty()) {
            w->erase_pending = false;
        }
        return TRUE;
    });
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        (void)bErase; // erasing happens in BeginPaint
        UserLock lock;
        const Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        if (lpRect) {
            *lpRect = w->update.bounds();
        }
        return !w->update.empty();
    });
}

BOOL WINAPI UpdateWindow(HWND hWnd) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        UserLock lock;
        const Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return FALSE;
        }
        const bool needs_paint = w->visible && !w->update.empty();
        lock.unlock();
        if (needs_paint) {
            send_message(hWnd, WM_PAINT, 0, 0);
        }
        return TRUE;
    });
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) noexcept {
    return boundary(nullptr, [&]() -> HDC {
        if (!lpPaint) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        UserLock lock;
        Window* w = window_or_fail(lock, hWnd);
        if (!w) {
            return nullptr;
        }
        // Painting validates the whole update region before anything is drawn.
        const std::vector<RECT> region = w->update.rects();
        const RECT bounds = w->update.bounds();
        const bool erase = w->erase_pending;
        w->update.clear();
        w->erase_pending = false;
        lock.unlock();

        HDC hdc = window_dc(hWnd, &region);
        *lpPaint = PAINTSTRUCT{};
        lpPaint->hdc = hdc;
        lpPaint->rcPaint = bounds;
        if (hdc && erase) {
            // fErase stays set when the window did not erase its background.
            lpPaint->fErase =
                send_message(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
        }
        return hdc;
    });
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpPaint) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        return ReleaseDC(hWnd, lpPaint->hdc) ? TRUE : FALSE;
    });
}

HDC WINAPI GetDC(HWND hWnd) noexcept {
    return boundary(nullptr, [&]() -> HDC {
        if (hWnd) {
            return window_dc(hWnd, nullptr);
        }
        UserLock lock;
        LooseDcs& s = user_state(lock).loose_dcs;
        if (!s.screen_pixels) {
            // Kept only once whole.
            const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
            auto pixels = std::make_shared<ClientPixels>();
            pixels->pixels.assign(static_cast<size_t>(screen.width) * screen.height, 0);
            pixels->width = screen.width;
            pixels->height = screen.height;
            s.screen_pixels = std::move(pixels);
        }
        HDC hdc = make_dc(*s.screen_pixels, nullptr);
        if (hdc) {
            try {
                s.dcs.emplace(hdc, HeldDc{s.screen_pixels, GetCurrentThreadId()});
            } catch (...) {
                DeleteDC(hdc); // not handed out: nothing would release it
                throw;
            }
        }
        return hdc;
    });
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) noexcept {
    return boundary(0, [&]() -> int {
        UserLock lock;
        if (Window* w = find_window(lock, hWnd)) {
            const auto it = w->dcs.find(hDC);
            if (it == w->dcs.end() || it->second.thread != GetCurrentThreadId()) {
                return 0; // not this window's, or another thread's to release
            }
            // Presented first, its drawing landed: a release that runs out
            // of memory presenting keeps the DC, to be released again.
            if (it->second.pixels == w->pixels) {
                GdiFlush();
                present(*w, hDC);
            }
            DeleteDC(hDC);
            w->dcs.erase(it);
            return 1;
        }
        // The screen's DCs, and DCs whose window is gone.
        LooseDcs& loose = user_state(lock).loose_dcs;
        const auto it = loose.dcs.find(hDC);
        if (it == loose.dcs.end() || it->second.thread != GetCurrentThreadId()) {
            return 0;
        }
        DeleteDC(hDC);
        loose.dcs.erase(it);
        return 1;
    });
}
