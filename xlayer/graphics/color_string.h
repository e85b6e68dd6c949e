// Colour strings as XParseColor and XLookupColor read them: a name
// Tarn knows (case ignored), "#" with 3, 6, 9 or 12 hex digits (each
// channel's digits are its high bits) or "rgb:r/g/b" with one to four hex
// digits per channel (scaled to the full 16 bits).
#pragma once

#include "graphics/color_model.h"

#include <optional>

namespace tarn::xlayer {

// The exact 16-bit channels of `color`; none for a string that does not
// parse or an unknown name.
std::optional<Channels16> parse_color_string(const char* color);

} // namespace tarn::xlayer
