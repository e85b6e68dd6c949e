// libFuzzer target for the X font-name reader; built and run by scripts/fuzz.
// The input up to its first NUL byte is the name. Any crash, sanitizer report
// or broken rule is a fault.
#include "fonts/font_name.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    tarn::xlayer::FontRequest request = tarn::xlayer::parse_font_name(name.c_str());
    // A height is always a positive pixel size asked for as a negative one.
    if (request.height >= 0 || (request.weight != 400 && request.weight != 700)) {
        std::abort();
    }
    return 0;
}
