// Linked into a program built on an installed Tarn, for its desktop test: a
// thread that tells the test what the host last presented of the program's
// window, so that the test can compare it with what the desktop shows while
// the program runs unchanged.
//
// With TARN_ANSWER_DIR set, the thread waits for the foreground window titled
// $TARN_ANSWER_TITLE, then answers the requests the test writes, one letter a
// line, into the FIFO `ask` of that folder, on the FIFO `answer`:
//   p  writes the frame last presented to presented.ppm, once the desktop
//      shows it; answers "ready"
//   c  answers "same" when the frame last presented is still that one, else
//      "changed": a screenshot taken between p and c shows it only if so
// A window that never appears is answered "no window" to every request.
#include "host/client_pixels.h"
#include "host/desktop/desktop_host.h"
#include "host/host.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine running the sanitizer build.
constexpr auto patience = 60s;

std::u16string title_of(HWND hwnd) {
    char16_t buffer[256] = {};
    const int n = GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(buffer), 256);
    return std::u16string(buffer, static_cast<size_t>(std::max(n, 0)));
}

HWND wait_for_window(const std::u16string& title) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        HWND foreground = GetForegroundWindow();
        if (foreground != nullptr && title_of(foreground) == title) {
            return foreground;
        }
        std::this_thread::sleep_for(5ms);
    }
    return nullptr;
}

bool write_ppm(const std::string& path, const tarn::host::ClientImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    for (uint32_t pixel : image.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}

// Returns once the desktop shows what was presented before the call.
void settle_desktop() {
    auto* desktop = dynamic_cast<tarn::host::desktop::DesktopHost*>(&tarn::host::current_host());
    if (desktop != nullptr) {
        desktop->settle();
    }
}

void answer_requests(const std::string& dir, const std::u16string& title) {
    FILE* ask = std::fopen((dir + "/ask").c_str(), "r");
    FILE* answer = ask ? std::fopen((dir + "/answer").c_str(), "w") : nullptr;
    if (answer == nullptr) {
        if (ask != nullptr) {
            std::fclose(ask);
        }
        return;
    }
    const HWND window = wait_for_window(title);
    tarn::host::ClientImage presented;
    int request = 0;
    while ((request = std::fgetc(ask)) != EOF) {
        if (request == '\n') {
            continue;
        }
        std::string reply = "unknown request";
        tarn::host::ClientImage now;
        if (window == nullptr) {
            reply = "no window";
        } else if (request == 'p') {
            if (!tarn::host::read_client_pixels(window, presented)) {
                reply = "the window is gone";
            } else {
                settle_desktop();
                reply = write_ppm(dir + "/presented.ppm", presented) ? "ready"
                                                                     : "cannot write the frame";
            }
        } else if (request == 'c') {
            const bool read = tarn::host::read_client_pixels(window, now);
            reply = read && now.width == presented.width && now.height == presented.height &&
                            now.pixels == presented.pixels
                        ? "same"
                        : "changed";
        }
        std::fprintf(answer, "%s\n", reply.c_str());
        std::fflush(answer);
    }
    std::fclose(answer);
    std::fclose(ask);
}

// Starts the answering thread before main, when the test asks for one.
[[maybe_unused]] const bool started = [] {
    const char* dir = std::getenv("TARN_ANSWER_DIR");
    const char* title = std::getenv("TARN_ANSWER_TITLE");
    if (dir == nullptr || title == nullptr) {
        return false;
    }
    const std::string where = dir;
    const std::string narrow = title;
    const std::u16string wanted(narrow.begin(), narrow.end());
    std::thread([where, wanted] { answer_requests(where, wanted); }).detach();
    return true;
}();

} // namespace
