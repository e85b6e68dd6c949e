/*
 * Works out the character cell, as width, ascent and descent, that an X font name asks for. The
 * name is lowercased, then tried as plain "fixed", as a WxH alias and last as a dashed XLFD name;
 * one that fits none of these gives no cell. Sizes found in the tables use their listed ascent and
 * descent, others an estimate.
 */
#include "fonts/font_cell.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarn::xlayer {
namespace {

// In each row ascent and descent add up to height. Height serves only for lookup, since FontCell
// does not carry it.
struct KnownCell {
    int32_t width, height, ascent, descent;
};

// The misc-fixed character-cell fonts: the cells of the WxH aliases.
constexpr std::array<KnownCell, 14> aliases{{
    {5, 7, 6, 1},
    {5, 8, 7, 1},
    {6, 9, 7, 2},
    {6, 10, 8, 2},
    {6, 12, 10, 2},
    {6, 13, 11, 2},
    {7, 13, 11, 2},
    {7, 14, 12, 2},
    {8, 13, 11, 2},
    {8, 16, 14, 2},
    {9, 15, 12, 3},
    {9, 18, 14, 4},
    {10, 20, 16, 4},
    {12, 24, 22, 2},
}};

// The cell an X server picks for a misc-fixed XLFD of each pixel size when
// the width is left open.
constexpr std::array<KnownCell, 11> by_pixel_size{{
    {4, 6, 5, 1},
    {5, 7, 6, 1},
    {5, 8, 7, 1},
    {6, 9, 7, 2},
    {6, 10, 8, 2},
    {6, 12, 10, 2},
    {7, 13, 11, 2},
    {7, 14, 12, 2},
    {9, 15, 12, 3},
    {9, 18, 14, 4},
    {10, 20, 16, 4},
}};

constexpr int32_t largest_cell = 4096;

// Changes ASCII letters only, whatever the locale; other bytes pass through.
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

// The digits at `text[i]` onward as a number below largest_cell, or 0.
int32_t number_at(std::string_view text, size_t& i) {
    int32_t value = 0;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value stays far below overflow: at most 4095 * 10 + 9.
        if (value >= largest_cell) {
            return 0;
        }
        ++i;
    }
    // No digits and a plain zero both give 0, which callers take as no usable number.
    return i > start ? value : 0;
}

int32_t whole_number(std::string_view text) {
    size_t i = 0;
    int32_t value = number_at(text, i);
    // Trailing characters spoil the number: "12a", "*" and an empty field all give 0.
    return i == text.size() ? value : 0;
}

// A cell of no known font: the descent about a sixth of the height.
FontCell estimated(int32_t width, int32_t height) {
    // Height 16 gives (16 + 3) / 6 = 3, so ascent 13; the smallest heights still get a descent of
    // 1.
    int32_t descent = height >= 6 ? (height + 3) / 6 : 1;
    return FontCell{width, height - descent, descent};
}

// "WxH", optionally followed by a weight word ("7x13bold").
std::optional<FontCell> alias_cell(std::string_view name) {
    size_t i = 0;
    int32_t width = number_at(name, i);
    if (width == 0 || i >= name.size() || name[i] != 'x') {
        return std::nullopt;
    }
    ++i;
    int32_t height = number_at(name, i);
    std::string_view rest = name.substr(i);
    if (height == 0 || !(rest.empty() || rest == "bold")) {
        return std::nullopt;
    }
    for (const KnownCell& k : aliases) {
        if (k.width == width && k.height == height) {
            return FontCell{k.width, k.ascent, k.descent};
        }
    }
    return estimated(width, height);
}

// Adjacent dashes give empty fields, and a leading dash makes field 0 empty, so the foundry is
// field 1. The views point into the caller's text, which must outlive them.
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

// -foundry-family-weight-slant-setwidth-style-pixels-points-resx-resy-
// spacing-average_width-registry-encoding, the family "fixed".
std::optional<FontCell> xlfd_cell(std::string_view name) {
    std::vector<std::string_view> fields = dash_fields(name);
    constexpr size_t family = 2, pixels = 7, average_width = 12;
    // Fields after the pixel size may be missing; the average width is read only when present.
    if (fields.size() <= pixels || !fields[0].empty() || fields[family] != "fixed") {
        return std::nullopt;
    }
    int32_t size = whole_number(fields[pixels]);
    if (size == 0) {
        size = 13; // an open size: the server's default misc-fixed size
    }
    std::optional<FontCell> cell;
    for (const KnownCell& k : by_pixel_size) {
        if (k.height == size) {
            cell = FontCell{k.width, k.ascent, k.descent};
        }
    }
    // Size 11 is not in the table: width (11 + 1) / 2 = 6, descent 2, ascent 9.
    if (!cell) {
        cell = estimated((size + 1) / 2, size);
    }
    if (fields.size() > average_width) {
        if (int32_t tenths = whole_number(fields[average_width]); tenths > 0) {
            // The field counts tenths of a pixel, rounded to nearest: 75 gives 8. Only the width
            // changes; ascent and descent stay.
            cell->width = (tenths + 5) / 10;
        }
    }
    return cell;
}

} // namespace

std::optional<FontCell> requested_cell(const char* name) {
    // A null name counts as "fixed". The string is kept in a local because the parsers below work
    // on views of it.
    std::string lower = ascii_lower(name ? std::string_view(name) : std::string_view("fixed"));
    if (lower == "fixed") {
        return FontCell{6, 11, 2};
    }
    if (std::optional<FontCell> alias = alias_cell(lower)) {
        return alias;
    }
    return xlfd_cell(lower);
}

} // namespace tarn::xlayer
