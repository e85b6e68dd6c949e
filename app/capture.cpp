#include "app/capture.h"

#include "components/pixel_format.h"

#include <X11/Xutil.h>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace orrery {

namespace {

// X errors raised while the window is read back are recorded here instead of
// ending the program through Xlib's default handler.
int capture_x_errors = 0;

int record_x_error(Display* /*display*/, XErrorEvent* /*event*/) {
    ++capture_x_errors;
    return 0;
}

// The window's pixels as P6 bytes (header included). Pixels are 0x00RRGGBB
// on 24-bit screens; other true-colour layouts are unpacked by their masks.
std::vector<unsigned char> encode_ppm(XImage* image) {
    static const char header[] = "P6\n1200 760\n255\n";
    std::vector<unsigned char> bytes(header, header + sizeof header - 1);
    bytes.reserve(bytes.size() + static_cast<size_t>(capture_width) * capture_height * 3);
    const PixelFormat format = pixel_format(static_cast<uint32_t>(image->red_mask),
                                            static_cast<uint32_t>(image->green_mask),
                                            static_cast<uint32_t>(image->blue_mask));
    const bool rgb24 = format.is_rgb24();
    for (int y = 0; y < capture_height; ++y) {
        for (int x = 0; x < capture_width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            if (rgb24) {
                bytes.push_back(static_cast<unsigned char>((p >> 16) & 255));
                bytes.push_back(static_cast<unsigned char>((p >> 8) & 255));
                bytes.push_back(static_cast<unsigned char>(p & 255));
                continue;
            }
            uint8_t red, green, blue;
            unpack_pixel(format, static_cast<uint32_t>(p), red, green, blue);
            bytes.insert(bytes.end(), {red, green, blue});
        }
    }
    return bytes;
}

// Removes every queued Expose event; true when there was one.
bool drain_exposures(Display* display) {
    bool any = false;
    XEvent event;
    while (XCheckMaskEvent(display, ExposureMask, &event)) {
        any = true;
    }
    return any;
}

} // namespace

void wait_until_viewable(Display* display, Window window, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    auto next_request = start + std::chrono::milliseconds(500);
    const timespec pause{0, 5'000'000};
    for (;;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= start + limit) {
            return;
        }
        // A window manager that is still starting can lose a map request;
        // asking again is harmless for a window that is already mapped.
        if (now >= next_request) {
            XMapWindow(display, window);
            XFlush(display);
            next_request = now + std::chrono::milliseconds(500);
        }
        nanosleep(&pause, nullptr);
    }
}

std::optional<std::vector<unsigned char>> read_window_ppm(Display* display, Window window) {
    XSync(display, False);
    capture_x_errors = 0;
    XErrorHandler previous = XSetErrorHandler(record_x_error);
    XImage* image =
        XGetImage(display, window, 0, 0, capture_width, capture_height, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr || capture_x_errors != 0) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return std::nullopt;
    }
    std::vector<unsigned char> bytes = encode_ppm(image);
    XDestroyImage(image);
    return bytes;
}

std::optional<std::vector<unsigned char>> read_settled_window(Display* display, Window window,
                                                              const std::function<void()>& repaint,
                                                              std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (drain_exposures(display)) {
            repaint();
        }
        std::optional<std::vector<unsigned char>> frame = read_window_ppm(display, window);
        // Events reported before the image came back include any damage
        // done before it was read.
        const bool damaged = drain_exposures(display);
        if (frame && !damaged) {
            return frame;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        if (!frame) {
            const timespec pause{0, 20'000'000};
            nanosleep(&pause, nullptr);
            wait_until_viewable(display, window, patience);
        }
        repaint();
    }
}

CaptureResult write_capture(Display* display, Window window, const char* path,
                            const std::function<void()>& repaint,
                            std::chrono::milliseconds patience) {
    const std::optional<std::vector<unsigned char>> frame =
        read_settled_window(display, window, repaint, patience);
    if (!frame) {
        return {false, "the window could not be read back"};
    }
    return write_whole_file(path, *frame);
}

} // namespace orrery
