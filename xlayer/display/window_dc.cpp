#include "display/window_dc.h"

#include "display/draw_count.h"
#include "display/layer_state.h"
#include "display/surface.h"

#include <algorithm>
#include <vector>

namespace tarn::xlayer {

namespace {

struct WaitingDc {
    HWND hwnd;
    HDC hdc;
    DWORD thread;
};

// DCs let go of by another thread than their own. A part of the process,
// not of the display: a DC waits for its thread across displays.
struct WaitingDcs {
    std::vector<WaitingDc> dcs;
};

WaitingDcs& waiting(LayerState& state) {
    return state.process_part<WaitingDcs>();
}

void forget_dc(DrawableRecord& record) {
    record.hdc = nullptr;
    record.dc_thread = 0;
    record.dc_state = DcState{};
}

} // namespace

HDC window_dc(DrawableRecord& record) {
    if (record.hdc != nullptr) {
        return record.hdc;
    }
    HDC dc = GetDC(record.hwnd);
    if (dc != nullptr) {
        record.hdc = dc;
        record.dc_thread = GetCurrentThreadId();
        record.dc_state = DcState{};
    }
    return dc;
}

bool let_go_of_window_dc(LayerState& state, DrawableRecord& record) {
    if (record.hdc == nullptr) {
        return true;
    }
    if (record.dc_thread == GetCurrentThreadId()) {
        if (ReleaseDC(record.hwnd, record.hdc) == 0) {
            return false;
        }
    } else {
        // Nothing cached stays selected: the caches may delete their objects
        // while the DC waits.
        SelectObject(record.hdc, GetStockObject(BLACK_PEN));
        SelectObject(record.hdc, GetStockObject(WHITE_BRUSH));
        waiting(state).dcs.push_back(WaitingDc{record.hwnd, record.hdc, record.dc_thread});
    }
    forget_dc(record);
    return true;
}

bool present_window_pixels(LayerState& state, DrawableRecord& record) {
    GdiFlush(); // this thread's drawing lands before the pixels are shown
    if (record.hdc != nullptr && record.dc_thread == GetCurrentThreadId()) {
        return let_go_of_window_dc(state, record);
    }
    // While another thread's DC draws on the pixels, the host is given a
    // copy of them.
    HDC dc = GetDC(record.hwnd);
    return dc != nullptr && ReleaseDC(record.hwnd, dc) != 0;
}

void release_waiting_dcs(LayerState& state) {
    std::vector<WaitingDc>& dcs = waiting(state).dcs;
    const DWORD thread = GetCurrentThreadId();
    std::erase_if(dcs, [&](const WaitingDc& d) {
        // The window may be gone: its DC is then released all the same.
        return d.thread == thread && ReleaseDC(d.hwnd, d.hdc) != 0;
    });
}

namespace {

// Sets the rectangle to `pixel` from memory, a band of rows at a time: a
// fill that needs no GDI object, for when GDI has no room for a brush.
bool set_rows(HDC dc, uint32_t pixel, const RECT& r) {
    const LONG width = r.right - r.left;
    const LONG rows = std::clamp<LONG>(65536 / width, 1, r.bottom - r.top);
    const std::vector<uint32_t> band(static_cast<size_t>(width) * static_cast<size_t>(rows), pixel);
    const BITMAPINFO info = top_down_dib(width, rows);
    for (LONG y = r.top; y < r.bottom; y += rows) {
        const LONG count = std::min(rows, r.bottom - y);
        if (SetDIBitsToDevice(dc, r.left, y, static_cast<DWORD>(width), static_cast<DWORD>(count),
                              0, 0, 0, static_cast<UINT>(count), band.data(), &info,
                              DIB_RGB_COLORS) != count) {
            return false;
        }
    }
    return true;
}

} // namespace

bool fill_dc(HDC dc, uint32_t pixel, const RECT& r) {
    if (r.left >= r.right || r.top >= r.bottom) {
        return true;
    }
    if (HBRUSH brush = CreateSolidBrush(colorref_of(pixel))) {
        const bool filled = FillRect(dc, &r, brush) != 0;
        DeleteObject(brush);
        return filled;
    }
    return set_rows(dc, pixel, r);
}

bool fill_window(DrawableRecord& record, uint32_t pixel, const RECT& area) {
    const RECT r{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                 std::min<LONG>(area.right, record.width),
                 std::min<LONG>(area.bottom, record.height)};
    if (r.left >= r.right || r.top >= r.bottom) {
        return true;
    }
    HDC dc = window_dc(record);
    if (dc == nullptr) {
        return false;
    }
    note_direct_write(record);
    return fill_dc(dc, pixel, r);
}

} // namespace tarn::xlayer
