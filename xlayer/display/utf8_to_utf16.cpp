/*
 * Converts UTF-8 to UTF-16 with the Windows converter, called once to measure and once to fill.
 * The bounded form copies its bytes into a terminated string and passes that to the first.
 */
#include "display/utf8_to_utf16.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace tarn::xlayer {

std::u16string utf8_to_utf16(const char* text) {
    if (text == nullptr) {
        return {};
    }
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    const int written = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), needed);
    if (written <= 0) {
        return {};
    }
    wide.resize(static_cast<size_t>(written));
    // The length -1 makes the converter count the terminator: "abc" measures 4 units and 3 are
    // returned.
    if (!wide.empty() && wide.back() == u'\0') {
        wide.pop_back();
    }
    return wide;
}

std::u16string utf8_to_utf16(const char* text, size_t length) {
    if (text == nullptr) {
        return {};
    }
    const void* nul = std::memchr(text, '\0', length);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length;
    return utf8_to_utf16(std::string(text, n).c_str());
}

} // namespace tarn::xlayer
