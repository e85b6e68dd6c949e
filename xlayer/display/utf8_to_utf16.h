// Text given to the platform: UTF-8 from X clients becomes UTF-16.
#pragma once

#include <string>

namespace tarn::xlayer {

// Converts a NUL-terminated UTF-8 string; invalid sequences become U+FFFD,
// as the platform's conversion makes them. Null gives the empty string.
std::u16string utf8_to_utf16(const char* text);

// The first `length` bytes of `text`, ending early at a NUL byte.
std::u16string utf8_to_utf16(const char* text, size_t length);

} // namespace tarn::xlayer
