// The properties a window manager reads, written through XChangeProperty
// in the encodings the ICCCM gives: hints as 32-bit elements, names and
// the command as STRING.
#include "display/boundary.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using tarn::xlayer::boundary;

namespace {

// The flags WM_NORMAL_HINTS defines.
constexpr int32_t size_hint_flags = USPosition | USSize | PAllHints | PBaseSize | PWinGravity;

// WM_NORMAL_HINTS before base size and gravity were added.
constexpr int old_size_hint_elements = 15;

// Passes encoding, format and item count through as the caller set them, so nitems must count
// elements of the given format, not bytes. The pointer is dereferenced unchecked; callers test for
// null first.
void set_text(Display* display, Window w, Atom property, const XTextProperty* text) {
    XChangeProperty(display, w, property, text->encoding, text->format, PropModeReplace,
                    text->value, static_cast<int>(text->nitems));
}

// The length comes from size(), so zeros inside the text are stored and the terminator after it is
// not: "abc" gives 3 elements. XSetClassHint relies on this to store two strings in one property.
void set_string(Display* display, Window w, Atom property, const std::string& text) {
    XChangeProperty(display, w, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

// Runs no constructor, so T must be a plain C struct. Zeroed flags mean that no hint is set yet.
// Returns null when memory runs out.
template <typename T>
T* zeroed() {
    return static_cast<T*>(std::calloc(1, sizeof(T)));
}

} // namespace

extern "C" {

XSizeHints* XAllocSizeHints(void) noexcept {
    return boundary(nullptr, [&]() -> XSizeHints* { return zeroed<XSizeHints>(); });
}

XWMHints* XAllocWMHints(void) noexcept {
    return boundary(nullptr, [&]() -> XWMHints* { return zeroed<XWMHints>(); });
}

XClassHint* XAllocClassHint(void) noexcept {
    return boundary(nullptr, [&]() -> XClassHint* { return zeroed<XClassHint>(); });
}

// Joins the strings with a zero between them: {"ab", "c"} becomes 5 bytes in the buffer and nitems
// is 4. A null entry counts as an empty string. The result struct is written only on success, so a
// return of 0 leaves it untouched.
Status XStringListToTextProperty(char** list, int count, XTextProperty* text_prop_return) noexcept {
    return boundary(0, [&]() -> Status {
        if (text_prop_return == nullptr || count < 0 || (count > 0 && list == nullptr)) {
            return 0;
        }
        std::string joined;
        for (int i = 0; i < count; ++i) {
            if (list[i] != nullptr) {
                joined += list[i];
            }
            joined.push_back('\0');
        }
        // The extra byte keeps the request above zero and ends the value with a zero even for an
        // empty list, which yields a non-null value with nitems 0.
        auto* value = static_cast<unsigned char*>(std::malloc(joined.size() + 1));
        if (value == nullptr) {
            return 0;
        }
        std::memcpy(value, joined.data(), joined.size());
        value[joined.size()] = 0;
        text_prop_return->value = value;
        text_prop_return->encoding = XA_STRING;
        text_prop_return->format = 8;
        // The zero after the last string is not part of the value.
        text_prop_return->nitems = joined.empty() ? 0 : static_cast<uint32_t>(joined.size() - 1);
        return 1;
    });
}

// A null text leaves the property as it was instead of clearing it.
void XSetWMName(Display* display, Window w, XTextProperty* text_prop) noexcept {
    boundary([&] {
        if (text_prop != nullptr) {
            set_text(display, w, XA_WM_NAME, text_prop);
        }
    });
}

void XSetWMIconName(Display* display, Window w, XTextProperty* text_prop) noexcept {
    boundary([&] {
        if (text_prop != nullptr) {
            set_text(display, w, XA_WM_ICON_NAME, text_prop);
        }
    });
}

void XSetWMNormalHints(Display* display, Window w, XSizeHints* hints) noexcept {
    boundary([&] {
        if (hints == nullptr) {
            return;
        }
        // Masking a copy leaves the caller's struct unchanged. The element count below is taken
        // from the struct's size, so its fields must stay 32-bit in the property's order.
        XSizeHints stored = *hints;
        stored.flags &= size_hint_flags;
        XChangeProperty(display, w, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&stored),
                        static_cast<int>(sizeof stored / 4));
    });
}

// Unlike the size hints, the flags are stored unfiltered. The result is that of XChangeProperty,
// or 0 for null hints.
int XSetWMHints(Display* display, Window w, XWMHints* wm_hints) noexcept {
    return boundary(0, [&]() -> int {
        if (wm_hints == nullptr) {
            return 0;
        }
        return XChangeProperty(display, w, XA_WM_HINTS, XA_WM_HINTS, 32, PropModeReplace,
                               reinterpret_cast<const unsigned char*>(wm_hints),
                               static_cast<int>(sizeof *wm_hints / 4));
    });
}

int XSetClassHint(Display* display, Window w, XClassHint* class_hints) noexcept {
    return boundary(0, [&]() -> int {
        if (class_hints == nullptr) {
            return 0;
        }
        // Both strings keep their ending zero, and both zeros are counted: "xterm" and "XTerm"
        // give 12 bytes. A null member becomes an empty string, so the class is still found after
        // the first zero.
        std::string both;
        both += class_hints->res_name != nullptr ? class_hints->res_name : "";
        both.push_back('\0');
        both += class_hints->res_class != nullptr ? class_hints->res_class : "";
        both.push_back('\0');
        set_string(display, w, XA_WM_CLASS, both);
        return 1;
    });
}

// Each part goes through its own setter, and a null part leaves its property alone. The client
// machine is written whatever the arguments are, provided the host name can be read.
void XSetWMProperties(Display* display, Window w, XTextProperty* window_name,
                      XTextProperty* icon_name, char** argv, int argc, XSizeHints* normal_hints,
                      XWMHints* wm_hints, XClassHint* class_hints) noexcept {
    boundary([&] {
        XSetWMName(display, w, window_name);
        XSetWMIconName(display, w, icon_name);
        if (argv != nullptr) {
            XSetCommand(display, w, argv, argc);
        }
        // The zeroed buffer and the length one short of its size keep the name terminated even if
        // it is cut off.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) {
            set_string(display, w, XA_WM_CLIENT_MACHINE, host);
        }
        XSetWMNormalHints(display, w, normal_hints);
        XSetWMHints(display, w, wm_hints);
        if (class_hints != nullptr) {
            // The default name goes into a copy, so the caller's struct keeps its null. The order
            // is the given name, then RESOURCE_NAME, then the last part of argv[0]; with none of
            // them, XSetClassHint stores an empty name.
            XClassHint named = *class_hints;
            if (named.res_name == nullptr) {
                if (char* resource_name = std::getenv("RESOURCE_NAME")) {
                    named.res_name = resource_name;
                } else if (argv != nullptr && argc > 0 && argv[0] != nullptr) {
                    // "/usr/bin/xclock" gives "xclock"; a name without a slash is used whole.
                    // Casting away const is harmless because XSetClassHint only reads the string.
                    const char* slash = std::strrchr(argv[0], '/');
                    named.res_name = slash != nullptr ? const_cast<char*>(slash + 1) : argv[0];
                }
            }
            XSetClassHint(display, w, &named);
        }
    });
}

// Writes just the parts that are given and returns 1 whatever the individual calls report.
int XSetStandardProperties(Display* display, Window w, const char* window_name,
                           const char* icon_name, Pixmap icon_pixmap, char** argv, int argc,
                           XSizeHints* hints) noexcept {
    return boundary(0, [&]() -> int {
        if (window_name != nullptr) {
            // XStoreName also sets the title of the Win32 window, besides writing WM_NAME.
            XStoreName(display, w, window_name);
        }
        if (icon_name != nullptr) {
            set_string(display, w, XA_WM_ICON_NAME, icon_name);
        }
        if (icon_pixmap != None) {
            // This replaces the whole property, so hints stored earlier are lost and the icon
            // pixmap is the one hint flagged as set.
            XWMHints wm_hints{};
            wm_hints.flags = IconPixmapHint;
            wm_hints.icon_pixmap = icon_pixmap;
            XSetWMHints(display, w, &wm_hints);
        }
        if (argv != nullptr) {
            XSetCommand(display, w, argv, argc);
        }
        if (hints != nullptr) {
            // The size hints of X11R3 that XSetNormalHints writes: the first
            // fifteen elements, without base size and gravity.
            XSizeHints old = *hints;
            // The flags for base size and gravity must go too, or a reader would look for fields
            // beyond the fifteen elements written.
            old.flags &= USPosition | USSize | PAllHints;
            XChangeProperty(display, w, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&old), old_size_hint_elements);
        }
        return 1;
    });
}

} // extern "C"
