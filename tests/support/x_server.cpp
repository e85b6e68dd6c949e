#include "support/x_server.h"

#include "support/process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

PrivateXServer::PrivateXServer(const std::string& screen, const std::vector<std::string>& options) {
    // Xvfb picks a free display number itself and writes it to this file.
    // -noreset: the server would otherwise reset whenever its last client
    // leaves, refusing connections for a moment.
    char path[] = "/tmp/orrery-xvfb-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return;
    }
    close(fd);
    std::string script = "exec Xvfb -displayfd 3 -screen 0 " + screen + " -nolisten tcp -noreset";
    for (const std::string& option : options) {
        script += " '" + option + "'";
    }
    script += " 3>";
    script += path;
    server_ = std::make_unique<Child>(std::vector<std::string>{"/bin/sh", "-c", script});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && server_->running()) {
        FILE* file = std::fopen(path, "r");
        int number = -1;
        if (file != nullptr) {
            if (std::fscanf(file, "%d", &number) != 1) {
                number = -1;
            }
            std::fclose(file);
        }
        if (number >= 0) {
            name_ = std::to_string(number);
            name_.insert(name_.begin(), ':');
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    unlink(path);
}

PrivateXServer::~PrivateXServer() = default;
