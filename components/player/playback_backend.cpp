/*
 * Finds an installed playback program on a colon-separated path and builds the argument vector
 * that would start it. find_backend takes the path from the environment and hands it to
 * find_backend_on, which runs search_program for one table row after another and lets the given
 * test judge each candidate. The name in the winning row is what backend_command later compares
 * with, so the spelling in the table and in that function must stay the same.
 */
#include "components/player/playback_backend.h"

#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace orrery {

namespace {

struct BackendRow {
    const char* name;
    const char* program;
};

// Searched in this order.
constexpr BackendRow backend_rows[] = {
    {"gstreamer", "gst-launch-1.0"},
    {"ffmpeg", "ffplay"},
    {"ffmpeg", "ffmpeg"},
};

// The first passing candidate for `program` over every element of the path,
// or an empty text.
std::string search_program(std::string_view search_path, std::string_view program,
                           const ExecutableTest& test) {
    size_t start = 0;
    while (true) {
        const size_t end = search_path.find(':', start);
        const std::string_view element = search_path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string candidate;
        candidate.reserve(element.size() + 1 + program.size());
        candidate.append(element).append("/").append(program);
        if (test(candidate)) {
            return candidate;
        }
        // Checked only after the test, so the last element, which has no colon behind it, is tried
        // too.
        if (end == std::string_view::npos) {
            return std::string();
        }
        start = end + 1;
    }
}

} // namespace

bool is_executable(const std::string& candidate) {
    return access(candidate.c_str(), X_OK) == 0;
}

Backend find_backend_on(std::string_view search_path, const ExecutableTest& test) {
    for (const BackendRow& row : backend_rows) {
        std::string found = search_program(search_path, row.program, test);
        // An empty text can only mean not found, because each candidate holds at least the slash.
        if (!found.empty()) {
            return Backend{row.name, std::move(found)};
        }
    }
    return Backend{};
}

Backend find_backend() {
    const char* search_path = std::getenv("PATH");
    // A string_view must not be built from a null pointer, so an unset variable is caught before
    // the call below converts it.
    if (search_path == nullptr) {
        return Backend{};
    }
    return find_backend_on(search_path);
}

std::vector<std::string> backend_command(std::string_view name, std::string_view program_path,
                                         std::string_view media_path) {
    if (name == "gstreamer") {
        return {std::string(program_path), "playbin", "uri=file://" + std::string(media_path)};
    }
    // Both ffmpeg rows share one name, so the ending of the path tells them apart.
    if (name == "ffmpeg" && program_path.size() > 5 && program_path.ends_with("ffplay")) {
        return {std::string(program_path), "-autoexit", std::string(media_path)};
    }
    return {};
}

} // namespace orrery
