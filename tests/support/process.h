// Running programs from tests: a child with its own environment additions,
// its output collected, its exit awaited with a time limit.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildOptions {
    std::map<std::string, std::string> set_env; // added to (or replacing in) the environment
    std::vector<std::string> unset_env;
    long file_size_limit = -1; // RLIMIT_FSIZE in bytes; -1 leaves it alone
};

class Child {
public:
    // Starts `argv[0]` (a path) with the remaining arguments.
    Child(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit status once the child ended within `limit`; nothing if it is
    // still running (or was ended by a signal: then -signal).
    std::optional<int> wait_for(std::chrono::milliseconds limit);
    bool running();
    void kill_now();

    pid_t pid() const { return pid_; }
    // Everything the child wrote so far (read after it ended).
    const std::string& out();
    const std::string& err();

private:
    void drain();
    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::optional<int> status_;
    std::string out_;
    std::string err_;
};

struct RunResult {
    int status; // exit status, -signal, or -1000 on time-out
    std::string out;
    std::string err;
};

// Runs a program to completion (killing it after `limit`).
RunResult run_program(const std::vector<std::string>& argv, const ChildOptions& options = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(20));
