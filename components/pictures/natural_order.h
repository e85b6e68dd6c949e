// The order people expect of file names: runs of digits compare as
// numbers, so "photo-2" comes before "photo-10".
#pragma once

#include <string_view>

namespace orrery {

// Whether `a` sorts before `b`. Digit runs compare by value (leading zeros
// ignored, then the shorter run first: "7" before "007"); other bytes
// compare case-insensitively for ASCII letters, then by byte. A strict weak
// order in which only equal names are equivalent.
bool natural_less(std::string_view a, std::string_view b);

} // namespace orrery
