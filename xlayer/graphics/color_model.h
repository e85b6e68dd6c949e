// The one true-colour visual's arithmetic: a pixel is 0x00RRGGBB, XColor
// channels are 16 bits. Colours cost nothing to allocate; a few names are
// known.
#pragma once

#include <cstdint>
#include <optional>

namespace tarn::xlayer {

struct Channels16 {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    friend bool operator==(const Channels16&, const Channels16&) = default;
};

// Each channel keeps its high byte; nothing is rounded.
constexpr uint32_t pixel_from_channels(uint16_t red, uint16_t green, uint16_t blue) {
    return static_cast<uint32_t>(red >> 8) << 16 | static_cast<uint32_t>(green >> 8) << 8 |
           static_cast<uint32_t>(blue >> 8);
}

// Each 8-bit channel repeated in both halves: 0xFF gives 0xFFFF, 0x80 0x8080.
constexpr Channels16 channels_from_pixel(uint32_t pixel) {
    auto widen = [](uint32_t byte) { return static_cast<uint16_t>((byte & 0xFF) * 257); };
    return Channels16{widen(pixel >> 16), widen(pixel >> 8), widen(pixel)};
}

// The colour of one of the twelve known names ("black", "white", "red",
// "green", "blue", "yellow", "cyan", "magenta", "gray", "grey", "orange",
// "purple"), matched byte for byte; none for anything else, null included.
std::optional<uint32_t> named_color(const char* name);

} // namespace tarn::xlayer
