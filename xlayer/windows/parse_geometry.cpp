// XParseGeometry: the standard geometry string
// "[=][<width>{xX}<height>][{+-}<xoffset>[{+-}<yoffset>]]", as the Xlib
// manual gives it. Pure parsing: no display, no lock.
#include "display/boundary.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>

using tarn::xlayer::boundary;

namespace {

// A decimal integer with an optional sign at `p`; advances `p` past it.
// False, `p` unchanged, when no digit follows.
bool read_integer(const char*& p, int& value) {
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        ++q;
    }
    if (!std::isdigit(static_cast<unsigned char>(*q))) {
        return false;
    }
    int result = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) {
        result = result * 10 + (*q - '0');
        ++q;
    }
    value = negative ? -result : result;
    p = q;
    return true;
}

// One offset, "+n" or "-n"; sets its bit and, for "-", the negative bit.
bool read_offset(const char*& p, int& value, int& mask, int value_bit, int negative_bit) {
    if (*p != '+' && *p != '-') {
        return false;
    }
    const bool negative = *p == '-';
    ++p;
    int read = 0;
    if (!read_integer(p, read)) {
        return false;
    }
    value = negative ? -read : read;
    mask |= value_bit | (negative ? negative_bit : 0);
    return true;
}

} // namespace

extern "C" int XParseGeometry(const char* parsestring, int* x_return, int* y_return,
                              unsigned int* width_return, unsigned int* height_return) noexcept {
    return boundary(0, [&]() -> int {
        if (parsestring == nullptr || *parsestring == '\0') {
            return NoValue;
        }
        const char* p = parsestring;
        if (*p == '=') {
            ++p;
        }
        int mask = NoValue;
        int width = 0, height = 0, x = 0, y = 0;
        if (*p != '+' && *p != '-' && *p != 'x' && *p != 'X') {
            if (!read_integer(p, width)) {
                return NoValue;
            }
            mask |= WidthValue;
        }
        if (*p == 'x' || *p == 'X') {
            ++p;
            if (!read_integer(p, height)) {
                return NoValue;
            }
            mask |= HeightValue;
        }
        // An x offset may stand alone; a y offset needs the x offset first.
        if (*p == '+' || *p == '-') {
            if (!read_offset(p, x, mask, XValue, XNegative)) {
                return NoValue;
            }
            if ((*p == '+' || *p == '-') && !read_offset(p, y, mask, YValue, YNegative)) {
                return NoValue;
            }
        }
        if (*p != '\0') {
            return NoValue;
        }
        if ((mask & XValue) && x_return) {
            *x_return = x;
        }
        if ((mask & YValue) && y_return) {
            *y_return = y;
        }
        if ((mask & WidthValue) && width_return) {
            *width_return = static_cast<unsigned int>(width);
        }
        if ((mask & HeightValue) && height_return) {
            *height_return = static_cast<unsigned int>(height);
        }
        return mask;
    });
}
