/*
 * Renders one frame off screen and turns it into PPM bytes: the frame is painted into a pixmap,
 * read back as an XImage and encoded row by row from the top. One XErrorTrap spans the X calls and
 * is consulted between stages. Any failure returns a reason without bytes, and write_capture then
 * leaves the output path untouched.
 */
#include "app/capture.h"

#include "app/pixel_colours.h"
#include "app/window_size.h"
#include "app/x_error_trap.h"

#include <X11/Xutil.h>
#include <string>

namespace orrery {

namespace {

std::string ppm_header() {
    // A maximum of 255 means one byte per channel; the newline after it is the single whitespace
    // that separates header and pixels.
    return "P6\n" + std::to_string(pilot_window_width) + " " + std::to_string(pilot_window_height) +
           "\n255\n";
}

std::vector<unsigned char> encode_ppm(XImage* image, const PixelColours& colours) {
    const std::string header = ppm_header();
    std::vector<unsigned char> bytes(header.begin(), header.end());
    bytes.reserve(bytes.size() + size_t{pilot_window_width} * pilot_window_height * 3);
    for (int y = 0; y < pilot_window_height; ++y) {
        for (int x = 0; x < pilot_window_width; ++x) {
            const Rgb rgb = colours(XGetPixel(image, x, y));
            bytes.insert(bytes.end(), {rgb.red, rgb.green, rgb.blue});
        }
    }
    return bytes;
}

FrameCapture failed(const char* why) {
    return {std::nullopt, why};
}

} // namespace

FrameCapture capture_frame(Display* display, Window window, const FramePainter& paint) {
    XErrorTrap trap(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.caught()) {
        return failed("the window's attributes could not be read");
    }
    const Pixmap frame = XCreatePixmap(display, window, pilot_window_width, pilot_window_height,
                                       static_cast<unsigned>(attributes.depth));
    // XCreatePixmap returns an id without waiting for the server, so a refusal such as BadAlloc
    // shows up as an X error, not as a zero id.
    if (frame == 0 || trap.caught()) {
        return failed("no off-screen copy of the window could be made");
    }
    paint(frame);
    XImage* image = XGetImage(display, frame, 0, 0, pilot_window_width, pilot_window_height,
                              AllPlanes, ZPixmap);
    // Noted before XFreePixmap, so that the pixmap is freed on success and failure alike.
    // XGetImage waits for its reply, so errors from painting on this connection have arrived by
    // now too.
    const bool read_failed = trap.caught();
    XFreePixmap(display, frame);
    if (image == nullptr || read_failed) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return failed("the frame could not be read back");
    }
    const PixelColours colours =
        PixelColours::read(display, attributes.visual, attributes.colormap);
    if (trap.caught()) {
        XDestroyImage(image);
        return failed("the window's colours could not be read");
    }
    FrameCapture capture{encode_ppm(image, colours), {}};
    XDestroyImage(image);
    return capture;
}

CaptureResult write_capture(Display* display, Window window, const char* path,
                            const FramePainter& paint) {
    const FrameCapture frame = capture_frame(display, window, paint);
    if (!frame.ppm) {
        return {false, frame.failure};
    }
    return write_whole_file(path, *frame.ppm);
}

} // namespace orrery
