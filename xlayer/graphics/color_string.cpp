/*
 * Turns a colour string into three 16-bit channels, or into nothing when it cannot be read.
 * parse_color_string picks the form by its prefix; parse_hash and parse_rgb cut out each channel's
 * digits and share hex_value, while other text is looked up by name. hex_value accepts one to four
 * digits, and the shifts and 32-bit arithmetic of its callers rely on that limit.
 */
#include "graphics/color_string.h"

#include <cctype>
#include <string>
#include <string_view>

namespace tarn::xlayer {

namespace {

std::optional<unsigned> hex_value(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        const unsigned digit =
            std::isdigit(static_cast<unsigned char>(c))
                ? unsigned(c - '0')
                : unsigned(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        value = value * 16 + digit;
    }
    return value;
}

// "#RGB" .. "#RRRRGGGGBBBB": the digits are the high bits of each channel.
std::optional<Channels16> parse_hash(std::string_view digits) {
    // At most twelve digits means n is 1 to 4, so the shift below stays between 12 and 0.
    if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) {
        return std::nullopt;
    }
    const size_t n = digits.size() / 3;
    uint16_t channel[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<unsigned> v = hex_value(digits.substr(i * n, n));
        if (!v) {
            return std::nullopt;
        }
        // One digit 8 moves up 12 bits to 0x8000. The low bits stay clear, so F gives 0xF000, not
        // 0xFFFF.
        channel[i] = static_cast<uint16_t>(*v << (16 - 4 * n));
    }
    return Channels16{channel[0], channel[1], channel[2]};
}

// "rgb:r/g/b": each channel's digits scaled from their own range.
std::optional<Channels16> parse_rgb(std::string_view rest) {
    uint16_t channel[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        // The last channel takes all that is left, so a further slash lands among its digits and
        // hex_value refuses it.
        const size_t slash = i < 2 ? rest.find('/') : rest.size();
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view digits = rest.substr(0, slash);
        const std::optional<unsigned> v = hex_value(digits);
        if (!v) {
            return std::nullopt;
        }
        const unsigned range = (1u << (4 * digits.size())) - 1;
        // Half the range is added to round to the nearest: "80" gives (128 * 65535 + 127) / 255 =
        // 32896, or 0x8080. Even FFFF keeps the sum within 32 bits.
        channel[i] = static_cast<uint16_t>((*v * 65535u + range / 2) / range);
        rest = i < 2 ? rest.substr(slash + 1) : std::string_view{};
    }
    return Channels16{channel[0], channel[1], channel[2]};
}

} // namespace

std::optional<Channels16> parse_color_string(const char* color) {
    if (color == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(color);
    if (!text.empty() && text.front() == '#') {
        return parse_hash(text.substr(1));
    }
    std::string lower;
    for (char c : text) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (lower.rfind("rgb:", 0) == 0) {
        return parse_rgb(std::string_view(lower).substr(4));
    }
    const std::optional<uint32_t> pixel = named_color(lower.c_str());
    if (!pixel) {
        return std::nullopt;
    }
    return channels_from_pixel(*pixel);
}

} // namespace tarn::xlayer
