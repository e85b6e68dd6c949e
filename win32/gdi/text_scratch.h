// What the text calls reuse from one call to the next, part of GDI's state
// (gdi/state.h): the glyph layout of the string at hand and the solid image
// glyphs are blended with.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

namespace tarn::gdi {

struct TextLayout {
    std::vector<pixman_glyph_t> glyphs; // x relative to the text's left edge
    std::vector<uint32_t> indices;
    int width = 0;
};

struct TextScratch {
    TextLayout layout;
    pixman_image_t* solid = nullptr; // of solid_pixel; kept until another colour is asked for
    uint32_t solid_pixel = 0;
};

} // namespace tarn::gdi
