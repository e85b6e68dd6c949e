// X errors: each failed request becomes an XErrorEvent for the program's
// error handler, as Xlib delivers them.
//
// A call that stands for an X request takes a serial (XRequest) and, when
// the request fails, queues its error with the request's major opcode and
// the offending resource id or value. Queued errors reach the handler the
// way an X server's errors reach an Xlib program: those of requests that
// wait for a reply at the end of the call itself, the others at the next
// XSync or event read (deliver_x_errors). The handler is never called with
// the layer lock held, so it may call any layer function. Without a
// handler of the program's, Xlib's default one prints the error and ends
// the process with status 1.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace tarn::xlayer {

class LayerState;

// Major opcodes, as the X protocol numbers the requests Tarn's calls stand
// for.
namespace request {
inline constexpr unsigned char create_window = 1;
inline constexpr unsigned char change_window_attributes = 2;
inline constexpr unsigned char get_window_attributes = 3;
inline constexpr unsigned char destroy_window = 4;
inline constexpr unsigned char map_window = 8;
inline constexpr unsigned char unmap_window = 10;
inline constexpr unsigned char configure_window = 12;
inline constexpr unsigned char get_geometry = 14;
inline constexpr unsigned char get_atom_name = 17;
inline constexpr unsigned char change_property = 18;
inline constexpr unsigned char get_input_focus = 43;
inline constexpr unsigned char close_font = 46;
inline constexpr unsigned char create_pixmap = 53;
inline constexpr unsigned char free_pixmap = 54;
inline constexpr unsigned char create_gc = 55;
inline constexpr unsigned char change_gc = 56;
inline constexpr unsigned char set_clip_rectangles = 59;
inline constexpr unsigned char free_gc = 60;
inline constexpr unsigned char clear_area = 61;
inline constexpr unsigned char copy_area = 62;
inline constexpr unsigned char poly_point = 64;
inline constexpr unsigned char poly_line = 65;
inline constexpr unsigned char poly_segment = 66;
inline constexpr unsigned char poly_rectangle = 67;
inline constexpr unsigned char poly_arc = 68;
inline constexpr unsigned char fill_poly = 69;
inline constexpr unsigned char poly_fill_rectangle = 70;
inline constexpr unsigned char poly_fill_arc = 71;
inline constexpr unsigned char put_image = 72;
inline constexpr unsigned char get_image = 73;
inline constexpr unsigned char poly_text8 = 74;
inline constexpr unsigned char image_text8 = 76;
} // namespace request

// The protocol's name of a request ("X_MapWindow"), or "" for one Tarn
// does not stand for.
const char* request_name(unsigned char major);

// One request of the open display: made with the next serial. Without an
// open display it has serial 0 and its errors go nowhere.
class XRequest {
public:
    XRequest(LayerState& state, unsigned char major);

    // Queues this request's error: `code` (BadWindow ... BadImplementation)
    // about `resource` (the bad id, or the bad value for BadValue).
    void fail(unsigned char code, XID resource = 0) const;

    uint32_t serial() const { return serial_; }

private:
    LayerState& state_;
    unsigned char major_;
    uint32_t serial_;
};

// The request this thread began last, kept so that a call's boundary can
// fail the request an exception interrupted (boundary.h).
struct RequestBegun {
    unsigned char major = 0;
    uint32_t serial = 0;
};
extern constinit thread_local RequestBegun request_begun;

// Called at a call's boundary when an exception (a failed allocation)
// ended it: when the call began a request (this thread's last request is
// no longer the one of `serial_at_entry`), that request fails with
// BadAlloc, as a server out of memory answers it.
void fail_interrupted_request(uint32_t serial_at_entry) noexcept;

// Hands every queued error to the error handler, in the order of the
// requests. Does nothing when called inside another layer call (the
// outermost call delivers), so a call may end with it whatever its caller.
void deliver_x_errors();

// The program's error handler; null stands for Xlib's default one.
XErrorHandler error_handler(LayerState& state);
void set_error_handler(LayerState& state, XErrorHandler handler);

// Xlib's default error handler: prints the error as Xlib does and ends the
// process with status 1, as Xlib's does.
int default_error_handler(Display* display, XErrorEvent* event);

// XGetErrorText's text for `code` into `buffer` of `length` bytes, cut to
// fit, always terminated when length > 0.
void error_text(int code, char* buffer, int length);

} // namespace tarn::xlayer
