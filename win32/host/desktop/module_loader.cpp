/*
 * Tries a list of paths in order and returns the entry point of the first library that both loads
 * and exports it. A candidate failing either test is passed over without a report.
 */
#include "host/desktop/module_loader.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarn::host::desktop {

namespace {

constexpr const char* module_name = "libtarn-desktop.so";

std::string program_folder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return {};
    }
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::vector<std::string> candidates() {
    std::vector<std::string> paths;
    if (const char* named = std::getenv("TARN_DESKTOP_MODULE"); named && *named) {
        paths.emplace_back(named);
    }
    if (const std::string folder = program_folder(); !folder.empty()) {
        paths.push_back(folder + "/../lib/" + module_name);
    }
#ifdef TARN_DESKTOP_MODULE_DIR
    paths.push_back(std::string(TARN_DESKTOP_MODULE_DIR) + "/" + module_name);
#endif
    paths.emplace_back(module_name);
    return paths;
}

OpenDesktop load() {
    for (const std::string& path : candidates()) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            continue;
        }
        // The handle stays open on success, because closing it could unmap the code the pointer
        // leads to.
        if (void* entry = dlsym(module, open_symbol)) {
            return reinterpret_cast<OpenDesktop>(entry);
        }
        dlclose(module);
    }
    return nullptr;
}

} // namespace

OpenDesktop load_desktop_module() {
    // A failed search is remembered too: later calls return the same null without trying again.
    static const OpenDesktop entry = load();
    return entry;
}

} // namespace tarn::host::desktop
