/*
 * Turns an X font name into the height, face, weight and slant to ask GDI for. The size is read by
 * position, from the name split at its dashes, while the style comes from words found anywhere in
 * a lower-cased copy, so plain aliases and full XLFDs take the same path. The face chosen there
 * later selects both the Windows face name and the matching pitch-and-family byte.
 */
#include "fonts/font_name.h"

#include <windows.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace tarn::xlayer {
namespace {

constexpr int32_t default_pixel_size = 13;
// Counted from 0 with the empty field before the leading dash: "-misc-fixed-medium-r-normal--13-*"
// splits into "", misc, fixed, medium, r, normal, "", 13, *.
constexpr size_t pixel_size_field = 7;

// Only A to Z change, whatever the byte's sign or the locale.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            c = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return out;
}

bool contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

// Empty fields are kept, since dropping one would shift the positions after it. The views point
// into the caller's bytes and must not outlive them.
std::vector<std::string_view> dash_fields(std::string_view name) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t dash = name.find('-', start);
        fields.push_back(name.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) {
            return fields;
        }
        start = dash + 1;
    }
}

bool is_space(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading decimal number of `field` as atoi reads it (spaces, a sign,
// digits, anything after them ignored), or 0 when there is none or it does
// not fit in 32 bits.
int32_t leading_number(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && is_space(static_cast<unsigned char>(field[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Checked after every digit, so the next multiplication by 10 cannot overflow 64 bits;
        // 2147483648 already gives 0.
        if (value > INT32_MAX) {
            return 0;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace

FontRequest parse_font_name(const char* name) {
    std::string_view original = name ? std::string_view(name) : std::string_view("fixed");
    std::string lower = ascii_lower(original);
    FontRequest request;

    std::vector<std::string_view> fields = dash_fields(original);
    if (fields.size() > pixel_size_field) {
        int32_t size = leading_number(fields[pixel_size_field]);
        // A wildcard "*", an empty field or 0 falls back to 13, giving a height of -13.
        request.height = -(size > 0 ? size : default_pixel_size);
    }
    if (contains(lower, "fixed") || contains(lower, "courier") || contains(lower, "mono")) {
        request.face = FontFace::fixed_pitch;
    }
    if (contains(lower, "bold")) {
        request.weight = FW_BOLD;
    }
    // The dashes around "i" make it a whole field, so the letter inside a word such as "misc" does
    // not count.
    request.italic =
        contains(lower, "-i-") || contains(lower, "italic") || contains(lower, "oblique");
    return request;
}

const char16_t* face_name(FontFace face) {
    return face == FontFace::fixed_pitch ? u"Consolas" : u"Tahoma";
}

uint32_t pitch_and_family(FontFace face) {
    return face == FontFace::fixed_pitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
}

} // namespace tarn::xlayer
