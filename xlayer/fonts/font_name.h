// What an X font name asks for, read from an X Logical Font Description
// ("-misc-fixed-medium-r-normal--13-*") or a plain alias ("fixed").
//
// Only a few features count: the XLFD pixel-size field, whether the name
// suggests a fixed-pitch face, bold, and italic. Names are arbitrary bytes;
// nothing here depends on the locale or on the bytes above 0x7F.
#pragma once

#include <cstdint>

namespace tarn::xlayer {

enum class FontFace { fixed_pitch, proportional };

struct FontRequest {
    int32_t height = -13; // negative: a character height in pixels
    FontFace face = FontFace::proportional;
    int32_t weight = 400; // FW_NORMAL or FW_BOLD
    bool italic = false;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// The request for `name`; null means "fixed".
FontRequest parse_font_name(const char* name);

// The platform face and its pitch-and-family byte.
const char16_t* face_name(FontFace face);
uint32_t pitch_and_family(FontFace face);

} // namespace tarn::xlayer
