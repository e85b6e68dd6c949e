#include "components/pictures/natural_order.h"

#include <cstddef>

namespace orrery {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// -1, 0 or 1 as `a` sorts before, with or after `b`, ignoring the
// tie-breaks (case, leading zeros).
int compare_loosely(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            while (i < a.size() && a[i] == '0') {
                ++i;
            }
            while (j < b.size() && b[j] == '0') {
                ++j;
            }
            size_t ei = i;
            size_t ej = j;
            while (ei < a.size() && is_digit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && is_digit(b[ej])) {
                ++ej;
            }
            // Without leading zeros, the longer run is the larger number.
            if (ei - i != ej - j) {
                return ei - i < ej - j ? -1 : 1;
            }
            for (; i < ei; ++i, ++j) {
                if (a[i] != b[j]) {
                    return a[i] < b[j] ? -1 : 1;
                }
            }
            continue;
        }
        const char ca = fold(a[i]);
        const char cb = fold(b[j]);
        if (ca != cb) {
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

} // namespace

bool natural_less(std::string_view a, std::string_view b) {
    const int loose = compare_loosely(a, b);
    if (loose != 0) {
        return loose < 0;
    }
    // Names equal but for case or leading zeros: the shorter first (fewer
    // zeros), then by bytes, so distinct names never tie.
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace orrery
