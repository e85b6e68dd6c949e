#include "display/x_errors.h"

#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace tarn::xlayer {

namespace {

// The errors of the open display not yet delivered; they go with it.
struct PendingErrors {
    std::deque<XErrorEvent> events;
};

// Kept for the process, as Xlib keeps the handler across connections.
struct ErrorHandlerPart {
    XErrorHandler handler = nullptr;
};

// X's texts for its core errors, by code.
constexpr const char* error_texts[] = {
    nullptr,
    "BadRequest (invalid request code or no such operation)",
    "BadValue (integer parameter out of range for operation)",
    "BadWindow (invalid Window parameter)",
    "BadPixmap (invalid Pixmap parameter)",
    "BadAtom (invalid Atom parameter)",
    "BadCursor (invalid Cursor parameter)",
    "BadFont (invalid Font parameter)",
    "BadMatch (invalid parameter attributes)",
    "BadDrawable (invalid Pixmap or Window parameter)",
    "BadAccess (attempt to access private resource denied)",
    "BadAlloc (insufficient resources for operation)",
    "BadColor (invalid Colormap parameter)",
    "BadGC (invalid GC parameter)",
    "BadIDChoice (invalid resource ID chosen for this connection)",
    "BadName (named color or font does not exist)",
    "BadLength (poly request too large or internal Xlib length error)",
    "BadImplementation (server does not implement operation)",
};

struct RequestName {
    unsigned char major;
    const char* name;
};

constexpr RequestName request_names[] = {
    {request::create_window, "X_CreateWindow"},
    {request::change_window_attributes, "X_ChangeWindowAttributes"},
    {request::get_window_attributes, "X_GetWindowAttributes"},
    {request::destroy_window, "X_DestroyWindow"},
    {request::map_window, "X_MapWindow"},
    {request::unmap_window, "X_UnmapWindow"},
    {request::configure_window, "X_ConfigureWindow"},
    {request::get_geometry, "X_GetGeometry"},
    {request::get_atom_name, "X_GetAtomName"},
    {request::change_property, "X_ChangeProperty"},
    {request::get_input_focus, "X_GetInputFocus"},
    {request::close_font, "X_CloseFont"},
    {request::create_pixmap, "X_CreatePixmap"},
    {request::free_pixmap, "X_FreePixmap"},
    {request::create_gc, "X_CreateGC"},
    {request::change_gc, "X_ChangeGC"},
    {request::set_clip_rectangles, "X_SetClipRectangles"},
    {request::free_gc, "X_FreeGC"},
    {request::clear_area, "X_ClearArea"},
    {request::copy_area, "X_CopyArea"},
    {request::poly_point, "X_PolyPoint"},
    {request::poly_line, "X_PolyLine"},
    {request::poly_segment, "X_PolySegment"},
    {request::poly_rectangle, "X_PolyRectangle"},
    {request::poly_arc, "X_PolyArc"},
    {request::fill_poly, "X_FillPoly"},
    {request::poly_fill_rectangle, "X_PolyFillRectangle"},
    {request::poly_fill_arc, "X_PolyFillArc"},
    {request::put_image, "X_PutImage"},
    {request::get_image, "X_GetImage"},
    {request::poly_text8, "X_PolyText8"},
    {request::image_text8, "X_ImageText8"},
};

std::deque<XErrorEvent>& pending(LayerState& state) {
    return state.display_part<PendingErrors>().events;
}

// What the default handler says of the resource field, by error: the
// errors about a resource name it, BadValue its value, BadAtom its atom.
const char* resource_label(unsigned char code) {
    switch (code) {
    case BadValue:
        return "Value in failed request";
    case BadAtom:
        return "Atom id in failed request";
    case BadWindow:
    case BadPixmap:
    case BadCursor:
    case BadFont:
    case BadDrawable:
    case BadColor:
    case BadGC:
    case BadIDChoice:
        return "Resource id in failed request";
    default:
        return nullptr;
    }
}

} // namespace

const char* request_name(unsigned char major) {
    for (const RequestName& r : request_names) {
        if (r.major == major) {
            return r.name;
        }
    }
    return "";
}

XRequest::XRequest(LayerState& state, unsigned char major)
    : state_(state), major_(major), serial_(0) {
    if (Display* display = state.display()) {
        serial_ = ++display->request;
    }
    request_begun = {major_, serial_};
}

constinit thread_local RequestBegun request_begun;

void fail_interrupted_request(uint32_t serial_at_entry) noexcept {
    const RequestBegun begun = request_begun;
    if (begun.serial == 0 || begun.serial == serial_at_entry) {
        return;
    }
    try {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        Display* display = state.display();
        if (display == nullptr || begun.serial > display->request) {
            return; // the display it was made on has gone
        }
        XErrorEvent event{};
        event.display = display;
        event.serial = begun.serial;
        event.error_code = BadAlloc;
        event.request_code = begun.major;
        pending(state).push_back(event);
    } catch (...) {
        // No memory even for the error: the call's failure value is all
        // the program hears.
    }
}

void XRequest::fail(unsigned char code, XID resource) const {
    Display* display = state_.display();
    if (display == nullptr) {
        return;
    }
    XErrorEvent event{};
    event.type = 0;
    event.display = display;
    event.resourceid = resource;
    event.serial = serial_;
    event.error_code = code;
    event.request_code = major_;
    event.minor_code = 0;
    pending(state_).push_back(event);
}

void deliver_x_errors() {
    for (;;) {
        XErrorEvent event;
        XErrorHandler handler;
        {
            LayerLock lock = lock_layer();
            if (layer_mutex().depth_in_this_thread() > 1) {
                return; // inside another call, which delivers when it ends
            }
            LayerState& state = layer_state(lock);
            if (state.display() == nullptr || pending(state).empty()) {
                return;
            }
            event = pending(state).front();
            pending(state).pop_front();
            handler = error_handler(state);
        }
        (handler != nullptr ? handler : default_error_handler)(event.display, &event);
    }
}

XErrorHandler error_handler(LayerState& state) {
    return state.process_part<ErrorHandlerPart>().handler;
}

void set_error_handler(LayerState& state, XErrorHandler handler) {
    state.process_part<ErrorHandlerPart>().handler =
        handler == default_error_handler ? nullptr : handler;
}

void error_text(int code, char* buffer, int length) {
    if (buffer == nullptr || length <= 0) {
        return;
    }
    const bool known = code > 0 && code < int(std::size(error_texts));
    const std::string text = known ? error_texts[code] : std::to_string(code);
    const size_t n = std::min(text.size(), static_cast<size_t>(length) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

int default_error_handler(Display* display, XErrorEvent* event) {
    char text[128];
    error_text(event->error_code, text, sizeof text);
    uint32_t current = event->serial;
    {
        LayerLock lock = lock_layer();
        if (Display* open = layer_state(lock).display(); open != nullptr && open == display) {
            current = open->request;
        }
    }
    std::fprintf(stderr, "X Error of failed request:  %s\n", text);
    std::fprintf(stderr, "  Major opcode of failed request:  %d (%s)\n", event->request_code,
                 request_name(event->request_code));
    if (const char* label = resource_label(event->error_code)) {
        std::fprintf(stderr, "  %s:  0x%x\n", label, static_cast<unsigned>(event->resourceid));
    }
    std::fprintf(stderr, "  Serial number of failed request:  %u\n", event->serial);
    std::fprintf(stderr, "  Current serial number in output stream:  %u\n", current);
    std::exit(1);
}

} // namespace tarn::xlayer
