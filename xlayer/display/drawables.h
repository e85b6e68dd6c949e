// Drawable records and the table that gives every window, pixmap and the
// root window its id.
//
// Windows and pixmaps share one id space. Ids count up from 1 (the root
// window) while the display is open and are never handed out twice; the
// record of a freed pixmap or destroyed window is erased, so that a program
// that makes and frees drawables for ever keeps no memory per drawable, and
// its id then stays unknown. Closing the display empties the table and the next display
// starts again at 1. All of this is touched only under the layer lock.
#pragma once

#include "display/dc_state.h"
#include "display/window_property.h"

#include <X11/Xlib.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tarn::xlayer {

// One window, root window or pixmap with its pixels.
struct DrawableRecord {
    bool is_window = false; // made by XCreateSimpleWindow
    bool is_root = false;   // the root window made by XOpenDisplay
    HWND hwnd = nullptr;    // null for the root, pixmaps and destroyed windows
    // The root and pixmaps have an off-screen surface: a 32-bit top-down DIB
    // section whose bits are `pixels`, width x height words 0x00RRGGBB with a
    // stride of `width`; both set or both null (see surface.h). `hdc` is the
    // pooled memory DC selecting the DIB section while it has one (see
    // dc_pool.h), else null.
    // A window has no surface: its pixels are the system's, drawn and read
    // through `hdc`, a DC of the window taken by thread `dc_thread` and kept
    // until the window is flushed (see window_dc.h).
    HDC hdc = nullptr;
    DWORD dc_thread = 0;
    uint64_t dc_use = 0; // when it last used `hdc`, on the pool's clock
    HBITMAP dib = nullptr;
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t depth = 0;             // 32 for windows; pixmaps keep the depth asked for
    uint32_t background = 0;        // window background pixel
    bool has_background = true;     // false: exposures leave the window's pixels as they are
    uint32_t event_mask = 0;        // XSelectInput
    std::vector<Atom> wm_protocols; // XSetWMProtocols, in the order given
    std::map<Atom, WindowProperty> properties; // XChangeProperty
    HCURSOR cursor = nullptr;                  // XDefineCursor; null: the default arrow
    bool mapped = false;
    // The client area's position on the screen and size last reported to the program
    // (ConfigureNotify); set when the window is made.
    POINT configured_origin{};
    int32_t configured_width = 0;
    int32_t configured_height = 0;
    // Advanced by every write of the pixels: each GC realisation on this
    // drawable and each direct write (display/draw_count.h).
    uint32_t draw_count = 0;
    // The draw_count of the last XFlush that presented this window, while
    // `flushed` holds: a flush that finds it unchanged has nothing to show.
    // Anything else that presents or replaces the pixels clears `flushed`.
    uint32_t flushed_count = 0;
    bool flushed = false;
    // What the graphics calls have put into `hdc` (display/dc_state.h).
    DcState dc_state;
    // Set by a GC realisation on this drawable that could not get its GDI
    // objects, so that the drawing call, which then drew nothing, fails.
    bool realization_failed = false;

    // Whether it has pixels to draw on: a surface, or a window that exists.
    bool has_surface() const { return dib != nullptr || (is_window && hwnd != nullptr); }
};

// Ids from 1 to `last_id`. X resource ids keep their top three bits clear.
constexpr XID last_drawable_id = 0x1FFFFFFF;

class DrawableTable {
public:
    explicit DrawableTable(XID last_id = last_drawable_id) : last_id_(last_id) {}

    // The record of `id`, or null for 0, an id not handed out, or an erased one.
    DrawableRecord* find(XID id) const;
    // False once every id up to the last has been handed out.
    bool has_free_id() const { return next_id_ <= last_id_; }
    // Takes the record and returns its new id, one more than the last id
    // handed out. Without a free id (check has_free_id first) the result is
    // 0; without memory for its entry the exception passes. Either way the
    // record stays with the caller, which releases what it holds
    // (register_drawable in surface.h does).
    XID add(std::unique_ptr<DrawableRecord>&& record);
    // Forgets the record of `id`; its id is not handed out again.
    // The caller releases its window and surface first.
    void erase(XID id);
    // Forgets every record; ids start again at 1.
    void clear();

    // Records in id order.
    const std::map<XID, std::unique_ptr<DrawableRecord>>& records() const { return records_; }
    size_t size() const { return records_.size(); }

private:
    XID last_id_;
    XID next_id_ = 1;
    std::map<XID, std::unique_ptr<DrawableRecord>> records_;
};

} // namespace tarn::xlayer
