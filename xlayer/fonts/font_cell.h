// The character cell an X font name asks for, where X's own fonts define
// one: the "fixed" alias, the WxH aliases ("6x13", "9x15") and the XLFD
// names of the misc-fixed family ("-misc-fixed-medium-r-normal--13-*"),
// whose cells are those of the X server's misc-fixed fonts at that pixel
// size (an XLFD's average-width field, when given, sets the width). Other
// names ask for no particular cell.
#pragma once

#include <cstdint>
#include <optional>

namespace tarn::xlayer {

struct FontCell {
    int32_t width;   // every character's advance
    int32_t ascent;  // above the baseline
    int32_t descent; // below it

    friend bool operator==(const FontCell&, const FontCell&) = default;
};

// The cell `name` asks for; null means "fixed".
std::optional<FontCell> requested_cell(const char* name);

} // namespace tarn::xlayer
