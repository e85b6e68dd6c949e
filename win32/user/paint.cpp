// Update regions, painting and the device contexts of windows and the screen.
//
// Each window keeps the pixels its DCs (from GetDC and BeginPaint) draw on.
// The window shows them only once presented: ReleaseDC and EndPaint hand them
// to the host, which keeps what the user sees.
#include "gdi/surface_dc.h"
#include "host/host.h"
#include "user/window_ops.h"

#include <algorithm>

namespace tarn::user {

// The caller holds the state's mutex. Adds to the update region and wakes the window's thread; the
// painting itself happens later, when that thread handles WM_PAINT.
void invalidate_locked(State& s, Window& w, const RECT* rect, bool erase) {
    const RECT client{0, 0, w.client_rect.right - w.client_rect.left,
                      w.client_rect.bottom - w.client_rect.top};
    // In a 100 by 50 client area, the rectangle (80, 40, 200, 200) becomes (80, 40, 100, 50). One
    // wholly outside leaves nothing, and then neither the erase flag nor the thread is touched.
    const RECT r = rect ? rect_intersection(*rect, client) : client;
    if (rect_empty(r)) {
        return;
    }
    w.update.add(r);
    // Once asked for, erasing stays pending: a later call without `erase` does not cancel it.
    w.erase_pending = w.erase_pending || erase;
    if (ThreadQueue* q = find_queue(s, w.thread)) {
        q->wake();
    }
}

// Gives the window a buffer of its current client size, keeping the overlapping top left part and
// filling the rest with 0.
void resize_client_pixels(Window& w) {
    const int width = std::max(0, static_cast<int>(w.client_rect.right - w.client_rect.left));
    const int height = std::max(0, static_cast<int>(w.client_rect.bottom - w.client_rect.top));
    const ClientPixels& old = *w.pixels;
    // The test for an empty vector lets a window of size 0 by 0 still get its first buffer.
    if (old.width == width && old.height == height && !old.pixels.empty()) {
        return;
    }
    // A new buffer rather than a resize in place, because DCs already handed out point straight
    // into the old one. They hold a reference to it and go on drawing there.
    auto fresh = std::make_shared<ClientPixels>();
    fresh->width = width;
    fresh->height = height;
    // At least one pixel, so that a DC can be made even for an empty client area.
    fresh->pixels.assign(std::max<size_t>(1, static_cast<size_t>(width) * height), 0);
    // From 4 by 3 to 6 by 2, two rows of four pixels are copied; row 1 moves from offset 4 to
    // offset 6.
    const int rows = std::min(old.height, height);
    const int columns = std::min(old.width, width);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(old.pixels.begin() + static_cast<ptrdiff_t>(y) * old.width, columns,
                    fresh->pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    // Only now may the old buffer go, as `old` refers to it until the copy is done.
    w.pixels = std::move(fresh);
}

} // namespace tarn::user

using namespace tarn::user;

namespace {

// A DC on `pixels`, clipped to `clip_rects` when given (empty: clips all).
HDC make_dc(ClientPixels& pixels, const std::vector<RECT>* clip_rects) {
    // An empty client area gets a 1 by 1 surface on the spare pixel, with a clip region that lets
    // nothing through.
    const bool empty = pixels.width == 0 || pixels.height == 0;
    HDC hdc = tarn::gdi::create_surface_dc(pixels.pixels.data(), empty ? 1 : pixels.width,
                                           empty ? 1 : pixels.height);
    if (!hdc || (!clip_rects && !empty)) {
        return hdc;
    }
    // Starts empty and grows by union. It stays empty for an empty client area or an empty list,
    // so such a DC draws nothing.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (clip_rects && !empty) {
        for (const RECT& r : *clip_rects) {
            HRGN part = CreateRectRgnIndirect(&r);
            CombineRgn(clip, clip, part, RGN_OR);
            DeleteObject(part);
        }
    }
    SelectClipRgn(hdc, clip);
    // SelectClipRgn works on a copy, so the region is still ours to delete.
    DeleteObject(clip);
    return hdc;
}

HDC window_dc(HWND hwnd, const std::vector<RECT>* clip_rects) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Window* w = find_window(s, hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HDC hdc = make_dc(*w->pixels, clip_rects);
    if (hdc) {
        // The entry keeps the buffer alive as long as the DC and tells ReleaseDC which buffer the
        // DC drew on.
        w->dcs.emplace(hdc, w->pixels);
    }
    return hdc;
}

} // namespace

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!hWnd) {
        // A null window means every window, each in full; lpRect is not used.
        for (auto& [hwnd, w] : s.windows) {
            invalidate_locked(s, *w, nullptr, bErase != FALSE);
        }
        return TRUE;
    }
    Window* w = find_window(s, hWnd);
    if (!w) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    invalidate_locked(s, *w, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Window* w = find_window(s, hWnd);
    if (!w) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (lpRect) {
        w->update.subtract(*lpRect);
    } else {
        w->update.clear();
    }
    // Validating only part of the region keeps a pending erase for what remains.
    if (w->update.empty()) {
        w->erase_pending = false;
    }
    return TRUE;
}

// Only looks: the region stays as it is, so asking again gives the same answer until something
// changes it.
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    (void)bErase; // erasing happens in BeginPaint
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Window* w = find_window(s, hWnd);
    if (!w) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (lpRect) {
        *lpRect = w->update.bounds();
    }
    return !w->update.empty();
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    State& s = state();
    Lock lock(s.mutex);
    const Window* w = find_window(s, hWnd);
    if (!w) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    const bool needs_paint = w->visible && !w->update.empty();
    // send_message must be called without the lock, because it takes it itself and may run the
    // window procedure on this thread.
    lock.unlock();
    if (needs_paint) {
        send_message(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    State& s = state();
    Lock lock(s.mutex);
    Window* w = find_window(s, hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Painting validates the whole update region before anything is drawn.
    const std::vector<RECT> region = w->update.rects();
    const RECT bounds = w->update.bounds();
    const bool erase = w->erase_pending;
    // Cleared under the same lock that read it, so whatever is invalidated during painting starts
    // a new region and is not lost.
    w->update.clear();
    w->erase_pending = false;
    lock.unlock();

    // The window is looked up afresh, as it may have gone since the unlock; the DC is then null
    // and no erase message is sent.
    HDC hdc = window_dc(hWnd, &region);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = bounds;
    if (hdc && erase) {
        // fErase stays set when the window did not erase its background.
        lpPaint->fErase = send_message(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    }
    return hdc;
}

// Releasing the DC is what presents the drawing.
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    return ReleaseDC(hWnd, lpPaint->hdc) ? TRUE : FALSE;
}

HDC WINAPI GetDC(HWND hWnd) {
    if (hWnd) {
        return window_dc(hWnd, nullptr);
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The screen's buffer is made on first use and shared by later screen DCs. ReleaseDC does not
    // present it to the host.
    if (!s.screen_pixels) {
        const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
        s.screen_pixels = std::make_shared<ClientPixels>();
        s.screen_pixels->width = screen.width;
        s.screen_pixels->height = screen.height;
        s.screen_pixels->pixels.assign(static_cast<size_t>(screen.width) * screen.height, 0);
    }
    HDC hdc = make_dc(*s.screen_pixels, nullptr);
    if (hdc) {
        s.loose_dcs.emplace(hdc, s.screen_pixels);
    }
    return hdc;
}

// Returns 1 when the DC was released and 0 when it is not among those recorded for the window or,
// failing a window, among the loose ones.
int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (Window* w = find_window(s, hWnd)) {
        const auto it = w->dcs.find(hDC);
        if (it == w->dcs.end()) {
            return 0;
        }
        // The DC goes before its entry, which may hold the last reference to the pixels the DC
        // points into.
        DeleteDC(hDC);
        const ClientPixels& shown = *it->second;
        // After a resize the window has another buffer, so drawing on the old one is dropped
        // rather than shown at the wrong size.
        if (it->second == w->pixels) {
            tarn::host::current_host().client_presented(hWnd, shown.pixels.data(), shown.width,
                                                        shown.height);
        }
        w->dcs.erase(it);
        return 1;
    }
    // The screen's DCs, and DCs whose window is gone.
    const auto it = s.loose_dcs.find(hDC);
    if (it == s.loose_dcs.end()) {
        return 0;
    }
    DeleteDC(hDC);
    s.loose_dcs.erase(it);
    return 1;
}
