// Window properties: XChangeProperty, XGetWindowProperty, XDeleteProperty
// and XSetCommand, with the results the Xlib manual gives. WM_NAME is also
// the Win32 window's title.
#include "display/boundary.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/utf8_to_utf16.h"
#include "events/atoms.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tarn::xlayer;

namespace {

// STRING is ISO Latin-1: each byte is the code point of the same value.
std::u16string latin1_to_utf16(const std::vector<unsigned char>& bytes) {
    std::u16string text;
    for (unsigned char byte : bytes) {
        if (byte == 0) {
            break;
        }
        text.push_back(static_cast<char16_t>(byte));
    }
    return text;
}

// A WM_NAME of a text type becomes the title the window shows.
void show_title(const DrawableRecord& r, const WindowProperty& name) {
    if (r.hwnd == nullptr || name.format != 8) {
        return;
    }
    std::u16string title;
    if (name.type == XA_STRING) {
        title = latin1_to_utf16(name.data);
    } else if (name.type != None && name.type == intern_atom("UTF8_STRING", false)) {
        const std::string text(name.data.begin(), name.data.end());
        title = utf8_to_utf16(text.c_str());
    } else {
        return;
    }
    SetWindowTextW(r.hwnd, title.c_str());
}

} // namespace

extern "C" {

int XChangeProperty(Display* /*display*/, Window w, Atom property, Atom type, int format, int mode,
                    const unsigned char* data, int nelements) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        DrawableRecord* r = find_drawable(state, w);
        if (r == nullptr || (!r->is_window && !r->is_root) || property == None ||
            (format != 8 && format != 16 && format != 32) ||
            (mode != PropModeReplace && mode != PropModePrepend && mode != PropModeAppend) ||
            nelements < 0 || (nelements > 0 && data == nullptr)) {
            return 0;
        }
        const size_t bytes = static_cast<size_t>(nelements) * static_cast<size_t>(format / 8);
        const auto found = r->properties.find(property);
        if (found != r->properties.end() && mode != PropModeReplace &&
            (found->second.type != type || found->second.format != format)) {
            return 0; // X: BadMatch
        }
        WindowProperty& p = r->properties[property];
        if (mode == PropModeReplace || found == r->properties.end()) {
            p.type = type;
            p.format = format;
            p.data.assign(data, data + bytes);
        } else if (mode == PropModePrepend) {
            p.data.insert(p.data.begin(), data, data + bytes);
        } else {
            p.data.insert(p.data.end(), data, data + bytes);
        }
        if (property == XA_WM_NAME) {
            show_title(*r, p);
        }
        return 1;
    });
}

int XDeleteProperty(Display* /*display*/, Window w, Atom property) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        DrawableRecord* r = find_drawable(state, w);
        if (r == nullptr) {
            return 0;
        }
        r->properties.erase(property);
        return 1;
    });
}

int XGetWindowProperty(Display* /*display*/, Window w, Atom property, int32_t long_offset,
                       int32_t long_length, Bool delete_property, Atom req_type,
                       Atom* actual_type_return, int* actual_format_return, uint32_t* nitems_return,
                       uint32_t* bytes_after_return, unsigned char** prop_return) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        DrawableRecord* r = find_drawable(state, w);
        if (r == nullptr || (!r->is_window && !r->is_root)) {
            return BadWindow;
        }
        Atom type = None;
        int format = 0;
        uint32_t items = 0;
        uint32_t after = 0;
        unsigned char* value = nullptr;
        const auto found = r->properties.find(property);
        if (found != r->properties.end()) {
            const WindowProperty& p = found->second;
            type = p.type;
            format = p.format;
            const size_t n = p.data.size();
            if (req_type != AnyPropertyType && req_type != p.type) {
                // No element, but data all the same: the one zero byte.
                after = static_cast<uint32_t>(n);
                value = static_cast<unsigned char*>(std::calloc(1, 1));
                if (value == nullptr) {
                    return BadAlloc;
                }
            } else {
                // The manual's I, T, L and A: start, bytes from it, bytes
                // returned and bytes left after them.
                const int64_t start = 4 * static_cast<int64_t>(long_offset);
                const int64_t remaining = static_cast<int64_t>(n) - start;
                if (long_offset < 0 || remaining < 0) {
                    return BadValue;
                }
                const int64_t length =
                    std::min<int64_t>(remaining, 4 * std::max<int64_t>(0, long_length));
                value = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1));
                if (value == nullptr) {
                    return BadAlloc;
                }
                std::memcpy(value, p.data.data() + start, static_cast<size_t>(length));
                value[length] = 0;
                items = static_cast<uint32_t>(static_cast<size_t>(length) / p.element_size());
                after = static_cast<uint32_t>(remaining - length);
                if (delete_property && after == 0) {
                    r->properties.erase(found);
                }
            }
        }
        if (actual_type_return) {
            *actual_type_return = type;
        }
        if (actual_format_return) {
            *actual_format_return = format;
        }
        if (nitems_return) {
            *nitems_return = items;
        }
        if (bytes_after_return) {
            *bytes_after_return = after;
        }
        if (prop_return) {
            *prop_return = value;
        } else {
            std::free(value);
        }
        return Success;
    });
}

int XSetCommand(Display* display, Window w, char** argv, int argc) noexcept {
    return boundary(0, [&]() -> int {
        std::string joined;
        for (int i = 0; argv != nullptr && i < argc; ++i) {
            if (argv[i] != nullptr) {
                joined += argv[i];
            }
            joined.push_back('\0');
        }
        return XChangeProperty(display, w, XA_WM_COMMAND, XA_STRING, 8, PropModeReplace,
                               reinterpret_cast<const unsigned char*>(joined.data()),
                               static_cast<int>(joined.size()));
    });
}

} // extern "C"
