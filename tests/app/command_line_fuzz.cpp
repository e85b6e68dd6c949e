// libFuzzer target for the pilot's command line: theme selection and the
// capture request; built and run by scripts/fuzz. The input is split at NUL
// bytes into the arguments, the first piece being TARN_THEME ("\x01" for
// unset). Any crash, sanitizer report or broken rule is a fault.
#include "app/capture_request.h"
#include "app/theme_select.h"
#include "components/framework/theme.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace orrery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size && pieces.size() <= 32; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(static_cast<char>(data[i]));
        }
    }
    const char* env = pieces[0] == "\x01" ? nullptr : pieces[0].c_str();
    std::vector<char*> argv{const_cast<char*>("orrery-pilot")};
    for (size_t i = 1; i < pieces.size(); ++i) {
        argv.push_back(pieces[i].data());
    }
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    static FILE* sink = std::fopen("/dev/null", "w");
    set_current_theme(nullptr);
    const ThemeSelection result = select_theme_with(argc, argv.data(), env, sink, sink);
    // A chosen theme is always one that was named, on the command line or in
    // the environment, and only when selection goes on.
    if (const Theme* theme = current_theme()) {
        if (result != ThemeSelection::go_on) {
            std::abort();
        }
        bool named = env != nullptr && std::strcmp(env, theme->id) == 0;
        for (int i = 1; i < argc && !named; ++i) {
            named = std::strcmp(argv[i], theme->id) == 0 ||
                    (std::strncmp(argv[i], "--theme=", 8) == 0 &&
                     std::strcmp(argv[i] + 8, theme->id) == 0);
        }
        if (!named) {
            std::abort();
        }
    }
    // The capture file is the argument after the first "--shot" before the last.
    if (const char* file = find_capture_request(argc, argv.data())) {
        bool found = false;
        for (int i = 1; i + 1 < argc && !found; ++i) {
            found = argv[i + 1] == file && std::strcmp(argv[i], "--shot") == 0;
        }
        if (!found) {
            std::abort();
        }
    }
    return 0;
}
